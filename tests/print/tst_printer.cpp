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

#include <QtTest>

using namespace zelmor;

namespace {

std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }

QVector<vkkt::TapeItem> tapeItems()
{
    return device()->tapeChunk(0).items;
}

void stations(Zelmor& d, bool receipt, bool journal, bool slip)
{
    d.setUseReceiptRibbon(receipt);
    d.setUseJournalRibbon(journal);
    d.setUseSlipDocument(slip);
}

int blackDots(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelIndex(x, y);
    return n;
}

} // namespace

class TstPrinter : public QObject {
    Q_OBJECT
    Zelmor d;

    QStringList bufferLines(int format)
    {
        d.setPrintBufferFormat(format);
        if (d.ReadPrintBufferLineNumber() != 0)
            return {QStringLiteral("<error>")};
        QStringList out;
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
    void initTestCase() { testenv::isolate(); }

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
        d.setStringForPrinting(QString(length, u'Ж'));
        d.setFontType(font);
        d.setCarryStrings(carry);
        QCOMPARE(d.invoke(method), 0);
        const auto items = tapeItems();
        QCOMPARE(items.size(), lineLengths.size());
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i].text.size(), lineLengths[i]);
            QCOMPARE(items[i].font, font);
            QCOMPARE(items[i].style, style);
        }
    }

    void refusals()
    {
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
        QVERIFY(tapeItems().isEmpty());
    }

    void fontMetrics()
    {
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
        d.setOperationType(1);
        QCOMPARE(d.JournalOperation(), 0);
        d.setOperationType(0);
        QCOMPARE(d.JournalOperation(), int(D_NODATA));
        stations(d, false, true, false);
        d.setStringForPrinting(QStringLiteral("только в журнал"));
        QCOMPARE(d.PrintString(), 0);
        QVERIFY(tapeItems().isEmpty());
        stations(d, true, true, true);
        d.setStringForPrinting(QStringLiteral("везде"));
        QCOMPARE(d.PrintString(), 0);
        QCOMPARE(device()->printTape(), QStringList{"везде"});
        // The control ribbon's copy comes out on the receipt ribbon, then cut.
        QCOMPARE(d.JournalOperation(), 0);
        const QStringList tape = device()->printTape();
        QCOMPARE(tape.mid(2), (QStringList{"только в журнал", "везде", "----"}));
        QVERIFY(tape[1].contains(QStringLiteral("КОНТРОЛЬНАЯ ЛЕНТА")));
        d.setOperationType(1);
        QCOMPARE(d.JournalOperation(), 0);
        d.setOperationType(0);
        QCOMPARE(d.JournalOperation(), int(D_NODATA));
    }

    void bufferAndDelayedPrint()
    {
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
        QVERIFY(tapeItems().isEmpty()); // waiting for the end of the document
        QCOMPARE(d.ReadPrintBufferLineNumber(), 0);
        QCOMPARE(d.PrintBufferLineNumber(), 3);
        QCOMPARE(d.LineNumber(), 0);
        QCOMPARE(bufferLines(0), (QStringList{"раз\tдва", "\x0e\x1b" "Eширокая", "\x1b" "F3мелко"}));
        QCOMPARE(bufferLines(1), (QStringList{"раздва", "широкая", "мелко"}));
        QCOMPARE(bufferLines(2), (QStringList{"раз<09>два", "<0E><1B>Eширокая", "<1B>F3мелко"}));
        d.setLineNumber(3);
        QCOMPARE(d.ReadPrintBufferLine(), int(D_NODATA));
        d.setLineNumber(0);
        d.setPrintBufferFormat(3);
        QCOMPARE(d.ReadPrintBufferLine(), int(D_BADPARAM));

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
        QCOMPARE(d.PrintDocumentTitle(), 0);
        const int first = d.OpenDocumentNumber();
        QVERIFY(first > 0);
        QCOMPARE(d.PrintDocumentTitle(), 0);
        QCOMPARE(d.OpenDocumentNumber(), first + 1);
        const auto items = tapeItems();
        QCOMPARE(items[0].text.trimmed(), QStringLiteral("Заголовок документа"));
        QCOMPARE(items[0].style, int(vkkt::TapeItem::Bold));
        QVERIFY(items[1].text.startsWith(QStringLiteral("№ 0012")));
        QVERIFY(items[1].text.endsWith(QString::number(first)));
        device()->clearPrintTape();
        QCOMPARE(d.PrintCliche(), 0);
        QCOMPARE(device()->printTape().join(u'|').trimmed(), QStringLiteral("ООО РОМАШКА"));
        device()->clearPrintTape();
        QCOMPARE(d.PrintTrailer(), 0);
        QCOMPARE(device()->printTape().join(u'|').trimmed(), QStringLiteral("СПАСИБО ЗА ПОКУПКУ"));
        device()->clearPrintTape();
        d.setFinishDocumentMode(1);
        QCOMPARE(d.FinishDocument(), 0);
        QCOMPARE(device()->printTape().last(), QStringLiteral("----"));
        QVERIFY(device()->printTape().first().contains(QStringLiteral("СПАСИБО")));
        device()->clearPrintTape();
        d.setFinishDocumentMode(0);
        QCOMPARE(d.FinishDocument(), 0);
        QCOMPARE(device()->printTape(), QStringList{"----"});
        setRow(1, QString());
        setRow(7, QString());
    }

    void nonFiscalDocumentAndAttributes()
    {
        QCOMPARE(d.CloseNonFiscalDocument(), int(D_WRONGSTATE));
        QCOMPARE(d.OpenNonfiscalDocument(), 0);
        QCOMPARE(d.OpenNonfiscalDocument(), int(D_WRONGSTATE));
        d.setAttributeNumber(5);
        d.setAttributeValue(QStringLiteral("строка 1\r\nстрока 2"));
        QCOMPARE(d.PrintAttribute(), 0);
        d.setAttributeValue(QString());
        QCOMPARE(d.PrintAttribute(), int(D_BADPARAM));
        QCOMPARE(d.CloseNonFiscalDocument(), 0);
        const QStringList tape = device()->printTape();
        QVERIFY(tape.first().contains(QStringLiteral("НЕФИСКАЛЬНЫЙ ДОКУМЕНТ")));
        QVERIFY(tape.contains(QStringLiteral("строка 1")));
        QVERIFY(tape.contains(QStringLiteral("строка 2")));
        QCOMPARE(tape.last(), QStringLiteral("----"));
    }

    void testRun()
    {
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
        d.setDelayedPrint(false);
        QCOMPARE(d.ContinuePrint(), 0);
        QCOMPARE(device()->printTape().last(), QStringLiteral("ждёт"));
    }

    void dotsOfTheHead()
    {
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

QTEST_MAIN(TstPrinter)
#include "tst_printer.moc"
