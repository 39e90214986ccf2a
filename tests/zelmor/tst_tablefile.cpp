// The table file: the format's round trip and its refusals, and ExportTables / ImportTables /
// InitTable through the driver against the embedded register.
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "zelmor/driversettings.h"
#include "protocol/resultcodes.h"
#include "zelmor/tablefile.h"
#include "zelmor/zelmor.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelmor;

namespace {

const QByteArray Head = "ZELMOR-TABLES;1\nMODEL;7;\"Модель \"\"7\"\"\"\n";

// Returns an empty array when the file cannot be opened, the same as for an empty file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // True only if every byte was written; Truncate drops any longer old content.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// Selects table, row and field on the driver before reading. A failed read returns the result code
// as <N>, so a QCOMPARE mismatch shows the code instead of a stale value.
QString readCell(Zelmor& d, int table, int row, int field)
{
    d.setTableNumber(table);
    d.setRowNumber(row);
    d.setFieldNumber(field);
    if (d.ReadTable() != 0)
        return QStringLiteral("<%1>").arg(d.ResultCode());
    return d.ValueOfFieldString();
}

// Returns WriteTable's result code, 0 on success.
int writeCell(Zelmor& d, int table, int row, int field, const QString& value)
{
    d.setTableNumber(table);
    d.setRowNumber(row);
    d.setFieldNumber(field);
    d.setValueOfFieldString(value);
    return d.WriteTable();
}

// The line of one cell in an exported file, replaced.
QByteArray replaceCell(const QByteArray& file, const QByteArray& prefix, const QByteArray& value)
{
    // Every line starting with prefix is replaced, not just the first. A prefix such as 2;1;2;
    // matches one cell, because each cell has its own table;row;field;value line and parse refuses
    // duplicates.
    QList<QByteArray> lines = file.split('\n');
    for (QByteArray& l : lines)
        if (l.startsWith(prefix))
            l = prefix + value;
    // Joining with \n restores the split, including the empty piece after a trailing newline.
    return lines.join('\n');
}

} // namespace

// Tests tablefile parse and write on their own, then the driver's table import, export and init
// against the embedded register reached through its data path.
class TstTableFile : public QObject {
    Q_OBJECT

