#pragma once
// "Денежные регистры": the cash registers 0..255 and the extended ones 4096..4522 as lists, and
// the registers' synchronisation with the FN's counters.
#include "shell/page.h"

class QPlainTextEdit;
class QPushButton;

class TfmCashTotalizer : public TPage {
    Q_OBJECT
public:
    explicit TfmCashTotalizer(QWidget* parent = nullptr);

private:
    void ReadCashRegisters();
    void ReadCashRegistersEx();

    QPlainTextEdit* FMemo;
    QPushButton* btnStop;
};
