#pragma once
// The driver's own connection settings dialog.
#include <QDialog>

class QCheckBox;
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
    // Whether the driver keeps every document it sees in the receipt database.
    bool keepDocuments() const;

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
    QCheckBox* chkKeepDocuments;
    QLabel* lblResult;
};

} // namespace zelmor
