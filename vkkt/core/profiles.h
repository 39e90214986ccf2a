#pragma once
// Model profiles: which register the virtual device pretends to be.
#include <QString>
#include <QStringList>
#include <QPair>
#include <QVariant>
#include <QVector>

namespace vkkt {

struct ModelParam {
    int number;
    QString description;
    QVariant value; // bool or qlonglong
};

struct FontMetrics {
    int printWidth; // dots
    int charWidth;
    int charHeight;
};

// A cell of a device table.
struct TableCell {
    int table = 0;
    int field = 0;
    bool operator==(const TableCell& o) const { return table == o.table && field == o.field; }
};

// Where a model keeps what its firmware reads from its tables. Model families number their tables
// differently; the model parameters 72, 73 and 75 tell the programs the numbers of the first three.
struct TableLayout {
    int fnTable = 18;      // FN and registration parameters
    int ofdTable = 19;     // OFD server and marking-code server
    int automatTable = 24; // the automat number, field 1
    int netTable = 16;     // wired network: address mode, DHCP state, address octets
    int fnFields = 23;     // fields of the FN table: older families stop before the extended modes
    // The format version in force, and the one a registration puts in force (the same cell
    // where the version is set directly). 0 in the latter means format 1.0.
    TableCell ffd{17, 17};
    TableCell ffdNext{17, 17};
    TableCell workModeEx{18, 21};
    TableCell reasonMask{18, 22};
    // Cells that are one setting shown under two numbers (an older numbering kept alongside).
    QVector<QPair<TableCell, TableCell>> links;
    // Fields of table 10 the system administrator may write (the rest need the service password).
    QVector<int> adminServiceFields;
};

struct ModelProfile {
    QString name;            // "fn" (default), "fm" (legacy fiscal memory), "fn254", "kiosk", "fn20", "fn19", "core"
    int modelId = 0;         // model parameter 32 and UModel of the device metrics
    QString description;     // UDescription
    int majorType = 0, minorType = 0;
    int protocolMajor = 1, protocolMinor = 0;
    int codePage = 2;        // UCodePage: 2 = Russian
    bool capFN = true;
    // Its printer answers the IBM-protocol status requests.
    bool ibmPrinter = false;
    QVector<ModelParam> params;
    QVector<FontMetrics> fonts; // font 1 first
    QString softVersion, fmSoftVersion;
    int softBuild = 0, fmBuild = 0;
    QString softDate, fmSoftDate; // dd.MM.yyyy
    TableLayout layout;

    const ModelParam* param(int number) const;
    // A model parameter that is a flag; false when the model has no such parameter.
    bool flag(int number) const;
};

QStringList profileNames();
// The named profile; the default profile for an unknown name.
ModelProfile profileByName(const QString& name);
QString defaultProfileName();

} // namespace vkkt
