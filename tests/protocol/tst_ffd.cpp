// The fiscal data format: tag dictionary, TLV writing and parsing, documents as text.
#include "protocol/ffd.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace zelmor::ffd;

namespace {

// One element built by hand, independent of TlvWriter.
QByteArray tlv(int tag, const QByteArray& value)
{
    // Tag and length each take two little-endian bytes: tag 1209 (0x04B9) with a one-byte value
    // gives b9 04 01 00 followed by that byte.
    QByteArray b;
    b += char(tag & 0xFF);
    b += char((tag >> 8) & 0xFF);
    b += char(value.size() & 0xFF);
    b += char((value.size() >> 8) & 0xFF);
    return b + value;
}

QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}

// Documents nested `levels` deep: a receipt, then items inside items.
QByteArray nested(int levels)
{
    // nested(1) is the receipt holding one 1030 element; each further level wraps the content in a
    // 1059 item, so nested(3) is receipt > 1059 > 1059 > 1030.
    QByteArray inner = tlv(1030, "x");
    for (int i = 1; i < levels; ++i)
        inner = tlv(1059, inner);
    return tlv(DocReceipt, inner);
}

// The wire form of parsed elements: what parse() read must be exactly what it was given.
QByteArray reencode(const QVector<Tlv>& items)
{
    // Rebuilds bytes from tag and value only, ignoring children; equal bytes mean parse kept every
    // value exactly and consumed all of its input.
    QByteArray b;
    for (const Tlv& t : items)
        b += tlv(t.tag, t.value);
    return b;
}

// Checks recursively that each element with children has a value equal to those children
// re-encoded, so the parsed tree and the raw value cannot disagree.
bool childrenAgree(const QVector<Tlv>& items)
{
    for (const Tlv& t : items) {
        if (!t.children.isEmpty() && reencode(t.children) != t.value)
            return false;
        if (!childrenAgree(t.children))
            return false;
    }
    return true;
}

QByteArray registration()
{
    // A registration document with known tags of each kind the text output covers, plus the
    // unknown tag 1999; the INN keeps two trailing spaces, and documentText keeps them too.
    return TlvWriter()
        .stlv(DocRegistration, TlvWriter()
                                   .unixTime(1012, QDateTime(QDate(2024, 3, 5), QTime(14, 7), Qt::LocalTime))
                                   .string(1048, QStringLiteral("ООО ТЕСТ"))
                                   .string(1018, QStringLiteral("7701234567  "))
                                   .string(1037, QStringLiteral("0000000001012345"))
                                   .byte(1062, 0x21)
                                   .u32(1205, 0x80000001u)
                                   .u32(1040, 1)
                                   .bytes(1077, hex("0102f1e2d3c4"))
                                   .bytes(1999, hex("0aff")))
        .data();
}

} // namespace

