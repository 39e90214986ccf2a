// The register's printer through the driver: text on its stations and in its widths, the print
// buffer and its three views, titles, cliché and trailer, the stop when the paper runs out in the
// middle of printing, the test run, and what survives a restart.
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/print/printer.h"
#include "vkkt/print/tape.h"
#include "vkkt/service/peripherals.h"
#include "zelmor/tapewindow.h"
#include "zelmor/zelmor.h"
#include "protocol/resultcodes.h"

#include "tapescan.h"
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelmor;

namespace {

// Opens the device for the embedded data path on every call. The tests print through d and then
// read the tape here, so they expect this to reach the register d drives.
std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }

QVector<vkkt::TapeItem> tapeItems()
{
    // Takes the items of tape chunk 0. init clears the tape before each test function, so the
    // items are the ones that function produced.
    return device()->tapeChunk(0).items;
}

// Sets all three station flags in one call, so a test never runs with a station an earlier test
// left on.
void stations(Zelmor& d, bool receipt, bool journal, bool slip)
{
    d.setUseReceiptRibbon(receipt);
    d.setUseJournalRibbon(journal);
    d.setUseSlipDocument(slip);
}

using tapescan::pictureOf;
using tapescan::scan;

// Rows of the 320-dot memories as they reach the 576 dots of the paper: in the middle.
QByteArray onPaper(const QByteArray& rows40)
{
    // Each 40-byte row (320 dots) is framed by 16 zero bytes on each side, which makes 72 bytes,
    // the 576 dots of the paper. For example, 80 input bytes become two rows and 144 bytes. If the
    // input is not a multiple of 40, the last row keeps only what remains, with its 32 padding
    // bytes.
    QByteArray out;
    for (qsizetype i = 0; i < rows40.size(); i += 40)
        out += QByteArray(16, '\0') + rows40.mid(i, 40) + QByteArray(16, '\0');
    return out;
}

int blackDots(const QImage& img)
{
    // Adds up pixelIndex over every pixel. This counts dots only for one-bit images, where a dot
    // has index 1 and paper has 0.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelIndex(x, y);
    return n;
}

} // namespace

// The driver d is shared by every test function. init puts its settings and the register's paper,
// lid and print state back before each one, so the functions can run in any order.
class TstPrinter : public QObject {
    Q_OBJECT
    Zelmor d;

    // Reads the whole print buffer in one format. A failure of either read turns the answer into
    // the single entry "<error>", so the comparison shows the failure instead of a shortened list.
    QStringList bufferLines(int format)
    {
        d.setPrintBufferFormat(format);
        if (d.ReadPrintBufferLineNumber() != 0)
            return {QStringLiteral("<error>")};
        QStringList out;
        // Reads the count first and then indexes the lines from 0 to n-1. Reading a line at index
        // n is shown elsewhere to give D_NODATA.
        const int n = d.PrintBufferLineNumber();
        for (int i = 0; i < n; ++i) {
            d.setLineNumber(i);
            d.setPrintBufferFormat(format);
            if (d.ReadPrintBufferLine() != 0)
                return {QStringLiteral("<error>")};
            out << d.StringForPrinting();
        }
        return out;
    }

private Q_SLOTS:
    // Sets up the test environment once, before any test function runs.
    void initTestCase() { testenv::isolate(); }

    // Paper and lid are restored before ContinuePrint, so a stop left by an earlier test is
    // released with paper present. The results of ContinuePrint and InterruptTest are ignored on
    // purpose: they can return an error when nothing is stopped or no test run is going
    // (InterruptTest gives D_WRONGSTATE then).
    void init()
    {
        vkkt::setReceiptPaper(*device(), true);
        vkkt::setLidOpen(*device(), false);
        d.ContinuePrint();
        d.InterruptTest();
        device()->clearPrintTape();
        stations(d, true, false, false);
        d.setCarryStrings(false);
        d.setDelayedPrint(false);
        d.setUseSlipCheck(false);
    }

