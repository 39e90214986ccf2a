// The text printing pages against the embedded register: what their buttons print, the memo run
// and its "Прервать", the buffer listing, the title's through number, and memo files.
#include "pages/print/printattribute.h"
#include "pages/print/pdf417.h"
#include "pages/print/printbuffer.h"
#include "pages/print/printheader.h"
#include "pages/print/printline.h"
#include "pages/print/printoperations.h"
#include "pages/print/printtext.h"

#include "driver/untdriver.h"
#include "shell/busy.h"
#include "shell/catalogue.h"
#include "shell/controlparams.h"
#include "shell/mainwindow.h"
#include "shell/errorbox.h"
#include "shell/memofile.h"
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/print/tape.h"
#include "vkkt/service/peripherals.h"
#include "protocol/codepages.h"
#include "protocol/resultcodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelmor;

namespace {

// Drives the text-printing pages by clicking their named buttons, then checks the driver's result
// code and what the embedded register put on its print tape. Widgets are found by object name and
// a missing one aborts the whole run, so a renamed widget cannot pass silently. Each test starts
// on receipt paper with a continued print and an empty tape. Every message sent to the error
// handler is collected and must be empty at cleanup unless the test clears it itself. The
// memo-file rows check decoding of several encodings and a write-then-read round trip through a
// temporary directory.
std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }

