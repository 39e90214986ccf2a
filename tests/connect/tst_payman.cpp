// "Vov Eradodi": a payment created, paid (the provider moved on from its console), refunded in
// part and in whole; its QR on screen, kept through repaints, and printed on the register and
// read back; the page's edge cases.
#include "connecttest.h"
#include "tapescan.h"
#include "pages/connect/payman.h"
#include "protocol/paycodes.h"
#include "protocol/resultcodes.h"
#include "vkkt/payments/provider.h"
#include "zelmor/payclient.h"
#include "vkkt/print/tape.h"

#include <QLineEdit>
#include <QTcpServer>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QtTest>

using namespace connecttest;

namespace {

// Sends one console line to the payment book kept under the embedded register's data path and
// returns its reply; the tests drive the provider's side with it and read the book back with
// "pay".
QString console(const QString& line)
{
    return vkkt::payments::PaymentBook(vkkt::payments::bookFile(zelmor::embeddedDataPath())).console(line);
}

// Only the URL and a 2000 ms timeout are changed; every other saved PayMan setting is loaded and
// written back as it was.
void useProvider(const QString& url)
{
    zelmor::PayManSettings s = zelmor::loadPayManSettings();
    s.url = url;
    s.timeoutMs = 2000;
    zelmor::savePayManSettings(s);
}

QLineEdit* edit(QObject* page, const char* name) { return child<QLineEdit>(page, name); }

} // namespace

// Messages sent to the error handler are collected in errors instead of being shown, so each test
// can compare them with an empty list.
class TstPayManPage : public QObject {
    Q_OBJECT
    QStringList errors;
    // Taken in initTestCase and held for the whole run, so every test works on the same register.
    std::unique_ptr<vkkt::DeviceLease> lease;

private Q_SLOTS:
    void initTestCase()
    {
        lease = holdDevice();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    // Each test starts from reset state, with the provider settings replaced, the book switched by
    // its two console lines and an empty print tape, so tape checks see only this test's prints.
    void init()
    {
        freshState(errors);
        useProvider({});
        console(QStringLiteral("pay auto off"));
        console(QStringLiteral("pay refunds now"));
        device()->clearPrintTape();
    }

    // Codes 0 to 9 map to the list by index; any code outside that range, such as 10 or -1, falls
    // back to the name of 0.
    void statusNames()
    {
        const QStringList names{QStringLiteral("Неизвестный"), QStringLiteral("новый"), QStringLiteral("создан в процессинге"),
                                QStringLiteral("в процессе выполнения в процессинге"), QStringLiteral("успешно выполнен"),
                                QStringLiteral("ошибка"), QStringLiteral("отменен"), QStringLiteral("частично возвращен"),
                                QStringLiteral("возвращен полностью"), QStringLiteral("в процессе возврата")};
        for (int code = 0; code <= 9; ++code)
            QCOMPARE(TfmPayMan::StatusCodeToStr(code), names[code]);
        QCOMPARE(TfmPayMan::StatusCodeToStr(10), names[0]);
        QCOMPARE(TfmPayMan::StatusCodeToStr(-1), names[0]);
    }

    void payRefundPrint()
    {
        TfmPayMan page;
        // The page is sized and shown so grab() renders the QR box with real pixels.
        page.resize(800, 600);
        page.show();
        auto* memo = child<QPlainTextEdit>(&page, "memResult");
        // The comma is typed on purpose: the QR must still end in "sum=10.50".
        edit(&page, "edtSum")->setText(QStringLiteral("10,50"));
        click(&page, "btnCreatePayData");
        QCOMPARE(errors, QStringList());
        const QString id = edit(&page, "edtServerPaymentID")->text();
        QVERIFY(!id.isEmpty());
        QCOMPARE(edit(&page, "edtClientPaymentID")->text(), Driver().PayManClientPaymentID());
        QCOMPARE(lines(memo).value(0), QStringLiteral("CREATE PAY DATA"));
        QCOMPARE(lines(memo).value(1), QStringLiteral("Processing response: ") + Driver().PayManProcessingResponse());
        // The comma and the point give the same amount.
        QVERIFY(page.QRCode().endsWith(QStringLiteral("sum=10.50")));
        QCOMPARE(page.QRCode(), Driver().BarCode());

        // The code on screen reads back, and still does after the box is painted again.
        auto* box = child<TQrBox>(&page, "pbQr");
        // The second pass checks the code after hide, show and repaint, so a bitmap dropped on
        // repaint would fail here.
        for (int i = 0; i < 2; ++i) {
            const QImage shown = box->grab().toImage();
            // A white corner pixel shows the code is drawn with its quiet zone, which the scanner
            // needs.
            QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::white)); // the quiet zone
            QCOMPARE(tapescan::scan(shown), QStringList{QStringLiteral("QR-Code:") + page.QRCode()});
            box->hide();
            box->show();
            box->repaint();
        }

