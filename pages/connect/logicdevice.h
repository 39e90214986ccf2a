#pragma once
// "ЛУ": the driver's logical devices, named connection profiles kept in its settings.
#include "shell/page.h"

class QComboBox;
class TDriver;
class QLineEdit;
class QSpinBox;

class TfmLogicDevice : public TPage {
    Q_OBJECT
public:
    explicit TfmLogicDevice(QWidget* parent = nullptr);
    void Initialize() override;

    static constexpr int PortCount = 256;
    static constexpr int MaxTextLength = 4096;

private:
    void WriteFields();
    void ReadFields();
    // One button: the properties set before the call, the call, and whether the fields are
    // read back (whatever the call returned).
    void Run(bool number, bool write, int (TDriver::*method)(), bool readBack);
    void BrowseComputerName();

    QLineEdit* edtLDName;
    QSpinBox* seLDNumber;
    QSpinBox* seLDIndex;
    QLineEdit* edtLDCount;
    QComboBox* cbLDComNumber;
    QComboBox* cbLDBaudrate;
    QLineEdit* edtLDComputerName;
    QSpinBox* seLDTimeout;
};
