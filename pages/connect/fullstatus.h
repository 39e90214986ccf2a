#pragma once
// "Полное состояние": every request in one go (statuses, printer parameters, all tables, the cash
// and operation registers), which "Прервать" can stop; the text can be saved.
#include "shell/page.h"

#include <functional>

class QPlainTextEdit;
class QPushButton;

class TfmFullStatus : public TPage {
    Q_OBJECT
public:
    explicit TfmFullStatus(QWidget* parent = nullptr);
    QPlainTextEdit* Memo() const { return FMemo; }

    // Registers listed: 0..RegisterCount-1.
    static constexpr int RegisterCount = 256;
    // Table numbers are one byte: the listing ends there whatever the register says.
    static constexpr int MaxTableNumber = 255;

private:
    void ReadStatus();
    void Save();
    void Stop();
    void ListTables(const std::function<void(int)>& Check);
    void ListCashRegisters();
    void ListOperationRegisters(const std::function<void(int)>& Check);

    QPlainTextEdit* FMemo;
    QPushButton* btnRead;
    QPushButton* btnStop;
    QPushButton* btnSave;
};