        // The payment is moved to paid on the provider's side, so the status query reports 4 and a
        // final status.
        console(QStringLiteral("pay paid"));
        memo->clear();
        click(&page, "btnGetPayStatus");
        QCOMPARE(lines(memo).mid(0, 3), (QStringList{QStringLiteral("STATUS"), QStringLiteral("Pay status:4 [успешно выполнен]"),
                                                     QStringLiteral("Is status final: True")}));
        QVERIFY(lines(memo).value(3).startsWith(QStringLiteral("Processing response: {")));

        // Worked amounts: 10.50 paid, 3.00 refunded leaves 7.50 and status 7, refunding those 7.50
        // leaves 0 and status 8; then 0.01 more is refused.
        struct Step {
            const char* sum;
            const char* status;
        };
        for (const Step& s : {Step{"3.00", "Pay status:7 [частично возвращен]"}, Step{"7.50", "Pay status:8 [возвращен полностью]"}}) {
            memo->clear();
            edit(&page, "edtSum")->setText(QLatin1String(s.sum));
            click(&page, "btnRefund");
            QCOMPARE(lines(memo).mid(0, 2), (QStringList{QStringLiteral("REFUND"), QString::fromUtf8(s.status)}));
        }
        // Nothing remains: the refusal ends the operation and shows in the result line.
        memo->clear();
        edit(&page, "edtSum")->setText(QStringLiteral("0.01"));
        click(&page, "btnRefund");
        QCOMPARE(lines(memo), QStringList{QStringLiteral("REFUND")});
        QCOMPARE(Driver().ResultCode(), int(zelmor::E_PAYREFUSED));
        QCOMPARE(errors, QStringList());

