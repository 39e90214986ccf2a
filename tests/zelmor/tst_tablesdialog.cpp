// The driver's table editor against the embedded register: the table list, the cells with their
// names, types and limits, and edits written at once or refused with the reason shown.
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "zelmor/driversettings.h"
#include "protocol/resultcodes.h"
#include "zelmor/tablesdialog.h"
#include "zelmor/zelmor.h"

#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

using namespace zelmor;

class TstTablesDialog : public QObject {
    Q_OBJECT

    std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }

    static QString cell(QTableWidget* g, int line, int column) { return g->item(line, column)->text(); }
    static int lineOf(QTableWidget* g, int row, int field)
    {
        for (int i = 0; i < g->rowCount(); ++i)
            if (cell(g, i, TablesDialog::ColRow).toInt() == row && cell(g, i, TablesDialog::ColField).toInt() == field)
                return i;
        return -1;
    }
    static QString readCell(Zelmor& d, int table, int row, int field)
    {
        d.setTableNumber(table);
        d.setRowNumber(row);
        d.setFieldNumber(field);
        if (d.ReadTable() != 0)
            return QStringLiteral("<%1>").arg(d.ResultCode());
        return d.ValueOfFieldString();
    }

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }
    void cleanup() { device()->clearInjections(); }

    void listsEveryTableUntilTheEnd()
    {
        Zelmor d;
        TablesDialog dlg(d);
        auto* list = dlg.findChild<QListWidget*>(QStringLiteral("lstTables"));
        QCOMPARE(dlg.listError(), 0);
        int count = 0;
        for (int n = 1;; ++n) {
            d.setTableNumber(n);
            if (d.GetTableStruct() != 0)
                break;
            QCOMPARE(list->item(n - 1)->text(), QStringLiteral("%1. %2").arg(n).arg(d.TableName()));
            ++count;
        }
        QVERIFY(count > 10);
        QCOMPARE(list->count(), count);
    }

    void gridShowsCellsWithTheirLimits()
    {
        Zelmor d;
        TablesDialog dlg(d);
        QVERIFY(dlg.showTable(2));
        auto* g = dlg.findChild<QTableWidget*>(QStringLiteral("grdCells"));
        d.setTableNumber(2);
        QCOMPARE(d.GetTableStruct(), 0);
        QCOMPARE(g->rowCount(), d.RowNumber() * d.FieldNumber());
        const int password = lineOf(g, 30, 1);
        QVERIFY(password >= 0);
        QCOMPARE(cell(g, password, TablesDialog::ColName), QStringLiteral("ПАРОЛЬ"));
        QCOMPARE(cell(g, password, TablesDialog::ColValue), readCell(d, 2, 30, 1));
        QCOMPARE(cell(g, password, TablesDialog::ColType), QStringLiteral("Число (4 байт)"));
        QCOMPARE(cell(g, password, TablesDialog::ColMin), QStringLiteral("0"));
        QCOMPARE(cell(g, password, TablesDialog::ColMax), QStringLiteral("99999999"));
        const int name = lineOf(g, 1, 2);
        QCOMPARE(cell(g, name, TablesDialog::ColType), QStringLiteral("Строка (64)"));
        QCOMPARE(cell(g, name, TablesDialog::ColMin), QString());
        QVERIFY(!(g->item(name, TablesDialog::ColName)->flags() & Qt::ItemIsEditable));
        QVERIFY(g->item(name, TablesDialog::ColValue)->flags() & Qt::ItemIsEditable);
    }

    // What the register takes is written at once; what it or the dialog refuses leaves the cell
    // and the register as they were, and the reason is shown.
    void edits_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("shown");
        QTest::newRow("name") << 2 << 1 << 2 << "ИВАНОВА" << true << "записано";
        QTest::newRow("number") << 1 << 1 << 1 << "12" << true << "записано";
        QTest::newRow("above the maximum") << 1 << 1 << 1 << "100" << false << "вне диапазона 1..99";
        QTest::newRow("not a number") << 1 << 1 << 1 << "12a" << false << "не является целым числом";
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
        const QString before = readCell(d, table, row, field);
        TablesDialog dlg(d);
        QVERIFY(dlg.showTable(table));
        auto* g = dlg.findChild<QTableWidget*>(QStringLiteral("grdCells"));
        const int line = lineOf(g, row, field);
        QVERIFY(line >= 0);
        g->item(line, TablesDialog::ColValue)->setText(text);
        const QString status = dlg.findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
        QVERIFY2(status.contains(shown), qPrintable(status));
        QCOMPARE(readCell(d, table, row, field), written ? text : before);
        QCOMPARE(cell(g, line, TablesDialog::ColValue), written ? text : before);
    }

    void registerThatCannotListItsTables()
    {
        device()->injectResult(methodInfo(MethodId::GetTableStruct).code, 0x37, -1);
        Zelmor d;
        TablesDialog dlg(d);
        QCOMPARE(dlg.listError(), 0x37);
        QCOMPARE(dlg.findChild<QListWidget*>(QStringLiteral("lstTables"))->count(), 0);
        QVERIFY(dlg.findChild<QLabel*>(QStringLiteral("lblStatus"))->text().startsWith(QStringLiteral("(55) ")));
    }
};

QTEST_MAIN(TstTablesDialog)
#include "tst_tablesdialog.moc"
