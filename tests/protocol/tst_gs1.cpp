// The GS1 element parser: the length shortcuts, each kind of identifier, the bounds and
// separator rules, garbage; the product number cut out of a code; the "<0x1D>" escaping; and
// what the FN recognises a code as.
#include "protocol/gs1.h"

#include <QtTest>

namespace {
// The group separator, character 0x1D, which closes a variable-length element when another element
// follows it.
const QString GS = QString(QChar(0x1D));
const QString Gtin = QStringLiteral("04601234567893");
// n copies of 'A', used as the check code after AI 92 so its length can be chosen; the recognition
// rows turn on that length.
QString crypto(int n) { return QString(n, u'A'); }
// 01 + GTIN + 21 + serial + GS + 91 + key + GS + 92 + check code.
QString markingCode(int checkLength = 88)
{
    // With the default length the code is 129 characters: "01" at 0, the GTIN at 2, "21" at 16,
    // the 13-character serial at 18, GS at 31, "91" at 32, "EE07" at 34, GS at 38, "92" at 39 and
    // the check code from 41.
    return QStringLiteral("01") + Gtin + QStringLiteral("21") + QStringLiteral("5aB&c!dEf%gHi") + GS + QStringLiteral("91") + QStringLiteral("EE07") + GS + QStringLiteral("92") + crypto(checkLength);
}
// parse_gs1 and RecogniseMarkingCode take bytes, so each character here becomes one Latin-1 byte.
QByteArray bytes(const QString& s) { return s.toLatin1(); }
} // namespace