        // Printed on the register: the code reads back from the paper, the amount as typed
        // centred under it, the driver's BarCode as it was.
        Driver().setBarCode(QStringLiteral("kept"));
        edit(&page, "edtSum")->setText(QStringLiteral("10,50"));
        click(&page, "btnPrintQR");
        QCOMPARE(errors, QStringList());
        QCOMPARE(Driver().BarCode(), QStringLiteral("kept"));
        const auto items = device()->tapeChunk(0).items;
        // Ends at the last graphics item on the tape, which is the printed QR.
        int graphics = -1;
        for (int i = 0; i < items.size(); ++i)
            if (items[i].kind == vkkt::TapeItem::Graphics)
                graphics = i;
        QVERIFY(graphics >= 0);
        QCOMPARE(tapescan::scan(tapescan::pictureOf(items[graphics])), QStringList{QStringLiteral("QR-Code:") + page.QRCode()});
        const QStringList tape = device()->printTape();
        const QString amount = QStringLiteral("Сумма к оплате: 10,50руб.");
        // Centring: with, say, a 48-character line and the 25-character amount, (48 - 25) / 2 = 11
        // spaces precede it.
        QVERIFY2(tape.contains(QString((Driver().PrintWidth() / Driver().CharWidth() - amount.size()) / 2, u' ') + amount),
                 qPrintable(tape.join(u'\n')));
    }

    // A failing print puts BarCode back too.
    // The service's answers are long JSON lines: the log wraps them, nothing hides past its right edge.
    void logLinesWrap()
    {
        TfmPayMan page;
        page.resize(700, 500);
        page.show();
        // Waiting for exposure gives the memo a real viewport width before wrapping is measured.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* memo = child<QPlainTextEdit>(&page, "memResult");
        click(&page, "btnCreatePayData");
        QCOMPARE(errors, QStringList());
        const QString response = lines(memo).value(1);
        // The response must be wider than the viewport, or the check below would pass without any
        // wrapping.
        QVERIFY(memo->fontMetrics().horizontalAdvance(response) > memo->viewport()->width());
        QCoreApplication::processEvents();
        // A horizontal scroll bar maximum of 0 means no text extends past the right edge.
        QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
        // The plain text layout counts its height in lines, so more lines than blocks means at
        // least one block wrapped.
        QVERIFY(memo->document()->documentLayout()->documentSize().height() > memo->document()->blockCount());
    }

    // Paper is taken away so the QR print fails, then given back before any check, so a failed
    // check cannot leave later tests without paper.
    void printFailureRestoresBarCode()
    {
        TfmPayMan page;
        click(&page, "btnCreatePayData");
        QVERIFY(!page.QRCode().isEmpty());
        Driver().setBarCode(QStringLiteral("kept"));
        vkkt::setReceiptPaper(*device(), false);
        click(&page, "btnPrintQR");
        vkkt::setReceiptPaper(*device(), true);
        QVERIFY(Driver().ResultCode() != 0);
        QCOMPARE(Driver().BarCode(), QStringLiteral("kept"));
        QCOMPARE(errors, QStringList());
    }

    // The static link: made, shown, kept by the driver, used for a payment.
    void cashRegisterCode()
    {
        TfmPayMan page;
        click(&page, "btnCreateCashRegisterCode");
        const QString code = edit(&page, "edtCashRegisterCode")->text();
        QVERIFY(code.startsWith(QStringLiteral("https://qr.vkkt.test/c/")));
        QCOMPARE(page.QRCode(), code);
        // A new driver object must still return the same link, so the driver keeps it across being
        // freed.
        FreeDriver();
        QCOMPARE(Driver().PayManCashRegisterCode(), code);
        edit(&page, "edtCashRegisterCode")->clear();
        // UpdatePage refills the cleared field from the driver.
        page.UpdatePage();
        QCOMPARE(edit(&page, "edtCashRegisterCode")->text(), code);

        // Showing an empty link leaves the box as it was; showing the link draws it.
        TfmPayMan other;
        edit(&other, "edtCashRegisterCode")->clear();
        click(&other, "btnShowCashRegisterCode");
        QCOMPARE(other.QRCode(), QString());
        QVERIFY(child<TQrBox>(&other, "pbQr")->Bitmap().isNull());
        edit(&other, "edtCashRegisterCode")->setText(code);
        click(&other, "btnShowCashRegisterCode");
        QCOMPARE(other.QRCode(), code);

        // Paying by the static link leaves that link as the code on screen.
        click(&page, "btnCreatePayDataByCode");
        QCOMPARE(errors, QStringList());
        QVERIFY(!edit(&page, "edtServerPaymentID")->text().isEmpty());
        QCOMPARE(page.QRCode(), code);
    }

    void edgeCases()
    {
        TfmPayMan page;
        auto* memo = child<QPlainTextEdit>(&page, "memResult");
        // Printing before any code was drawn: nothing at all.
        const int commands = device()->commandLog().size();
        Driver().ClearResult();
        // 12345 marks the result: printing with no code drawn sends no command and leaves this
        // value untouched.
        Driver().setResultCode(12345);
        click(&page, "btnPrintQR");
        QCOMPARE(device()->commandLog().size(), commands);
        QCOMPARE(Driver().ResultCode(), 12345);
        QVERIFY(device()->tapeChunk(0).items.isEmpty());

        // A letter in the amount: the error names the field, no payment is made.
        const QString before = console(QStringLiteral("pay"));
        edit(&page, "edtSum")->setText(QStringLiteral("1o.50"));
        click(&page, "btnCreatePayData");
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains(QStringLiteral("\"Сумма, руб\"")));
        QCOMPARE(console(QStringLiteral("pay")), before);

        // A failing creation: both IDs empty, the code on screen as it was.
        edit(&page, "edtSum")->setText(QStringLiteral("1"));
        click(&page, "btnCreatePayData");
        const QString drawn = page.QRCode();
        QVERIFY(!drawn.isEmpty());
        // Listening on port 0 gets a port from the system, and closing it leaves nothing of this
        // server listening there, so the provider call cannot connect.
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
        const quint16 port = gone.serverPort();
        gone.close();
        useProvider(QStringLiteral("http://127.0.0.1:%1").arg(port));
        memo->clear();
        click(&page, "btnCreatePayData");
        QCOMPARE(Driver().ResultCode(), int(zelmor::E_PAYNOLINK));
        QCOMPARE(edit(&page, "edtServerPaymentID")->text(), QString());
        QCOMPARE(edit(&page, "edtClientPaymentID")->text(), QString());
        QCOMPARE(page.QRCode(), drawn);
        QCOMPARE(lines(memo), QStringList{QStringLiteral("CREATE PAY DATA")});
        // Still one error: the unreachable provider shows only in the result code and the empty
        // fields, not through the error handler.
        QCOMPARE(errors.size(), 1);
    }

    // A freshly created payment is cancelled and reported with status 6.
    void cancelLog()
    {
        TfmPayMan page;
        auto* memo = child<QPlainTextEdit>(&page, "memResult");
        click(&page, "btnCreatePayData");
        memo->clear();
        click(&page, "btnCancel");
        QCOMPARE(lines(memo).mid(0, 2), (QStringList{QStringLiteral("CANCEL"), QStringLiteral("Pay status:6 [отменен]")}));
        QVERIFY(lines(memo).value(2).startsWith(QStringLiteral("Processing respnose: {")));
    }
};

QTEST_MAIN(TstPayManPage)
#include "tst_payman.moc"
