// Device tables (structure, limits, values, persistence) and the texts of result codes.
#include "vkkt/core/profiles.h"
#include "vkkt/core/tables.h"
#include "protocol/resultcodes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <limits>

using namespace vkkt;

namespace {

// Builds a store holding the named profile's table definitions at their defaults. Only the
// definitions are passed to reset; linkedCells passes the profile's layout.links as a second
// argument when it needs cells joined.
TableStore storeFor(const QString& profileName)
{
    TableStore s;
    s.reset(tableDefinitions(profileByName(profileName)));
    return s;
}

// Collects the table numbers in the order tableDefinitions lists them. The comparison in tableSet
// therefore checks the order as well as the set: for "fm" the list must run 1 to 16 and then jump
// to 21, 22, 23.
QVector<int> numbers(const QVector<TableDef>& defs)
{
    QVector<int> n;
    for (const TableDef& t : defs)
        n << t.number;
    return n;
}

} // namespace

// Each slot builds its own stores from profileByName, so no values carry over from one test to the
// next.
class TstTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pairs each profile with the exact, ordered list of table numbers its definitions must give.
    void tableSet_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QVector<int>>("expected");
        QVector<int> all;
        // "all" holds 1 to 24 inclusive, 24 numbers, the full set shared by fn, fn254, fn19 and
        // core.
        for (int n = 1; n <= 24; ++n)
            all << n;
        QTest::newRow("fn") << "fn" << all;
        QTest::newRow("fn254") << "fn254" << all;
        // Without an FN the FN, OFD and automat tables are gone; the rest stays.
        QTest::newRow("fm") << "fm" << QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 21, 22, 23};
        // The second family numbers its FN, OFD and automat tables 25, 26, 27.
        QTest::newRow("fn20") << "fn20" << QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 23, 25, 26, 27};
        // The cash-core layout swaps the automat and network tables: the set is the same.
        QTest::newRow("fn19") << "fn19" << all;
        QTest::newRow("core") << "core" << all;
    }
    // Checks two things. The definitions give exactly the expected numbers, and a store reset from
    // them finds each table under its own number and finds nothing under numbers outside the set.
    void tableSet()
    {
        QFETCH(QString, profile);
        QFETCH(QVector<int>, expected);
        const QVector<TableDef> defs = tableDefinitions(profileByName(profile));
        QCOMPARE(numbers(defs), expected);

        // The store is built from the same definitions, so a failure below points at the lookup by
        // number, not at the list.
        TableStore s;
        s.reset(defs);
        for (int n : expected) {
            QVERIFY(s.table(n));
            QCOMPARE(s.table(n)->number, n);
        }
        // Model parameters 72/73/75 name tables; they are not tables of their own.
        for (int n : {0, -1, 28, 72, 73, 75, 255})
            QVERIFY2(!s.table(n), qPrintable(QString::number(n)));
    }

    // Where each family keeps the tables the programs reach through model parameters 72, 73 and
    // 75, and the cells its firmware reads: the table found there has the expected content.
    void layouts_data()
    {
        // The model parameter values the profile must report: 72 gives fnTable, 73 gives ofdTable
        // and 75 gives automatTable.
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("fnTable");
        // The number of fields the FN parameters table has in that profile.
        QTest::addColumn<int>("fnFields");
        QTest::addColumn<int>("ofdTable");
        QTest::addColumn<int>("automatTable");
        QTest::addColumn<int>("netTable");
        // The table that layout.workModeEx points into.
        QTest::addColumn<int>("workModeExTable");
        // fn keeps the FN table in 18 with 23 fields, OFD in 19, automat in 24 and network in 16.
        // Work mode ex lives in the FN table.
        QTest::newRow("fn") << "fn" << 18 << 23 << 19 << 24 << 16 << 18;
        QTest::newRow("fn20") << "fn20" << 25 << 23 << 26 << 27 << 16 << 25;
        // fn19 has a 20-field FN table and, like core, puts the automat table in 16 and the
        // network table in 24, the reverse of fn. Work mode ex moves to table 13.
        QTest::newRow("fn19") << "fn19" << 18 << 20 << 19 << 16 << 24 << 13;
        QTest::newRow("core") << "core" << 18 << 23 << 19 << 16 << 24 << 13;
    }
    // First compares the profile's parameters and layout with the row. Then it opens each table
    // found at those numbers in a store and checks its name and some of its fields.
    void layouts()
    {
        QFETCH(QString, profile);
        QFETCH(int, fnTable);
        QFETCH(int, fnFields);
        QFETCH(int, ofdTable);
        QFETCH(int, automatTable);
        QFETCH(int, netTable);
        QFETCH(int, workModeExTable);
        // The test dereferences param(72), param(73) and param(75) directly, so every listed
        // profile is expected to define all three.
        const ModelProfile p = profileByName(profile);
        QCOMPARE(p.param(72)->value.toInt(), fnTable);
        QCOMPARE(p.param(73)->value.toInt(), ofdTable);
        QCOMPARE(p.param(75)->value.toInt(), automatTable);
        QCOMPARE(p.layout.workModeEx.table, workModeExTable);
        const TableStore s = storeFor(profile);
        QCOMPARE(s.table(fnTable)->name, QStringLiteral("Параметры ФН"));
        QCOMPARE(int(s.table(fnTable)->fields.size()), fnFields);
        // In every listed layout, field 12 of the FN table is the OFD's INN, including fn19's
        // shorter 20-field table.
        QCOMPARE(s.field(fnTable, 12)->name, QStringLiteral("ИНН ОФД"));
        QCOMPARE(s.table(ofdTable)->name, QStringLiteral("Параметры ОФД"));
        QCOMPARE(s.table(automatTable)->name, QStringLiteral("Параметры автомата"));
        QVERIFY(s.field(automatTable, 1)->isString);
        QCOMPARE(s.table(netTable)->name, QStringLiteral("Сетевые параметры"));
        // field() returns null for a cell that does not exist. These checks tie the layout's cell
        // addresses to real fields in the store.
        QVERIFY(s.field(p.layout.workModeEx.table, p.layout.workModeEx.field));
        QVERIFY(s.field(p.layout.reasonMask.table, p.layout.reasonMask.field));
        // Both FFD cells must be numeric in every listed layout.
        QVERIFY(!s.field(p.layout.ffd.table, p.layout.ffd.field)->isString);
        QVERIFY(!s.field(p.layout.ffdNext.table, p.layout.ffdNext.field)->isString);
    }

    // Linked cells are one value: written under either number, read under both, kept once (and
    // so saved once); each number keeps its own limits.
    void linkedCells()
    {
        // The link list joins pairs of cells so that they hold one shared value.
        TableStore s;
        // The core profile's links are given to reset here, unlike storeFor. Without them the
        // cross-number reads below would see defaults.
        s.reset(tableDefinitions(profileByName(QStringLiteral("core"))), profileByName(QStringLiteral("core")).layout.links);
        // Written as 18.1.21 and read as 13.1.21: 5 comes back.
        QCOMPARE(s.setValue(18, 1, 21, 5), 0);
        QCOMPARE(s.intValue(13, 1, 21), 5);
        // 0x80000001 is above 2^31 - 1. It must pass through the link unchanged, so the linked
        // value is not narrowed to a signed 32-bit number.
        QCOMPARE(s.setValue(13, 1, 22, 0x80000001LL), 0);
        QCOMPARE(s.intValue(18, 1, 22), 0x80000001LL);
        QCOMPARE(s.setValue(10, 1, 29, 0), 0); // format 1.0 written where the next version is set
        QCOMPARE(s.intValue(17, 1, 17), 0);
        // The same shared cell refuses 0 under 17.1.17 with 51, although 10.1.29 took 0. Limits
        // are checked against the number written through, not against the shared value.
        QCOMPARE(s.setValue(17, 1, 17, 0), 51); // the regional table's own limits still hold
        QCOMPARE(s.setValue(17, 1, 17, 2), 0);
        QCOMPARE(s.intValue(10, 1, 29), 2);
        // Three values were set through five different numbers, and the saved JSON has three keys.
        // Each linked value is saved once, and in these pairs it is saved under the number with
        // the lower table.
        const QJsonObject saved = s.toJson();
        QCOMPARE(saved.keys(), (QStringList{QStringLiteral("10.1.29"), QStringLiteral("13.1.21"), QStringLiteral("13.1.22")}));
        // A fresh store with the same links loads the JSON and answers under the other number of
        // each pair: 5 at 18.1.21 and 2 at 17.1.17.
        TableStore back;
        back.reset(tableDefinitions(profileByName(QStringLiteral("core"))), profileByName(QStringLiteral("core")).layout.links);
        back.fromJson(saved);
        QCOMPARE(back.intValue(18, 1, 21), 5);
        QCOMPARE(back.intValue(17, 1, 17), 2);
        // Back to the default under the other number: nothing is kept.
        QCOMPARE(back.setValue(18, 1, 21, 0), 0);
        QCOMPARE(back.intValue(13, 1, 21), 0);
        QVERIFY(!back.toJson().contains(QStringLiteral("13.1.21")));
        // Unlinked profiles keep the cells apart.
        TableStore plain = storeFor(QStringLiteral("fn"));
        QCOMPARE(plain.setValue(18, 1, 21, 5), 0);
        QCOMPARE(plain.intValue(13, 1, 21), 0);
    }

    // Every definition must be usable as the device reports it: sizes that hold the limits,
    // defaults inside them, names to show.
    void definitionsConsistent_data()
    {
        // One row per profile that profileNames() returns, so a new profile is checked without
        // changes here.
        QTest::addColumn<QString>("profile");
        for (const QString& p : profileNames())
            QTest::newRow(qPrintable(p)) << p;
    }
    // Checks every table, field and row of a profile. Each default must be valid, of the field's
    // kind and accepted by check().
    void definitionsConsistent()
    {
        QFETCH(QString, profile);
        const TableStore s = storeFor(profile);
        const QVector<TableDef> defs = tableDefinitions(profileByName(profile));
        for (const TableDef& t : defs) {
            const QString where = QStringLiteral("table %1").arg(t.number);
            QVERIFY2(!t.name.isEmpty(), qPrintable(where));
            QVERIFY2(t.rows >= 1, qPrintable(where));
            QVERIFY2(!t.fields.isEmpty(), qPrintable(where));
            // Only write access values 0, 1 and 2 are allowed; writeAccess() expects table 10 to
            // be at 2.
            QVERIFY2(t.writeAccess >= 0 && t.writeAccess <= 2, qPrintable(where));
            // Field numbers start at 1 while the vector starts at 0, so field f is fields[f - 1].
            for (int f = 1; f <= t.fields.size(); ++f) {
                const FieldDef& fd = t.fields[f - 1];
                const QString at = QStringLiteral("%1 field %2").arg(where).arg(f);
                QVERIFY2(!fd.name.isEmpty(), qPrintable(at));
                QVERIFY2(fd.size > 0, qPrintable(at));
                if (!fd.isString) {
                    // Numeric fields are 1, 2, 4 or 8 bytes wide.
                    QVERIFY2(fd.size == 1 || fd.size == 2 || fd.size == 4 || fd.size == 8, qPrintable(at));
                    QVERIFY2(fd.min <= fd.max, qPrintable(at));
                    // For widths below 8, max must fit in that many unsigned bytes. A 2-byte field
                    // allows at most 65535, since 1 << 16 is 65536. Width 8 is skipped because 1
                    // << 64 does not fit in qint64.
                    if (fd.size < 8)
                        QVERIFY2(fd.max < (qint64(1) << (8 * fd.size)), qPrintable(at));
                }
                // Every row is read, so defaults that differ by row are all covered, such as the
                // operator names in table 2.
                for (int r = 1; r <= t.rows; ++r) {
                    const QVariant v = s.value(t.number, r, f);
                    QVERIFY2(v.isValid(), qPrintable(at));
                    // Numeric cells must come back as LongLong and string cells as QString,
                    // whatever type the default was written in.
                    QCOMPARE(v.typeId(), fd.isString ? int(QMetaType::QString) : int(QMetaType::LongLong));
                    QVERIFY2(s.check(t.number, r, f, v) == 0,
                             qPrintable(QStringLiteral("%1 row %2 default %3").arg(at).arg(r).arg(v.toString())));
                }
            }
        }
    }

    // The kind of the fields that pages and the wizard address.
    void fieldKinds_data()
    {
        // Checks fields of the fn profile by table and field number.
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("isString");
        // For numeric fields, the field's max must be at least this value. For string rows the
        // value is 0 and is not read.
        QTest::addColumn<qint64>("atLeastMax"); // numbers: the largest value callers write
        // 2^32 - 1, the largest value that four unsigned bytes hold.
        const qint64 u32 = 0xFFFFFFFFLL;
        QTest::newRow("T1 F16 print form") << 1 << 16 << false << qint64(3);
        QTest::newRow("T1 F29 print form") << 1 << 29 << false << qint64(4);
        QTest::newRow("T2 F1 password") << 2 << 1 << false << qint64(30);
        QTest::newRow("T2 F2 name") << 2 << 2 << true << qint64(0);
        // Fields 1 to 24 of table 8 all accept values up to 5.
        for (int f = 1; f <= 24; ++f)
            QTest::addRow("T8 F%d font", f) << 8 << f << false << qint64(5);
        QTest::newRow("T10 F4 FFD") << 10 << 4 << false << qint64(4);
        QTest::newRow("T10 F7 narrow tape") << 10 << 7 << false << qint64(1);
        QTest::newRow("T10 F10 FN time-out") << 10 << 10 << false << qint64(30);
        QTest::newRow("T10 F11 sensor") << 10 << 11 << false << qint64(130);
        QTest::newRow("T10 F14 FN workaround") << 10 << 14 << false << qint64(1);
        QTest::newRow("T10 F15 logging") << 10 << 15 << false << qint64(3);
        QTest::newRow("T10 F29 FFD") << 10 << 29 << false << qint64(4);
        QTest::newRow("T10 F32") << 10 << 32 << false << qint64(1);
        QTest::newRow("T13 F21 work mode ex") << 13 << 21 << false << qint64(255);
        QTest::newRow("T13 F22 reasons") << 13 << 22 << false << u32;
        QTest::newRow("T14 F1") << 14 << 1 << false << qint64(1);
        QTest::newRow("T16 F1 address mode") << 16 << 1 << false << qint64(1);
        QTest::newRow("T16 F2 DHCP state") << 16 << 2 << false << qint64(10);
        // Sixteen fields, 3 to 18, each holding 0 to 255.
        for (int f = 3; f <= 18; ++f)
            QTest::addRow("T16 F%d octet", f) << 16 << f << false << qint64(255);
        QTest::newRow("T16 F19 socks") << 16 << 19 << false << qint64(1);
        for (int f = 20; f <= 23; ++f)
            QTest::addRow("T16 F%d socks octet", f) << 16 << f << false << qint64(255);
        QTest::newRow("T16 F24 socks port") << 16 << 24 << false << qint64(65535);
        QTest::newRow("T17 F3") << 17 << 3 << false << qint64(2);
        QTest::newRow("T17 F12 print mask") << 17 << 12 << false << qint64(0x7FFFF);
        QTest::newRow("T17 F17 FFD") << 17 << 17 << false << qint64(4);
        QTest::newRow("T17 F18 print form") << 17 << 18 << false << qint64(6);
        QTest::newRow("T17 F28 EF mask") << 17 << 28 << false << qint64(0x1C3F);
        QTest::newRow("T17 F56 print form") << 17 << 56 << false << qint64(6);
        QTest::newRow("T17 F66 time zone") << 17 << 66 << false << qint64(12);
        for (int f : {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15})
            QTest::addRow("T18 F%d text", f) << 18 << f << true << qint64(0);
        QTest::newRow("T18 F16 agent") << 18 << 16 << false << u32;
        QTest::newRow("T18 F21 work mode ex") << 18 << 21 << false << u32;
        QTest::newRow("T18 F22 reasons") << 18 << 22 << false << u32;
        QTest::newRow("T19 F1 OFD server") << 19 << 1 << true << qint64(0);
        QTest::newRow("T19 F2 OFD port") << 19 << 2 << false << qint64(65535);
        QTest::newRow("T19 F5 KM server") << 19 << 5 << true << qint64(0);
        QTest::newRow("T19 F6 KM port") << 19 << 6 << false << qint64(65535);
        QTest::newRow("T20 F6 OFD error") << 20 << 6 << false << qint64(1);
        QTest::newRow("T20 F7 OFD error code") << 20 << 7 << false << qint64(6);
        for (int f = 8; f <= 17; ++f)
            QTest::addRow("T20 F%d log line", f) << 20 << f << true << qint64(0);
        QTest::newRow("T21 F3") << 21 << 3 << false << qint64(1);
        QTest::newRow("T21 F4 TCP port") << 21 << 4 << false << qint64(65535);
        QTest::newRow("T21 F6 WiFi") << 21 << 6 << false << qint64(1);
        QTest::newRow("T21 F7 SSID") << 21 << 7 << true << qint64(0);
        QTest::newRow("T21 F8 WiFi password") << 21 << 8 << true << qint64(0);
        QTest::newRow("T21 F9 RNDIS") << 21 << 9 << false << qint64(1);
        QTest::newRow("T22 F1 WiFi mode") << 22 << 1 << false << qint64(1);
        for (int f = 2; f <= 5; ++f)
            QTest::addRow("T22 F%d dotted address", f) << 22 << f << true << qint64(0);
        QTest::newRow("T24 F1 automat number") << 24 << 1 << true << qint64(0);
    }
    // Checks only the field's kind and a lower bound on max. A larger max passes, and string
    // lengths are not checked here.
    void fieldKinds()
    {
        QFETCH(int, table);
        QFETCH(int, field);
        QFETCH(bool, isString);
        QFETCH(qint64, atLeastMax);
        const TableStore s = storeFor(QStringLiteral("fn"));
        const FieldDef* f = s.field(table, field);
        QVERIFY(f);
        QCOMPARE(f->isString, isString);
        if (!isString)
            QVERIFY2(f->max >= atLeastMax, qPrintable(QString::number(f->max)));
    }

    // Defaults of single cells in the fn profile, with the QVariant type each must carry.
    void defaults_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("expected");
        // Operator passwords default to the row number: row 1 gives 1, row 29 gives 29, and the
        // system administrator in row 30 gives 30.
        QTest::newRow("operator 1 password") << 2 << 1 << 1 << QVariant(qlonglong(1));
        QTest::newRow("operator 1 name") << 2 << 1 << 2 << QVariant(QStringLiteral("КАССИР 1"));
        QTest::newRow("operator 29 password") << 2 << 29 << 1 << QVariant(qlonglong(29));
        QTest::newRow("operator 29 name") << 2 << 29 << 2 << QVariant(QStringLiteral("КАССИР 29"));
        QTest::newRow("sysadmin password") << 2 << 30 << 1 << QVariant(qlonglong(30));
        QTest::newRow("sysadmin name") << 2 << 30 << 2 << QVariant(QStringLiteral("СИС. АДМИНИСТРАТОР"));
        // Expected numbers are wrapped as qlonglong because defaults() compares typeId as well as
        // value, and numeric cells read back as LongLong.
        QTest::newRow("FFD 1.2") << 17 << 1 << 17 << QVariant(qlonglong(4));
        QTest::newRow("TCP port") << 21 << 1 << 4 << QVariant(qlonglong(7779));
        // Empty defaults are expected as an empty QString, not as an invalid QVariant.
        QTest::newRow("INN empty") << 18 << 1 << 2 << QVariant(QString());
        QTest::newRow("OFD server empty") << 19 << 1 << 1 << QVariant(QString());
        QTest::newRow("automat number empty") << 24 << 1 << 1 << QVariant(QString());
        // A fresh register has its address already: the network check must not wait for DHCP.
        QTest::newRow("DHCP done") << 16 << 1 << 2 << QVariant(qlonglong(10));
        QTest::newRow("classic total font") << 8 << 1 << 18 << QVariant(qlonglong(2));
        QTest::newRow("classic last font") << 8 << 1 << 24 << QVariant(qlonglong(5));
        QTest::newRow("classic font") << 8 << 1 << 17 << QVariant(qlonglong(1));
    }
    // A default with the right value but the wrong type, such as int instead of qlonglong, fails
    // the first comparison.
    void defaults()
    {
        QFETCH(int, table);
        QFETCH(int, row);
        QFETCH(int, field);
        QFETCH(QVariant, expected);
        const TableStore s = storeFor(QStringLiteral("fn"));
        const QVariant v = s.value(table, row, field);
        QCOMPARE(v.typeId(), expected.typeId());
        QCOMPARE(v, expected);
    }

    // In the fn profile, table 10 has write access 2 and each listed table has less. Table 2 has
    // one row for each of its 30 operators.
    void writeAccess()
    {
        const TableStore s = storeFor(QStringLiteral("fn"));
        QCOMPARE(s.table(10)->writeAccess, 2);
        for (int n : {1, 2, 8, 16, 17, 18, 19, 21, 22, 24}) {
            QVERIFY2(s.table(n), qPrintable(QString::number(n)));
            QVERIFY2(s.table(n)->writeAccess < 2, qPrintable(QString::number(n)));
        }
        QCOMPARE(s.table(2)->rows, 30);
    }

    // Each row gives a cell, a value and the code that both check() and setValue() must return. 51
    // is D_BADPARAM and 93 is D_NOTABLE, as pinnedCodes shows.
    void check_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("code");
        const QString fn = QStringLiteral("fn");
        // QVariant::fromValue keeps the value's own type. This lets the rows below test int, uint,
        // qulonglong, double and QString values going into the same fields.
        const auto v = [](auto x) { return QVariant::fromValue(x); };

        // Limits of numbers.
        QTest::newRow("zone below") << fn << 17 << 1 << 66 << v(qlonglong(0)) << 51;
        // Field 17.1.66 accepts 1 to 12, so 0 and 13 are refused with 51.
        QTest::newRow("zone min") << fn << 17 << 1 << 66 << v(qlonglong(1)) << 0;
        QTest::newRow("zone blank row") << fn << 17 << 1 << 66 << v(qlonglong(12)) << 0;
        QTest::newRow("zone above") << fn << 17 << 1 << 66 << v(qlonglong(13)) << 51;
        QTest::newRow("octet 256") << fn << 16 << 1 << 3 << v(qlonglong(256)) << 51;
        QTest::newRow("octet -1") << fn << 16 << 1 << 3 << v(qlonglong(-1)) << 51;
        // 100000000 is beyond the range of the password field.
        QTest::newRow("password too long") << fn << 2 << 1 << 1 << v(qlonglong(100000000)) << 51;
        // 18.1.22 accepts up to 2^32 - 1 and refuses 2^32.
        QTest::newRow("reasons 2^32-1") << fn << 18 << 1 << 22 << v(qlonglong(0xFFFFFFFFLL)) << 0;
        QTest::newRow("reasons 2^32") << fn << 18 << 1 << 22 << v(qlonglong(0x100000000LL)) << 51;
        QTest::newRow("int") << fn << 21 << 1 << 4 << v(int(8080)) << 0;
        QTest::newRow("uint") << fn << 18 << 1 << 22 << v(uint(0x80000000u)) << 0;
        // The largest qulonglong does not fit qint64 and is refused rather than wrapped.
        QTest::newRow("huge unsigned") << fn << 18 << 1 << 22 << v(std::numeric_limits<qulonglong>::max()) << 51;

        // Text into number fields.
        QTest::newRow("decimal text") << fn << 17 << 1 << 66 << v(QStringLiteral("11")) << 0;
        // Text in a number field may have surrounding blanks. It must be decimal in full: "7x",
        // empty text, 1.5 and an invalid QVariant are all refused.
        QTest::newRow("text with blanks") << fn << 17 << 1 << 66 << v(QStringLiteral(" 11 ")) << 0;
        QTest::newRow("text out of range") << fn << 17 << 1 << 66 << v(QStringLiteral("13")) << 51;
        QTest::newRow("not a number") << fn << 17 << 1 << 66 << v(QStringLiteral("abc")) << 51;
        QTest::newRow("trailing junk") << fn << 17 << 1 << 66 << v(QStringLiteral("7x")) << 51;
        QTest::newRow("empty text") << fn << 17 << 1 << 66 << v(QString()) << 51;
        QTest::newRow("fraction") << fn << 17 << 1 << 66 << v(1.5) << 51;
        QTest::newRow("no value") << fn << 17 << 1 << 66 << QVariant() << 51;

        // Lengths of strings.
        QTest::newRow("INN 12") << fn << 18 << 1 << 2 << v(QStringLiteral("770123456789")) << 0;
        QTest::newRow("INN 13") << fn << 18 << 1 << 2 << v(QStringLiteral("7701234567890")) << 51;
        QTest::newRow("empty string") << fn << 18 << 1 << 2 << v(QString()) << 0;
        QTest::newRow("dotted address 15") << fn << 22 << 1 << 2 << v(QStringLiteral("255.255.255.255")) << 0;
        QTest::newRow("dotted address 16") << fn << 22 << 1 << 2 << v(QStringLiteral("255.255.255.2550")) << 51;
        // Twelve Cyrillic letters are 24 bytes in UTF-8 but are accepted. The limit counts
        // characters, not encoded bytes.
        QTest::newRow("cyrillic counts as characters")
            << fn << 18 << 1 << 2 << v(QStringLiteral("ЖЖЖЖЖЖЖЖЖЖЖЖ")) << 0;
        // A 47-character name fits field 2.30.2.
        QTest::newRow("cashier name and position")
            << fn << 2 << 30 << 2 << v(QStringLiteral("Константинопольский К.К., старший администратор")) << 0;

        // No such table, row or field.
        QTest::newRow("table 0") << fn << 0 << 1 << 1 << v(qlonglong(0)) << 93;
        QTest::newRow("table 25") << fn << 25 << 1 << 1 << v(qlonglong(0)) << 93;
        QTest::newRow("table 72") << fn << 72 << 1 << 1 << v(QString()) << 93;
        QTest::newRow("row 0") << fn << 2 << 0 << 1 << v(qlonglong(1)) << 93;
        QTest::newRow("row 31") << fn << 2 << 31 << 1 << v(qlonglong(1)) << 93;
        QTest::newRow("row 2 of one") << fn << 17 << 2 << 66 << v(qlonglong(1)) << 93;
        QTest::newRow("field 0") << fn << 18 << 1 << 0 << v(QString()) << 93;
        QTest::newRow("field past the last") << fn << 2 << 1 << 4 << v(qlonglong(1)) << 93;
        // The bad value does not hide the missing cell.
        QTest::newRow("missing beats range") << fn << 2 << 31 << 1 << v(qlonglong(-5)) << 93;
        // fm has no tables 18 or 24 but keeps table 21.
        QTest::newRow("legacy has no FN table") << "fm" << 18 << 1 << 2 << v(QString()) << 93;
        QTest::newRow("legacy has no automat table") << "fm" << 24 << 1 << 1 << v(QString()) << 93;
        QTest::newRow("legacy keeps network") << "fm" << 21 << 1 << 4 << v(qlonglong(7779)) << 0;
    }
    // check() and setValue() must agree on the code. After a refusal for a nonexistent cell,
    // value() is invalid. After any other refusal, the cell keeps its old value. Accepted writes
    // are covered by storedForm.
    void check()
    {
        QFETCH(QString, profile);
        QFETCH(int, table);
        QFETCH(int, row);
        QFETCH(int, field);
        QFETCH(QVariant, value);
        QFETCH(int, code);
        TableStore s = storeFor(profile);
        QCOMPARE(s.check(table, row, field, value), code);

        const QVariant before = s.value(table, row, field);
        QCOMPARE(s.setValue(table, row, field, value), code);
        if (code == 93)
            QVERIFY(!s.value(table, row, field).isValid());
        else if (code != 0)
            QCOMPARE(s.value(table, row, field), before); // a refused write changes nothing
    }

    // Written values must be stored in the field's own form: numeric fields hold qlonglong and
    // string fields hold QString, whatever was passed in.
    void storedForm_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("read");
        QTest::newRow("decimal text to number") << 17 << 66 << QVariant(QStringLiteral("7")) << QVariant(qlonglong(7));
        QTest::newRow("int to number") << 21 << 4 << QVariant(int(8080)) << QVariant(qlonglong(8080));
        // Text above 2^31 - 1 converts to the exact 64-bit value, not to a 32-bit one.
        QTest::newRow("text above 2^31") << 18 << 22 << QVariant(QStringLiteral("2147483649"))
                                          << QVariant(qlonglong(2147483649LL));
        QTest::newRow("all 32 bits") << 18 << 16 << QVariant(qlonglong(0xFFFFFFFFLL)) << QVariant(qlonglong(0xFFFFFFFFLL));
        // Numbers held in string fields keep their leading zeros.
        QTest::newRow("INN with zeros") << 18 << 2 << QVariant(QStringLiteral("0012345678")) << QVariant(QStringLiteral("0012345678"));
        // A number written into the string field 24.1.1 is stored as its decimal text, "42".
        QTest::newRow("number to string field") << 24 << 1 << QVariant(qlonglong(42)) << QVariant(QStringLiteral("42"));
    }
    void storedForm()
    {
        QFETCH(int, table);
        QFETCH(int, field);
        QFETCH(QVariant, written);
        QFETCH(QVariant, read);
        TableStore s = storeFor(QStringLiteral("fn"));
        QCOMPARE(s.setValue(table, 1, field, written), 0);
        const QVariant v = s.value(table, 1, field);
        QCOMPARE(v.typeId(), read.typeId());
        QCOMPARE(v, read);
        // For numeric cells, intValue() must return the same number that value() holds.
        if (read.typeId() == QMetaType::LongLong)
            QCOMPARE(s.intValue(table, 1, field), read.toLongLong());
    }

    // A write changes only its own row. Rows 4 and 6 keep their row-number passwords, and row 5's
    // name keeps its default.
    void rowsAreIndependent()
    {
        TableStore s = storeFor(QStringLiteral("fn"));
        QCOMPARE(s.setValue(2, 5, 1, qlonglong(5555)), 0);
        QCOMPARE(s.intValue(2, 5, 1), qint64(5555));
        QCOMPARE(s.intValue(2, 4, 1), qint64(4));
        QCOMPARE(s.intValue(2, 6, 1), qint64(6));
        QCOMPARE(s.stringValue(2, 5, 2), QStringLiteral("КАССИР 5"));
    }

    // toJson() holds only cells that differ from their defaults. A fresh store gives an empty
    // object.
    void onlyChangesAreStored()
    {
        TableStore s = storeFor(QStringLiteral("fn"));
        QVERIFY(s.toJson().isEmpty());
        QCOMPARE(s.setValue(17, 1, 66, qlonglong(5)), 0);
        // Writing a row's own default adds nothing, so only 17.1.66 is counted below.
        QCOMPARE(s.setValue(2, 7, 2, QStringLiteral("КАССИР 7")), 0); // the row default itself
        QCOMPARE(s.toJson().size(), 1);
        QCOMPARE(s.setValue(17, 1, 66, s.value(17, 1, 66)), 0);
        // 2 is the default of 17.1.66 in fn, as the following read shows. Setting it back removes
        // the key, and the object is empty again.
        QCOMPARE(s.setValue(17, 1, 66, qlonglong(2)), 0); // back to the default
        QVERIFY(s.toJson().isEmpty());
        QCOMPARE(s.intValue(17, 1, 66), qint64(2));
    }

    // reset() drops every value set before it, so the INN reads as its empty default again.
    void resetForgetsValues()
    {
        TableStore s = storeFor(QStringLiteral("fn"));
        QCOMPARE(s.setValue(18, 1, 2, QStringLiteral("7701234567")), 0);
        s.reset(tableDefinitions(profileByName(QStringLiteral("fn"))));
        QCOMPARE(s.stringValue(18, 1, 2), QString());
    }

    // Sets values of every kind, then compares every cell of a store loaded from the saved JSON.
    void jsonRoundTrip()
    {
        TableStore a = storeFor(QStringLiteral("fn"));
        QCOMPARE(a.setValue(18, 1, 2, QStringLiteral("0012345678")), 0);
        QCOMPARE(a.setValue(18, 1, 7, QStringLiteral("ООО «Ромашка»")), 0);
        // 0x80000001 goes into a numeric field and the same-range 18.1.21 gets its value as text
        // "4294967295". Both must come back as exact numbers.
        QCOMPARE(a.setValue(18, 1, 22, qlonglong(0x80000001LL)), 0);
        QCOMPARE(a.setValue(18, 1, 21, QStringLiteral("4294967295")), 0);
        QCOMPARE(a.setValue(2, 30, 2, QStringLiteral("Петров П.П., администратор")), 0);
        QCOMPARE(a.setValue(2, 30, 1, qlonglong(0)), 0);
        QCOMPARE(a.setValue(19, 1, 2, qlonglong(7790)), 0);
        // 18.1.13 has a non-empty default, so the empty string differs from it. It must be saved
        // and restored, or the default would come back on load.
        QCOMPARE(a.setValue(18, 1, 13, QString()), 0); // cleared a non-empty default

        // Through text, as it is kept on disk.
        const QJsonObject saved = QJsonDocument::fromJson(QJsonDocument(a.toJson()).toJson()).object();
        TableStore b = storeFor(QStringLiteral("fn"));
        // b has 17.1.66 set to 9 before loading. After fromJson it reads 2, so loading replaces
        // everything held before rather than merging.
        QCOMPARE(b.setValue(17, 1, 66, qlonglong(9)), 0); // state before loading goes away
        b.fromJson(saved);

        const QVector<TableDef> defs = tableDefinitions(profileByName(QStringLiteral("fn")));
        // Every cell of every table and row must match in both value and QVariant type.
        for (const TableDef& t : defs)
            for (int r = 1; r <= t.rows; ++r)
                for (int f = 1; f <= t.fields.size(); ++f) {
                    const QVariant va = a.value(t.number, r, f), vb = b.value(t.number, r, f);
                    QVERIFY2(va == vb && va.typeId() == vb.typeId(),
                             qPrintable(QStringLiteral("%1.%2.%3: %4 / %5").arg(t.number).arg(r).arg(f).arg(va.toString(), vb.toString())));
                }
        QCOMPARE(b.intValue(18, 1, 22), qint64(0x80000001LL));
        QCOMPARE(b.intValue(17, 1, 66), qint64(2));
        // The two stores must save identical JSON, so the load keeps no extra entries.
        QCOMPARE(b.toJson(), a.toJson());
    }

    // Eight-byte fields go past what a JSON number holds exactly.
    void jsonKeepsWideNumbers()
    {
        // A one-table definition with two 8-byte fields that accept the whole qint64 range.
        TableDef t;
        t.number = 1;
        t.name = QStringLiteral("T");
        FieldDef f;
        f.name = QStringLiteral("F");
        f.size = 8;
        f.min = std::numeric_limits<qint64>::min();
        f.max = std::numeric_limits<qint64>::max();
        f.defaultValue = qlonglong(0);
        t.fields = {f, f};
        TableStore a;
        a.reset({t});
        // 2^60 + 1 = 1152921504606846977. Near 2^60, doubles are spaced 256 apart, so a plain JSON
        // number would lose the +1. The round trip through text must keep it exact, and so must
        // the negative value.
        const qint64 wide = (qint64(1) << 60) + 1;
        QCOMPARE(a.setValue(1, 1, 1, qlonglong(wide)), 0);
        QCOMPARE(a.setValue(1, 1, 2, qlonglong(-wide)), 0);
        const QJsonObject saved = QJsonDocument::fromJson(QJsonDocument(a.toJson()).toJson()).object();
        TableStore b;
        b.reset({t});
        b.fromJson(saved);
        QCOMPARE(b.intValue(1, 1, 1), wide);
        QCOMPARE(b.intValue(1, 1, 2), -wide);
    }

    // Each row adds one bad key to otherwise valid saved values. Loading must take the good
    // entries and leave the bad one out.
    void jsonSkipsBadEntries_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("bad");
        QTest::newRow("out of range") << "17.1.66" << QJsonValue(99);
        // The default of 18.1.13 is not empty. If the number were loaded as text, the key would
        // show up in toJson().
        QTest::newRow("number for a string") << "18.1.13" << QJsonValue(12345); // default is not empty
        QTest::newRow("text not a number") << "17.1.17" << QJsonValue(QStringLiteral("four"));
        QTest::newRow("fraction") << "17.1.12" << QJsonValue(1.5);
        QTest::newRow("too long") << "18.1.4" << QJsonValue(QStringLiteral("12345678901234567"));
        QTest::newRow("array") << "21.1.4" << QJsonValue(QJsonArray{1, 2});
        QTest::newRow("null") << "21.1.7" << QJsonValue();
        QTest::newRow("bool") << "16.1.1" << QJsonValue(true);
        QTest::newRow("no such table") << "99.1.1" << QJsonValue(1);
        QTest::newRow("no such row") << "2.31.1" << QJsonValue(5);
        QTest::newRow("no such field") << "18.1.99" << QJsonValue(QStringLiteral("x"));
        QTest::newRow("short key") << "17.1" << QJsonValue(3);
        // A nested object stored under a key that is not table.row.field.
        QTest::newRow("garbage key") << "tables" << QJsonValue(QJsonObject{{QStringLiteral("17.1.66"), 3}});
        // 1e300 is far beyond the 2^32 - 1 limit of 18.1.22.
        QTest::newRow("huge") << "18.1.22" << QJsonValue(1e300);
    }
    void jsonSkipsBadEntries()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, bad);
        TableStore good = storeFor(QStringLiteral("fn"));
        QCOMPARE(good.setValue(18, 1, 2, QStringLiteral("7701234567")), 0);
        QCOMPARE(good.setValue(2, 1, 1, qlonglong(1111)), 0);
        // 0x90000000 lies above 2^31, so it also checks that wide values survive next to the bad
        // entry.
        QCOMPARE(good.setValue(18, 1, 21, qlonglong(0x90000000LL)), 0);
        QJsonObject saved = good.toJson();
        // The key must be new, so the insert adds a bad entry rather than replacing a good one.
        QVERIFY(!saved.contains(key));
        saved.insert(key, bad);

        TableStore s = storeFor(QStringLiteral("fn"));
        s.fromJson(saved);
        QCOMPARE(s.stringValue(18, 1, 2), QStringLiteral("7701234567"));
        QCOMPARE(s.intValue(2, 1, 1), qint64(1111));
        QCOMPARE(s.intValue(18, 1, 21), qint64(0x90000000LL));
        // Equal JSON shows that no part of the bad entry was kept, whatever kind of entry it was.
        QCOMPARE(s.toJson(), good.toJson()); // nothing of the bad entry got in
    }

    // Values saved by the FN model and loaded into the legacy one: what exists there still loads.
    void jsonAcrossProfiles()
    {
        // Values saved from fn are loaded into fm. Cells that fm has load, and the rest are
        // dropped.
        TableStore fn = storeFor(QStringLiteral("fn"));
        QCOMPARE(fn.setValue(18, 1, 2, QStringLiteral("7701234567")), 0);
        QCOMPARE(fn.setValue(21, 1, 4, qlonglong(8000)), 0);
        TableStore fm = storeFor(QStringLiteral("fm"));
        fm.fromJson(fn.toJson());
        QCOMPARE(fm.intValue(21, 1, 4), qint64(8000));
        // fm has no table 18, so the INN saved under 18.1.2 is not loaded and the cell reads
        // invalid.
        QVERIFY(!fm.value(18, 1, 2).isValid());
    }

    // Result code texts.
    void everyDeviceCodeDescribed()
    {
        // Every byte code 0 to 255 must have a non-blank text. For these codes
        // resultCodeDescription gives the same text as deviceErrorDescription.
        for (int code = 0; code <= 255; ++code) {
            const QString d = zelmor::deviceErrorDescription(code);
            QVERIFY2(!d.trimmed().isEmpty(), qPrintable(QString::number(code)));
            QCOMPARE(zelmor::resultCodeDescription(code), d);
            if (d.startsWith(QStringLiteral("Неизвестная ошибка"))) {
                // Codes without a text fall back to two upper-case hex digits: 15 gives
                // "Неизвестная ошибка (0x0F)" and 231 gives "(0xE7)".
                const QString hex = QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
                QCOMPARE(d, QStringLiteral("Неизвестная ошибка (0x%1)").arg(hex));
            }
        }
    }

    void pinnedCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // When exact is false, the description only has to contain the text, so a longer wording
        // still passes.
        QTest::addColumn<bool>("exact"); // else the text must contain it
        QTest::newRow("0") << 0 << "Ошибок нет" << true;
        QTest::newRow("8 no data") << int(zelmor::D_NODATA) << "Нет запрошенных данных" << true;
        QTest::newRow("51") << int(zelmor::D_BADPARAM) << "Некорректные параметры в команде" << true;
        QTest::newRow("55") << int(zelmor::D_NOTSUPPORTED) << "Команда не поддерживается в данном режиме" << true;
        QTest::newRow("75 busy") << int(zelmor::D_BUSYBUFFER) << "Буфер печати переполнен" << false;
        QTest::newRow("79") << int(zelmor::D_WRONGPASSWORD) << "Неверный пароль" << true;
        QTest::newRow("80") << int(zelmor::D_BUSYPRINTING) << "Идет печать предыдущей команды" << true;
        QTest::newRow("93") << int(zelmor::D_NOTABLE) << "Таблица не определена" << false;
        QTest::newRow("C4") << int(zelmor::D_BADLENGTH) << "Неверная длина команды" << true;
        // FN codes read as the FN error list does.
        QTest::newRow("FN 1") << 1 << "Неизвестная команда, неверный формат посылки или неизвестные параметры" << true;
        QTest::newRow("FN 21h") << 0x21 << "Нет связи с ФН. Фатальная ошибка !!!" << true;
        QTest::newRow("FN 30h") << 0x30 << "ФН не отвечает" << true;
        QTest::newRow("FN 79h") << 0x79 << "Ошибка часов" << true;
        QTest::newRow("FN A0h") << 0xA0 << "Запрещена работа с маркированным товарами" << true;
        QTest::newRow("FN ACh") << 0xAC << "В реквизите 2007 содержится КМ, который ранее не проверялся в ФН" << true;
        QTest::newRow("unassigned E7h") << 0xE7 << "Неизвестная ошибка (0xE7)" << true;
        QTest::newRow("unassigned 0Fh") << 0x0F << "Неизвестная ошибка (0x0F)" << true;
        QTest::newRow("-1") << int(zelmor::E_NOLINK) << "Нет связи" << true;
        QTest::newRow("-2") << int(zelmor::E_PORTBUSY) << "Порт занят другим приложением" << true;
        QTest::newRow("-3") << int(zelmor::E_PORTOPEN) << "Не удается открыть порт" << true;
        QTest::newRow("-4") << int(zelmor::E_BADANSWER) << "Неверный формат ответа" << true;
        QTest::newRow("-5") << int(zelmor::E_BADPARAM) << "Недопустимое значение параметра" << true;
        QTest::newRow("-6") << int(zelmor::E_UNKNOWNNAME) << "Неизвестное имя свойства или метода" << true;
        QTest::newRow("-7") << int(zelmor::E_NOTSUPPORTED) << "Метод не поддерживается драйвером" << true;
        QTest::newRow("-8") << int(zelmor::E_PORTNOTLOCKED) << "Порт не заблокирован" << true;
        QTest::newRow("-9") << int(zelmor::E_CANCELLED) << "Операция прервана" << true;
        QTest::newRow("-40") << int(zelmor::E_DOCNOTFOUND) << "Документ не найден в БД чеков" << true;
        QTest::newRow("-41") << int(zelmor::E_NOMOREDOCS) << "Нет больше документов" << true;
        QTest::newRow("-42") << int(zelmor::E_DBERROR) << "Ошибка БД чеков" << true;
        // Negative codes without a name of their own read as a driver error with the decimal code,
        // such as "Ошибка драйвера (-10)".
        QTest::newRow("-10 other") << -10 << "Ошибка драйвера (-10)" << true;
        QTest::newRow("-43 other") << -43 << "Ошибка драйвера (-43)" << true;
    }
    // Looks up each code through resultCodeDescription, which covers both the device's byte codes
    // and the driver's negative codes.
    void pinnedCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(bool, exact);
        const QString d = zelmor::resultCodeDescription(code);
        if (exact)
            QCOMPARE(d, text);
        else
            QVERIFY2(d.contains(text), qPrintable(d));
    }
};

// Runs the slots with a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TstTables)
#include "tst_tables.moc"
