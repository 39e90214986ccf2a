#pragma once
// The driver's own connection settings dialog.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace zelmor {

class Zelmor;

class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    PropertiesDialog(Zelmor& driver, QWidget* parent = nullptr);

    // Moves the dialog's fields into the driver's properties.
    void applyToDriver();
    // "Доп. параметры - БД чеков": the receipt database's folder, empty for the default.
    QString receiptDbPath() const;

private:
    void loadFromDriver();
    void updateEnabled();
    void checkConnection();

    Zelmor& m_driver;
    QComboBox* cbConnectionType;
    QComboBox* cbComNumber;
    QComboBox* cbBaudRate;
    QSpinBox* seTimeout;
    QLineEdit* edtHost;
    QSpinBox* seTCPPort;
    QLineEdit* edtPassword;
    QLineEdit* edtReceiptDbPath;
    QLabel* lblResult;
};

} // namespace zelmor
