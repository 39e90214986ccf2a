// The "Таблицы" page against the embedded register: structure and value lines, writes and their
// refusals, numbers the register does not have, the confirmation before the initialisation, and
// the file buttons.
#include "pages/device/table.h"

#include "driver/untdriver.h"
#include "modalhelper.h"
#include "testenv.h"
#include "protocol/resultcodes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelmor;

// Drives one TfmTable page for the whole run, so each test sees the register as the tests before
// it left it. Widgets are reached by object name, not through the page's members.
class TstTable : public QObject {
    Q_OBJECT
    std::unique_ptr<TfmTable> page;

    // Looks a child up by object name and type. Qt's findChild returns null when no such child
    // exists.
    template <class T>
    T* child(const char* name) { return page->findChild<T*>(QString::fromLatin1(name)); }
    // An empty memo gives an empty list rather than one empty string, so memo().isEmpty() means
    // the page wrote nothing at all.
    QStringList memo() { const QString t = child<QPlainTextEdit>("Memo")->toPlainText(); return t.isEmpty() ? QStringList() : t.split(u'\n'); }
    // Fills the table, row and field spin boxes before a button is clicked; setting them alone
    // sends nothing to the register.
    void address(int table, int row, int field)
    {
        child<QSpinBox>("seTableNumber")->setValue(table);
        child<QSpinBox>("seRowNumber")->setValue(row);
        child<QSpinBox>("seFieldNumber")->setValue(field);
    }
    void click(const char* name) { child<QPushButton>(name)->click(); }
    QLineEdit* value() { return child<QLineEdit>("edtValue"); }

private Q_SLOTS:
    // The environment is isolated before the page is constructed, so the page is created inside
    // it.
    void initTestCase()
    {
        testenv::isolate();
        page = std::make_unique<TfmTable>();
    }
    // The page is released before the driver is freed.
    void cleanupTestCase()
    {
        page.reset();
        FreeDriver();
    }

    // Three memo lines are expected, one each for the table's name, its row count and its field
    // count.
    void tableStructure()
    {
        address(2, 1, 1);
        click("btnGetTableStruct");
        QCOMPARE(memo(), (QStringList{"Название таблицы: Кассиры и администраторы", "Количество рядов: 30", "Количество полей: 3"}));
    }

