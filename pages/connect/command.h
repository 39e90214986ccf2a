#pragma once
// "Команда": any command of the register as hex bytes, the codes it does not support, and ping.
#include "shell/page.h"

class QLineEdit;
class QPlainTextEdit;

class TfmCommand : public TPage {
    Q_OBJECT
public:
    explicit TfmCommand(QWidget* parent = nullptr);

    // Never sent by the listing: on registers of this family the code is a destructive one.
    static constexpr int SkippedCode = 0x16;

private:
    void Send();
    void ListUnsupported();
    void Ping();

    QLineEdit* edtTxData;
    QLineEdit* edtRxData;
    QPlainTextEdit* memOut;
    QLineEdit* edtURL;
    QLineEdit* edtPingResult;
    QLineEdit* edtPingTime;
};
