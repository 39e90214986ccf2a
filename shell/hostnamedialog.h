#pragma once
// Choosing a computer by name, in place of a network-neighbourhood browser.
#include <QDialog>
#include <QString>

class QComboBox;

// A host name (letters, digits, '-' and '_' in dot-separated labels of up to 63 characters, 253
// in all, not ending in a numeric label) or an IPv4 or IPv6 address.
bool IsValidHostName(const QString& Name);

// Title as its text, an editable combo (cbComputerName) prefilled with the given name and
// offering this machine's name and "localhost", OK/Отмена. OK with an invalid name tells so and
// keeps the dialog open.
class HostNameDialog : public QDialog {
    Q_OBJECT
public:
    HostNameDialog(QWidget* parent, const QString& computerName, const QString& title);
    // The trimmed name, valid once the dialog was accepted.
    QString computerName() const;
    void accept() override;

private:
    QComboBox* m_combo;
};

// True with the chosen name in ComputerName; on cancel false, the name unchanged.
bool BrowseComputer(QWidget* Parent, QString& ComputerName, const QString& Title);
