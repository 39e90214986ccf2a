// The paper tape: what the register printed reaches the tape window over any link, in order,
// without touching the driver's result properties.
#include "modalhelper.h"
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/print/tape.h"
#include "zelmor/driversettings.h"
#include "zelmor/tapewindow.h"
#include "zelmor/zelmor.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelmor;

// device() is the embedded register. The tests cover the chunk codec, the tape's item limit, the
// tape window, and the window opened from the properties dialog.
class TstTape : public QObject {
    Q_OBJECT
    std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }

    void chunkCodecRoundTrip()
    {
        vkkt::TapeChunk c;
        c.printWidth = 384;
        c.fonts = {{12, 24}, {8, 16}};
        // Both counts are above 65535, so the round trip also covers values that do not fit in 16
        // bits.
        c.total = 70000;
        c.first = 65000;
        vkkt::TapeItem text;
        text.text = QStringLiteral("ИТОГ =123.45");
        text.font = 2;
        vkkt::TapeItem cut;
        cut.kind = vkkt::TapeItem::Cut;
        vkkt::TapeItem pic;
        pic.kind = vkkt::TapeItem::Graphics;
        pic.widthDots = 16;
        // The size is given explicitly, so the image keeps all four bytes, including the zero
        // byte.
        pic.image = QByteArray("\xff\x00\x0f\xf0", 4);
        c.items = {text, cut, pic};
        vkkt::TapeChunk back;
        const QByteArray data = vkkt::encodeTapeChunk(c);
        QVERIFY(vkkt::decodeTapeChunk(data, back));
        QCOMPARE(back.printWidth, 384);
        QCOMPARE(back.fonts, c.fonts);
        QCOMPARE(back.total, 70000);
        QCOMPARE(back.first, 65000);
        QCOMPARE(back.items.size(), 3);
        QCOMPARE(back.items[0].text, text.text);
        QCOMPARE(back.items[0].font, 2);
        QCOMPARE(back.items[1].kind, vkkt::TapeItem::Cut);
        QCOMPARE(back.items[2].image, pic.image);
        // Damaged answers are refused, never read past their end.
        for (int cutAt = 0; cutAt < data.size(); ++cutAt)
            QVERIFY(!vkkt::decodeTapeChunk(data.left(cutAt), back));
    }

    void keepsTheNewestItems()
    {
        // The device is built from an empty argument instead of the embedded one, so its tape
        // starts empty.
        vkkt::Device device({});
        vkkt::PrintTape tape(device);
        // Ten more items are appended than the tape keeps.
        for (int i = 0; i < vkkt::PrintTape::MaxItems + 10; ++i) {
            vkkt::TapeItem t;
            t.text = QString::number(i);
            tape.append(t);
        }
        // The request starts from position 0, older than anything still kept, so the chunk begins
        // at the oldest item that remains.
        const vkkt::TapeChunk c = tape.chunk(0, vkkt::profileByName(QStringLiteral("fn")), 1 << 20);
        QCOMPARE(c.first, 10); // the oldest ones are gone; the reader learns where it starts
        QCOMPARE(c.total, vkkt::PrintTape::MaxItems + 10);
        QCOMPARE(c.items.first().text, QStringLiteral("10"));
        QCOMPARE(c.items.size(), vkkt::PrintTape::MaxItems);
    }

    void windowFollowsThePrinting()
    {
        Zelmor d;
        // The tape is emptied first, so the window shows only what this test prints.
        device()->clearPrintTape();
        d.setStringForPrinting(QStringLiteral("Первая строка\nВторая строка"));
        d.setUseReceiptRibbon(true);
        QCOMPARE(d.PrintString(), 0);
        QCOMPARE(d.CutCheck(), 0);
        // ECRInput is kept from before the window opens, to show later that the window's reads do
        // not change it.
        const QString input = d.ECRInput();
        d.showTapeWindow();
        auto* w = qApp->findChild<TapeWindow*>();
        // The window is looked for among qApp's children and, failing that, among the top-level
        // widgets.
        if (!w) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if ((w = qobject_cast<TapeWindow*>(top)))
                    break;
        }
        QVERIFY(w);
        QCOMPARE(w->view()->textLines().mid(0, 2), (QStringList{"Первая строка", "Вторая строка"}));
        // There are three items: the two printed lines and the cut.
        QCOMPARE(w->view()->itemCount(), 3);
        // The window's reads leave the result line alone.
        QCOMPARE(d.ECRInput(), input);
        QCOMPARE(d.ResultCode(), 0);
        d.setStringForPrinting(QStringLiteral("Третья"));
        QCOMPARE(d.PrintString(), 0);
        // refresh adds only what was printed since the last read, so the count goes from 3 to 4.
        w->refresh();
        QCOMPARE(w->view()->itemCount(), 4);
        QCOMPARE(w->view()->textLines().last(), QStringLiteral("Третья"));

        QTemporaryDir out;
        QVERIFY(w->saveText(out.filePath(QStringLiteral("t.txt"))));
        QFile f(out.filePath(QStringLiteral("t.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // In the saved text the two lines come first, followed by the cut, written as a dashed
        // line.
        QVERIFY(QString::fromUtf8(f.readAll()).startsWith(QStringLiteral("Первая строка\nВторая строка\n- - ")));
        QVERIFY(w->saveImage(out.filePath(QStringLiteral("t.png"))));
        QImage img(out.filePath(QStringLiteral("t.png")));
        QVERIFY(!img.isNull());
        // The saved image must be a readable PNG taller than 60 pixels.
        QVERIFY(img.height() > 60);
        w->findChild<QPushButton*>(QStringLiteral("btnTearOff"))->click();
        QCOMPARE(w->view()->itemCount(), 0);
        // Tearing off empties the view, and a refresh with nothing new printed leaves it empty.
        w->refresh(); // nothing new printed: the torn part does not come back
        QCOMPARE(w->view()->itemCount(), 0);
    }

    // Opened from the driver's dialog, the tape takes clicks while the dialog is open, and stays
    // open, back with the program's window, after the dialog is closed.
    void tapeFromThePropertiesDialog()
    {
        Zelmor d;
        QWidget home;
        home.show();
        // The driver's dialogs are parented to this window, which the tape is expected to return
        // to.
        d.setDialogParent(&home);
        TapeWindow* tape = nullptr;
        QString statusWhileOpen;
        // The callback runs while the properties dialog is modal. It opens the tape, clicks
        // tear-off, records the status and closes the dialog.
        onModal([&](QWidget* dialog) {
            dialog->findChild<QPushButton*>(QStringLiteral("btnTape"))->click();
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<TapeWindow*>(top); t && t->isVisible())
                    tape = t;
            if (tape && QTest::qWaitForWindowExposed(tape)) {
                // Through the window system, as a user's click comes: a blocked window drops it.
                auto* tear = tape->findChild<QPushButton*>(QStringLiteral("btnTearOff"));
                // The click is sent through the window handle, so it is dropped if the dialog's
                // modality blocks the tape. The status "Лента оторвана" shows that it got through.
                QTest::mouseClick(tape->windowHandle(), Qt::LeftButton, {}, tear->mapTo(tape, tear->rect().center()));
                statusWhileOpen = tape->findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
            }
            dialog->close();
        });
        // ShowProperties returns 0 once the callback has closed the dialog.
        QCOMPARE(d.ShowProperties(), 0);
        QVERIFY(tape);
        QCOMPARE(statusWhileOpen, QStringLiteral("Лента оторвана"));
        QVERIFY(tape->isVisible());
        // After the dialog closes, the tape stays visible with the program's window as its parent.
        QCOMPARE(tape->parentWidget(), &home);
    }
};

QTEST_MAIN(TstTape)
#include "tst_tape.moc"