    std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }
    // One temporary folder for the whole run; tests reuse fixed file names inside it.
    QTemporaryDir m_dir;
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }
    // Clears injected results after each test, so one set in refusedWriteRollsBack cannot reach
    // later tests.
    void cleanup() { device()->clearInjections(); }

    void roundTrip()
    {
        tablefile::File f;
        f.model = 7;
        f.description = QStringLiteral("Модель \"7\"; тест");
        // The cells cover the unsigned 32-bit maximum, text with semicolons and quotes, an empty
        // string and a negative number.
        f.cells = {{1, 1, 1, false, {}, 4294967295LL, 0},
                   {2, 30, 2, true, QStringLiteral("СИС. АДМИНИСТРАТОР; \"главный\""), 0, 0},
                   {4, 12, 1, true, QString(), 0, 0},
                   {9, 1, 3, false, {}, -5, 0}};
        const QByteArray bytes = tablefile::write(f);
        tablefile::File back;
        QString error;
        QVERIFY2(tablefile::parse(bytes, back, error), qPrintable(error));
        QCOMPARE(back.model, 7);
        QCOMPARE(back.description, f.description);
        QCOMPARE(back.cells.size(), f.cells.size());
        for (int i = 0; i < f.cells.size(); ++i) {
            const auto &a = f.cells[i], &b = back.cells[i];
            QCOMPARE(b.table, a.table);
            QCOMPARE(b.row, a.row);
            QCOMPARE(b.field, a.field);
            QCOMPARE(b.isString, a.isString);
            QCOMPARE(b.text, a.text);
            QCOMPARE(b.number, a.number);
            // Two header lines come first, so cell i is reported on line i + 3.
            QCOMPARE(b.line, i + 3);
        }
        // CR LF, a byte-order mark and empty lines are read as well.
        QByteArray crlf = "\xEF\xBB\xBF" + bytes;
        // Each newline becomes CR LF followed by an empty line, and the byte-order mark sits
        // before the first header.
        crlf.replace("\n", "\r\n\r\n");
        QVERIFY2(tablefile::parse(crlf, back, error), qPrintable(error));
        QCOMPARE(back.cells.size(), f.cells.size());
        // Text holding a newline cannot be written.
        QVERIFY(!tablefile::canWrite(QStringLiteral("a\nb")));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QByteArray() << "файл пуст";
        QTest::newRow("foreign") << QByteArray("table;row;field;value\n") << "строка 1: это не файл";
        QTest::newRow("no model") << QByteArray("ZELMOR-TABLES;1\n") << "нет строки MODEL";
        QTest::newRow("bad model") << QByteArray("ZELMOR-TABLES;1\nMODEL;x;\"a\"\n") << "строка 2: ожидается MODEL";
        QTest::newRow("three columns") << Head + "1;1;1\n" << "строка 3: ожидается таблица";
        QTest::newRow("five columns") << Head + "1;1;1;2;3\n" << "строка 3: ожидается таблица";
        QTest::newRow("zero table") << Head + "0;1;1;2\n" << "строка 3: неверный номер";
        QTest::newRow("huge row") << Head + "1;65536;1;2\n" << "строка 3: неверный номер";
        QTest::newRow("negative field") << Head + "1;1;-1;2\n" << "строка 3: неверный номер";
        // Table, row and field must be unquoted numbers.
        QTest::newRow("quoted number") << Head + "\"1\";1;1;2\n" << "строка 3: неверный номер";
        QTest::newRow("not a number") << Head + "1;1;1;12a\n" << "строка 3: неверное число";
        QTest::newRow("blank in number") << Head + "1;1;1; 12\n" << "строка 3: неверное число";
        // A value must be a quoted string or a number, so an empty value is refused.
        QTest::newRow("empty value") << Head + "1;1;1;\n" << "строка 3: неверное число";
        QTest::newRow("overflow") << Head + "1;1;1;99999999999999999999\n" << "строка 3: неверное число";
        QTest::newRow("unclosed quote") << Head + "1;1;1;\"abc\n" << "строка 3: непарные кавычки";
        QTest::newRow("text after quote") << Head + "1;1;1;\"abc\"d\n" << "строка 3: непарные кавычки";
        QTest::newRow("stray quote") << Head + "1;1;1;ab\"c\n" << "строка 3: непарные кавычки";
        QTest::newRow("control") << Head + "1;1;1;\"a\tb\"\n" << "строка 3: управляющий символ";
        QTest::newRow("duplicate") << Head + "1;1;1;2\n2;1;1;3\n1;1;1;4\n" << "строка 5: поле 1.1.1 уже было";
        QTest::newRow("not utf-8") << Head + "1;1;1;\"\xFF\"\n" << "не в кодировке UTF-8";
    }
    void refusals()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, error);
        tablefile::File f;
        QString why;
        QVERIFY(!tablefile::parse(data, f, why));
        // Only a fragment is compared, so the wording around it may change.
        QVERIFY2(why.contains(error), qPrintable(why));
    }

    // The whole set out, one field changed in the file, the file in, the change read back.
    void exportChangeImport()
    {
        Zelmor d;
        const QString file = path("all.csv");
        d.setFileName(file);
        QCOMPARE(d.ExportTables(), 0);
        const QByteArray exported = readFile(file);
        tablefile::File parsed;
        QString error;
        QVERIFY2(tablefile::parse(exported, parsed, error), qPrintable(error));
        QCOMPARE(parsed.model, d.UModel());
        // Every table of the register is in it, each with all its rows and fields.
        for (int t = 1;; ++t) {
            d.setTableNumber(t);
            if (d.GetTableStruct() != 0) {
                QCOMPARE(d.ResultCode(), int(D_NOTABLE));
                break;
            }
            // GetTableStruct leaves the table's row and field counts in RowNumber and FieldNumber,
            // and the file must hold exactly their product of cells for that table.
            const int expected = d.RowNumber() * d.FieldNumber();
            const auto count = std::count_if(parsed.cells.cbegin(), parsed.cells.cend(), [t](const auto& c) { return c.table == t; });
            QCOMPARE(int(count), expected);
        }

        const QString oldName = readCell(d, 2, 1, 2);
        const QString oldNumber = readCell(d, 1, 1, 1);
        // The doubled quotes and the semicolon inside the quoted value must come back as literal
        // quotes and one semicolon.
        QByteArray edited = replaceCell(exported, "2;1;2;", "\"КАССИР \"\"НОВЫЙ\"\"; 1\"");
        edited = replaceCell(edited, "1;1;1;", "42");
        QVERIFY(writeFile(file, edited));
        QCOMPARE(d.ImportTables(), 0);
        QCOMPARE(readCell(d, 2, 1, 2), QStringLiteral("КАССИР \"НОВЫЙ\"; 1"));
        QCOMPARE(readCell(d, 1, 1, 1), QStringLiteral("42"));

        // Put back as it was by the first file.
        QVERIFY(writeFile(file, exported));
        // Importing the untouched export puts both cells back, so later tests see the original
        // values.
        QCOMPARE(d.ImportTables(), 0);
        QCOMPARE(readCell(d, 2, 1, 2), oldName);
        QCOMPARE(readCell(d, 1, 1, 1), oldNumber);
    }

    // A refused file changes nothing, not even the lines before the damage.
    void refusedImportChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QString>("error");
        QTest::newRow("damaged line") << QByteArray("1;1;1;x\n") << "строка";
        QTest::newRow("no such table") << QByteArray("250;1;1;1\n") << "нет таблицы 250";
        // Table 1 has a single row, so row 2 is past the end.
        QTest::newRow("row past the end") << QByteArray("1;2;1;1\n") << "только 1 рядов";
        QTest::newRow("out of range") << QByteArray("1;1;1;100\n") << "вне диапазона";
        // Cell 1.1.1 is numeric, so a quoted value is refused.
        QTest::newRow("string for a number") << QByteArray("1;1;1;\"5\"\n") << "числовое";
        // 13 characters into a field that takes at most 12.
        QTest::newRow("too long") << QByteArray("2;1;3;\"1234567890123\"\n") << "длиннее 12";
    }
    void refusedImportChangesNothing()
    {
        QFETCH(QByteArray, tail);
        QFETCH(QString, error);
        Zelmor d;
        // The model read here goes into the MODEL line, so the file passes the model check and
        // reaches the damaged tail.
        QVERIFY(d.GetDeviceMetrics() == 0);
        const QString before = readCell(d, 3, 1, 1);
        const QByteArray head = "ZELMOR-TABLES;1\nMODEL;" + QByteArray::number(d.UModel()) + ";\"x\"\n3;1;1;\"ИЗМЕНЕНО\"\n";
        const QString file = path("bad.csv");
        QVERIFY(writeFile(file, head + tail));
        d.setFileName(file);
        QCOMPARE(d.ImportTables(), int(E_BADPARAM));
        QVERIFY2(d.ResultCodeDescription().contains(error), qPrintable(d.ResultCodeDescription()));
        QCOMPARE(readCell(d, 3, 1, 1), before);
    }

    void foreignModelAndMissingFile()
    {
        Zelmor d;
        QCOMPARE(d.GetDeviceMetrics(), 0);
        const QString file = path("foreign.csv");
        // Model one past the register's, with a description the error message must quote.
        QVERIFY(writeFile(file, "ZELMOR-TABLES;1\nMODEL;" + QByteArray::number(d.UModel() + 1) + ";\"другая\"\n"));
        d.setFileName(file);
        QCOMPARE(d.ImportTables(), int(E_BADPARAM));
        QVERIFY2(d.ResultCodeDescription().contains(QStringLiteral("другая")), qPrintable(d.ResultCodeDescription()));
        // A missing file on import, and a missing folder on export, both give E_BADPARAM.
        d.setFileName(path("missing.csv"));
        QCOMPARE(d.ImportTables(), int(E_BADPARAM));
        d.setFileName(m_dir.path() + QStringLiteral("/no/such/folder/x.csv"));
        QCOMPARE(d.ExportTables(), int(E_BADPARAM));
    }

    // A write the register refuses half-way puts back the cells written before it: the service
    // table takes only the service password, which the driver's structure check cannot know.
    void refusedWriteRollsBack()
    {
        Zelmor d;
        QCOMPARE(d.GetDeviceMetrics(), 0);
        // Reads cell 10.1.5 and picks 7 or 8, whichever differs from it, so the third write is a
        // real change.
        const QString a = readCell(d, 3, 1, 1), b = readCell(d, 3, 2, 1), speed = readCell(d, 10, 1, 5);
        const QByteArray other = speed == QStringLiteral("7") ? "8" : "7";
        const QString file = path("half.csv");
        QVERIFY(writeFile(file, "ZELMOR-TABLES;1\nMODEL;" + QByteArray::number(d.UModel())
                                    + ";\"x\"\n3;1;1;\"ПЕРВОЕ\"\n3;2;1;\"ВТОРОЕ\"\n10;1;5;" + other + "\n"));
        d.setFileName(file);
        QCOMPARE(d.ImportTables(), int(D_WRONGPASSWORD));
        QVERIFY2(d.ResultCodeDescription().contains(QStringLiteral("строка 5")), qPrintable(d.ResultCodeDescription()));
        QCOMPARE(readCell(d, 3, 1, 1), a);
        QCOMPARE(readCell(d, 3, 2, 1), b);
        QCOMPARE(readCell(d, 10, 1, 5), speed);

        // A refusal of the first write leaves nothing to put back.
        device()->injectResult(0x1E, 0x10, 1);
        // The result injected just before makes the register refuse the first write, so nothing
        // was written and the first cell is unchanged.
        QVERIFY(d.ImportTables() != 0);
        QCOMPARE(readCell(d, 3, 1, 1), a);
    }

    void initTableKeepsRegistrationAndLink()
    {
        Zelmor d;
        // Moves two cells away from their defaults before InitTable.
        QCOMPARE(writeCell(d, 1, 1, 1, QStringLiteral("7")), 0);
        QCOMPARE(writeCell(d, 2, 5, 2, QStringLiteral("ИВАНОВ")), 0);
        const QString speed = readCell(d, 11, 1, 1);
        QCOMPARE(d.InitTable(), 0);
        // InitTable brings 1.1.1 back to 1 and the name in 2.5.2 back to КАССИР 5, but cell 11.1.1
        // keeps the value read before.
        QCOMPARE(readCell(d, 1, 1, 1), QStringLiteral("1"));
        QCOMPARE(readCell(d, 2, 5, 2), QStringLiteral("КАССИР 5"));
        QCOMPARE(readCell(d, 11, 1, 1), speed);
        // With a shift open the register refuses.
        QCOMPARE(d.OpenSession(), 0);
        QCOMPARE(writeCell(d, 1, 1, 1, QStringLiteral("8")), 0);
        // With the shift open InitTable returns D_SHIFTOPEN, and the 8 written just before stays.
        QCOMPARE(d.InitTable(), int(D_SHIFTOPEN));
        QCOMPARE(readCell(d, 1, 1, 1), QStringLiteral("8"));
        // Closing the shift with the report lets InitTable succeed again, which also leaves the
        // tables at their defaults for any later test.
        QCOMPARE(d.PrintReportWithCleaning(), 0);
        QCOMPARE(d.InitTable(), 0);
    }
};

QTEST_MAIN(TstTableFile)
#include "tst_tablefile.moc"
