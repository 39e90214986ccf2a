#pragma once
// "Данные": the FN's documents: a range listed by a worker thread (with progress, interruptible),
// any document as text or TLV, printing, and raw TLV sent to the open document.
#include "protocol/currency.h"
#include "shell/page.h"

#include <QDateTime>

#include <atomic>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TBusyScope;
class TNotifyThread;

struct TDocumentRec {
    quint32 DocNumber = 0;
    QDateTime DocDate;
    int DocType = 0;
    int CheckType = 0;
    zelmor::Currency DocSum;
    int SessionNumber = 0;
    QString DocFS;
    bool HasOFDTicket = false;
};

// The short type text of the list: the type, the operation of receipts, the shift's number.
QString FNDocumentTypeToStr(int DocType, int CheckType, int SessionNumber);
// The cells of a list row: number, date, type, sum, fiscal sign.
QStringList DocumentRowTexts(const TDocumentRec& Rec);

class TfmFNData : public TPage {
    Q_OBJECT
public:
    explicit TfmFNData(QWidget* parent = nullptr);
    ~TfmFNData() override;

    bool InReadingState() const { return FInReadingState; }
    const std::vector<TDocumentRec>& Documents() const { return FDocuments; }
    void EnableButtons(bool Value) override;

private:
    void Refresh();
    void StartReading(quint32 First, quint32 Last);
    void ReadDocuments(quint32 First, quint32 Last);
    void Progress(quint32 Number);
    void FinishReading();
    void ReadTLVDoc();
    void ReadWholeTLV();
    void SaveToFile();
    void SelectRow();

    QLineEdit* edtDocumentNumber;
    QCheckBox* chbShowTag;
    QLabel* lblDocuments;
    QTreeWidget* lvDocuments;
    QPushButton* btnRefresh;
    QPlainTextEdit* Memo;

    std::vector<TDocumentRec> FDocuments;
    quint32 FFirstDocumentNumber = 1;
    quint32 FLastDocumentNumber = 0;
    bool FInReadingState = false;
    std::atomic<bool> FStopFlag{false};
    // Held for the whole reading: no other operation, no page switch, the window waits.
    std::unique_ptr<TBusyScope> FBusy;
    std::unique_ptr<TNotifyThread> FThread;
};
