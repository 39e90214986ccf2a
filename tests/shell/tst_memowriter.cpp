// The memo lines of the pages, into a list and into a memo.
#include "shell/memowriter.h"

#include <QPlainTextEdit>
#include <QtTest>

#include <functional>

using Write = std::function<void(MemoWriter&)>;
// Lets the std::function alias be a QTest data column, so each row carries the calls it makes on a
// writer.
Q_DECLARE_METATYPE(Write)

namespace {

// Builds the expected separator body, for example dashes(40) is forty hyphens.
QString dashes(int n)
{
    return QString(n, u'-');
}

} // namespace

class TestMemoWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lines_data();
    void lines();
    void clear();
    void memoGoneBeforeWriter();
};

void TestMemoWriter::lines_data()
{
    // Each row's calls are replayed by lines() on a list writer and on a memo writer, so both
    // targets must produce the same lines.
    QTest::addColumn<Write>("write");
    QTest::addColumn<QStringList>("expected");

    // A memo line gets one leading blank.
    QTest::newRow("memo line") << Write([](MemoWriter& m) { m.AddMemoLine(QStringLiteral("Текст")); })
                               << QStringList{QStringLiteral(" Текст")};
    // Even an empty text yields a line holding just the blank.
    QTest::newRow("empty memo line is one blank")
        << Write([](MemoWriter& m) { m.AddMemoLine(QString()); }) << QStringList{QStringLiteral(" ")};
    // A direct line is written exactly as given, with no blank added.
    QTest::newRow("direct") << Write([](MemoWriter& m) { m.AddDirect(QStringLiteral("Текст")); })
                            << QStringList{QStringLiteral("Текст")};
    // The key-update texts carry CR LF: each part is a line of its own, and only the first
    // gets the memo line's blank.
    QTest::newRow("line breaks inside")
        << Write([](MemoWriter& m) {
               m.AddMemoLine(QStringLiteral("Ошибка.\r\n Либо так,\r\n либо иначе"));
               // Direct text is split on a lone LF and a lone CR as well as on CR LF, and none of
               // its parts get a blank.
               m.AddDirect(QStringLiteral("НЕТ СВЯЗИ\nОбновление\rконец"));
           })
        << QStringList{QStringLiteral(" Ошибка."), QStringLiteral(" Либо так,"), QStringLiteral(" либо иначе"),
                       QStringLiteral("НЕТ СВЯЗИ"), QStringLiteral("Обновление"), QStringLiteral("конец")};
    // The label is padded to 24 characters before ": " and the value. "Номер ФН" has 8 characters,
    // so 16 spaces follow it.
    QTest::newRow("line, width 24")
        << Write([](MemoWriter& m) { m.AddLine(QStringLiteral("Номер ФН"), QStringLiteral("9999078900001234")); })
        << QStringList{QStringLiteral(" Номер ФН                : 9999078900001234")};
    // A label exactly as wide as the field gets no padding, and the colon follows it directly.
    QTest::newRow("line, label of exactly 24")
        << Write([](MemoWriter& m) { m.AddLine(QString(24, u'Ж'), QStringLiteral("1")); })
        << QStringList{u' ' + QString(24, u'Ж') + QStringLiteral(": 1")};
    // A label wider than the field is neither cut nor wrapped.
    QTest::newRow("line, longer label kept whole")
        << Write([](MemoWriter& m) { m.AddLine(QString(30, u'Ж'), QStringLiteral("1")); })
        << QStringList{u' ' + QString(30, u'Ж') + QStringLiteral(": 1")};
    // With width 6, "Тип" (3 characters) is followed by 3 spaces.
    QTest::newRow("line width given")
        << Write([](MemoWriter& m) { m.AddLineWidth(QStringLiteral("Тип"), QStringLiteral("2"), 6); })
        << QStringList{QStringLiteral(" Тип   : 2")};
    // An empty value still leaves the trailing ": ", including its space.
    QTest::newRow("empty value")
        << Write([](MemoWriter& m) { m.AddLineWidth(QStringLiteral("ИНН"), QString(), 4); })
        << QStringList{QStringLiteral(" ИНН : ")};
    // Booleans use their own width of 40 and show [да] or [нет]. The 23-character label is
    // followed by 17 spaces.
    QTest::newRow("bools, width 40")
        << Write([](MemoWriter& m) {
               m.AddBool(QStringLiteral("Открыт фискальный режим"), true);
               m.AddBool(QStringLiteral("Закрыт фискальный режим"), false);
           })
        << QStringList{QStringLiteral(" Открыт фискальный режим                 : [да]"),
                       QStringLiteral(" Закрыт фискальный режим                 : [нет]")};
    // The separator is a leading blank plus 40 copies of the separator character.
    QTest::newRow("separator of 40") << Write([](MemoWriter& m) { m.AddSeparator(); })
                                     << QStringList{u' ' + dashes(40)};
    // Widths and the separator character are public fields that every later call reads. "А" is
    // padded to 10, "Б" to 5, and the separator becomes three '=' characters.
    QTest::newRow("widths set once")
        << Write([](MemoWriter& m) {
               m.LineWidth = 10;
               m.BoolWidth = 5;
               m.SeparatorWidth = 3;
               m.SeparatorChar = u'=';
               m.AddLine(QStringLiteral("А"), QStringLiteral("1"));
               m.AddBool(QStringLiteral("Б"), true);
               m.AddSeparator();
               m.AddLine(QStringLiteral("В"), QStringLiteral("2"));
           })
        << QStringList{QStringLiteral(" А         : 1"), QStringLiteral(" Б    : [да]"),
                       QStringLiteral(" ==="), QStringLiteral(" В         : 2")};
    QTest::newRow("order kept")
        << Write([](MemoWriter& m) {
               m.AddSeparator();
               m.AddMemoLine(QStringLiteral("Статус ФН:"));
               m.AddSeparator();
               m.AddDirect(QString());
           })
        << QStringList{u' ' + dashes(40), QStringLiteral(" Статус ФН:"), u' ' + dashes(40), QString()};
    // Leading empty direct lines must each count as a line. In the memo this means the first
    // AddDirect on an empty document still leaves a line of its own, so the split text begins with
    // two empty entries.
    QTest::newRow("empty lines first")
        << Write([](MemoWriter& m) {
               m.AddDirect(QString());
               m.AddDirect(QString());
               m.AddSeparator();
               m.AddDirect(QString());
           })
        << QStringList{QString(), QString(), u' ' + dashes(40), QString()};
}

