#pragma once
// "ОФД": the exchange with the fiscal data operator: the status bits and the queue, the count of
// unconfirmed documents, the OFD's ticket of a document and its printout, the notification
// exchange, and an extended view with the register's exchange log, its OFD and network settings
// and the local service.
#include "shell/memowriter.h"
#include "shell/page.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;

class TfmFNOFD : public TPage {
    Q_OBJECT
public:
    explicit TfmFNOFD(QWidget* parent = nullptr);

    // The lines from the driver's properties as they stand.
    void AddExchangeStatus();
    void AddExtendedStatus();

private:
    void Run(const std::function<void()>& Body);

    QLineEdit* edtDocumentNumber;
    QPlainTextEdit* FMemo;
    MemoWriter Memo;
};

// The text of an OFD error code of table 20.
QString OFDErrorToStr(int Code);
