// The print tests and code-page pages against the embedded register: the lock test's pass and its
// counters, the speed and font samples, the character tables and their printing.
#include "pages/print/printtest.h"
#include "pages/print/testencoding.h"

#include "driver/untdriver.h"
#include "shell/busy.h"
#include "shell/errorbox.h"
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/print/tape.h"
#include "vkkt/service/peripherals.h"
#include "protocol/resultcodes.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace zelmor;

namespace {

// Asks vkkt::deviceFor for the register behind embeddedDataPath() on every call; the helpers below
// keep no pointer of their own.
std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }

template <class T>
T* child(QWidget* page, const char* name)
{
    T* w = page->findChild<T*>(QString::fromLatin1(name));
    // A misspelt or renamed widget stops the whole run through qFatal instead of handing a null
    // pointer back to a caller that would crash on its first member call.
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Both helpers go through child, so they share its fatal stop on a missing name;
// QPushButton::click() runs the button's handler before returning.
void click(QWidget* page, const char* name) { child<QPushButton>(page, name)->click(); }
QString label(QWidget* page, const char* name) { return child<QLabel>(page, name)->text(); }

} // namespace

// Every message the shell's error handler receives is appended to errors, and cleanup fails the
// test if any arrived, so a test passes only if no error message was raised.
class TstPrintTest : public QObject {
    Q_OBJECT
    QStringList errors;

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        // Messages are collected instead of being shown, and cleanup checks them after each test.
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init()
    {
        errors.clear();
        vkkt::setReceiptPaper(*device(), true);
        device()->clearInjections();
        Driver().ContinuePrint();
        // The tape is cleared last, so nothing printed while the earlier steps run reaches the
        // next test's comparisons.
        device()->clearPrintTape();
    }
    // Puts all collected messages into the failure text, one per line.
    void cleanup() { QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n'))); }

    void lockedPass()
    {
        TfmPrintTest page;
        QVERIFY(!child<QPushButton>(&page, "btnStopPrintWithLock")->isEnabled());
        // "Прервать" while the first pass waits after its cut.
        QTimer::singleShot(0, &page, [&] { click(&page, "btnStopPrintWithLock"); });
        // click() returns only when the start handler finishes; the zero-delay timer fires from
        // inside that handler, the next time it processes events.
        click(&page, "btnStartPrintWithLock");
        const QStringList tape = device()->printTape();
        const QString pid = QString::number(QCoreApplication::applicationPid());
        // Twelve lines: a 31-dash rule, ten numbered lines carrying this process's id, and the
        // closing "----".
        QCOMPARE(tape.size(), 12);
        QCOMPARE(tape[0], QString(31, u'-'));
        QCOMPARE(tape[1], QStringLiteral("1: Строка для печати(ID:%1)").arg(pid));
        QCOMPARE(tape[10], QStringLiteral("10: Строка для печати(ID:%1)").arg(pid));
        QCOMPARE(tape[11], QStringLiteral("----"));
        // One pass with no errors gives an error percentage of 0.00, always shown with two
        // decimals.
        QCOMPARE(label(&page, "lblPassCount"), QStringLiteral("1"));
        QCOMPARE(label(&page, "lblErrorCount"), QStringLiteral("0"));
        QCOMPARE(label(&page, "lblErrorPercent"), QStringLiteral("0.00"));
        QVERIFY(!child<QPushButton>(&page, "btnStopPrintWithLock")->isEnabled());
        QVERIFY(child<QPushButton>(&page, "btnStartPrintWithLock")->isEnabled());
        QVERIFY(!TShellBusy::Instance().IsBusy());
        QVERIFY(!Driver().Connected()); // the test ends disconnected
    }

    void lockedPassStopsOnError()
    {
        TfmPrintTest page;
        // With stop on error checked, the first failing print ends the run after a single pass.
        child<QCheckBox>(&page, "chbStopOnError")->setChecked(true);
        device()->injectResult(methodInfo(MethodId::PrintString).code, 0x6B, -1);
        click(&page, "btnStartPrintWithLock");
        // Removed right after the click, so the calls made later in this test do not get the
        // injected result.
        device()->clearInjections();
        QCOMPARE(label(&page, "lblPassCount"), QStringLiteral("1"));
        QCOMPARE(label(&page, "lblErrorCount"), QStringLiteral("1"));
        // One error in one pass gives 1 / 1 = 100.00 percent.
        QCOMPARE(label(&page, "lblErrorPercent"), QStringLiteral("100.00"));
        QCOMPARE(device()->printTape(), QStringList{"----"}); // fed and cut all the same
    }

    void speedAndFonts()
    {
        TfmPrintTest page;
        child<QSpinBox>(&page, "sePrintCount")->setValue(5);
        click(&page, "btnStartSpeedPrintTest");
        QCOMPARE(device()->printTape(), (QStringList{"Строка  1", "Строка  2", "Строка  3", "Строка  4", "Строка  5"}));
        QVERIFY(label(&page, "lblSpeed").toDouble() > 0);
        device()->clearPrintTape();
        click(&page, "btnFontTest");
        // The font sample is read from the first tape chunk: captions and digit lines alternate,
        // so font k has its caption at index 2k-2 and its digits at 2k-1, e.g. font 7 at 12 and
        // 13.
        const auto items = device()->tapeChunk(0).items;
        QCOMPARE(items.size(), 14); // seven fonts, a caption and a digit line each
        QCOMPARE(items[12].text, QStringLiteral("Шрифт 7"));
        QCOMPARE(items[13].font, 7);
        QCOMPARE(items[13].text, QStringLiteral("012345678901234567890123")); // 576 dots of 24
        // The first font's digit line holds 48 characters, twice the seventh's 24.
        QCOMPARE(items[1].text.size(), 48);
    }

    void codePageTables()
    {
        // Sixteen rows of sixteen characters, each prefixed with its first byte as "0xNN " (5
        // characters), so row 4 starts at 0x40 and row 10 at 0xA0.
        const QStringList cp = TfmTestEncoding::CodePageLines();
        QCOMPARE(cp.size(), 16);
        QCOMPARE(cp[4], QStringLiteral("0x40 @ABCDEFGHIJKLMNO"));
        QCOMPARE(cp[10].left(5), QStringLiteral("0xA0 "));
        // Control characters as their pictures: the NUL does not end the line.
        QCOMPARE(cp[0].size(), 5 + 16);
        // U+2400 is the Unicode control picture for NUL, the character at byte 0.
        QCOMPARE(cp[0][5], QChar(0x2400));
        QVERIFY(!cp.join(QString()).contains(QChar(0)));
        QCOMPARE(cp[15].right(1), QStringLiteral("ÿ"));

        // 32 rows of eight "&#n;" entities cover all 256 bytes; this prefix uses lower-case hex,
        // as 0xf8 shows.
        const QStringList fr = TfmTestEncoding::DeviceCodePageLines();
        QCOMPARE(fr.size(), 32);
        QCOMPARE(fr[0], QStringLiteral("0x00 &#0;&#1;&#2;&#3;&#4;&#5;&#6;&#7;"));
        QCOMPARE(fr[31], QStringLiteral("0xf8 &#248;&#249;&#250;&#251;&#252;&#253;&#254;&#255;"));

        // Twelve rows of eight code points from U+0530; the last starts at 0x0530 + 11 * 8 =
        // 0x0588.
        const QStringList am = TfmTestEncoding::ArmenianLines();
        QCOMPARE(am.size(), 12);
        QCOMPARE(am[0], QStringLiteral("0x0530: ") + QString::fromUtf16(u"\u0530\u0531\u0532\u0533\u0534\u0535\u0536\u0537"));
        QVERIFY(am[11].startsWith(QStringLiteral("0x0588: ")));
    }

    void encodingPagePrints()
    {
        TfmTestEncoding page;
        click(&page, "btnDeviceCodePage");
        QCOMPARE(label(&page, "lblLineCount"), QStringLiteral("32"));
        child<QPlainTextEdit>(&page, "Memo")->setPlainText(QStringLiteral("&#200;&#192;\nabc"));
        child<QSpinBox>(&page, "seFontType")->setValue(2);
        // Each memo line prints as one tape item in the font chosen in seFontType; the entities
        // &#200; and &#192; come out as the letters И and А.
        click(&page, "btnPrint");
        QCOMPARE(Driver().ResultCode(), 0);
        const auto items = device()->tapeChunk(0).items;
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].text, QStringLiteral("ИА"));
        QCOMPARE(items[0].font, 2);
        QCOMPARE(items[1].text, QStringLiteral("abc"));
    }
};

QTEST_MAIN(TstPrintTest)
#include "tst_printtest.moc"