    // Each row gives an address, the memo lines that both reading the value and asking for the
    // field structure must produce, and the text the value edit should then show.
    void readFields_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("field");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("shown");
        QTest::newRow("number") << 1 << 1 << 3
                                << QStringList{"Название поля: ЗВУКОВОЙ СИГНАЛ", "Тип поля: число", "Размер поля: 1", "Мин. значение: 0",
                                               "Макс. значение: 1"}
                                << "1";
        // No limits for a string.
        QTest::newRow("string") << 2 << 30 << 2 << QStringList{"Название поля: ИМЯ", "Тип поля: строка", "Размер поля: 64"}
                                << "СИС. АДМИНИСТРАТОР";
    }
    // The value is read first and the structure asked for second. Both must leave the same memo
    // lines, so a read also prints the field's description and replaces the memo's earlier text.
    void readFields()
    {
        QFETCH(int, table);
        QFETCH(int, row);
        QFETCH(int, field);
        QFETCH(QStringList, lines);
        QFETCH(QString, shown);
        address(table, row, field);
        click("btnReadTable");
        QCOMPARE(memo(), lines);
        QCOMPARE(value()->text(), shown);
        click("btnGetFieldStruct");
        QCOMPARE(memo(), lines);
    }

    // A value with the top bit set is shown unsigned; the write's lines are indented as the
    // page has them; a refused value leaves the edit and an empty memo.
    void writeAndRefuse()
    {
        // 4294967295 is 2^32 − 1, the top of the field's 0..4294967295 range, so this write
        // exercises the unsigned upper end of a 4-byte field.
        address(13, 1, 13);
        value()->setText(QStringLiteral("4294967295"));
        click("btnWriteTable");
        QCOMPARE(Driver().ResultCode(), 0);
        // Indented and flush lines are mixed exactly as the page prints them, so any change in the
        // page's layout of these lines fails here.
        QCOMPARE(memo(), (QStringList{"Структура поля:", "    Название поля: МАКС. СУММА ЧЕКА, РУБ. (0 БЕЗ ОГРАНИЧЕНИЯ)",
                                      "Тип поля: число", "    Размер поля: 4", "Мин. значение: 0", "Макс. значение: 4294967295"}));
        QCOMPARE(value()->text(), QStringLiteral("4294967295"));
        // Clearing the edit before reading shows that the value comes back from the register, not
        // from what was typed.
        value()->clear();
        click("btnReadTable");
        QCOMPARE(value()->text(), QStringLiteral("4294967295"));

        // 4294967296 is one past the 4-byte maximum, "12x" is not a number and "-1" is below the
        // minimum of 0. Each must give a positive result code, leave the memo empty and keep the
        // typed text.
        for (const char* bad : {"4294967296", "12x", "-1"}) {
            value()->setText(QString::fromLatin1(bad));
            click("btnWriteTable");
            QVERIFY(Driver().ResultCode() > 0);
            QVERIFY(memo().isEmpty());
            QCOMPARE(value()->text(), QString::fromLatin1(bad));
        }
        // Writing 0 puts the field back, so the large amount written above does not stay in the
        // register for later tests.
        value()->setText(QStringLiteral("0"));
        click("btnWriteTable");
        QCOMPARE(Driver().ResultCode(), 0);
    }

    // The spins have no bounds: numbers the register has not come back as its refusal.
    void numbersOutOfRange_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("field");
        QTest::newRow("negative table") << -1 << 1 << 1;
        QTest::newRow("huge table") << 2147483647 << 1 << 1;
        QTest::newRow("row 0") << 1 << 0 << 1;
        // Written as a literal, -2147483648 would not have type int, and the int column would
        // reject it. Subtracting 1 from -2147483647 yields INT_MIN as an int.
        QTest::newRow("negative row") << 2 << -2147483647 - 1 << 1;
        QTest::newRow("huge field") << 1 << 1 << 100000;
    }
    void numbersOutOfRange()
    {
        QFETCH(int, table);
        QFETCH(int, row);
        QFETCH(int, field);
        address(table, row, field);
        value()->setText(QStringLiteral("1"));
        // The structure of a field is the same in every row.
        const bool rowOnly = table >= 1 && table <= 24 && field >= 1 && field <= 3;
        for (const char* b : {"btnReadTable", "btnWriteTable", "btnGetFieldStruct"}) {
            if (rowOnly && QByteArray(b) == "btnGetFieldStruct")
                continue;
            click(b);
            // The button name is the failure message, showing which of the three clicks got a zero
            // result code.
            QVERIFY2(Driver().ResultCode() != 0, b);
            QVERIFY(memo().isEmpty());
            // A refusal must leave the typed "1" untouched.
            QCOMPARE(value()->text(), QStringLiteral("1"));
        }
    }

    void initTablesAsksFirst()
    {
        TDriver& D = Driver();
        // 0 differs from the value 1 this field is expected to hold after initialisation, so the
        // final read shows whether the initialisation ran.
        D.WriteTableInt(1, 1, 3, 0);
        {
            // While no is in scope, the confirmation is answered with No. seen collects what the
            // box showed, and exactly one box is expected.
            Boxes no(QMessageBox::No);
            click("btnInitTable");
            QCOMPARE(no.seen, QStringList{"Инициализировать таблицы|Вы уверены?"});
        }
        // Declining must leave the 0 written above in place.
        QCOMPARE(D.ReadTableInt(1, 1, 3), 0);
        {
            Boxes yes(QMessageBox::Yes);
            // Answered with Yes, the same single box lets the initialisation go ahead.
            click("btnInitTable");
            QCOMPARE(yes.seen.size(), 1);
        }
        QCOMPARE(D.ResultCode(), 0);
        QCOMPARE(D.ReadTableInt(1, 1, 3), 1);
    }

    void exportAndImportButtons()
    {
        // QTemporaryDir removes the folder and the exported file when dir goes out of scope at the
        // end of the test.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("tables.csv"));
        child<QLineEdit>("edtFileName")->setText(file);
        click("btnExportTables");
        QCOMPARE(Driver().ResultCode(), 0);
        QVERIFY(QFileInfo(file).size() > 0);
        // Changing the field after the export makes the import's effect visible: the import must
        // bring back the exported 1.
        Driver().WriteTableInt(1, 1, 3, 0);
        click("btnImportTables");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(Driver().ReadTableInt(1, 1, 3), 1);
        // The import button is expected to be enabled again once the import returns.
        QVERIFY(child<QPushButton>("btnImportTables")->isEnabled());
    }
};

// QTEST_MAIN provides the application object the page's widgets need.
QTEST_MAIN(TstTable)
#include "tst_table.moc"