// qFatal ends the whole test process rather than failing one case, so a missing widget stops every
// later test too.
template <class T>
T* child(QWidget* page, const char* name)
{
    T* w = page->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

void click(QWidget* page, const char* name) { child<QPushButton>(page, name)->click(); }

// QString::split on an empty string yields one empty element, so empty text is mapped to an empty
// list; the listing checks compare against that.
QStringList memoLines(QWidget* page, const char* name)
{
    const QString text = child<QPlainTextEdit>(page, name)->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

} // namespace

// errors holds every message routed to the error handler since the last init; cleanup fails the
// test if any remain.
class TstPrintPages : public QObject {
    Q_OBJECT
    QStringList errors;

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        // Installed once for the run, the handler records messages instead of showing them, so the
        // tests can assert on them.
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init()
    {
        errors.clear();
        vkkt::setReceiptPaper(*device(), true);
        // The tape is cleared after the paper setting and ContinuePrint, so anything those calls
        // print never shows up in a test.
        Driver().ContinuePrint();
        device()->clearPrintTape();
    }
    // A test that expects an error, as linePage does, must clear the list itself or it fails here.
    void cleanup() { QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n'))); }

    void textPageStrings()
    {
        TfmPrintText page;
        child<QLineEdit>(&page, "edtStringForPrinting")->setText(QStringLiteral("Проверка"));
        child<QCheckBox>(&page, "chbUseJournalRibbon")->setChecked(false);
        click(&page, "btnPrintString");
        click(&page, "btnPrintWideString");
        child<QSpinBox>(&page, "seFontType")->setValue(3);
        click(&page, "btnPrintStringWithFont");
        // ResultCode reports only the last call; the tape contents below show that all three
        // buttons printed.
        QCOMPARE(Driver().ResultCode(), 0);
        const auto items = device()->tapeChunk(0).items;
        QCOMPARE(items.size(), 3);
        for (const auto& i : items)
            QCOMPARE(i.text, QStringLiteral("Проверка"));
        // Items keep the order of the clicks, so index 1 is the wide string, printed as Wide plus
        // Bold, and index 2 is the one with font 3.
        QCOMPARE(items[1].style, int(vkkt::TapeItem::Wide | vkkt::TapeItem::Bold));
        QCOMPARE(items[2].font, 3);
        // A single line is no loop: its end leaves "Прервать" disabled.
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());
        // A font the register does not have: the code stands in the result line.
        child<QSpinBox>(&page, "seFontType")->setValue(9);
        // The spin box accepts 9, so the rejection comes from the register as D_BADPARAM.
        click(&page, "btnPrintStringWithFont");
        QCOMPARE(Driver().ResultCode(), int(D_BADPARAM));
    }

    void textPageMemoRun()
    {
        TfmPrintText page;
        auto* memo = child<QPlainTextEdit>(&page, "Memo");
        // The memo starts filled with a 14-line verse, and the counter label tracks its line
        // count.
        QCOMPARE(child<QLabel>(&page, "lblLineCount")->text(), QStringLiteral("14"));
        QVERIFY(memo->toPlainText().startsWith(QStringLiteral("«Мой дядя самых честных правил,")));
        click(&page, "btnPrint");
        QCOMPARE(device()->printTape().size(), 14);
        QCOMPARE(device()->printTape().last(), QStringLiteral("Когда же черт возьмет тебя!»"));
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());

        // "Прервать" pressed while the first line prints: the run stops before the second.
        device()->clearPrintTape();
        bool enabledWhileRunning = false;
        // A zero-delay timer only fires once the event loop runs, so it lands inside the print
        // run; that proves the run processes events between lines. The lambda records whether Stop
        // was enabled and then presses it.
        QTimer::singleShot(0, &page, [&] {
            enabledWhileRunning = child<QPushButton>(&page, "btnStop")->isEnabled();
            click(&page, "btnStop");
        });
        click(&page, "btnPrint");
        QVERIFY(enabledWhileRunning);
        // One line on the tape means the stop took effect before the second of the 14 lines.
        QCOMPARE(device()->printTape().size(), 1);
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());
        QVERIFY(child<QPushButton>(&page, "btnPrint")->isEnabled());
        // The shell's busy flag is released even when the run is stopped.
        QVERIFY(!TShellBusy::Instance().IsBusy());

        // An empty memo prints nothing.
        device()->clearPrintTape();
        memo->clear();
        // Clearing the memo updates the counter to 0 on its own, without a print.
        QCOMPARE(child<QLabel>(&page, "lblLineCount")->text(), QStringLiteral("0"));
        click(&page, "btnPrint");
        QVERIFY(device()->printTape().isEmpty());

        // A failure ends the run at the failing line.
        memo->setPlainText(QStringLiteral("a\nb\nc"));
        // The memo lines go out through PrintStringWithFont, so a failure injected there hits the
        // first line of "a b c". The run stops at once: nothing is printed, and the injected code
        // stays as the result.
        device()->injectResult(methodInfo(MethodId::PrintStringWithFont).code, 0x6B, 1);
        click(&page, "btnPrint");
        QCOMPARE(Driver().ResultCode(), 0x6B);
        QVERIFY(device()->printTape().isEmpty());
        device()->clearInjections();
    }

    void nonFiscalDocument()
    {
        TfmPrintText page;
        click(&page, "btnOpenNonfiscalDocument");
        QCOMPARE(Driver().ResultCode(), 0);
        click(&page, "btnCloseNonFiscalDocument");
        QCOMPARE(Driver().ResultCode(), 0);
        // A second close with no open document is refused by the register as D_WRONGSTATE.
        click(&page, "btnCloseNonFiscalDocument");
        QCOMPARE(Driver().ResultCode(), int(D_WRONGSTATE));
    }

    void headerPage()
    {
        TfmPrintHeader page;
        auto* through = child<QLineEdit>(&page, "edtOpenDocumentNumber");
        child<QSpinBox>(&page, "seDocumentNumber")->setValue(7);
        click(&page, "btnPrintDocumentTitle");
        // The field shows the through number the register returned, so two titles in a row must
        // differ by exactly one.
        const int first = through->text().toInt();
        QVERIFY(first > 0);
        click(&page, "btnPrintDocumentTitle");
        QCOMPARE(through->text().toInt(), first + 1);
        QCOMPARE(device()->printTape().first().trimmed(), QStringLiteral("Заголовок документа"));
        // Not printed: the field is cleared.
        child<QSpinBox>(&page, "seDocumentNumber")->setValue(-5);
        click(&page, "btnPrintDocumentTitle");
        QCOMPARE(Driver().ResultCode(), int(D_BADPARAM));
        // On a failed title the field is emptied, not left holding the previous number.
        QVERIFY(through->text().isEmpty());
        // The hidden repeat: ten titles, or fewer when one fails.
        device()->clearPrintTape();
        click(&page, "btnPrintDocumentTitle2");
        // Ten titles give 20 tape lines, two lines per title.
        QCOMPARE(device()->printTape().size(), 20);
        device()->clearPrintTape();
        device()->injectResult(methodInfo(MethodId::PrintDocumentTitle).code, 0x6B, 1);
        click(&page, "btnPrintDocumentTitle2");
        // With the first title made to fail, the repeat stops before printing anything.
        QVERIFY(device()->printTape().isEmpty());
        device()->clearInjections();
        click(&page, "btnFinishDocument");
        QCOMPARE(Driver().ResultCode(), 0);
        // Finishing the document prints a closing "----" line.
        QCOMPARE(device()->printTape().last(), QStringLiteral("----"));
    }

    void attributePage()
    {
        TfmPrintAttribute page;
        child<QPlainTextEdit>(&page, "memAttribute")->setPlainText(QStringLiteral("первая\nвторая"));
        click(&page, "btnPrintAttribute");
        QCOMPARE(Driver().ResultCode(), 0);
        // Each memo line becomes one printed line, in order.
        QCOMPARE(device()->printTape(), (QStringList{"первая", "вторая"}));
        device()->clearPrintTape();
        click(&page, "btnPrintAttributes");
        // The all-attributes button prints 256 lines.
        QCOMPARE(device()->printTape().size(), 256);
        child<QSpinBox>(&page, "seAttributeNumber")->setValue(300);
        click(&page, "btnPrintAttribute");
        // Number 300 is refused by the register, and the result line shows D_BADPARAM.
        QCOMPARE(Driver().ResultCode(), int(D_BADPARAM));
    }

    void bufferPage()
    {
        TfmPrintBuffer page;
        // Format index 2 is the page's default, and it shows raw bytes.
        QCOMPARE(child<QComboBox>(&page, "cbPrintBufferFormat")->currentIndex(), 2);
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());
        click(&page, "btnClearPrintBuffer");
        click(&page, "btnReadPrintBuffer");
        QVERIFY(memoLines(&page, "Memo").isEmpty());
        TDriver& D = Driver();
        // The two lines are printed straight through the driver, not through the page, with
        // delayed print off, so they reach the buffer the page then reads.
        D.setUseReceiptRibbon(true);
        D.setDelayedPrint(false);
        D.CutCheck();
        for (const char* s : {"один", "два"}) {
            D.setStringForPrinting(QString::fromUtf8(s));
            QCOMPARE(D.PrintWideString(), 0);
        }
        click(&page, "btnReadPrintBufferLineNumber");
        QCOMPARE(memoLines(&page, "Memo"),
                 (QStringList{"Количество строк в буфере печати : 2", "Количество напечатанных строк : 2"}));
        click(&page, "btnReadPrintBuffer");
        // In format 2 control bytes appear in angle brackets before the text, and lines are
        // numbered from 000.
        QCOMPARE(memoLines(&page, "Memo"), (QStringList{"000: <0E><1B>Eодин", "001: <0E><1B>Eдва"}));
        child<QComboBox>(&page, "cbPrintBufferFormat")->setCurrentIndex(1);
        child<QSpinBox>(&page, "seLineNumber")->setValue(1);
        click(&page, "btnReadPrintBufferLine");
        // Format 1 gives the plain text. Line numbers start at 0, so 1 is the second line, "два",
        // and 2 is past the end and gets D_NODATA.
        QCOMPARE(memoLines(&page, "Memo"), QStringList{"два"});
        child<QSpinBox>(&page, "seLineNumber")->setValue(2);
        click(&page, "btnReadPrintBufferLine");
        QCOMPARE(D.ResultCode(), int(D_NODATA));
        click(&page, "btnClear");
        QVERIFY(memoLines(&page, "Memo").isEmpty());
    }

    // A fresh start of the main window puts plain combos on their first item; the buffer's format
    // and the PDF417 module sizes keep their own defaults, and a stored choice still wins.
    void bufferFormatDefaultInTheWindow()
    {
        // Clears every stored parameter so the window starts from its built-in defaults.
        OpenParamSettings()->remove(QString());
        const QList<TCatalogueGroup> groups = {{"Печать текста", true, {PageOf<TfmPrintBuffer>(), PageOf<TfmPrintOperations>(), PageOf<TfmPDF417>()}}};
        {
            // The scope closes this window before the second one opens, so the choice of index 0
            // is stored and then read back.
            TfmMain w(groups);
            QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("cbPrintBufferFormat"))->currentIndex(), 2);
            QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("cbCutType"))->currentIndex(), 0);
            QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("cbModuleWidth"))->currentText(), QStringLiteral("3"));
            QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("cbSymbolHeight"))->currentText(), QStringLiteral("3"));
            w.findChild<QComboBox*>(QStringLiteral("cbPrintBufferFormat"))->setCurrentIndex(0);
        }
        TfmMain w(groups);
        QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("cbPrintBufferFormat"))->currentIndex(), 0);
        // Cleared again so the stored choice cannot leak into other tests.
        OpenParamSettings()->remove(QString());
    }

    void operationsPage()
    {
        TfmPrintOperations page;
        child<QSpinBox>(&page, "seStringQuantity")->setValue(3);
        click(&page, "btnFeedDocument");
        // Feeding three lines leaves three empty tape lines.
        QCOMPARE(device()->printTape(), (QStringList{"", "", ""}));
        child<QSpinBox>(&page, "seStringQuantity")->setValue(-1);
        click(&page, "btnFeedDocument");
        QCOMPARE(Driver().ResultCode(), int(D_BADPARAM));
        child<QComboBox>(&page, "cbCutType")->setCurrentIndex(1);
        click(&page, "btnCutCheck");
        // Cut type index 1 shows up as a Partial item at the end of the chunk.
        QCOMPARE(device()->tapeChunk(0).items.last().style, int(vkkt::TapeItem::Partial));
        click(&page, "btnTest");
        QCOMPARE(Driver().ResultCode(), 0);
        click(&page, "btnInterruptTest");
        QCOMPARE(Driver().ResultCode(), 0);
        // Interrupting the test run prints this banner.
        QVERIFY(device()->printTape().contains(QStringLiteral("ТЕСТОВЫЙ ПРОГОН ПРЕРВАН")));
        child<QComboBox>(&page, "cbJrnOperationType")->setCurrentIndex(1);
        click(&page, "btnJournalOperation");
        QCOMPARE(Driver().ResultCode(), 0);
        child<QComboBox>(&page, "cbJrnOperationType")->setCurrentIndex(0);
        click(&page, "btnJournalOperation");
        // Journal operation type 1 succeeds while type 0 returns D_NODATA; ContinuePrint then
        // succeeds.
        QCOMPARE(Driver().ResultCode(), int(D_NODATA));
        click(&page, "btnContinuePrint");
        QCOMPARE(Driver().ResultCode(), 0);
    }

    void linePage()
    {
        TfmPrintLine page;
        click(&page, "btnPrintLine");
        QCOMPARE(Driver().ResultCode(), 0);
        auto items = device()->tapeChunk(0).items;
        QCOMPARE(items.size(), 1);
        // The default line is 12 bytes wide, 12 × 8 = 96 dots, all 0xFF, printed 10 times.
        QCOMPARE(items[0].widthDots, 96);
        QCOMPARE(items[0].image, QByteArray(12, char(0xFF)).repeated(10));
        child<QLineEdit>(&page, "edtLineData")->setText(QStringLiteral("0F"));
        child<QSpinBox>(&page, "seLineNumber")->setValue(1);
        click(&page, "btnPrintLine");
        // The data is read as hex, so "0F" with count 1 prints one byte 0x0F; "zz" is not hex and
        // is rejected as D_BADPARAM.
        QCOMPARE(device()->tapeChunk(0).items.last().image, QByteArray(1, char(0x0F)));
        child<QLineEdit>(&page, "edtLineData")->setText(QStringLiteral("zz"));
        click(&page, "btnPrintLine");
        QCOMPARE(Driver().ResultCode(), int(D_BADPARAM));

        // The black line: the widest the register prints, and not a byte more.
        device()->clearPrintTape();
        child<QSpinBox>(&page, "seByteCount")->setValue(72);
        click(&page, "btnPrintBlackLine");
        items = device()->tapeChunk(0).items;
        QCOMPARE(items.size(), 1);
        // 72 bytes is accepted and printed as 20 rows of 0xFF.
        QCOMPARE(items[0].image, QByteArray(72, char(0xFF)).repeated(20));
        child<QSpinBox>(&page, "seByteCount")->setValue(73);
        click(&page, "btnPrintBlackLine");
        // 73 bytes is caught by the page before the register is called: one message goes to the
        // handler and no item is added.
        QCOMPARE(errors, QStringList{"Неверная длина линии"});
        errors.clear();
        QCOMPARE(device()->tapeChunk(0).items.size(), 1);
    }

    void memoFileText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // CRLF is turned into LF, the UTF-8 byte order mark is dropped, cp1251 bytes decode to the
        // same text, and an embedded NUL is kept.
        QTest::newRow("utf-8") << QByteArray("строка\r\nещё") << QStringLiteral("строка\nещё");
        QTest::newRow("bom") << QByteArray("\xEF\xBB\xBFабв") << QStringLiteral("абв");
        QTest::newRow("cp1251") << UnicodeToCp1251(u"Мой дядя\nсамых") << QStringLiteral("Мой дядя\nсамых");
        QTest::newRow("nul kept") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3);
    }
    void memoFileText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(DecodeMemoText(bytes), text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m.txt"));
        QVERIFY(WriteLinesToFile(path, text.split(u'\n')).isEmpty());
        QString error;
        // Reading back gives the lines joined with a newline after each one, hence the extra
        // trailing newline.
        QCOMPARE(ReadMemoFile(path, &error), text + u'\n');
        QVERIFY(error.isEmpty());
        // A missing file fills the error text instead of failing quietly.
        ReadMemoFile(dir.filePath(QStringLiteral("missing.txt")), &error);
        QVERIFY(!error.isEmpty());
    }
};

// QTEST_MAIN makes the application object and runs each private slot, with init and cleanup around
// every test. The moc include is needed because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TstPrintPages)
#include "tst_printpages.moc"