void TestMemoWriter::lines()
{
    QFETCH(Write, write);
    QFETCH(QStringList, expected);

    QStringList list;
    // This writer appends to the caller's list through the reference it holds.
    MemoWriter toList(list);
    write(toList);
    QCOMPARE(list, expected);

    QPlainTextEdit memo;
    MemoWriter toMemo(&memo);
    write(toMemo);
    // The memo's text split on LF must equal the list. This means no trailing newline is added,
    // and each embedded line break becomes a line of its own.
    QCOMPARE(memo.toPlainText().split(u'\n'), expected);
}

void TestMemoWriter::clear()
{
    QStringList list{QStringLiteral("old")};
    MemoWriter toList(list);
    toList.AddMemoLine(QStringLiteral("a"));
    // Clear also removes lines the writer did not write, such as "old", and later lines start
    // again from the top.
    toList.Clear();
    QVERIFY(list.isEmpty());
    toList.AddMemoLine(QStringLiteral("b"));
    QCOMPARE(list, QStringList{QStringLiteral(" b")});

    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("old"));
    MemoWriter toMemo(&memo);
    toMemo.Clear();
    // After Clear the memo is truly empty, so the next line is not preceded by an empty line.
    QCOMPARE(memo.toPlainText(), QString());
    toMemo.AddMemoLine(QStringLiteral("b"));
    QCOMPARE(memo.toPlainText(), QStringLiteral(" b"));
}

void TestMemoWriter::memoGoneBeforeWriter()
{
    auto* memo = new QPlainTextEdit;
    MemoWriter writer(memo);
    writer.AddMemoLine(QStringLiteral("a"));
    // The QPointer only proves below that the widget was really destroyed.
    QPointer<QPlainTextEdit> guard(memo);
    delete memo;
    QVERIFY(guard.isNull());
    // A page freed under a late writer: nothing to write to, and no crash.
    writer.AddMemoLine(QStringLiteral("b"));
    // Clear must also tolerate the destroyed memo. The test passes simply by reaching its end.
    writer.Clear();
}

QTEST_MAIN(TestMemoWriter)
#include "tst_memowriter.moc"