class TstGs1 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void descriptionLayout()
    {
        // The description's size and the offsets of two fields are pinned, so adding, removing or
        // reordering a field fails here.
        QCOMPARE(int(sizeof(TMarkingDesc)), 27);
        QCOMPARE(int(offsetof(TMarkingDesc, Offset91or93)), 9);
        QCOMPARE(int(offsetof(TMarkingDesc, MarkingType)), 25);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("code");
        // result is what parse_gs1 returns; type is the MarkingType it leaves in the description.
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("type");
        // Lengths that decide alone, whatever the characters.
        QTest::newRow("8: EAN-8") << "4601234X" << 0 << int(mtEAN8);
        QTest::newRow("13: EAN-13") << "4601234567893" << 0 << int(mtEAN13);
        QTest::newRow("14: ITF-14") << Gtin << 0 << int(mtITF14);
        QTest::newRow("20: fur") << "RU-123456-ABCDEFGHIJ" << 0 << int(mtFur);
        // The same length with a digit in place of the fur code's first dash fails with 5 and
        // leaves the type 0, so a length of 20 also has the fur pattern checked.
        QTest::newRow("20: not fur") << "RU0123456-ABCDEFGHIJ" << 5 << 0;
        // The 14-digit GTIN plus 15 characters makes 29, the length taken as a short code.
        QTest::newRow("29: short code") << (Gtin + QStringLiteral("-Ab3dEfGaBcDeFg")) << 0 << int(mtGS1DataMatrix);
        // Element scans.
        QTest::newRow("marking code") << markingCode() << 0 << int(mtGS1DataMatrix);
        // The end of the data closes the serial just as a GS would.
        QTest::newRow("clean end without 92") << (QStringLiteral("01") + Gtin + QStringLiteral("21") + QStringLiteral("SERIAL")) << 0 << int(mtGS1DataMatrix);
        // Text running on after AI 93's four characters with no separator still parses with 0.
        QTest::newRow("93 ends") << (QStringLiteral("01") + Gtin + QStringLiteral("21ABC") + GS + QStringLiteral("93ab1Z") + QStringLiteral("garbage")) << 0 << int(mtGS1DataMatrix);
        // AI 240 has three digits and a variable value, so a GS stands before 21.
        QTest::newRow("three-digit AI") << (QStringLiteral("01") + Gtin + QStringLiteral("24012345") + GS + QStringLiteral("21X")) << 0 << int(mtGS1DataMatrix);
        // No GS separates 8005's six characters from the 21 after them, and the code still parses.
        QTest::newRow("four-digit AI") << (QStringLiteral("01") + Gtin + QStringLiteral("8005123456") + QStringLiteral("21X")) << 0 << int(mtGS1DataMatrix);
        // A GS after a value the row names as full length is accepted, unlike a GS after the
        // fixed-length GTIN below.
        QTest::newRow("full-length value then GS") << (QStringLiteral("01") + Gtin + QStringLiteral("91ABCD") + GS + QStringLiteral("92") + crypto(44)) << 0
                                                   << int(mtGS1DataMatrix);
        // Fixed-length AIs chained with no separators, each value at exactly its width (18, 14, 6,
        // 6, 6, 17, 13), so one wrong width in the table shifts every AI after it and the row
        // fails.
        QTest::newRow("every fixed AI")
            << (QStringLiteral("00") + QString(18, u'1') + QStringLiteral("02") + Gtin + QStringLiteral("11") + QStringLiteral("240101") + QStringLiteral("13240101") + QStringLiteral("15240101")
                + QStringLiteral("402") + QString(17, u'2') + QStringLiteral("410") + QString(13, u'3') + QStringLiteral("941"))
            << 0 << int(mtGS1DataMatrix);
        // Errors.
        QTest::newRow("letter in AI") << (QStringLiteral("0A") + Gtin + QStringLiteral("21X")) << 1 << int(mtGS1DataMatrix);
        QTest::newRow("unknown AI") << (QStringLiteral("99") + Gtin + QStringLiteral("21X")) << 1 << int(mtGS1DataMatrix);
        // A GS straight after the fixed-length GTIN is an error.
        QTest::newRow("GS after fixed") << (QStringLiteral("01") + Gtin + GS + QStringLiteral("21SERIAL")) << 1 << int(mtGS1DataMatrix);
        // 21 followed at once by GS gives 3, while 21 at the very end gives 2 below.
        QTest::newRow("empty variable value") << (QStringLiteral("01") + Gtin + QStringLiteral("21") + GS + QStringLiteral("91AB")) << 3 << int(mtGS1DataMatrix);
        // AI 00 needs 18 characters and gets 10.
        QTest::newRow("fixed cut by end") << (QStringLiteral("01") + Gtin + QStringLiteral("00") + Gtin.left(10)) << 2 << int(mtGS1DataMatrix);
        QTest::newRow("AI cut by end") << (QStringLiteral("01") + Gtin + QStringLiteral("8")) << 2 << int(mtGS1DataMatrix);
        // Only three of the four digits of 8005 are present.
        QTest::newRow("4-digit AI cut by end") << (QStringLiteral("01") + Gtin + QStringLiteral("800")) << 2 << int(mtGS1DataMatrix);
        QTest::newRow("AI without data") << (QStringLiteral("01") + Gtin + QStringLiteral("21")) << 2 << int(mtGS1DataMatrix);
        QTest::newRow("garbage") << "\x01\xff\x1d\x1dxyz" << 1 << int(mtGS1DataMatrix);
        // Empty input ends early with 2 and no type at all.
        QTest::newRow("empty") << "" << 2 << 0;
    }
    void parse()
    {
        QFETCH(QString, code);
        QFETCH(int, result);
        QFETCH(int, type);
        TMarkingDesc d;
        QCOMPARE(parse_gs1(bytes(code), d), result);
        QCOMPARE(int(d.MarkingType), type);
    }

    void offsets()
    {
        const QString code = markingCode();
        TMarkingDesc d;
        QCOMPARE(parse_gs1(bytes(code), d), 0);
        // The sample has 01, 21 and 91 but neither 93 nor the SSCC, and it is not a short code.
        QVERIFY(d.HasGTIN && d.HasSerial && d.Has91 && !d.Has93 && !d.HasSSCC && !d.ShortCode);
        QCOMPARE(int(d.Offset01or00), 0);
        // Offset21 is 16, right after "01" and the 14-digit GTIN; SerialLength counts the 13
        // serial characters without the AI.
        QCOMPARE(int(d.Offset21), 16);
        QCOMPARE(int(d.SerialLength), 13);
        // Offset91or93 and Offset92 point at the AI digits, 32 and 39 in the layout above, not at
        // their values.
        QCOMPARE(code.mid(d.Offset91or93, 6), QStringLiteral("91EE07"));
        QCOMPARE(code.mid(d.Offset92, 4), QStringLiteral("92AA"));
        TMarkingDesc s;
        // Here AI 17 follows the GTIN at 16, and 8005 carries only three characters closed by GS,
        // so Length8005 is 3.
        QCOMPARE(parse_gs1(bytes(QStringLiteral("01") + Gtin + QStringLiteral("17240101") + QStringLiteral("8005123") + GS + QStringLiteral("21X")), s), 0);
        QVERIFY(s.Has17);
        QCOMPARE(int(s.Offset17), 16);
        QCOMPARE(int(s.Offset8005), 26 - 2 + 2);
        QCOMPARE(int(s.Length8005), 3);
    }

    // Reading stops at the end of the data it was given, even when the buffer goes on.
    void neverPastTheEnd()
    {
        // The full code is 24 bytes; only the length passed to parse_gs1 bounds the read.
        const QByteArray code = bytes(QStringLiteral("01") + Gtin + QStringLiteral("21SERIAL"));
        TMarkingDesc d;
        // 10 bytes end inside the GTIN, "01" plus 8 of its 14 digits, so the result is 2.
        QCOMPARE(parse_gs1(reinterpret_cast<const std::uint8_t*>(code.constData()), 10, d), 2);
        // Dropping the last 3 bytes leaves "21SER", a serial of 3.
        QCOMPARE(parse_gs1(reinterpret_cast<const std::uint8_t*>(code.constData()), int(code.size()) - 3, d), 0);
        QCOMPARE(int(d.SerialLength), 3);
        // A null buffer is reported as data ending early.
        QCOMPARE(parse_gs1(nullptr, 5, d), 2);
    }

    void gtin_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("gtin");
        QTest::newRow("marking code") << markingCode() << Gtin;
        // A short code's GTIN is its first 14 characters.
        QTest::newRow("short code") << (Gtin + QStringLiteral("-Ab3dEfGaBcDeFg")) << Gtin;
        // Those 14 characters must be digits; letters give no GTIN.
        QTest::newRow("short code of letters") << (QStringLiteral("ABCDEFGHIJKLMN") + QString(15, u'x')) << "";
        QTest::newRow("7 characters") << "0104601" << "";
        QTest::newRow("no AI 01") << (QStringLiteral("21SERIAL") + GS + QStringLiteral("91EE07") + GS + QStringLiteral("92") + crypto(44)) << "";
        QTest::newRow("SSCC only") << (QStringLiteral("00") + QString(18, u'1') + QStringLiteral("21X")) << "";
        // One letter among the GTIN digits also gives an empty result.
        QTest::newRow("letters in GTIN") << (QStringLiteral("01") + Gtin.left(13) + QStringLiteral("X") + QStringLiteral("21SERIAL")) << "";
        QTest::newRow("fur code") << "RU-123456-ABCDEFGHIJ" << "";
        // Codes recognised by length alone, as fur or EAN-13, give no GTIN.
        QTest::newRow("EAN-13") << "4601234567893" << "";
        // A code that fails to parse gives no GTIN even though 01 and its digits are present.
        QTest::newRow("parse error") << (QStringLiteral("01") + Gtin + GS + QStringLiteral("21X")) << "";
        // AI 01 is found wherever it sits, here after the serial.
        QTest::newRow("GTIN after serial") << (QStringLiteral("21ABC") + GS + QStringLiteral("01") + Gtin) << Gtin;
    }
    void gtin()
    {
        QFETCH(QString, code);
        QFETCH(QString, gtin);
        QCOMPARE(GetGTIN(code), gtin);
    }

    void escaping()
    {
        // Both the upper- and lower-case hex spellings are turned back into 0x1D.
        QCOMPARE(UnescapeGS(QStringLiteral("01<0x1D>91<0x1d>92")), QString::fromLatin1("01\x1d" "91\x1d" "92"));
        // The 0X prefix is matched in either case too.
        QCOMPARE(UnescapeGS(QStringLiteral("<0X1d>")), QString::fromLatin1("\x1d"));
        // Other codes written the same way stay as they are, and characters outside Latin-1
        // survive.
        QCOMPARE(UnescapeGS(QStringLiteral("<0x1E>Ж")), QStringLiteral("<0x1E>Ж"));
        // EscapeGS writes the upper-case form, one for each separator.
        QCOMPARE(EscapeGS(QStringLiteral("a") + GS + QStringLiteral("b") + GS), QStringLiteral("a<0x1D>b<0x1D>"));
    }

    void recognition_data()
    {
        QTest::addColumn<QString>("code");
        // osu is passed to RecogniseMarkingCode; type, typeEx, type2 and checkable are the fields
        // expected back.
        QTest::addColumn<bool>("osu");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("typeEx");
        QTest::addColumn<int>("type2");
        QTest::addColumn<bool>("checkable");
        // An 88-character check code gives typeEx 0 and type2 2; 44 characters give 3 and 4; the
        // 10 of the next row gives 3 and 3 and is not checkable.
        QTest::newRow("КМ-88") << markingCode(88) << false << int(mtGS1DataMatrix) << 0 << 2 << true;
        QTest::newRow("КМ-44") << markingCode(44) << false << int(mtGS1DataMatrix) << 3 << 4 << true;
        QTest::newRow("odd check code") << markingCode(10) << false << int(mtGS1DataMatrix) << 3 << 3 << false;
        // A code with AI 93 gives 1 and 5 and is not checkable.
        QTest::newRow("AI 93") << (QStringLiteral("01") + Gtin + QStringLiteral("21ABC") + GS + QStringLiteral("93ab1Z")) << false << int(mtGS1DataMatrix) << 1 << 5 << false;
        // The 29-character short code gives 2 and 1.
        QTest::newRow("tobacco") << (Gtin + QStringLiteral("-Ab3dEfGaBcDeFg")) << false << int(mtGS1DataMatrix) << 2 << 1 << false;
        // Parsed GS1 without 91 or 92 gives typeEx 255 and type2 0.
        QTest::newRow("GS1 not marking") << (QStringLiteral("01") + Gtin + QStringLiteral("21ABC")) << false << int(mtGS1DataMatrix) << 255 << 0 << false;
        // Plain EAN and ITF codes give type2 255; the osu flag turns each into its Osu type.
        QTest::newRow("EAN-13") << "4601234567893" << false << int(mtEAN13) << 0 << 255 << false;
        QTest::newRow("EAN-13 OSU") << "4601234567893" << true << int(mtOsuEAN13) << 0 << 255 << false;
        QTest::newRow("EAN-8 OSU") << "46012345" << true << int(mtOsuEAN8) << 0 << 255 << false;
        QTest::newRow("ITF-14 OSU") << Gtin << true << int(mtOsuITF14) << 0 << 255 << false;
        // Ten exclamation marks match no form, and every field stays 0.
        QTest::newRow("garbage") << "!!!!!!!!!!" << false << 0 << 0 << 0 << false;
    }
    void recognition()
    {
        QFETCH(QString, code);
        QFETCH(bool, osu);
        QFETCH(int, type);
        QFETCH(int, typeEx);
        QFETCH(int, type2);
        QFETCH(bool, checkable);
        const TMarkingRecognition r = RecogniseMarkingCode(bytes(code), osu);
        QCOMPARE(r.MarkingType, type);
        QCOMPARE(r.MarkingTypeEx, typeEx);
        QCOMPARE(r.MarkingType2, type2);
        // CheckKey is compared only for checkable codes, where it must be the value of AI 91,
        // "EE07" in the sample.
        QCOMPARE(r.Checkable, checkable);
        if (checkable)
            QCOMPARE(r.CheckKey, QByteArray("EE07"));
    }
};

QTEST_GUILESS_MAIN(TstGs1)
#include "tst_gs1.moc"
