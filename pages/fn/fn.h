#pragma once
// "Состояние ФН": the FN's state, its shift and fiscal-mode documents, a document by number, the
// update of the marking-code check keys.
#include "shell/memowriter.h"
#include "shell/page.h"

#include <functional>

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfmFN : public TPage {
    Q_OBJECT
public:
    explicit TfmFN(QWidget* parent = nullptr);

    // The memo lines of each request from the driver's properties as they stand.
    void ShowStatus();
    void ShowFreeMemoryResource();
    void ShowFoundDocument();
    // The key-update command's answer (data after the error byte).
    void ShowKeyUpdateAnswer(const QByteArray& Response);

private:
    QPushButton* AddButton(QGridLayout* Grid, int Row, int Column, const char* Name, const QString& Caption, const QString& Hint);
    void AddOperation(QGridLayout* Grid, int Row, int Column, const char* Name, const QString& Caption, const QString& Hint,
                      std::function<void()> Body);
    // The common frame: the memo is cleared, then the body runs as one operation.
    void Run(const std::function<void()>& Body);

    void OpenSession();
    void CloseFiscalMode();
    void FindDocument();
    void ReadFiscalBarcode();
    void UpdateKeys();
    void Save();

    QLineEdit* edtRequestType;
    QLineEdit* edtDocumentNumber;
    QPlainTextEdit* FMemo;
    MemoWriter Memo;
};