    // Rows trace the widths. "cut off": 60 characters without carrying keep 48. "carried": 48 then
    // 12. PrintStringWithWrap wraps even with carrying off: 100 gives 48, 48 and 4. A wide line
    // holds 24, so 30 carried characters give 24 and 6, and these are styled Wide and Bold. Font 7
    // cuts 30 characters to 24.
    void textWidthsAndStyles_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("carry");
        QTest::addColumn<QList<int>>("lineLengths");
        QTest::addColumn<int>("style");
        // Font 1 holds 48 characters (576 dots of 12), font 7 holds 24, a wide line half of font 1.
        QTest::newRow("fits") << "PrintString" << 1 << 48 << false << QList<int>{48} << 0;
        QTest::newRow("cut off") << "PrintString" << 1 << 60 << false << QList<int>{48} << 0;
        QTest::newRow("carried") << "PrintString" << 1 << 60 << true << QList<int>{48, 12} << 0;
        QTest::newRow("always wrapped") << "PrintStringWithWrap" << 1 << 100 << false << QList<int>{48, 48, 4} << 0;
        QTest::newRow("wide") << "PrintWideString" << 1 << 30 << true << QList<int>{24, 6}
                              << int(vkkt::TapeItem::Wide | vkkt::TapeItem::Bold);
        QTest::newRow("font 7") << "PrintStringWithFont" << 7 << 30 << false << QList<int>{24} << 0;
    }

    void textWidthsAndStyles()
    {
        QFETCH(QString, method);
        QFETCH(int, font);
        QFETCH(int, length);
        QFETCH(bool, carry);
        QFETCH(QList<int>, lineLengths);
        QFETCH(int, style);
        // Fills the line with a Cyrillic letter, which is two bytes in UTF-8. A length counted in
        // bytes instead of characters would show up in the comparisons.
        d.setStringForPrinting(QString(length, u'Ж'));
        d.setFontType(font);
        d.setCarryStrings(carry);
        // Calls the driver method by its name from the data row, so one body serves all four print
        // commands.
        QCOMPARE(d.invoke(method), 0);
        const auto items = tapeItems();
        QCOMPARE(items.size(), lineLengths.size());
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i].text.size(), lineLengths[i]);
            QCOMPARE(items[i].font, font);
            QCOMPARE(items[i].style, style);
        }
    }

    // "&#N;" stands for the register's character N; what is no such reference stays as typed.
    void characterReferences()
    {
        // Worked trace: "&#65;" becomes A and "&#200;" becomes the register's character 200, shown
        // as И. Everything else stays as typed: "&#300;", the empty "&#;", the hex form "&#x41;"
        // and "&#0066", which has no closing semicolon.
        d.setStringForPrinting(QStringLiteral("&#65;&#200;&#300;&#;&#x41;&#0066"));
        QCOMPARE(d.PrintString(), 0);
        QCOMPARE(device()->printTape(), QStringList{"AИ&#300;&#;&#x41;&#0066"});
    }

    void refusals()
    {
        // With no station chosen, even a one-character line is refused. Each later refusal probes
        // values just outside the accepted range: fonts 0 and 8, 0, -1 and 256 fed lines, document
        // numbers -1 and 10000, attribute numbers -1 and 256, finish mode 2, running periods -1
        // and 100, and operation type 2.
        stations(d, false, false, false);
        d.setStringForPrinting(QStringLiteral("x"));
        QCOMPARE(d.PrintString(), int(D_BADPARAM));
        stations(d, true, false, false);
        d.setFontType(0);
        QCOMPARE(d.PrintStringWithFont(), int(D_BADPARAM));
        d.setFontType(8);
        QCOMPARE(d.PrintStringWithFont(), int(D_BADPARAM));
        for (int n : {0, -1, 256}) {
            d.setStringQuantity(n);
            QCOMPARE(d.FeedDocument(), int(D_BADPARAM));
        }
        for (int n : {-1, 10000}) {
            d.setDocumentNumber(n);
            QCOMPARE(d.PrintDocumentTitle(), int(D_BADPARAM));
        }
        d.setAttributeValue(QStringLiteral("x"));
        for (int n : {-1, 256}) {
            d.setAttributeNumber(n);
            QCOMPARE(d.PrintAttribute(), int(D_BADPARAM));
        }
        d.setFinishDocumentMode(2);
        QCOMPARE(d.FinishDocument(), int(D_BADPARAM));
        for (int n : {-1, 100}) {
            d.setRunningPeriod(n);
            QCOMPARE(d.Test(), int(D_BADPARAM));
        }
        d.setOperationType(2);
        QCOMPARE(d.JournalOperation(), int(D_BADPARAM));
        // None of the refused calls may leave anything on the tape.
        QVERIFY(tapeItems().isEmpty());
    }

    void fontMetrics()
    {
        // Font 1 is 12 dots wide on a 576-dot line, so a line holds 576 / 12 = 48 characters. That
        // is the width textWidthsAndStyles relies on.
        d.setFontType(1);
        QCOMPARE(d.GetFontMetrics(), 0);
        QCOMPARE(d.PrintWidth(), 576);
        QCOMPARE(d.CharWidth(), 12);
        QCOMPARE(d.CharHeight(), 24);
        QCOMPARE(d.FontCount(), 7);
        d.setFontType(8);
        QCOMPARE(d.GetFontMetrics(), int(D_BADPARAM));
    }

    void stationsAndJournal()
    {
        // Operation type 1 succeeds and empties the control ribbon: type 0 right after it finds
        // nothing to print and returns D_NODATA.
        d.setOperationType(1);
        QCOMPARE(d.JournalOperation(), 0);
        d.setOperationType(0);
        QCOMPARE(d.JournalOperation(), int(D_NODATA));
        // A line sent only to the journal station reaches the control ribbon and not the tape.
        stations(d, false, true, false);
        d.setStringForPrinting(QStringLiteral("только в журнал"));
        QCOMPARE(d.PrintString(), 0);
        QVERIFY(tapeItems().isEmpty());
        // With all three stations on, the tape still gets the line only once, from the receipt
        // station.
        stations(d, true, true, true);
        d.setStringForPrinting(QStringLiteral("везде"));
        QCOMPARE(d.PrintString(), 0);
        QCOMPARE(device()->printTape(), QStringList{"везде"});
        // The control ribbon's copy comes out on the receipt ribbon, then cut.
        QCOMPARE(d.JournalOperation(), 0);
        // The tape was not cleared, so index 0 still holds the earlier line and index 1 the
        // ribbon's title. From index 2 come both journaled lines and then the cut.
        const QStringList tape = device()->printTape();
        QCOMPARE(tape.mid(2), (QStringList{"только в журнал", "везде", "----"}));
        QVERIFY(tape[1].contains(QStringLiteral("КОНТРОЛЬНАЯ ЛЕНТА")));
        // After printing, the ribbon can be emptied again. An empty ribbon then gives D_NODATA
        // once more.
        d.setOperationType(1);
        QCOMPARE(d.JournalOperation(), 0);
        d.setOperationType(0);
        QCOMPARE(d.JournalOperation(), int(D_NODATA));
    }

    // The control ribbon holds more than the print buffer: printed, all of it comes out, the
    // buffer then reads its last lines, and a restarted register still has the ribbon.
    void longJournal()
    {
        // Empties the ribbon, then writes to the journal only: 5 feeds of 255 blank lines and one
        // text line, 5 * 255 + 1 = 1276 entries in all. None of them may reach the tape.
        d.setOperationType(1);
        QCOMPARE(d.JournalOperation(), 0);
        stations(d, false, true, false);
        d.setStringQuantity(255);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(d.FeedDocument(), 0);
        d.setStringForPrinting(QStringLiteral("последняя"));
        QCOMPARE(d.PrintString(), 0);
        QVERIFY(tapeItems().isEmpty());
        {
            // A second Device on the same data, scoped so it is gone before d prints again, reads
            // the printer module's journal through control().
            vkkt::Device again(embeddedDataPath());
            again.control([](vkkt::Device& dev) { QCOMPARE(dev.module<vkkt::Printer>()->journal.size(), 5 * 255 + 1); });
        }
        d.setOperationType(0);
        QCOMPARE(d.JournalOperation(), 0);
        const QStringList tape = device()->printTape();
        // Worked count: 1 title + 1275 blank lines + 1 text line + 1 cut = 1278 tape lines. The
        // blank lines are the only empty strings.
        QCOMPARE(tape.size(), 1 + 5 * 255 + 1 + 1); // title, the ribbon, the cut
        QCOMPARE(tape.count(QString()), 5 * 255);
        QCOMPARE(tape.mid(tape.size() - 2), (QStringList{"последняя", "----"}));
        // After the long ribbon, the buffer reports exactly BufferLines lines, all of them
        // printed. LineNumber reports that count too, and the last index holds the last line
        // journaled.
        QCOMPARE(d.ReadPrintBufferLineNumber(), 0);
        QCOMPARE(d.PrintBufferLineNumber(), int(vkkt::Printer::BufferLines));
        QCOMPARE(d.LineNumber(), int(vkkt::Printer::BufferLines));
        d.setLineNumber(vkkt::Printer::BufferLines - 1);
        d.setPrintBufferFormat(1);
        QCOMPARE(d.ReadPrintBufferLine(), 0);
        QCOMPARE(d.StringForPrinting(), QStringLiteral("последняя"));
    }

    // A model with a cutter cuts where a document ends; one without refuses the cut command and
    // feeds the document past its tear-off bar instead. Either way the next line starts a new
    // document in the buffer.
    void cutterOfTheModel_data()
    {
        // profile picks the register model, cutResult is what CutCheck returns on it, and
        // documentEnd is what FinishDocument leaves on the tape: one cut mark, or TearOffLines
        // blank lines.
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("cutResult");
        QTest::addColumn<QStringList>("documentEnd");
        QTest::newRow("cutter") << "fn" << 0 << QStringList{"----"};
        QTest::newRow("tear-off bar") << "fm" << int(D_NOTSUPPORTED) << QStringList(vkkt::Device::TearOffLines, QString());
    }
    void cutterOfTheModel()
    {
        QFETCH(QString, profile);
        QFETCH(int, cutResult);
        QFETCH(QStringList, documentEnd);
        // The scope guard puts the profile back even when a QCOMPARE fails and returns early.
        // Otherwise later tests would run on the wrong model.
        device()->setProfile(profile);
        const auto back = qScopeGuard([] { device()->setProfile(QStringLiteral("fn")); });
        // The test expects model parameter 35 to read true exactly when this model's cut succeeds.
        d.setModelParamNumber(35);
        QCOMPARE(d.ReadModelParamValue(), 0);
        QCOMPARE(d.ModelParamValue().toBool(), cutResult == 0);
        d.setStringForPrinting(QStringLiteral("строка"));
        QCOMPARE(d.PrintString(), 0);
        // Both a full and a partial cut are tried. With a cutter, each adds one cut mark, which
        // makes the two marks below; without one, both are refused and add nothing.
        for (const bool partial : {false, true}) {
            d.setCutType(partial);
            QCOMPARE(d.CutCheck(), cutResult);
        }
        QCOMPARE(device()->printTape(), QStringList{"строка"} + (cutResult ? QStringList() : QStringList{"----", "----"}));
        device()->clearPrintTape();
        // Finish mode 0 ends the document with only the model's document end: no trailer.
        d.setFinishDocumentMode(0);
        QCOMPARE(d.FinishDocument(), 0);
        QCOMPARE(device()->printTape(), documentEnd);
        d.setStringForPrinting(QStringLiteral("новый документ"));
        QCOMPARE(d.PrintString(), 0);
        // The buffer holds just the new line: the finished document is not carried into it.
        QCOMPARE(bufferLines(1), QStringList{"новый документ"});
    }

    void bufferAndDelayedPrint()
    {
        // The cut ends any document an earlier test left open. Clearing the tape then drops the
        // cut mark, so only this test's output is compared.
        QCOMPARE(d.CutCheck(), 0); // the next line starts a document
        device()->clearPrintTape();
        d.setDelayedPrint(true);
        d.setStringForPrinting(QStringLiteral("раз\tдва"));
        QCOMPARE(d.PrintString(), 0);
        d.setStringForPrinting(QStringLiteral("широкая"));
        QCOMPARE(d.PrintWideString(), 0);
        d.setFontType(3);
        d.setStringForPrinting(QStringLiteral("мелко"));
        QCOMPARE(d.PrintStringWithFont(), 0);
        // With delayed print, all three lines wait in the buffer. The count is 3 and LineNumber 0,
        // which tests elsewhere show tracks printed lines.
        QVERIFY(tapeItems().isEmpty()); // waiting for the end of the document
        QCOMPARE(d.ReadPrintBufferLineNumber(), 0);
        QCOMPARE(d.PrintBufferLineNumber(), 3);
        QCOMPARE(d.LineNumber(), 0);
        // The three formats read the same lines. Format 0 keeps the stored control bytes and the
        // tab; format 1 drops them, so "раз\tдва" becomes "раздва"; format 2 writes each control
        // byte as two hex digits in angle brackets.
        QCOMPARE(bufferLines(0), (QStringList{"раз\tдва", "\x0e\x1b" "Eширокая", "\x1b" "F3мелко"}));
        QCOMPARE(bufferLines(1), (QStringList{"раздва", "широкая", "мелко"}));
        QCOMPARE(bufferLines(2), (QStringList{"раз<09>два", "<0E><1B>Eширокая", "<1B>F3мелко"}));
        // Index 3 is one past the last line, so the read gives D_NODATA. Format 3 is refused as a
        // bad parameter.
        d.setLineNumber(3);
        QCOMPARE(d.ReadPrintBufferLine(), int(D_NODATA));
        d.setLineNumber(0);
        d.setPrintBufferFormat(3);
        QCOMPARE(d.ReadPrintBufferLine(), int(D_BADPARAM));

        // Finishing releases the held lines in order, with the tab kept, and cuts. The buffer
        // still holds all three, now counted as printed: LineNumber is 3.
        d.setFinishDocumentMode(0);
        QCOMPARE(d.FinishDocument(), 0);
        QCOMPARE(device()->printTape(), (QStringList{"раз\tдва", "широкая", "мелко", "----"}));
        QCOMPARE(d.ReadPrintBufferLineNumber(), 0);
        QCOMPARE(d.PrintBufferLineNumber(), 3);
        QCOMPARE(d.LineNumber(), 3);
        // The next document starts the buffer afresh; clearing empties it.
        d.setDelayedPrint(false);
        d.setStringForPrinting(QStringLiteral("новый"));
        QCOMPARE(d.PrintString(), 0);
        QCOMPARE(bufferLines(1), QStringList{"новый"});
        QCOMPARE(d.ClearPrintBuffer(), 0);
        QCOMPARE(bufferLines(1), QStringList());
    }

    void paperOutStopsPrintingUntilContinue()
    {
        // Two delayed lines wait in the buffer. Removing the paper makes the finish fail with
        // D_NOPAPER, and the advanced mode reads 2. With the paper back it reads 3, but nothing
        // resumes by itself.
        d.setDelayedPrint(true);
        for (const char* s : {"первая", "вторая"}) {
            d.setStringForPrinting(QString::fromUtf8(s));
            QCOMPARE(d.PrintString(), 0);
        }
        vkkt::setReceiptPaper(*device(), false);
        d.setFinishDocumentMode(0);
        QCOMPARE(d.FinishDocument(), int(D_NOPAPER));
        QCOMPARE(d.GetShortECRStatus(), 0);
        QCOMPARE(d.ECRAdvancedMode(), 2);
        vkkt::setReceiptPaper(*device(), true);
        QCOMPARE(d.GetShortECRStatus(), 0);
        QCOMPARE(d.ECRAdvancedMode(), 3);
        // Nothing prints, not even a receipt, until the register is told to go on.
        d.setDelayedPrint(false);
        d.setStringForPrinting(QStringLiteral("третья"));
        QCOMPARE(d.PrintString(), int(D_WAITCONTINUE));
        QCOMPARE(d.WaitForPrinting(), int(D_WAITCONTINUE));
        QVERIFY(tapeItems().isEmpty());
        // ContinuePrint releases only the two held lines. After it, WaitForPrinting returns 0, and
        // the same string can be printed again normally.
        QCOMPARE(d.ContinuePrint(), 0);
        QCOMPARE(device()->printTape(), (QStringList{"первая", "вторая"}));
        QCOMPARE(d.WaitForPrinting(), 0);
        QCOMPARE(d.PrintString(), 0);
        // The lid opened in the middle of printing stops it the same way.
        d.setDelayedPrint(true);
        QCOMPARE(d.PrintString(), 0);
        vkkt::setLidOpen(*device(), true);
        QCOMPARE(d.CutCheck(), int(D_NOPAPER));
        vkkt::setLidOpen(*device(), false);
        QCOMPARE(d.CutCheck(), int(D_WAITCONTINUE));
        QCOMPARE(d.ContinuePrint(), 0);
        QCOMPARE(d.CutCheck(), 0);
        QCOMPARE(device()->printTape().mid(2), (QStringList{"третья", "третья", "----"}));
    }

    void titleClicheTrailer()
    {
        Zelmor& z = d;
        // Writes field 1 of a row in table 4. The test takes row 1 as the cliché and row 7 as the
        // trailer.
        auto setRow = [&](int row, const QString& text) {
            z.setTableNumber(4);
            z.setRowNumber(row);
            z.setFieldNumber(1);
            z.setValueOfFieldString(text);
            QCOMPARE(z.WriteTable(), 0);
        };
        setRow(1, QStringLiteral("ООО РОМАШКА"));
        setRow(7, QStringLiteral("СПАСИБО ЗА ПОКУПКУ"));
        d.setDocumentName(QStringLiteral("Заголовок документа"));
        d.setDocumentNumber(12);
        // Each title moves the open document number on by one.
        QCOMPARE(d.PrintDocumentTitle(), 0);
        const int first = d.OpenDocumentNumber();
        QVERIFY(first > 0);
        QCOMPARE(d.PrintDocumentTitle(), 0);
        QCOMPARE(d.OpenDocumentNumber(), first + 1);
        const auto items = tapeItems();
        QCOMPARE(items[0].text.trimmed(), QStringLiteral("Заголовок документа"));
        QCOMPARE(items[0].style, int(vkkt::TapeItem::Bold));
        // Document number 12 is shown with four digits, "№ 0012". The same line ends with the open
        // document number.
        QVERIFY(items[1].text.startsWith(QStringLiteral("№ 0012")));
        QVERIFY(items[1].text.endsWith(QString::number(first)));
        device()->clearPrintTape();
        QCOMPARE(d.PrintCliche(), 0);
        // Joining with '|' and trimming gives the row's text only if exactly one line was printed.
        QCOMPARE(device()->printTape().join(u'|').trimmed(), QStringLiteral("ООО РОМАШКА"));
        device()->clearPrintTape();
        QCOMPARE(d.PrintTrailer(), 0);
        QCOMPARE(device()->printTape().join(u'|').trimmed(), QStringLiteral("СПАСИБО ЗА ПОКУПКУ"));
        device()->clearPrintTape();
        // Finish mode 1 prints the trailer before the cut; mode 0 prints the cut alone.
        d.setFinishDocumentMode(1);
        QCOMPARE(d.FinishDocument(), 0);
        QCOMPARE(device()->printTape().last(), QStringLiteral("----"));
        QVERIFY(device()->printTape().first().contains(QStringLiteral("СПАСИБО")));
        device()->clearPrintTape();
        d.setFinishDocumentMode(0);
        QCOMPARE(d.FinishDocument(), 0);
        QCOMPARE(device()->printTape(), QStringList{"----"});
        // Empties both rows again. clicheAndTrailerOfEmptyRows, which runs next, relies on a table
        // with no cliché or trailer.
        setRow(1, QString());
        setRow(7, QString());
    }

    // A register whose table holds no cliché or trailer says so instead of printing nothing.
    void clicheAndTrailerOfEmptyRows()
    {
        // Both commands return 0x34, whose description the driver gives. Neither one prints
        // anything.
        QCOMPARE(d.PrintCliche(), 0x34);
        QCOMPARE(d.ResultCodeDescription(), QStringLiteral("Нет данных"));
        QCOMPARE(d.PrintTrailer(), 0x34);
        QVERIFY(tapeItems().isEmpty());
    }

    // The line command repeats a line as many times as its two bytes count.
    void lineRepeats_data()
    {
        // The repeat count fits two bytes: 255, 256 and 65535 print. 0 and 65536 are refused and
        // print no rows.
        QTest::addColumn<int>("repeat");
        QTest::addColumn<int>("code");
        QTest::newRow("255") << 255 << 0;
        QTest::newRow("256") << 256 << 0;
        QTest::newRow("65535") << 65535 << 0;
        QTest::newRow("0") << 0 << int(D_BADPARAM);
        QTest::newRow("65536") << 65536 << int(D_BADPARAM);
    }
    void lineRepeats()
    {
        QFETCH(int, repeat);
        QFETCH(int, code);
        // LineData is emptied so that the hex text is used. Its three bytes make one row 24 dots
        // wide.
        d.setLineData(QByteArray());
        d.setLineDataHex(QStringLiteral("FF 00 0F"));
        d.setLineNumber(repeat);
        QCOMPARE(d.PrintLine(), code);
        // Counts rows across every graphics item. A long repeat comes back split into several
        // items, each under 48 KiB and each made of whole 3-byte rows. Worked: 65535 rows * 3 =
        // 196605 bytes, which needs at least 5 items of under 49152 bytes.
        qint64 rows = 0;
        for (const vkkt::TapeItem& i : tapeItems()) {
            QCOMPARE(i.kind, vkkt::TapeItem::Graphics);
            QCOMPARE(i.widthDots, 24);
            QVERIFY(i.image.size() < 48 * 1024); // each piece fits an answer of the tape's reader
            for (qsizetype k = 0; k < i.image.size(); k += 3)
                QCOMPARE(i.image.mid(k, 3), QByteArray("\xFF\x00\x0F", 3));
            rows += i.image.size() / 3;
        }
        QCOMPARE(rows, code ? 0 : repeat);
    }

    // "Слип-чек" puts the line on the slip station, with or without the ribbons.
    void slipCheck_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("receipt");
        QTest::newRow("PrintString, slip check alone") << "PrintString" << false;
        QTest::newRow("PrintStringWithWrap, slip check alone") << "PrintStringWithWrap" << false;
        QTest::newRow("PrintString, and the receipt ribbon") << "PrintString" << true;
    }
    void slipCheck()
    {
        QFETCH(QString, method);
        QFETCH(bool, receipt);
        // Reads the printer module's slip lines directly through control(). The state from earlier
        // rows is kept in "before", because the slip is not cleared between rows.
        auto slip = [] {
            QStringList out;
            device()->control([&](vkkt::Device& dv) {
                for (const vkkt::BufferedLine& l : dv.module<vkkt::Printer>()->slip)
                    out << l.text;
            });
            return out;
        };
        const QStringList before = slip();
        stations(d, receipt, false, false);
        d.setUseSlipCheck(true);
        d.setStringForPrinting(QStringLiteral("на слип"));
        // Either method appends exactly one line to the slip. The tape gets the same line only
        // when the receipt ribbon is also on.
        QCOMPARE(method == u"PrintString" ? d.PrintString() : d.PrintStringWithWrap(), 0);
        QCOMPARE(slip(), before + QStringList{QStringLiteral("на слип")});
        QCOMPARE(device()->printTape(), receipt ? QStringList{QStringLiteral("на слип")} : QStringList());
        // With slip check off again and no station left, printing is refused.
        d.setUseSlipCheck(false);
        stations(d, false, false, false);
        QCOMPARE(d.PrintString(), int(D_BADPARAM)); // no station at all
    }

    // The 512 print command prints the memory its loader filled last; a range nothing was
    // loaded into is refused, not printed blank.
    void graphics512OfTheMemoryLoaded()
    {
        // Buffer type 0 takes a 40-byte row, so the 2 loaded bytes are followed by 38 zeros and
        // the row is centred by onPaper. Type 1 takes a 64-byte row, 2 + 62 zeros, printed as is.
        // Each type uses its own line, 300 or 301.
        d.setVertScale(1);
        d.setHorizScale(1);
        for (const int type : {0, 1}) {
            device()->clearPrintTape();
            d.setFirstLineNumber(300 + type);
            d.setLineLength(2);
            d.setLineNumber(1);
            d.setGraphBufferType(type);
            d.setLineData(QByteArray("\xF0\x0F", 2));
            QCOMPARE(d.LoadGraphics512(), 0);
            d.setFirstLineNumber(300 + type);
            d.setLastLineNumber(300 + type);
            QCOMPARE(d.PrintGraphics512(), 0);
            const vkkt::TapeItem p = tapeItems().value(0);
            const QByteArray row = QByteArray("\xF0\x0F", 2) + QByteArray(type == 0 ? 38 : 62, '\0');
            QCOMPARE(p.image, type == 0 ? onPaper(row) : row);
        }
        device()->clearPrintTape();
        d.setFirstLineNumber(900);
        d.setLastLineNumber(910);
        QCOMPARE(d.PrintGraphics512(), 0x99); // "Нет загруженного изображения"
        QVERIFY(tapeItems().isEmpty());
    }

    void nonFiscalDocumentAndAttributes()
    {
        // The document state is enforced both ways: closing before opening, and opening twice,
        // give D_WRONGSTATE.
        QCOMPARE(d.CloseNonFiscalDocument(), int(D_WRONGSTATE));
        QCOMPARE(d.OpenNonfiscalDocument(), 0);
        QCOMPARE(d.OpenNonfiscalDocument(), int(D_WRONGSTATE));
        d.setAttributeNumber(5);
        // A CRLF in the value splits the attribute into two printed lines. An empty value is
        // refused.
        d.setAttributeValue(QStringLiteral("строка 1\r\nстрока 2"));
        QCOMPARE(d.PrintAttribute(), 0);
        d.setAttributeValue(QString());
        QCOMPARE(d.PrintAttribute(), int(D_BADPARAM));
        QCOMPARE(d.CloseNonFiscalDocument(), 0);
        const QStringList tape = device()->printTape();
        // The title under the user's lines of the header, the attribute's lines after it.
        qsizetype title = 0;
        while (title < tape.size() && !tape[title].contains(QStringLiteral("НЕФИСКАЛЬНЫЙ ДОКУМЕНТ")))
            ++title;
        QVERIFY2(title < tape.size() && title < tape.indexOf(QStringLiteral("строка 1")), qPrintable(tape.join(u'\n')));
        QVERIFY(tape.contains(QStringLiteral("строка 2")));
        QCOMPARE(tape.last(), QStringLiteral("----"));
    }

    void testRun()
    {
        // During a 5-minute run, ECRMode reads 10 and printing is refused with D_WRONGSTATE.
        // Interrupting ends the run and prints its notice and a cut; a second interrupt finds no
        // run.
        d.setRunningPeriod(5);
        QCOMPARE(d.Test(), 0);
        QCOMPARE(d.GetShortECRStatus(), 0);
        QCOMPARE(d.ECRMode(), 10);
        d.setStringForPrinting(QStringLiteral("x"));
        QCOMPARE(d.PrintString(), int(D_WRONGSTATE));
        QCOMPARE(d.InterruptTest(), 0);
        QCOMPARE(d.GetShortECRStatus(), 0);
        QVERIFY(d.ECRMode() != 10);
        QCOMPARE(d.InterruptTest(), int(D_WRONGSTATE));
        QCOMPARE(device()->printTape().last(), QStringLiteral("----"));
        QVERIFY(device()->printTape().contains(QStringLiteral("ТЕСТОВЫЙ ПРОГОН ПРЕРВАН")));
        // A run of no minutes is one pass.
        d.setRunningPeriod(0);
        QCOMPARE(d.Test(), 0);
        QCOMPARE(d.GetShortECRStatus(), 0);
        QVERIFY(d.ECRMode() != 10);
        // Its time over, the run ends by itself.
        d.setRunningPeriod(1);
        QCOMPARE(d.Test(), 0);
        QVERIFY(device()->setClockOffset(device()->clockOffset() + 61 * 1000));
        QCOMPARE(d.GetShortECRStatus(), 0);
        QVERIFY(d.ECRMode() != 10);
        QVERIFY(device()->printTape().contains(QStringLiteral("ТЕСТОВЫЙ ПРОГОН ЗАВЕРШЕН")));
        QVERIFY(device()->setClockOffset(device()->clockOffset() - 61 * 1000));
    }

    void survivesRestart()
    {
        // The flush writes the waiting line to the data path. A second Device then reads the
        // buffer from it: printed equals size - 1, so only the last line, this one, is still
        // waiting.
        d.setDelayedPrint(true);
        d.setStringForPrinting(QStringLiteral("ждёт"));
        QCOMPARE(d.PrintString(), 0);
        QVERIFY(device()->flush());
        vkkt::Device again(embeddedDataPath());
        again.control([](vkkt::Device& dev) {
            const vkkt::Printer& p = *dev.module<vkkt::Printer>();
            QCOMPARE(p.buffer.last().text, QStringLiteral("ждёт"));
            QCOMPARE(p.printed, int(p.buffer.size()) - 1);
        });
        // ContinuePrint brings the waiting line out on the tape.
        d.setDelayedPrint(false);
        QCOMPARE(d.ContinuePrint(), 0);
        QCOMPARE(device()->printTape().last(), QStringLiteral("ждёт"));
    }

    void graphicsMemory()
    {
        // Gives a default item when the last item is not graphics, so the comparisons fail instead
        // of reading a text line.
        auto lastPicture = [] {
            const auto items = tapeItems();
            return items.isEmpty() || items.last().kind != vkkt::TapeItem::Graphics ? vkkt::TapeItem() : items.last();
        };
        // The basic memory: one line at a time, cut to 40 bytes.
        d.setLineNumber(1);
        d.setLineData(QByteArray(41, char(0xFF)));
        QCOMPARE(d.LoadLineData(), 0);
        d.setFirstLineNumber(1);
        d.setLastLineNumber(1);
        QCOMPARE(d.Draw(), 0);
        QCOMPARE(lastPicture().widthDots, 576);
        QCOMPARE(lastPicture().image, onPaper(QByteArray(40, char(0xFF))));
        d.setLineNumber(201);
        QCOMPARE(d.LoadLineData(), int(D_BADPARAM));
        d.setLastLineNumber(201);
        QCOMPARE(d.Draw(), int(D_BADPARAM));

        // The extended memory: consecutive lines from one command, within its length.
        QByteArray two(40, char(0x01));
        two += QByteArray(40, char(0x80));
        d.setLineNumber(5);
        d.setLineData(two);
        QCOMPARE(d.LoadLineDataEx(), 0);
        d.setLineData(QByteArray(241, 'x'));
        QCOMPARE(d.LoadLineDataEx(), int(D_BADLENGTH));
        d.setLineData(QByteArray(1200 * 40, 'x'));
        d.setLineNumber(2);
        QCOMPARE(d.WideLoadLineData(), int(D_BADPARAM)); // would run past line 1200
        stations(d, true, false, false);
        d.setFirstLineNumber(5);
        d.setLastLineNumber(6);
        QCOMPARE(d.DrawEx(), 0);
        QCOMPARE(lastPicture().image, onPaper(two));
        // A vertical scale of 2 prints each row twice: 4 rows. A horizontal scale of 2 makes 640
        // dots, wider than 576, and 0 is refused too.
        d.setVertScale(2);
        d.setHorizScale(1);
        QCOMPARE(d.DrawScale(), 0);
        QCOMPARE(lastPicture().image, onPaper(QByteArray(40, char(0x01)).repeated(2) + QByteArray(40, char(0x80)).repeated(2)));
        d.setHorizScale(2); // 640 dots: wider than the paper
        QCOMPARE(d.DrawScale(), int(D_BADPARAM));
        d.setHorizScale(0);
        QCOMPARE(d.DrawScale(), int(D_BADPARAM));

        // The 512 memory: lines of the given length, padded to 64 bytes.
        d.setFirstLineNumber(1);
        d.setLineLength(13);
        d.setLineNumber(2);
        d.setGraphBufferType(1);
        d.setLineData(QByteArray(26, char(0xAA)));
        QCOMPARE(d.LoadGraphics512(), 0);
        d.setLineData(QByteArray(25, char(0xAA)));
        QCOMPARE(d.LoadGraphics512(), int(D_BADPARAM));
        d.setLineData(QByteArray(26, char(0xAA)));
        d.setGraphBufferType(2);
        QCOMPARE(d.LoadGraphics512(), int(D_BADPARAM));
        d.setFirstLineNumber(1);
        d.setLastLineNumber(2);
        d.setVertScale(1);
        d.setHorizScale(1);
        QCOMPARE(d.PrintGraphics512(), 0);
        QCOMPARE(lastPicture().widthDots, 512);
        QCOMPARE(lastPicture().image, (QByteArray(13, char(0xAA)) + QByteArray(51, '\0')).repeated(2));
        // As wide as the paper (the model's widest line, 72 bytes) it prints that wide; a dot
        // more is refused, and so is a paper-wide picture drawn twice as wide.
        QByteArray wideRows = QByteArray(72, char(0x81)) + QByteArray(72, char(0x3C));
        d.setFirstLineNumber(3);
        d.setLineLength(72);
        d.setLineData(wideRows);
        d.setGraphBufferType(1);
        QCOMPARE(d.LoadGraphics512(), 0);
        d.setLineLength(73);
        d.setLineNumber(1);
        d.setLineData(QByteArray(73, char(0xFF)));
        QCOMPARE(d.LoadGraphics512(), int(D_BADPARAM));
        d.setFirstLineNumber(3);
        d.setLastLineNumber(4);
        QCOMPARE(d.PrintGraphics512(), 0);
        QCOMPARE(lastPicture().widthDots, 576);
        QCOMPARE(lastPicture().image, wideRows);
        d.setHorizScale(2);
        QCOMPARE(d.PrintGraphics512(), int(D_BADPARAM));
        d.setHorizScale(1);

        // A raw line: at most the widest line, from the bytes or their hex text.
        d.setLineData(QByteArray(72, char(0x0F)));
        d.setLineNumber(3);
        QCOMPARE(d.PrintLine(), 0);
        QCOMPARE(lastPicture().widthDots, 576);
        QCOMPARE(lastPicture().image.size(), 72 * 3);
        d.setLineData(QByteArray(73, char(0x0F)));
        QCOMPARE(d.PrintLine(), int(D_BADPARAM));
        d.setLineData(QByteArray());
        d.setLineDataHex(QStringLiteral("FF 00"));
        d.setLineNumber(1);
        QCOMPARE(d.PrintLine(), 0);
        QCOMPARE(lastPicture().image, QByteArray("\xFF\x00", 2));
    }

    // type picks the symbology, module the module size in dots, level the error correction, and
    // alignment 0 centre, 1 left or 2 right. fromBlocks loads the data in 64-byte blocks before
    // printing.
    void qrCodesScanBack_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("fromBlocks");
        QTest::newRow("QR, centre") << 3 << 6 << 0 << 0 << false;
        QTest::newRow("QR, small, left, level H") << 3 << 3 << 3 << 1 << false;
        QTest::newRow("ЕГАИС, right") << 131 << 4 << 1 << 2 << false;
        QTest::newRow("QR from blocks") << 3 << 5 << 2 << 0 << true;
    }
    void qrCodesScanBack()
    {
        QFETCH(int, type);
        QFETCH(int, module);
        QFETCH(int, level);
        QFETCH(int, alignment);
        QFETCH(bool, fromBlocks);
        // The data is 67 bytes, so the block path loads blocks 10 and 11 with 64 and 3 bytes.
        const QByteArray data = "t=20261213T1000&s=123.45&fn=7380440700000001&i=17&fp=1234567890&n=1";
        d.setBarcodeType(type);
        d.setBarcodeParameter1(0);
        d.setBarcodeParameter3(module);
        d.setBarcodeParameter5(level);
        d.setBarcodeAlignment(alignment);
        if (fromBlocks) {
            // Two blocks of up to 64 bytes, printed from the first for the data's length.
            for (int b = 0; b * 64 < data.size(); ++b) {
                d.setBlockNumber(10 + b);
                d.setBlockDataHex(QString::fromLatin1(data.mid(b * 64, 64).toHex(' ')));
                QCOMPARE(d.LoadBlockData(), 0);
            }
            d.setBarcodeStartBlockNumber(10);
            d.setBarcodeDataLength(int(data.size()));
            QCOMPARE(d.Print2DBarcode(), 0);
        } else {
            d.setBlockDataHex(QStringLiteral("00"));
            d.setBarCode(QString::fromLatin1(data)); // written last: the string counts
            QCOMPARE(d.LoadAndPrint2DBarcode(), 0);
        }
        const auto items = tapeItems();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].kind, vkkt::TapeItem::Graphics);
        // Finds the leftmost and rightmost dark columns of the printed picture.
        const QImage picture = pictureOf(items[0]);
        // The symbol sits where the alignment puts it.
        int left = picture.width(), right = -1;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 128) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        // The quiet zone is 4 modules. Worked: module 3 puts the left edge at dot 12. Centred, the
        // two margins may differ by at most one module.
        const int quiet = 4 * module;
        if (alignment == 1)
            QCOMPARE(left, quiet);
        else if (alignment == 2)
            QCOMPARE(right, picture.width() - 1 - quiet);
        else
            QVERIFY(qAbs(left - (picture.width() - 1 - right)) <= module);
