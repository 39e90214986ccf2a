#pragma once
// "Расширенное": one-click service settings of the register, as writes to its service table
// (with the service password) or as service commands.
#include "shell/page.h"

#include <QByteArray>

class QComboBox;
class QLineEdit;

class TfmExtendedService : public TPage {
    Q_OBJECT
public:
    explicit TfmExtendedService(QWidget* parent = nullptr);

    // The firmware's fixed password for the service table.
    static constexpr int ServicePassword = 0;
    static constexpr int ServiceTable = 10;

    // A field of a table and the value written to it.
    struct TTableWrite {
        int Table;
        int Field;
        int Value;
    };

private:
    // One field of the service table, written with the service password; the operator's
    // password is back afterwards whatever happened.
    void WriteServiceField(int Field, int Value);
    // Plain writes in order; the first failure ends them, the earlier ones stay.
    void WriteTables(const QList<TTableWrite>& Writes);
    void SendServiceCommand(const QByteArray& Command);
    void ReadBoardVersion();
    void ReadOSUSupport();

    QLineEdit* edtBoardVersion;
    QComboBox* cbLogging;
    QLineEdit* edtOSUSupport;
};
