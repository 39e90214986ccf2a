#pragma once
// "Прошивка": asks the register and the user a few questions, hands the file and the method to
// the driver's firmware update and follows its status on a timer until it ends.
#include "shell/page.h"

class QComboBox;
class QLineEdit;
class QTimer;

namespace fwupdate {

// The FN's software speaks FFD 1.2: its version text holds "fn 1.2" or "fn_v_1_2" (case counts).
bool IsFNCompatibleToFFD12(const QString& Version);
// The question about the connection for the port the status gave; tableResult and tableValue
// are the read of table 14, row 1, field 1 (port 3 only). Empty: no question.
QString PortQuestion(int PortNumber, int TableResult, qlonglong TableValue);
QString FNVersionQuestion();
QString ShiftQuestion();

} // namespace fwupdate

class TfmFirmwareUpdate : public TPage {
    Q_OBJECT
public:
    explicit TfmFirmwareUpdate(QWidget* parent = nullptr);

private:
    void UpdateFirmware();
    void TimerTick();
    bool Confirm(const QString& Text);

    QLineEdit* edtFileName;
    QComboBox* cbUpdateMethod;
    QLineEdit* edtFWUpdateStatus;
    QTimer* Timer;
};
