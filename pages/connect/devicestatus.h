#pragma once
// "Запросы": one request to the register per button, its answer as text.
#include "shell/page.h"

class TStatusWriter;

class QPlainTextEdit;

class TfmDeviceStatus : public TPage {
    Q_OBJECT
public:
    explicit TfmDeviceStatus(QWidget* parent = nullptr);
    QPlainTextEdit* Memo() const { return FMemo; }

private:
    void WriteStatus(void (TStatusWriter::*part)());
    void LongRequest();
    void ShortRequest();
    void DeviceMetrics();
    void ResetECR();
    void ModelParams();
    void DriverVersion();
    void ShowTables();
    void ErrorDescriptions();
    void SerialNumber();

    QPlainTextEdit* FMemo;
};
