// The driver's table editor against the embedded register: the tree of tables, their rows read
// when a table opens and the fields with their values, types and limits when a row opens, and
// edits written at once or refused with the reason shown.
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "zelmor/driversettings.h"
#include "protocol/drivertable.h"
#include "protocol/resultcodes.h"
#include "zelmor/tablesdialog.h"
#include "zelmor/zelmor.h"

#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

using namespace zelmor;

// Each test builds its own Zelmor driver and TablesDialog. device() returns the embedded register,
// so injections set and the command log read through it concern the same register the dialog
// reads.
class TstTablesDialog : public QObject {
    Q_OBJECT

    std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }

    // Reads a cell through the driver's own properties, so the expected texts come from the same
    // path the dialog uses. A failed ReadTable gives "<code>" instead of a value, so a comparison
    // against it fails visibly instead of matching an empty text.
    static QString readCell(Zelmor& d, int table, int row, int field)
    {
        d.setTableNumber(table);
        d.setRowNumber(row);
        d.setFieldNumber(field);
        if (d.ReadTable() != 0)
            return QStringLiteral("<%1>").arg(d.ResultCode());
        return d.ValueOfFieldString();
    }
    // Commands of a kind the register saw since its log was emptied.
    int seen(MethodId id)
    {
        // Formats the command code as two upper-case hex digits, with a leading zero if needed.
        // For example, code 0x1e gives "1E", the form compared with each log line.
        const QString code = QStringLiteral("%1").arg(methodInfo(id).code, 2, 16, QLatin1Char('0')).toUpper();
        int n = 0;
        for (const QString& l : device()->commandLog())
            n += l.section(QStringLiteral(" -> "), 0, 0) == code ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }
    // Injected results stay on the device between tests, so they are cleared after each test.
    // Without this, a failure planted for one test would reach the next.
    void cleanup() { device()->clearInjections(); }

    void listsEveryTableUntilTheEnd()
    {
        Zelmor d;
        TablesDialog dlg(d);
        auto* tree = dlg.findChild<QTreeWidget*>(QStringLiteral("tvTables"));
        QCOMPARE(dlg.listError(), 0);
        int count = 0;
        // Tables are numbered from 1 and probed until GetTableStruct fails. Table n must be
        // top-level item n-1, showing the same name and the same row and field counts the driver
        // read.
        for (int n = 1;; ++n) {
            d.setTableNumber(n);
            if (d.GetTableStruct() != 0)
                break;
            QTreeWidgetItem* t = tree->topLevelItem(n - 1);
            QCOMPARE(t->text(TablesDialog::ColName), QStringLiteral("%1. %2").arg(n).arg(d.TableName()));
            QCOMPARE(t->text(TablesDialog::ColType), QStringLiteral("рядов: %1, полей: %2").arg(d.RowNumber()).arg(d.FieldNumber()));
            QCOMPARE(t->childCount(), 0); // nothing read before it opens
            ++count;
        }
        // The list must hold more than ten tables, and exactly as many items as the driver could
        // read, so the dialog neither stops early nor adds items past the end.
        QVERIFY(count > 10);
        QCOMPARE(tree->topLevelItemCount(), count);
    }

    void rowsAndFieldsWithTheirLimits()
    {
        Zelmor d;
        TablesDialog dlg(d);
        d.setTableNumber(2);
        // Table 2's structure is read directly, to learn the row and field counts the dialog is
        // expected to show.
        QCOMPARE(d.GetTableStruct(), 0);
        const int rows = d.RowNumber(), fields = d.FieldNumber();
        QVERIFY(dlg.showTable(2));
        // Opening a table adds one child item per row.
        QCOMPARE(dlg.tableItem(2)->childCount(), rows);
        QCOMPARE(dlg.rowItem(2, 30)->text(TablesDialog::ColName), QStringLiteral("Ряд 30"));
        // A row one past the last gives nullptr, not an empty item.
        QCOMPARE(dlg.rowItem(2, rows + 1), nullptr);

        // A row's values are read when it opens, one command a field.
        device()->clearCommandLog();
        // The log is emptied just before asking for a field of row 30. That request opens the row,
        // so every read counted next belongs to it.
        QTreeWidgetItem* password = dlg.fieldItem(2, 30, 1);
        QVERIFY(password);
        // The row needs exactly one ReadTable per field, no more and no fewer.
        QCOMPARE(seen(MethodId::ReadTable), fields);
        QCOMPARE(dlg.rowItem(2, 30)->childCount(), fields);
        QCOMPARE(password->text(TablesDialog::ColName), QStringLiteral("1. ПАРОЛЬ"));
        QCOMPARE(password->text(TablesDialog::ColValue), readCell(d, 2, 30, 1));
        QCOMPARE(password->text(TablesDialog::ColType), QStringLiteral("Число (4 байт)"));
        QCOMPARE(password->text(TablesDialog::ColMin), QStringLiteral("0"));
        QCOMPARE(password->text(TablesDialog::ColMax), QStringLiteral("99999999"));
        QTreeWidgetItem* name = dlg.fieldItem(2, 1, 2);
        QCOMPARE(name->text(TablesDialog::ColType), QStringLiteral("Строка (64)"));
        QCOMPARE(name->text(TablesDialog::ColMin), QString());
        // Field items take edits, while the row items above them do not.
        QVERIFY(name->flags() & Qt::ItemIsEditable);
        QVERIFY(!(dlg.rowItem(2, 1)->flags() & Qt::ItemIsEditable));
        // Asking for a field past the row's last, or for table 250, gives nullptr.
        QCOMPARE(dlg.fieldItem(2, 1, fields + 1), nullptr);
        QCOMPARE(dlg.tableItem(250), nullptr);
    }

    // What the register takes is written at once; what it or the dialog refuses leaves the value
    // and the register as they were, and the reason is shown.
    void edits_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("shown");
        // The "shown" column is a piece of text the status must contain. Refusals worded by the
        // dialog are matched by their message, and refusals by the register by their code in
        // parentheses followed by a space.
        QTest::newRow("name") << 2 << 1 << 2 << "ИВАНОВА" << true << "записано";
        QTest::newRow("number") << 1 << 1 << 1 << "12" << true << "записано";
        // The value 100 is one above the 1..99 range reported for this field, so it is refused
        // with the range in the message.
        QTest::newRow("above the maximum") << 1 << 1 << 1 << "100" << false << "вне диапазона 1..99";
        QTest::newRow("not a number") << 1 << 1 << 1 << "12a" << false << "не является целым числом";
        // The text has 65 characters, one more than the "Строка (64)" limit of table 2, field 2.
        // The register answers D_BADPARAM.
        QTest::newRow("too long for the register") << 2 << 1 << 2 << QString(65, u'Я') << false
                                                   << QStringLiteral("(%1) ").arg(int(D_BADPARAM));
        QTest::newRow("service password needed") << 10 << 1 << 5 << "3" << false
                                                 << QStringLiteral("(%1) ").arg(int(D_WRONGPASSWORD));
    }
    void edits()
    {
        QFETCH(int, table);
        QFETCH(int, row);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, written);
        QFETCH(QString, shown);
        Zelmor d;
        // The old value is read before the dialog exists, so the expected value does not depend on
        // anything the dialog reads.
        const QString before = readCell(d, table, row, field);
        TablesDialog dlg(d);
        QTreeWidgetItem* item = dlg.fieldItem(table, row, field);
        QVERIFY(item);
        // Setting the item's text is the edit itself. The status is read right after, so the write
        // or the refusal must have happened by the time setText returns.
        item->setText(TablesDialog::ColValue, text);
        const QString status = dlg.findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
        QVERIFY2(status.contains(shown), qPrintable(status));
        // Every status names its cell, for example "Таблица 1, ряд 1, поле 1: ".
        QVERIFY2(status.startsWith(QStringLiteral("Таблица %1, ряд %2, поле %3: ").arg(table).arg(row).arg(field)), qPrintable(status));
        // On a refusal, both the register and the item must hold the old value; on success, both
        // hold the new text.
        QCOMPARE(readCell(d, table, row, field), written ? text : before);
        QCOMPARE(item->text(TablesDialog::ColValue), written ? text : before);
    }

    void registerThatCannotListItsTables()
    {
        // Every GetTableStruct is made to answer 0x37, so listing fails at table 1. listError
        // reports 0x37, the tree stays empty and the status starts with the code in decimal, "(55)
        // ".
        device()->injectResult(methodInfo(MethodId::GetTableStruct).code, 0x37, -1);
        Zelmor d;
        TablesDialog dlg(d);
        QCOMPARE(dlg.listError(), 0x37);
        QCOMPARE(dlg.findChild<QTreeWidget*>(QStringLiteral("tvTables"))->topLevelItemCount(), 0);
        QVERIFY(dlg.findChild<QLabel*>(QStringLiteral("lblStatus"))->text().startsWith(QStringLiteral("(55) ")));
    }

    // A row the register stops reading half-way shows why, and is read again the next time.
    void rowThatCannotBeRead()
    {
        Zelmor d;
        TablesDialog dlg(d);
        QVERIFY(dlg.rowItem(2, 3));
        // ReadTable is made to fail with 0x50 while the row opens. No field item is returned, the
        // status starts with "(80) " and the row keeps no children.
        device()->injectResult(methodInfo(MethodId::ReadTable).code, 0x50, 1);
        QCOMPARE(dlg.fieldItem(2, 3, 1), nullptr);
        QVERIFY(dlg.findChild<QLabel*>(QStringLiteral("lblStatus"))->text().startsWith(QStringLiteral("(80) ")));
        QCOMPARE(dlg.rowItem(2, 3)->childCount(), 0);
        // Because a failed row is not kept as read, the next request reads it again, and this time
        // it succeeds.
        QVERIFY(dlg.fieldItem(2, 3, 1));
    }
};

QTEST_MAIN(TstTablesDialog)
#include "tst_tablesdialog.moc"
