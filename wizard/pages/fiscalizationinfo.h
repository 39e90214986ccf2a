#pragma once
// "Печать чека о фискализации": reads the outcome of the registration back from the FN, shows
// the report at the printer's line width, prints it on the register's tape and saves it.
#include "wizard/report/slip.h"
#include "wizard/shell/parampage.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Characters per line of the printer's font: round(printWidth / charWidth); 40 when the
// printer reports no width.
int PrinterLineWidth(int printWidth, int charWidth);

// Prints the lines on the register's tape: a line the printer is busy for (80, 75) is tried
// again after 50 ms, at most 5 times; other refusals skip the line. Then a feed and, on a
// register with a cutter, a cut. Returns the number of lines that were not printed.
int PrintReportLines(const QStringList& lines);

class TfmFiscalizationInfo : public TParamPage {
    Q_OBJECT
public:
    explicit TfmFiscalizationInfo(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;
    void Prev() override;

    const TSlip& Slip() const { return FSlip; }
    void PrintReport();
    void SaveReport();
    void SaveReportX5();

private:
    void ReadBack();
    void BuildReport();

    TSlip FSlip;
    QLabel* lblHeading;
    QPlainTextEdit* memReport;
    QPushButton* btnPrint;
    QPushButton* btnSave;
    QPushButton* btnSaveX5;
};
