#pragma once
// "Отчеты": opens and closes the shift and takes every shift report the register prints.
#include "shell/memowriter.h"
#include "shell/page.h"

class QPlainTextEdit;
class QPushButton;

class TfmReports : public TPage {
    Q_OBJECT
public:
    explicit TfmReports(QWidget* parent = nullptr);

    // The memo lines of a calculation-state report from the driver's properties as they stand.
    void ShowCalculationState();

private:
    void OpenSession();
    void BuildCalculationStateReport();
    QPushButton* AddButton(const char* name, const QString& caption, const QString& hint, int row, int column);

    QPlainTextEdit* memResult;
    MemoWriter Memo;
};
