// The "Шрифты" page against the embedded register: the metric lines (the characters that fit a
// line whole), every font's lines, the sample print, a user font loaded from a file and used,
// its hash and reset, and the three outcomes of loading.
#include "pages/device/font.h"

#include "../connect/connecttest.h"
#include "modalhelper.h"

#include <QCryptographicHash>
#include <QFileDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace connecttest;

namespace {

// A font file of ours: `count` glyphs from the blank, each row all dots.
QByteArray fontFile(int width, int height, int count)
{
    QByteArray b("SPF1");
    b.append(char(width)).append(char(height)).append(char(0x20)).append(char(count)).append(char(0));
    const int rowBytes = (width + 7) / 8;
    QByteArray row(rowBytes, char(0xFF));
    row[rowBytes - 1] = char(quint8(0xFF << (rowBytes * 8 - width)));
    for (int i = 0; i < count * height; ++i)
        b += row;
    return b;
}

} // namespace

class TstFont : public QObject {
    Q_OBJECT
    std::unique_ptr<TfmFont> page;
    QTemporaryDir dir;

    QStringList memo() { return lines(child<QPlainTextEdit>(page.get(), "Memo")); }
    void font(int n) { child<QSpinBox>(page.get(), "seFontType")->setValue(n); }
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        return f.fileName();
    }
    // Answers the font dialog with the file, or cancels it with an empty name.
    void loadThroughDialog(const QString& file)
    {
        onModal([file](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            if (!dlg)
                qFatal("not the file dialog");
            if (file.isEmpty()) {
                dlg->reject();
                return;
            }
            dlg->selectFile(file);
            // selectFile leaves the name field alone once it has focus, which the window may
            // or may not have given it yet: put the whole path there either way.
            if (auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(file);
            QMetaObject::invokeMethod(dlg, "accept");
        });
        click(page.get(), "btnLoadFont");
    }

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        page = std::make_unique<TfmFont>();
    }
    void cleanupTestCase()
    {
        page.reset();
        FreeDriver();
    }
    void cleanup() { device()->clearInjections(); }

    // 576 dots of 10 hold 57 characters whole, not the 58 rounding would say.
    void metrics()
    {
        font(2);
        click(page.get(), "btnGetFontMetrics");
        QCOMPARE(memo(), (QStringList{QString(), nameValue("Ширина печати в точках", "576", 24), nameValue("Ширина символа в точках", "10", 24),
                                      nameValue("Высота символа в точках", "20", 24), nameValue("Количество шрифтов", "7", 24),
                                      nameValue("Символов в строке", "57", 24)}));
        QCOMPARE(Driver().GetPrintStringWidth(2), 57);
        font(8); // the model has seven; 9 is the user's
        click(page.get(), "btnGetFontMetrics");
        QCOMPARE(memo(), QStringList());
    }

    void allFonts()
    {
        click(page.get(), "btnGetFontsMetrics");
        const QStringList m = memo();
        QCOMPARE(m.mid(0, 2), (QStringList{QString(), nameValue("Количество шрифтов", "7", 24)}));
        QCOMPARE(m.count(u' ' + QString(33, u'-')), 7);
        QCOMPARE(m.count(nameValue("Символов в строке", "64", 24)), 1); // font 5: 576 / 9
        QCOMPARE(m.size(), 2 + 7 * 6);
        QVERIFY(child<QPlainTextEdit>(page.get(), "Memo")->updatesEnabled());
        QCOMPARE(child<QPlainTextEdit>(page.get(), "Memo")->textCursor().position(), 0);

        // A register that refuses the first request: nothing but the empty memo, updates back on.
        device()->injectResult(zelmor::methodInfo(zelmor::MethodId::GetFontMetrics).code, 0x33, 1);
        click(page.get(), "btnGetFontsMetrics");
        QCOMPARE(memo(), QStringList());
        QVERIFY(child<QPlainTextEdit>(page.get(), "Memo")->updatesEnabled());
    }

    // The heading, sixteen lines of sixteen characters each (controls included) and the feed.
    void samplePrint()
    {
        font(1);
        device()->clearPrintTape();
        click(page.get(), "btnPrintSample");
        const QStringList tape = device()->printTape();
        QCOMPARE(tape.size(), 1 + 16 + 15);
        QCOMPARE(tape[0], QStringLiteral("Шрифт 1"));
        QCOMPARE(tape[1], QStringLiteral("0x00 ") + QString(16, u' '));
        QCOMPARE(tape[5], QStringLiteral("0x40 @ABCDEFGHIJKLMNO"));
        QCOMPARE(tape[11].left(5), QStringLiteral("0xA0 ")); // hex digits upper case
        QCOMPARE(TfmFont::SampleLine(15), QStringLiteral("0xF0 ") + QString::fromUtf8("ðñòóôõö÷øùúûüýþÿ"));
        QCOMPARE(tape.mid(17), QStringList(15, QString()));
    }

    void userFont()
    {
        const QByteArray bytes = fontFile(16, 24, 96);
        loadThroughDialog(write(QStringLiteral("user.spf"), bytes));
        QCOMPARE(memo(), QStringList{QStringLiteral("Шрифт загружен")});

        click(page.get(), "btnReadFontHash");
        QCOMPARE(memo(), QStringList{QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toUpper())});

        font(9);
        click(page.get(), "btnGetFontMetrics");
        QVERIFY(memo().contains(nameValue("Ширина символа в точках", "16", 24)));
        QVERIFY(memo().contains(nameValue("Символов в строке", "36", 24)));
        device()->clearPrintTape();
        click(page.get(), "btnPrintSample");
        QCOMPARE(device()->printTape().value(0), QStringLiteral("Шрифт 9"));

        // A damaged file: the message, and the font before it stays.
        loadThroughDialog(write(QStringLiteral("bad.spf"), bytes.chopped(1)));
        QCOMPARE(memo(), QStringList{QStringLiteral("Ошибка загрузки шрифта")});
        click(page.get(), "btnGetFontMetrics");
        QVERIFY(memo().contains(nameValue("Ширина символа в точках", "16", 24)));

        // A cancelled dialog leaves the memo as it was.
        const QStringList before = memo();
        loadThroughDialog(QString());
        QCOMPARE(memo(), before);

        click(page.get(), "btnResetFont");
        click(page.get(), "btnGetFontMetrics");
        QCOMPARE(memo(), QStringList());
        click(page.get(), "btnReadFontHash");
        QCOMPARE(memo(), QStringList());
    }

    // No small font beside this program: the load says it failed.
    void smallFontMissing()
    {
        QVERIFY(!QFile::exists(TfmFont::SmallFontFile()));
        click(page.get(), "btnLoadSmallFont");
        QCOMPARE(memo(), QStringList{QStringLiteral("Ошибка загрузки шрифта")});
    }
};

QTEST_MAIN(TstFont)
#include "tst_font.moc"