class TstFfd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Away from UTC, so that a writer converting to UTC cannot pass for the wall clock.
        qputenv("TZ", "UTC-10");
        // The check confirms a +36000 s local offset, so the time rows below really run ten hours
        // east of UTC instead of passing by accident.
        QCOMPARE(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::LocalTime).offsetFromUtc(), 10 * 3600);
    }

    void dictionary_data()
    {
        // Each row gives a tag's dictionary entry. 1294 is VLN but not money while 1020 and 1200
        // are, so whether a value is money depends on the tag, not on its type.
        QTest::addColumn<int>("tag");
        QTest::addColumn<TagType>("type");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("money");

        QTest::newRow("registration") << 1 << TagType::STLV << 2048 << QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ") << false;
        QTest::newRow("correction BSO") << 41 << TagType::STLV << 32768 << QStringLiteral("БСО КОРРЕКЦИИ") << false;
        QTest::newRow("1012") << 1012 << TagType::UnixTime << 4 << QStringLiteral("ДАТА, ВРЕМЯ") << false;
        QTest::newRow("1018") << 1018 << TagType::String << 12 << QStringLiteral("ИНН ПОЛЬЗОВАТЕЛЯ") << false;
        QTest::newRow("1023") << 1023 << TagType::FVLN << 8 << QStringLiteral("КОЛИЧЕСТВО") << false;
        QTest::newRow("1037") << 1037 << TagType::String << 20 << QStringLiteral("РЕГИСТРАЦИОННЫЙ НОМЕР ККТ") << false;
        QTest::newRow("1040") << 1040 << TagType::UInt32 << 4 << QStringLiteral("НОМЕР ФД") << false;
        QTest::newRow("1041") << 1041 << TagType::String << 16 << QStringLiteral("НОМЕР ФН") << false;
        QTest::newRow("1059") << 1059 << TagType::STLV << 1024 << QStringLiteral("ПРЕДМЕТ РАСЧЕТА") << false;
        QTest::newRow("1062") << 1062 << TagType::Bits << 1 << QStringLiteral("СИСТЕМЫ НАЛОГООБЛОЖЕНИЯ") << false;
        QTest::newRow("1077") << 1077 << TagType::ByteArray << 6 << QStringLiteral("ФПД") << false;
        QTest::newRow("1098") << 1098 << TagType::UnixTime << 4 << QStringLiteral("ДАТА ПЕРВОГО ИЗ НЕПЕРЕДАННЫХ ФД") << false;
        QTest::newRow("1205") << 1205 << TagType::Bits << 4 << QStringLiteral("КОДЫ ПРИЧИН ИЗМЕНЕНИЯ СВЕДЕНИЙ О ККТ") << false;
        QTest::newRow("1209") << 1209 << TagType::Byte << 1 << QStringLiteral("ВЕРСИЯ ФФД") << false;
        QTest::newRow("1290") << 1290 << TagType::Bits << 4 << QStringLiteral("ПРИЗНАКИ УСЛОВИЙ ПРИМЕНЕНИЯ ККТ") << false;
        QTest::newRow("1020") << 1020 << TagType::VLN << 6 << QStringLiteral("СУММА РАСЧЕТА") << true;
        QTest::newRow("1200") << 1200 << TagType::VLN << 6 << QStringLiteral("СУММА НДС ЗА ПРЕДМЕТ РАСЧЕТА") << true;
        QTest::newRow("1294") << 1294 << TagType::VLN << 8 << QStringLiteral("ЗНАМЕНАТЕЛЬ") << false;
    }
    void dictionary()
    {
        QFETCH(int, tag);
        QFETCH(TagType, type);
        QFETCH(int, maxLength);
        QFETCH(QString, name);
        QFETCH(bool, money);

        // tagInfo returns a pointer into the dictionary, or null for a tag it does not know.
        const TagInfo* info = tagInfo(tag);
        QVERIFY(info);
        QCOMPARE(info->tag, tag);
        QCOMPARE(info->type, type);
        QCOMPARE(info->maxLength, maxLength);
        QCOMPARE(info->name, name);
        QCOMPARE(tagName(tag), name);
        QCOMPARE(isMoneyTag(tag), money);
    }

    void lookupFindsEveryTagAndNoOther()
    {
        const QVector<TagInfo>& all = allTags();
        QVERIFY(all.size() > 200);
        // Comparing with &t fails if a tag appears twice, since tagInfo would return the first
        // entry for both, and it also fails if tagInfo points anywhere outside allTags().
        for (const TagInfo& t : all)
            QCOMPARE(tagInfo(t.tag), &t);
        QCOMPARE(tagInfo(0), nullptr);
        QCOMPARE(tagInfo(1999), nullptr);
        QCOMPARE(tagInfo(65535), nullptr);
        // For an unknown tag, tagName falls back to "ТЕГ" followed by the number.
        QCOMPARE(tagName(1999), QStringLiteral("ТЕГ 1999"));
    }

    // Writer output against hand-built bytes, then read back as text.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("text");

        QTest::newRow("byte") << TlvWriter().byte(1209, 4).data() << tlv(1209, hex("04")) << "4";
        QTest::newRow("uint16") << TlvWriter().u16(1213, 0x1234).data() << tlv(1213, hex("3412")) << "4660";
        // Integers are little-endian: u32(0x01020304) gives 04 03 02 01, and VLN money 123456 =
        // 0x01E240 is stored as 40 e2 01 and shown as 1234.56.
        QTest::newRow("uint32") << TlvWriter().u32(1040, 0x01020304).data() << tlv(1040, hex("04030201")) << "16909060";
        QTest::newRow("bits, one byte") << TlvWriter().byte(1062, 0x21).data() << tlv(1062, hex("21")) << "33";
        QTest::newRow("bits, four bytes") << TlvWriter().u32(1290, 0x80000201u).data() << tlv(1290, hex("01020080")) << "2147484161";
        QTest::newRow("vln money") << TlvWriter().vln(1020, 123456).data() << tlv(1020, hex("40e201")) << "1234.56";
        QTest::newRow("vln number") << TlvWriter().vln(1293, 300).data() << tlv(1293, hex("2c01")) << "300";
        // FVLN puts the number of decimal places first: fvln(1023, 1500, 3) is 03, then 1500 =
        // 0x05DC as dc 05, shown as 1.500.
        QTest::newRow("fvln") << TlvWriter().fvln(1023, 1500, 3).data() << tlv(1023, hex("03dc05")) << "1.500";
        QTest::newRow("fvln below one") << TlvWriter().fvln(1023, 5, 3).data() << tlv(1023, hex("0305")) << "0.005";
        QTest::newRow("fvln whole") << TlvWriter().fvln(1023, 7, 0).data() << tlv(1023, hex("0007")) << "7";
        QTest::newRow("fvln negative") << TlvWriter().fvln(1023, -7, 2).data() << tlv(1023, hex("0200")) << "0.00";
        // 0x65E72704 = 1709647620 seconds is the row's clock reading counted as UTC, so the writer
        // does not subtract the +10 h offset. In the next row, a UTC input keeps its own clock:
        // 0x679D63C4 = 1738367940 reads back as 23:59.
        QTest::newRow("unix time") << TlvWriter().unixTime(1012, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 0), Qt::LocalTime)).data()
                                   << tlv(1012, hex("0427e765")) << "05.03.2024 14:07";
        QTest::newRow("unix time given in UTC") << TlvWriter().unixTime(1012, QDateTime(QDate(2025, 1, 31), QTime(23, 59), Qt::UTC)).data()
                                                << tlv(1012, hex("c4639d67")) << "31.01.2025 23:59";
        QTest::newRow("string") << TlvWriter().string(1018, QStringLiteral("7701234567")).data() << tlv(1018, "7701234567")
                                << "7701234567";
        QTest::newRow("bytes") << TlvWriter().bytes(1162, hex("0005ab")).data() << tlv(1162, hex("0005ab")) << "00 05 AB";
        QTest::newRow("unknown tag") << TlvWriter().bytes(1999, hex("01fe")).data() << tlv(1999, hex("01fe")) << "01 FE";
        // An STLV's value text is empty; its content appears only as children.
        QTest::newRow("stlv") << TlvWriter().stlv(1059, TlvWriter().byte(1214, 4)).data() << tlv(1059, tlv(1214, hex("04")))
                              << "";
        // raw() appends its bytes unchanged ahead of the next element, so the first parsed element
        // is the raw one, which reads "2".
        QTest::newRow("raw") << TlvWriter().raw(tlv(1209, hex("02"))).byte(1209, 4).data()
                             << tlv(1209, hex("02")) + tlv(1209, hex("04")) << "2";
    }
    void roundTrip()
    {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, expected);
        QFETCH(QString, text);

        // Comparing hex with spaces makes a mismatch readable byte by byte in the failure output.
        QCOMPARE(written.toHex(' '), expected.toHex(' '));
        const auto items = parse(written);
        QVERIFY(items);
        QVERIFY(!items->isEmpty());
        QCOMPARE(reencode(*items), expected);
        QCOMPARE(valueText(items->first()), text);
    }

    void wallClockReadsBack()
    {
        const QDateTime local(QDate(2023, 12, 31), QTime(23, 30, 15), Qt::LocalTime);
        const auto items = parse(TlvWriter().unixTime(1012, local).data());
        QVERIFY(items && items->size() == 1);
        const QDateTime back = toDateTime(items->first());
        // toDateTime must return the same clock reading in local time, undoing the wall-clock
        // encoding instead of shifting it by ten hours.
        QCOMPARE(back, local);
        QCOMPARE(back.timeSpec(), Qt::LocalTime);
    }

    void strings_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("value"); // empty: no element at all
        QTest::addColumn<QString>("readBack");

        // CP866 stores the ten characters in ten bytes, with № as 0xFC, as in the code-page tests.
        QTest::newRow("russian in CP866") << 1048 << QStringLiteral("Ромашка №1") << hex("90aeaca0e8aaa020fc31")
                                          << QStringLiteral("Ромашка №1");
        // 1018 allows 12 bytes, so the 13th character is dropped; unknown tags have no limit to
        // cut to.
        QTest::newRow("cut to the tag's length") << 1018 << QStringLiteral("1234567890123") << QByteArray("123456789012")
                                                 << QStringLiteral("123456789012");
        QTest::newRow("unknown tag is not cut") << 1999 << QString(300, QLatin1Char('a')) << QByteArray(300, 'a')
                                                << QString(300, QLatin1Char('a'));
        // An empty string writes no element at all, which the empty value column marks.
        QTest::newRow("empty left out") << 1048 << QString() << QByteArray() << QString();
    }
    void strings()
    {
        QFETCH(int, tag);
        QFETCH(QString, text);
        QFETCH(QByteArray, value);
        QFETCH(QString, readBack);

        const QByteArray data = TlvWriter().string(tag, text).data();
        if (value.isEmpty()) {
            QVERIFY(data.isEmpty());
            return;
        }
        QCOMPARE(data, tlv(tag, value));
        const auto items = parse(data);
        QVERIFY(items && items->size() == 1);
        QCOMPARE(toString(items->first()), readBack);
    }

    void vlnUsesFewestBytes_data()
    {
        QTest::addColumn<quint64>("value");
        QTest::addColumn<int>("length");

        QTest::newRow("0") << quint64(0) << 1;
        QTest::newRow("255") << quint64(255) << 1;
        QTest::newRow("256") << quint64(256) << 2;
        QTest::newRow("65535") << quint64(0xFFFF) << 2;
        QTest::newRow("65536") << quint64(0x10000) << 3;
        QTest::newRow("2^32-1") << quint64(0xFFFFFFFFu) << 4;
        QTest::newRow("2^32") << quint64(0x100000000ull) << 5;
        QTest::newRow("2^48") << (quint64(1) << 48) << 7;
        QTest::newRow("max") << ~quint64(0) << 8;
    }
    void vlnUsesFewestBytes()
    {
        QFETCH(quint64, value);
        QFETCH(int, length);

        const QByteArray data = TlvWriter().vln(1293, value).data();
        // The size is the four-byte header plus the fewest bytes that hold the value: 256 needs 2,
        // 2^32 needs 5, 2^48 needs 7, and all ones need 8.
        QCOMPARE(data.size(), 4 + length);
        const auto items = parse(data);
        QVERIFY(items && items->size() == 1);
        QCOMPARE(toUInt(items->first()), value);
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("data");

        const QByteArray good = tlv(1209, hex("04"));
        // b9 04 is a tag with no length after it.
        QTest::newRow("truncated header") << hex("b904");
        // The header announces one value byte, but none follows.
        QTest::newRow("header without value") << hex("b9040100");
        QTest::newRow("length past the end") << tlv(1048, "abc").chopped(1);
        // A valid element followed by a stray byte: parse must account for the whole input.
        QTest::newRow("trailing bytes") << good + hex("01");
        // The two bytes after the good child are a cut header inside the STLV.
        QTest::newRow("stlv with a broken child") << tlv(DocRegistration, good + hex("1204"));
        // The child's length fits the document, not its item.
        QTest::newRow("child longer than its stlv")
            << tlv(DocReceipt, tlv(1059, hex("06040500") + "ab") + tlv(1209, hex("04")));
        // Inside 1223, the child ed 03 ff has a tag and only one of its two length bytes.
        QTest::newRow("broken item deep in a receipt") << tlv(DocReceipt, tlv(1059, tlv(1223, hex("ed03ff"))));
        // One level past the limit; nestingLimitAllowsRealDocuments shows that nested(MaxDepth)
        // passes, so the limit lies exactly between the two.
        QTest::newRow("nested too deep") << nested(MaxDepth + 1);
    }
    void malformed()
    {
        QFETCH(QByteArray, data);

        QVERIFY(!parse(data));
        // A refused parse also makes documentText return empty text.
        QVERIFY(zelmor::ffd::documentText(data, true).isEmpty());
    }

    void nestingLimitAllowsRealDocuments()
    {
        const auto items = parse(nested(MaxDepth));
        QVERIFY(items);
        // find reaches the leaf through every one of the MaxDepth levels.
        const Tlv* leaf = find(*items, 1030);
        QVERIFY(leaf);
        QCOMPARE(leaf->value, QByteArray("x"));
    }

    // Cut or scrambled documents are refused or read exactly; nothing reads past the bytes.
    void damagedDocuments()
    {
        const QByteArray doc = TlvWriter()
                                   .stlv(DocReceipt, TlvWriter()
                                                         .u32(1040, 7)
                                                         .stlv(1059, TlvWriter()
                                                                         .string(1030, QStringLiteral("Хлеб"))
                                                                         .vln(1079, 4500)
                                                                         .fvln(1023, 1, 0)
                                                                         .stlv(1223, TlvWriter().string(1005, QStringLiteral("Адрес"))))
                                                         .vln(1020, 4500)
                                                         .bytes(1077, hex("000011223344")))
                                   .data();
        // Every proper prefix, from one byte up to one byte short of the whole, must be refused.
        for (qsizetype n = 1; n < doc.size(); ++n)
            QVERIFY2(!parse(doc.left(n)), qPrintable(QStringLiteral("prefix of %1 bytes").arg(n)));

        // A fixed seed makes the 5000 rounds the same on every run.
        QRandomGenerator rng(20240305);
        int accepted = 0;
        for (int round = 0; round < 5000; ++round) {
            QByteArray bad = doc;
            // One to four random bytes are overwritten; the same position can be hit more than
            // once.
            const int flips = 1 + int(rng.bounded(4));
            for (int i = 0; i < flips; ++i)
                bad[rng.bounded(int(bad.size()))] = char(rng.bounded(256));
            const auto items = parse(bad);
            if (!items)
                continue;
            ++accepted;
            QCOMPARE(reencode(*items), bad);
            QVERIFY(childrenAgree(*items));
            QVERIFY(!zelmor::ffd::documentText(bad, true).isEmpty());
        }
        // Flips inside values leave a well-formed document, so some must have been read.
        QVERIFY(accepted > 0);
    }

    void findSearchesDepthFirst()
    {
        const QByteArray data = TlvWriter()
                                    .stlv(DocReceipt, TlvWriter()
                                                          .stlv(1059, TlvWriter()
                                                                          .string(1030, QStringLiteral("первый"))
                                                                          .stlv(1223, TlvWriter().string(1005, QStringLiteral("адрес")))))
                                    .string(1030, QStringLiteral("второй"))
                                    .data();
        const auto items = parse(data);
        QVERIFY(items);

        // find searches depth-first in document order: the 1030 inside the receipt's item is found
        // before the top-level 1030 that follows the receipt, 1005 is found two levels down,
        // DocReceipt matches the first element itself, and an absent tag gives null.
        const Tlv* name = find(*items, 1030);
        QVERIFY(name);
        QCOMPARE(toString(*name), QStringLiteral("первый"));

        const Tlv* address = find(*items, 1005);
        QVERIFY(address);
        QCOMPARE(toString(*address), QStringLiteral("адрес"));

        const Tlv* doc = find(*items, DocReceipt);
        QCOMPARE(doc, &items->first());
        QCOMPARE(find(*items, 1041), nullptr);
    }

    void documentText_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("showTags");
        QTest::addColumn<QString>("expected");

        // The text indents two spaces per level and separates lines with CRLF, with none after the
        // last. Money is divided by 100, bits and numbers are decimal, the fiscal sign reads the
        // last four of its six bytes (0xF1E2D3C4 = 4058174404), and unknown tags show as hex.
        QTest::newRow("registration") << registration() << false
                                      << QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ\r\n"
                                                        "  ДАТА, ВРЕМЯ: 05.03.2024 14:07\r\n"
                                                        "  НАИМЕНОВАНИЕ ПОЛЬЗОВАТЕЛЯ: ООО ТЕСТ\r\n"
                                                        "  ИНН ПОЛЬЗОВАТЕЛЯ: 7701234567  \r\n"
                                                        "  РЕГИСТРАЦИОННЫЙ НОМЕР ККТ: 0000000001012345\r\n"
                                                        "  СИСТЕМЫ НАЛОГООБЛОЖЕНИЯ: 33\r\n"
                                                        "  КОДЫ ПРИЧИН ИЗМЕНЕНИЯ СВЕДЕНИЙ О ККТ: 2147483649\r\n"
                                                        "  НОМЕР ФД: 1\r\n"
                                                        "  ФПД: 4058174404\r\n"
                                                        "  ТЕГ 1999: 0A FF");
        // With tags shown, each line starts with the tag number in parentheses, the document's own
        // line included.
        QTest::newRow("registration with tags") << registration() << true
                                                << QStringLiteral("(1) ОТЧЕТ О РЕГИСТРАЦИИ\r\n"
                                                                  "  (1012) ДАТА, ВРЕМЯ: 05.03.2024 14:07\r\n"
                                                                  "  (1048) НАИМЕНОВАНИЕ ПОЛЬЗОВАТЕЛЯ: ООО ТЕСТ\r\n"
                                                                  "  (1018) ИНН ПОЛЬЗОВАТЕЛЯ: 7701234567  \r\n"
                                                                  "  (1037) РЕГИСТРАЦИОННЫЙ НОМЕР ККТ: 0000000001012345\r\n"
                                                                  "  (1062) СИСТЕМЫ НАЛОГООБЛОЖЕНИЯ: 33\r\n"
                                                                  "  (1205) КОДЫ ПРИЧИН ИЗМЕНЕНИЯ СВЕДЕНИЙ О ККТ: 2147483649\r\n"
                                                                  "  (1040) НОМЕР ФД: 1\r\n"
                                                                  "  (1077) ФПД: 4058174404\r\n"
                                                                  "  (1999) ТЕГ 1999: 0A FF");
        const QByteArray receipt = TlvWriter()
                                       .stlv(DocReceipt, TlvWriter()
                                                             .stlv(1059, TlvWriter()
                                                                             .string(1030, QStringLiteral("Хлеб"))
                                                                             .fvln(1023, 2500, 3)
                                                                             .stlv(1224, TlvWriter().string(1225, QStringLiteral("ИП"))))
                                                             .vln(1020, 9050))
                                       .data();
        // Nested STLVs print only their name and indent their children one more level; 2500 with
        // three places is 2.500, and 9050 / 100 gives 90.50.
        QTest::newRow("receipt with an item") << receipt << true
                                              << QStringLiteral("(3) КАССОВЫЙ ЧЕК\r\n"
                                                                "  (1059) ПРЕДМЕТ РАСЧЕТА\r\n"
                                                                "    (1030) НАИМЕНОВАНИЕ ПРЕДМЕТА РАСЧЕТА: Хлеб\r\n"
                                                                "    (1023) КОЛИЧЕСТВО: 2.500\r\n"
                                                                "    (1224) ДАННЫЕ ПОСТАВЩИКА\r\n"
                                                                "      (1225) НАИМЕНОВАНИЕ ПОСТАВЩИКА: ИП\r\n"
                                                                "  (1020) СУММА РАСЧЕТА: 90.50");
        // Empty input gives empty text, not an error.
        QTest::newRow("empty") << QByteArray() << false << QString();
    }
    void documentText()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, showTags);
        QFETCH(QString, expected);

        QCOMPARE(zelmor::ffd::documentText(data, showTags), expected);
    }

    void valueFormats_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");

        // Money tags divide by 100 and show two places: 0x01E240 = 123456 gives 1234.56, and six
        // bytes of ones, 2^48 - 1 = 281474976710655, give 2814749767106.55.
        QTest::newRow("money") << 1031 << hex("40e201") << "1234.56";
        QTest::newRow("money kopecks only") << 1081 << hex("05") << "0.05";
        QTest::newRow("money zero") << 1215 << hex("00") << "0.00";
        QTest::newRow("money six bytes") << 1043 << hex("ffffffffffff") << "2814749767106.55";
        QTest::newRow("item tax") << 1200 << hex("6400") << "1.00";
        QTest::newRow("receipt tax") << 1102 << hex("e803") << "10.00";
        QTest::newRow("vln that is no amount") << 1294 << hex("e803") << "1000";
        // The fiscal sign uses only the last four bytes, big-endian and unsigned: 00 00 7f ff ff
        // ff is 2147483647, and 12 34 00 00 00 01 is 1.
        QTest::newRow("fiscal sign") << 1077 << hex("00007fffffff") << "2147483647";
        QTest::newRow("fiscal sign 2^31") << 1077 << hex("000080000000") << "2147483648";
        QTest::newRow("fiscal sign all ones") << 1077 << hex("ffffffffffff") << "4294967295";
        QTest::newRow("fiscal sign ignores leading bytes") << 1077 << hex("123400000001") << "1";
        QTest::newRow("date") << 1098 << hex("c4639d67") << "31.01.2025 23:59";
        QTest::newRow("flag") << 1209 << hex("04") << "4";
        // The first FVLN byte is the place count: 06 01 is 1 with six places. The next row shows
        // that an FVLN with no bytes gives empty text.
        QTest::newRow("fvln many places") << 1023 << hex("0601") << "0.000001";
        QTest::newRow("fvln without value") << 1023 << QByteArray() << "";
        // Tags missing from the dictionary show their bytes as upper-case hex separated by spaces.
        QTest::newRow("unknown") << 4321 << hex("00ff10") << "00 FF 10";
    }
    void valueFormats()
    {
        QFETCH(int, tag);
        QFETCH(QByteArray, value);
        QFETCH(QString, text);

        // The Tlv is built directly with no children, so valueText depends on the tag and the
        // value alone.
        QCOMPARE(valueText(Tlv{tag, value, {}}), text);
    }
};

QTEST_GUILESS_MAIN(TstFfd)
#include "tst_ffd.moc"
