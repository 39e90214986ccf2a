// The register's user font: the file format refused in each way it can be wrong, a font loaded
// block by block and used (metrics, printing), its hash, the reset, and the font kept across a
// restart; the sample print's control characters stay in their line.
#include "devicecall.h"
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/print/fonts.h"
#include "protocol/resultcodes.h"

#include <QCryptographicHash>
#include <QtTest>

using namespace zelmor;
using devicecall::Reply;
using vkkt::Device;
using vkkt::FontStore;

namespace {

// A font file of ours with `count` glyphs from `first`; the glyph of code c has c in each row,
// cut to the glyph's width.
QByteArray fontFile(int width, int height, int first, int count)
{
    QByteArray b("SPF1");
    b.append(char(width)).append(char(height)).append(char(first)).append(char(count & 0xFF)).append(char(count >> 8));
    const int rowBytes = (width + 7) / 8, spare = rowBytes * 8 - width;
    for (int g = 0; g < count; ++g)
        for (int r = 0; r < height; ++r)
            for (int i = 0; i < rowBytes; ++i)
                b.append(char(i == rowBytes - 1 ? quint8(first + g) & quint8(0xFF << spare) : quint8(first + g)));
    return b;
}

QByteArray with(QByteArray b, int at, char v)
{
    b[at] = v;
    return b;
}

Reply call(Device& d, MethodId id, const FieldValues& in = {}) { return devicecall::call(d, id, in); }

int block(Device& d, int number, const QByteArray& data)
{
    FieldValues in;
    in.set(PropId::BlockNumber, number);
    in.set(PropId::BlockData, data);
    return call(d, MethodId::WriteFontBlock, in).error;
}

// The file in blocks of `size`, then the empty block: the register's last answer.
int load(Device& d, const QByteArray& file, int size = FontStore::MaxBlock)
{
    int n = 0;
    for (qsizetype at = 0; at < file.size(); at += size, ++n)
        if (const int rc = block(d, n, file.mid(at, size)))
            return rc;
    return block(d, n, QByteArray());
}

Reply metrics(Device& d, int font)
{
    FieldValues in;
    in.set(PropId::FontType, font);
    return call(d, MethodId::GetFontMetrics, in);
}

int print(Device& d, int font, const QString& text)
{
    FieldValues in;
    in.set(PropId::FontType, font);
    in.set(PropId::StringForPrinting, text);
    in.set(PropId::UseReceiptRibbon, true);
    return call(d, MethodId::PrintStringWithFont, in).error;
}

} // namespace

