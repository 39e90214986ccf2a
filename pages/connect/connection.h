#pragma once
// "Связь": opens and closes the driver's connection, reads and writes the register's exchange
// parameters per interface, switches Connected and waits for three conditions.
#include "shell/page.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmConnection : public TPage {
    Q_OBJECT
public:
    explicit TfmConnection(QWidget* parent = nullptr);

    void Initialize() override;
    void UpdatePage() override;

    // The largest time-out the page sends, in milliseconds: a wait runs with the window held.
    static constexpr int MaxTimeoutMs = 60000;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ReadFromDriver();
    void PortNumberChanged();
    int SelectedInterface() const;
    void Connect();
    void Disconnect();
    void GetExchangeParam();
    void SetExchangeParam();
    void ConnectedClicked();
    void Wait(const std::function<int()>& Method);

    QGroupBox* gbParams;
    QComboBox* cbCOMNumber;
    QComboBox* cbBaudRate;
    QSpinBox* seTimeout;
    QComboBox* cbPortNumber;
    QLabel* lblTCPPortCode;
    QSpinBox* seTCPPortCode;
    QLabel* lblTCPPortReal;
    QLineEdit* edtTCPPortReal;
    QCheckBox* chkConnected;
    QSpinBox* seConnectionTimeout;
};