#ifdef HAVE_ZBAR
        // The picture must decode to exactly the data, as one QR symbol.
        QCOMPARE(scan(picture), QStringList{QStringLiteral("QR-Code:") + QString::fromLatin1(data)});
#else
        QSKIP("no decoder installed: the symbol's placement is all that is checked");
#endif
    }

    void twoDimensionalRefusals()
    {
        // Each case changes one parameter from a valid setting. Module 2 and 9 dots, level 4 and
        // version 41 are refused as bad parameters; type 7 is not supported.
        d.setBarcodeAlignment(0);
        d.setBarcodeParameter1(0);
        d.setBarcodeParameter5(0);
        d.setBarCode(QStringLiteral("x"));
        struct Case {
            int type, module, level, version;
            int code;
        };
        const Case cases[] = {
            {3, 2, 0, 0, D_BADPARAM},   // module below 3 dots
            {3, 9, 0, 0, D_BADPARAM},   // above 8
            {3, 4, 4, 0, D_BADPARAM},   // no such error correction
            {3, 4, 0, 41, D_BADPARAM},  // no such version
            {7, 4, 0, 0, D_NOTSUPPORTED},
        };
        for (const Case& k : cases) {
            d.setBarcodeType(k.type);
            d.setBarcodeParameter3(k.module);
            d.setBarcodeParameter5(k.level);
            d.setBarcodeParameter1(k.version);
            QCOMPARE(d.LoadAndPrint2DBarcode(), k.code);
        }
        // Too much data for the version asked for, and a symbol wider than the paper.
        d.setBarcodeType(3);
        d.setBarcodeParameter3(8);
        d.setBarcodeParameter1(1);
        d.setBarCode(QString(100, u'A'));
        QCOMPARE(d.LoadAndPrint2DBarcode(), 0x9C); // "Данные штрихкода слишком длинные"
        d.setBarcodeParameter1(0);
        d.setBarCode(QString(400, u'A'));
        QCOMPARE(d.LoadAndPrint2DBarcode(), 0x98); // "Превышен размер графической области"
        d.setBarCode(QString());
        QCOMPARE(d.LoadAndPrint2DBarcode(), 0x34); // "Нет данных"
        // Block 256 and a 65-byte block are refused. Start block 255 with 65 bytes would need a
        // second block, 256, so it is refused as well. No case prints.
        d.setBlockNumber(256);
        d.setBlockDataHex(QStringLiteral("01"));
        QCOMPARE(d.LoadBlockData(), int(D_BADPARAM));
        d.setBlockNumber(0);
        d.setBlockDataHex(QString::fromLatin1(QByteArray(65, 'a').toHex()));
        QCOMPARE(d.LoadBlockData(), int(D_BADPARAM));
        d.setBarcodeStartBlockNumber(255);
        d.setBarcodeDataLength(65);
        QCOMPARE(d.Print2DBarcode(), int(D_BADPARAM));
        QVERIFY(tapeItems().isEmpty());
    }

    // The tape from the command line: one pixel a dot, a picture reappears dot for dot.
    void exportFromCommandLine()
    {
        // Builds three rows of 576 dots (72 bytes each). Dot x is bit x % 8 of byte x / 8; for
        // example, x = 3 is bit 3 of byte 0. Row 0 has every third dot set, row 1 all dots, row 2
        // none.
        QTemporaryDir dir;
        const int width = 576;
        QByteArray rows(width / 8 * 3, 0);
        for (int x = 0; x < width; x += 3)
            rows[x / 8] = char(rows[x / 8] | (1 << (x % 8)));       // row 0: every third dot
        for (int i = width / 8; i < 2 * width / 8; ++i)
            rows[i] = char(0xFF);                                    // row 1: all dots
        {
            // The scope ends the Device after its flush, before the exporter reads the same
            // directory. markDirty marks the appended picture to be written.
            vkkt::Device dev(dir.path());
            dev.control([&](vkkt::Device& d) {
                d.printLine(QStringLiteral("ЖЖЖ"), 1, vkkt::TapeItem::Wide);
                vkkt::TapeItem pic;
                pic.kind = vkkt::TapeItem::Graphics;
                pic.widthDots = width;
                pic.image = rows;
                d.module<vkkt::PrintTape>()->append(pic);
                d.markDirty();
            });
            QVERIFY(dev.flush());
        }
        const QString png = dir.filePath(QStringLiteral("tape.png"));
        QProcess vkktProc;
        // Runs the exporter from the directory in ZELMOR_TEST_BIN and waits up to 30 s. The image
        // is the 576 dots plus a 10-pixel margin on each side.
        vkktProc.start(qEnvironmentVariable("ZELMOR_TEST_BIN") + QStringLiteral("/vkkt"),
                       {QStringLiteral("--data"), dir.path(), QStringLiteral("--export-tape"), png});
        QVERIFY(vkktProc.waitForFinished(30000));
        QCOMPARE(vkktProc.exitCode(), 0);
        const QImage img(png);
        QVERIFY(!img.isNull());
        constexpr int Margin = 10;
        QCOMPARE(img.width(), width + 2 * Margin);
        // The picture starts right below the 24-dot text line. Each row is checked dot for dot:
        // row 0 dark at multiples of 3, row 1 all dark, row 2 all light.
        const int top = Margin + 24; // below the text line of font 1
        auto dark = [&](int x, int y) { return qGray(img.pixel(Margin + x, top + y)) < 128; };
        for (int x = 0; x < width; ++x) {
            QCOMPARE(dark(x, 0), x % 3 == 0);
            QVERIFY(dark(x, 1));
            QVERIFY(!dark(x, 2));
        }
        // The wide text line has dots in its first three double cells only.
        int darkInText = 0, darkPastText = 0;
        for (int y = Margin; y < top; ++y)
            for (int x = 0; x < width; ++x)
                (x < 3 * 24 ? darkInText : darkPastText) += qGray(img.pixel(Margin + x, y)) < 128;
        QVERIFY(darkInText > 30);
        QCOMPARE(darkPastText, 0);
        // A length of 0 is the whole roll; a negative one is refused.
        vkktProc.start(qEnvironmentVariable("ZELMOR_TEST_BIN") + QStringLiteral("/vkkt"),
                       {QStringLiteral("--data"), dir.path(), QStringLiteral("--export-tape"), png, QStringLiteral("--last-cm"), QStringLiteral("0")});
        QVERIFY(vkktProc.waitForFinished(30000));
        QCOMPARE(vkktProc.exitCode(), 0);
        vkktProc.start(qEnvironmentVariable("ZELMOR_TEST_BIN") + QStringLiteral("/vkkt"),
                       {QStringLiteral("--data"), dir.path(), QStringLiteral("--export-tape"), png, QStringLiteral("--last-cm"), QStringLiteral("-1")});
        QVERIFY(vkktProc.waitForFinished(30000));
        QCOMPARE(vkktProc.exitCode(), 2);
    }

    // Every glyph of every font, plain, bold and wide, reads as itself: no two glyphs of a font
    // come out alike, "№" keeps its strokes apart and "О" and "0" the paper inside their rings.
    void glyphsOfTheFonts()
    {
        // For each font's cell size and each of the three styles, each glyph is drawn alone. Its
        // whole image, row by row, becomes a string of '0' and '1'. "seen" is reset for each
        // alphabet, so Cyrillic and Latin lookalikes are never compared.
        const vkkt::TapeChunk chunk = device()->tapeChunk(0);
        // Latin letters that are Cyrillic ones too (А and A, З and 3) are alike by right.
        const QStringList alphabets{QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя№%#@&$"),
                                    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")};
        for (int f = 1; f <= chunk.fonts.size(); ++f) {
            const auto [cw, ch] = chunk.fonts[f - 1];
            for (const int style : {0, int(vkkt::TapeItem::Bold), int(vkkt::TapeItem::Wide | vkkt::TapeItem::Bold)})
            for (const QString& glyphs : alphabets) {
                QHash<QByteArray, QChar> seen;
                for (const QChar c : glyphs) {
                    const QImage img = textDots(QString(c), chunk.printWidth, cw, ch, style);
                    const QString what = QStringLiteral("font %1 style %2 '%3'").arg(f).arg(style).arg(c);
                    int ink = 0, top = img.height(), bottom = -1, left = img.width(), right = -1;
                    QByteArray bits;
                    for (int y = 0; y < img.height(); ++y)
                        for (int x = 0; x < img.width(); ++x) {
                            const bool dot = img.pixelIndex(x, y);
                            bits.append(dot ? '1' : '0');
                            if (dot) {
                                ++ink;
                                top = qMin(top, y);
                                bottom = qMax(bottom, y);
                                left = qMin(left, x);
                                right = qMax(right, x);
                            }
                        }
                    QVERIFY2(ink > 0, qPrintable(what));
                    QVERIFY2(!seen.contains(bits), qPrintable(what + QStringLiteral(" is drawn as '") + seen.value(bits) + u'\''));
                    seen.insert(bits, c);
                    // "№": the stems of its N and its o apart, as three strokes across a row.
                    if (c == u'№') {
                        // Counts runs of dots in each row of the glyph's box: a run starts at the
                        // left edge or after paper. Some row needs at least three.
                        int most = 0;
                        for (int y = top; y <= bottom; ++y) {
                            int runs = 0;
                            for (int x = left; x <= right; ++x)
                                runs += img.pixelIndex(x, y) && (x == left || !img.pixelIndex(x - 1, y));
                            most = qMax(most, runs);
                        }
                        QVERIFY2(most >= 3, qPrintable(what + QStringLiteral(" runs its strokes together")));
                    }
                    // Letters with a closed counter keep paper inside it: a blob keeps none.
                    if (c == u'О' || c == u'0') {
                        QSet<int> outside;
                        QList<QPoint> todo{QPoint(left - 1, top - 1)};
                        while (!todo.isEmpty()) {
                            const QPoint q = todo.takeLast();
                            if (q.x() < left - 1 || q.x() > right + 1 || q.y() < top - 1 || q.y() > bottom + 1)
                                continue;
                            const bool dot = q.x() >= 0 && q.y() >= 0 && q.x() < img.width() && q.y() < img.height() && img.pixelIndex(q);
                            if (dot || outside.contains(q.y() * 10000 + q.x()))
                                continue;
                            outside.insert(q.y() * 10000 + q.x());
                            todo << QPoint(q.x() + 1, q.y()) << QPoint(q.x() - 1, q.y()) << QPoint(q.x(), q.y() + 1) << QPoint(q.x(), q.y() - 1);
                        }
                        const int paper = (right - left + 3) * (bottom - top + 3) - ink;
                        QVERIFY2(paper > int(outside.size()), qPrintable(what + QStringLiteral(" has no paper inside")));
                    }
                }
            }
        }
    }

    void dotsOfTheHead()
    {
        // Draws one character on a 576-dot line with 12 by 24 cells. Plain stays in the first cell
        // (x < 12), wide reaches into the second (12 to 23), and bold burns more dots than plain.
        const QImage normal = textDots(QStringLiteral("Ж"), 576, 12, 24, 0);
        const QImage wide = textDots(QStringLiteral("Ж"), 576, 12, 24, vkkt::TapeItem::Wide);
        const QImage bold = textDots(QStringLiteral("Ж"), 576, 12, 24, vkkt::TapeItem::Bold);
        QCOMPARE(normal.size(), QSize(576, 24));
        QVERIFY(blackDots(normal) > 10);
        auto rightmost = [](const QImage& img) {
            int r = -1;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixelIndex(x, y))
                        r = qMax(r, x);
            return r;
        };
        QVERIFY(rightmost(normal) < 12);
        QVERIFY(rightmost(wide) >= 12 && rightmost(wide) < 24);
        QVERIFY(blackDots(bold) > blackDots(normal));
        // A character past the line's cells is not burnt.
        QCOMPARE(blackDots(textDots(QString(48, u' ') + u'Ж', 576, 12, 24, 0)), 0);
    }
};

// Builds main to run the private slots in declaration order. The moc include is required because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstPrinter)
#include "tst_printer.moc"
