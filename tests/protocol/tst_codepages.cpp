// CP866 and CP1251 tables.
#include "protocol/codepages.h"

#include <QtTest>

namespace {

// All 256 byte values in order, so index b holds byte b.
QByteArray allBytes()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b += char(i);
    return b;
}

} // namespace

class TestCodePages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fixedCharacters_data();
    void fixedCharacters();
    void roundTripsEveryByte();
    void str866To1251AgreesWithTheTables();
    void questionMarks();
    void encodeUnmappable_data();
    void encodeUnmappable();
};

void TestCodePages::fixedCharacters_data()
{
    QTest::addColumn<int>("cp866");
    // Each row gives one CP866 byte, its CP1251 counterpart or -1, and the character both stand
    // for.
    QTest::addColumn<int>("cp1251"); // -1: none
    QTest::addColumn<QString>("unicode");

    QTest::newRow("А") << 0x80 << 0xC0 << QStringLiteral("А");
    QTest::newRow("Н") << 0x8D << 0xCD << QStringLiteral("Н");
    QTest::newRow("а") << 0xA0 << 0xE0 << QStringLiteral("а");
    QTest::newRow("п") << 0xAF << 0xEF << QStringLiteral("п");
    QTest::newRow("р") << 0xE0 << 0xF0 << QStringLiteral("р");
    QTest::newRow("я") << 0xEF << 0xFF << QStringLiteral("я");
    QTest::newRow("Ё") << 0xF0 << 0xA8 << QStringLiteral("Ё");
    QTest::newRow("ё") << 0xF1 << 0xB8 << QStringLiteral("ё");
    QTest::newRow("Ў") << 0xF6 << 0xA1 << QStringLiteral("Ў");
    QTest::newRow("degree") << 0xF8 << 0xB0 << QStringLiteral("\u00b0");
    QTest::newRow("middle dot") << 0xFA << 0xB7 << QStringLiteral("\u00b7");
    QTest::newRow("numero") << 0xFC << 0xB9 << QStringLiteral("№");
    QTest::newRow("no-break space") << 0xFF << 0xA0 << QStringLiteral("\u00a0");
    QTest::newRow("ASCII") << 0x41 << 0x41 << QStringLiteral("A");
    // The -1 rows are pseudo-graphics and symbols that CP1251 lacks; they still round-trip through
    // CP866.
    QTest::newRow("light shade") << 0xB0 << -1 << QStringLiteral("\u2591");
    QTest::newRow("box corner") << 0xC9 << -1 << QStringLiteral("\u2554");
    QTest::newRow("bullet operator") << 0xF9 << -1 << QStringLiteral("\u2219");
    QTest::newRow("square root") << 0xFB << -1 << QStringLiteral("\u221a");
    QTest::newRow("black square") << 0xFE << -1 << QStringLiteral("\u25a0");
}

void TestCodePages::fixedCharacters()
{
    QFETCH(int, cp866);
    QFETCH(int, cp1251);
    QFETCH(QString, unicode);
    const QByteArray b866(1, char(cp866));
    QCOMPARE(Cp866ToUnicode(b866), unicode);
    QCOMPARE(UnicodeToCp866(unicode), b866);
    // Where CP1251 has no counterpart, both Char866To1251 and UnicodeToCp1251 must give '?'; for
    // example, the light shade at 0xB0 becomes "?".
    const QByteArray b1251 = cp1251 < 0 ? QByteArray("?") : QByteArray(1, char(cp1251));
    QCOMPARE(Char866To1251(char(cp866)), b1251.at(0));
    QCOMPARE(UnicodeToCp1251(unicode), b1251);
    if (cp1251 >= 0)
        QCOMPARE(Cp1251ToUnicode(b1251), unicode);
}

void TestCodePages::roundTripsEveryByte()
{
    const QByteArray bytes = allBytes();
    const QString u866 = Cp866ToUnicode(bytes);
    const QString u1251 = Cp1251ToUnicode(bytes);
    // Each byte decodes to exactly one character and encodes back to itself, so in either table no
    // two bytes share a character.
    QCOMPARE(u866.size(), 256);
    QCOMPARE(u1251.size(), 256);
    QCOMPARE(UnicodeToCp866(u866), bytes);
    QCOMPARE(UnicodeToCp1251(u1251), bytes);
    QCOMPARE(u1251.at(0x88), QChar(0x20AC)); // euro sign
    // The unassigned 0x98 decodes to U+0098, so the round trip keeps it.
    QCOMPARE(u1251.at(0x98), QChar(0x0098)); // unassigned, kept as the byte
}

void TestCodePages::str866To1251AgreesWithTheTables()
{
    // The conversion table and the two decoding tables are written separately; a typo in one
    // of them shows here as a character that changes on the way.
    const QByteArray bytes = allBytes();
    const QByteArray converted = Str866To1251(bytes);
    QCOMPARE(converted.size(), 256);
    const QString via1251 = Cp1251ToUnicode(converted);
    const QString direct = Cp866ToUnicode(bytes);
    for (int b = 0; b < 256; ++b) {
        // Bytes that became '?' are skipped, except '?' (0x3F) itself, which must come through
        // unchanged like any other byte.
        if (converted.at(b) == '?' && b != '?')
            continue;
        QCOMPARE(via1251.at(b), direct.at(b));
    }
    // 0x8D 0xA0 (Н and а in CP866) becomes 0xCD 0xE0, the same letters in CP1251, matching the
    // table rows above.
    QCOMPARE(Str866To1251(QByteArray("\x8d\xa0", 2)), QByteArray("\xcd\xe0", 2));
    QCOMPARE(Str866To1251(QByteArray()), QByteArray());
}

void TestCodePages::questionMarks()
{
    QList<int> lost;
    // Collects every byte other than '?' that Char866To1251 turns into '?'. The expected list is
    // 0xB0..0xDF (48 bytes) plus 0xF9, 0xFB and 0xFE, 51 in all, in ascending order.
    for (int b = 0; b < 256; ++b) {
        if (b != '?' && Char866To1251(char(b)) == '?')
            lost.append(b);
    }
    QList<int> expected;
    for (int b = 0xB0; b <= 0xDF; ++b)
        expected.append(b);
    expected << 0xF9 << 0xFB << 0xFE;
    QCOMPARE(lost.size(), 51);
    QCOMPARE(lost, expected);
}

void TestCodePages::encodeUnmappable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("cp1251");

    QTest::newRow("Cyrillic word") << QStringLiteral("Привет") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2");
    // A character outside the BMP arrives as a surrogate pair and must cost one '?', not two; a
    // lone high surrogate also gives a single '?'.
    QTest::newRow("CJK") << QStringLiteral("a\u4e2db") << QByteArray("a?b");
    QTest::newRow("pair is one character") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) + u'x' << QByteArray("?x");
    QTest::newRow("box drawing") << QStringLiteral("\u2554") << QByteArray("?");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestCodePages::encodeUnmappable()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, cp1251);
    QCOMPARE(UnicodeToCp1251(text), cp1251);
}

QTEST_APPLESS_MAIN(TestCodePages)
#include "tst_codepages.moc"