class TstFonts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }

    void fileFormat_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("error");
        const QByteArray good = fontFile(5, 7, 0x20, 3);
        QTest::newRow("sound") << good << int(vkkt::FontOk);
        QTest::newRow("widest and tallest, whole code page") << fontFile(32, 64, 0, 256) << int(vkkt::FontOk);
        QTest::newRow("empty") << QByteArray() << int(vkkt::FontTooShort);
        QTest::newRow("header cut") << good.left(8) << int(vkkt::FontTooShort);
        QTest::newRow("foreign magic") << with(good, 3, '2') << int(vkkt::FontBadMagic);
        QTest::newRow("width 0") << with(good, 4, 0) << int(vkkt::FontBadSize);
        QTest::newRow("width 33") << with(good, 4, 33) << int(vkkt::FontBadSize);
        QTest::newRow("height 0") << with(good, 5, 0) << int(vkkt::FontBadSize);
        QTest::newRow("height 65") << with(good, 5, 65) << int(vkkt::FontBadSize);
        QTest::newRow("no glyphs") << with(good, 7, 0) << int(vkkt::FontBadRange);
        QTest::newRow("past code 255") << with(good, 6, char(254)) << int(vkkt::FontBadRange);
        QTest::newRow("count above 256") << with(with(good, 7, 1), 8, 1) << int(vkkt::FontBadRange);
        QTest::newRow("a glyph short") << good.chopped(1) << int(vkkt::FontBadLength);
        QTest::newRow("a byte over") << good + '\0' << int(vkkt::FontBadLength);
        QTest::newRow("a count larger than the bitmaps") << with(good, 7, 100) << int(vkkt::FontBadLength);
        QTest::newRow("dot right of the glyph") << with(good, 9, char(0x04)) << int(vkkt::FontStrayBits);
    }
    void fileFormat()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, error);
        vkkt::UserFont f;
        f.width = -1;
        QCOMPARE(int(vkkt::parseFontFile(file, f)), error);
        if (error != vkkt::FontOk) {
            QCOMPARE(f.width, -1); // nothing taken from a refused file
            return;
        }
        QCOMPARE(f.glyph(f.first).size(), f.rowBytes() * f.height);
        QVERIFY(f.glyph(f.first + f.count).isEmpty());
        QVERIFY(f.glyph(f.first - 1).isEmpty());
    }

    // Loaded, the font is number 9: metrics, print, hash; reset, it is gone.
    void loadUseReset()
    {
        Device d(QString{});
        QCOMPARE(metrics(d, 9).error, int(D_BADPARAM));
        QCOMPARE(call(d, MethodId::ReadFontHash).error, int(D_NODATA));
        const QByteArray file = fontFile(12, 20, 0x20, 224);
        QVERIFY(file.size() > 3 * FontStore::MaxBlock);
        QCOMPARE(load(d, file), 0);

        const Reply m = metrics(d, 9);
        QCOMPARE(m.error, 0);
        QCOMPARE(m.out.toInt(PropId::CharWidth), 12);
        QCOMPARE(m.out.toInt(PropId::CharHeight), 20);
        QCOMPARE(m.out.toInt(PropId::PrintWidth), metrics(d, 1).out.toInt(PropId::PrintWidth));
        QCOMPARE(m.out.toInt(PropId::FontCount), metrics(d, 1).out.toInt(PropId::FontCount)); // the model's own fonts
        const Reply h = call(d, MethodId::ReadFontHash);
        QCOMPARE(h.error, 0);
        QCOMPARE(h.out.toString(PropId::FontHashHex),
                 QString::fromLatin1(QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex().toUpper()));

        d.clearPrintTape();
        QCOMPARE(print(d, 9, QStringLiteral("Шрифт 9")), 0);
        QCOMPARE(d.printTape(), QStringList{QStringLiteral("Шрифт 9")});
        // A line of the font holds what fits whole: 576 / 12.
        d.clearPrintTape();
        QCOMPARE(print(d, 9, QString(60, u'x')), 0);
        QCOMPARE(d.printTape(), QStringList{QString(48, u'x')});

        QCOMPARE(call(d, MethodId::ResetFont).error, 0);
        QCOMPARE(metrics(d, 9).error, int(D_BADPARAM));
        QCOMPARE(print(d, 9, QStringLiteral("x")), int(D_BADPARAM));
        QCOMPARE(call(d, MethodId::ReadFontHash).error, int(D_NODATA));
    }

    // A load that goes wrong leaves the font before it in place.
    void badLoads_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("error");
        QTest::newRow("damaged file") << "damaged" << 0xC4;
        QTest::newRow("block skipped") << "skip" << 0x95;
        QTest::newRow("no first block") << "nostart" << 0x95;
        QTest::newRow("block too long") << "long" << int(D_BADLENGTH);
        QTest::newRow("file too long") << "huge" << int(D_BADLENGTH);
        QTest::newRow("negative block") << "negative" << int(D_BADPARAM);
    }
    void badLoads()
    {
        QFETCH(QString, how);
        QFETCH(int, error);
        Device d(QString{});
        const QByteArray first = fontFile(8, 8, 0x30, 10);
        QCOMPARE(load(d, first), 0);
        const QString hash = call(d, MethodId::ReadFontHash).out.toString(PropId::FontHashHex);
        const QByteArray other = fontFile(10, 16, 0x20, 50);
        int rc = -1;
        if (how == u"damaged") {
            rc = load(d, other.chopped(3));
        } else if (how == u"skip") {
            QCOMPARE(block(d, 0, other.left(100)), 0);
            rc = block(d, 2, other.mid(100, 100));
            QCOMPARE(block(d, 3, QByteArray()), 0x95); // the load ended with the refusal
        } else if (how == u"nostart") {
            rc = block(d, 1, other.left(100));
        } else if (how == u"long") {
            QCOMPARE(block(d, 0, other.left(100)), 0);
            rc = block(d, 1, other.mid(100, FontStore::MaxBlock + 1));
        } else if (how == u"huge") {
            QByteArray big = fontFile(32, 64, 0, 256);
            big.append(QByteArray(FontStore::MaxBlock, '\0'));
            rc = load(d, big);
        } else if (how == u"negative") {
            rc = block(d, -1, other.left(10));
        }
        QCOMPARE(rc, error);
        QCOMPARE(call(d, MethodId::ReadFontHash).out.toString(PropId::FontHashHex), hash);
        QCOMPARE(metrics(d, 9).out.toInt(PropId::CharWidth), 8);
    }

    // The font stays with the register across a restart; a stored file that is not a font is
    // not taken for one.
    void keptAcrossRestart()
    {
        QTemporaryDir dir;
        const QByteArray file = fontFile(9, 14, 0x20, 100);
        {
            Device d(dir.path());
            QCOMPARE(load(d, file), 0);
        }
        {
            Device d(dir.path());
            QCOMPARE(metrics(d, 9).out.toInt(PropId::CharHeight), 14);
        }
        Device other(QString{});
        FontStore store(other);
        store.load(QJsonObject{{QStringLiteral("user"), QString::fromLatin1(file.chopped(1).toBase64())}});
        QVERIFY(!store.userFont());
        store.load(QJsonObject{{QStringLiteral("user"), QString::fromLatin1(file.toBase64())}});
        QVERIFY(store.userFont());
    }

    // The sample print's lines hold NUL, CR, LF and the other controls: each stays one line,
    // its characters after them printed too.
    void controlCharactersStayInTheLine()
    {
        Device d(QString{});
        d.clearPrintTape();
        QString line = QStringLiteral("0x00 ");
        for (int i = 0; i < 16; ++i)
            line += QChar(char16_t(i));
        line += QStringLiteral("end");
        QCOMPARE(print(d, 1, line), 0);
        QString del = QStringLiteral("0x70 pqrstuvwxyz{|}~") + QChar(0x7F) + QChar(0x85) + QStringLiteral("!");
        QCOMPARE(print(d, 1, del), 0);
        const QStringList tape = d.printTape();
        QCOMPARE(tape.size(), 2);
        QCOMPARE(tape[0], QStringLiteral("0x00 ") + QString(16, u' ') + QStringLiteral("end"));
        QCOMPARE(tape[1], QStringLiteral("0x70 pqrstuvwxyz{|}~  !"));
    }

    // The small font made for the test bench is one the register takes.
    void shippedSmallFont()
    {
        QFile f(QStringLiteral(SMALL_FONT_FILE));
        QVERIFY2(f.open(QIODevice::ReadOnly), SMALL_FONT_FILE);
        vkkt::UserFont font;
        QCOMPARE(int(vkkt::parseFontFile(f.readAll(), font)), int(vkkt::FontOk));
        QCOMPARE(font.first, 0x20);
        QCOMPARE(font.count, 224);
        // The glyphs are drawn: "A" has dots, the blank none.
        QVERIFY(font.glyph('A').count('\0') < font.glyph('A').size());
        QCOMPARE(font.glyph(' ').count('\0'), font.glyph(' ').size());
    }
};

QTEST_GUILESS_MAIN(TstFonts)
#include "tst_fonts.moc"
