// "Связь": the port code on the page, the interface rule, the exchange parameters read and
// written through the page, Connected, the waits with their time-out, driver values out of the
// lists, and where the three pages sit in the catalogue.
#include "apps/brentatest/catalogue.h"
#include "connecttest.h"
#include "pages/connect/connection.h"
#include "shell/untutil.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"
#include "zelmor/zelmor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

using namespace connecttest;
using zelmor::MethodId;

namespace {
constexpr int EmbeddedPortIndex = 98; // COM99
// The index of the register's factory speed in the speed list. Cleanup also writes it to table 11,
// field 1, so every test begins at that speed.
constexpr int FactorySpeed = 6;
} // namespace

// Each test starts from freshState and ends with the serial speed restored and with no error box
// seen. The device lease is held from initTestCase to the end of the run.
class TstConnection : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    QStringList errors;

    // A page showing the driver's settings, as when the user opens it.
    std::unique_ptr<TfmConnection> shownPage()
    {
        // The driver is created before the page, so the shown page has driver settings to load.
        // showingCreatesNoDriver checks that the page never creates a driver itself.
        Driver();
        auto page = std::make_unique<TfmConnection>();
        page->Initialize();
        page->show();
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        lease = holdDevice();
        // Error boxes are collected instead of shown, so cleanup can require that none appeared.
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init() { freshState(errors); }
    void cleanup()
    {
        // The register's serial port back at its factory speed, whatever a test did.
        device()->control([](vkkt::Device& d) { d.tables().setValue(11, 1, 1, qlonglong(FactorySpeed)); });
        // The speed is restored before this check, so a test that raised an error box still leaves
        // the register at its factory speed for the next one.
        QVERIFY(errors.isEmpty());
    }
    void cleanupTestCase() { FreeDriver(); }

    void portCodeToPort_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("port");
        // 0x12 decodes to 0x1032 = 4146: the high nibble 1 goes to bits 12-15, the fixed 0x30
        // fills the middle, and the low nibble 2 stays in bits 0-3.
        QTest::newRow("12h") << 0x12 << 4146;
        // With both nibbles 0, only the fixed middle bits 0x30 remain.
        QTest::newRow("00h") << 0x00 << 0x0030;
        // 0xF000 | 0x30 | 0xF = 0xF03F.
        QTest::newRow("FFh") << 0xFF << 0xF03F;
    }
    void portCodeToPort()
    {
        QFETCH(int, code);
        QFETCH(int, port);
        auto page = shownPage();
        child<QSpinBox>(page.get(), "seTCPPortCode")->setValue(code);
        click(page.get(), "btnConnect");
        // Connecting puts the page's code into the driver as the decoded port, then connects.
        QCOMPARE(Driver().TCPPort(), port);
        QVERIFY(Driver().Connected());
    }

    // The driver's port comes back as its code, the middle bits lost; the real port is shown.
    void portToPortCode()
    {
        auto page = shownPage();
        // 7778 is 0x1E62. Encoding keeps the high nibble 1 and the low nibble 2, which gives code
        // 0x12, while the real-port field keeps 7778.
        Driver().setTCPPort(7778);
        // Showing the page again makes it load the driver's settings anew.
        page->hide();
        page->show();
        QCOMPARE(child<QSpinBox>(page.get(), "seTCPPortCode")->value(), 0x12);
        QCOMPARE(child<QLineEdit>(page.get(), "edtTCPPortReal")->text(), QStringLiteral("7778"));
    }

    void interfaceRule_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("tcp");
        QTest::newRow("RS-232") << 0 << 0 << false;
        QTest::newRow("Bluetooth") << 1 << 1 << false;
        QTest::newRow("USB") << 2 << 2 << false;
        QTest::newRow("WiFi") << 3 << 3 << false;
        // Only the TCP socket item maps to a number other than its index, 128, and only it enables
        // the four port-code controls.
        QTest::newRow("TCP socket") << 4 << 128 << true;
    }
    void interfaceRule()
    {
        QFETCH(int, index);
        QFETCH(int, number);
        QFETCH(bool, tcp);
        TfmConnection page;
        page.Initialize();
        auto* interfaces = child<QComboBox>(&page, "cbPortNumber");
        // A new page starts on the first interface.
        QCOMPARE(interfaces->currentIndex(), 0);
        interfaces->setCurrentIndex(4 - index); // from another item, so the change is seen
        interfaces->setCurrentIndex(index);
        QCOMPARE(interfaces->currentData().toInt(), number);
        for (const char* name : {"lblTCPPortCode", "seTCPPortCode", "lblTCPPortReal", "edtTCPPortReal"})
            QCOMPARE(child<QWidget>(&page, name)->isEnabled(), tcp);
    }

    // Written through the page for one interface, read back through it into cleared fields.
    void exchangeParamsThroughThePage()
    {
        auto page = shownPage();
        auto* timeout = child<QSpinBox>(page.get(), "seTimeout");
        auto* speed = child<QComboBox>(page.get(), "cbBaudRate");
        auto* code = child<QSpinBox>(page.get(), "seTCPPortCode");
        // Index 3 writes the parameters for interface number 3, the one the second driver object
        // reads back below.
        child<QComboBox>(page.get(), "cbPortNumber")->setCurrentIndex(3); // WiFi
        child<QComboBox>(page.get(), "cbCOMNumber")->setCurrentIndex(EmbeddedPortIndex);
        speed->setCurrentIndex(FactorySpeed);
        timeout->setValue(250);
        code->setValue(0x2A);
        click(page.get(), "btnSetExchangeParam");
        QCOMPARE(Driver().ResultCode(), 0);

        // A separate driver object reads the register itself, so the checks prove that the values
        // reached the register and not only this page's driver.
        zelmor::Zelmor other;
        other.setPortNumber(3);
        QCOMPARE(other.GetExchangeParam(), 0);
        QCOMPARE(other.Timeout(), 250);
        // 0x2A decodes to 0x2000 | 0x30 | 0xA = 0x203A = 8250.
        QCOMPARE(other.TCPPort(), int(DecodeTCPPort(0x2A)));

        // The fields get other values first, so the read has to fill each of them in again.
        timeout->setValue(999);
        code->setValue(0);
        speed->setCurrentIndex(0);
        click(page.get(), "btnGetExchangeParam");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(timeout->value(), 250);
        QCOMPARE(speed->currentIndex(), FactorySpeed);
        QCOMPARE(code->value(), 0x2A);
        QCOMPARE(child<QLineEdit>(page.get(), "edtTCPPortReal")->text(), QString::number(DecodeTCPPort(0x2A)));
    }

    void failedReadLeavesTheFields()
    {
        auto page = shownPage();
        auto* timeout = child<QSpinBox>(page.get(), "seTimeout");
        auto* speed = child<QComboBox>(page.get(), "cbBaudRate");
        auto* code = child<QSpinBox>(page.get(), "seTCPPortCode");
        timeout->setValue(777);
        speed->setCurrentIndex(3);
        code->setValue(0x44);
        // The register is made to answer GetExchangeParam with error 0x37.
        device()->injectResult(zelmor::methodInfo(MethodId::GetExchangeParam).code, 0x37, 1);
        click(page.get(), "btnGetExchangeParam");
        QCOMPARE(Driver().ResultCode(), 0x37);
        // A failed read leaves every field as the user had set it.
        QCOMPARE(timeout->value(), 777);
        QCOMPARE(speed->currentIndex(), 3);
        QCOMPARE(code->value(), 0x44);
    }

    // A new speed of the serial port is taken by the register and followed by the driver.
    void serialSpeedThroughThePage()
    {
        auto page = shownPage();
        auto* speed = child<QComboBox>(page.get(), "cbBaudRate");
        auto* timeout = child<QSpinBox>(page.get(), "seTimeout");
        click(page.get(), "btnConnect");
        QVERIFY(Driver().Connected());
        // The register keeps the speed as the list index, so index 2 reads back as baud code 2.
        speed->setCurrentIndex(2); // 9600
        timeout->setValue(300);
        click(page.get(), "btnSetExchangeParam");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(device()->serialBaudCode(), 2);
        speed->setCurrentIndex(0);
        click(page.get(), "btnGetExchangeParam");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(speed->currentIndex(), 2);
        QCOMPARE(timeout->value(), 300);
        // Going back to the factory speed through the page leaves the register as the next test
        // expects.
        speed->setCurrentIndex(FactorySpeed);
        click(page.get(), "btnSetExchangeParam");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(device()->serialBaudCode(), FactorySpeed);
        zelmor::Zelmor fresh;
        // A new driver object still gets a status from the register once the speed is back.
        QCOMPARE(fresh.GetShortECRStatus(), 0);
    }

    void connectedCheckBox()
    {
        auto page = shownPage();
        auto* box = child<QCheckBox>(page.get(), "chkConnected");
        QCOMPARE(box->property("tag").toInt(), 1000);
        box->click();
        QVERIFY(Driver().Connected());
        QVERIFY(box->isChecked());
        box->click();
        QVERIFY(!Driver().Connected());
        QVERIFY(!box->isChecked());

        // The page follows the driver and never drives it.
        QCOMPARE(Driver().Connect(), 0);
        // The log is cleared after connecting, so only what UpdatePage sends is counted, and it
        // must send nothing.
        device()->clearCommandLog();
        Driver().Disconnect();
        page->UpdatePage();
        QVERIFY(!box->isChecked());
        QVERIFY(!Driver().Connected());
        QVERIFY(device()->commandLog().isEmpty());

        // A connection that fails leaves the box clear and the code in the result.
        Driver().setBaudRate(2);
        box->click();
        QVERIFY(!Driver().Connected());
        QVERIFY(!box->isChecked());
        QCOMPARE(Driver().ResultCode(), int(zelmor::E_NOLINK));
    }

    void showingCreatesNoDriver()
    {
        // With the driver freed, the test can see whether showing the page creates one. The value
        // typed before showing stays because no driver settings are loaded over it.
        FreeDriver();
        TfmConnection page;
        child<QSpinBox>(&page, "seTimeout")->setValue(1234);
        page.show();
        QVERIFY(!DriverExists());
        QCOMPARE(child<QSpinBox>(&page, "seTimeout")->value(), 1234);
    }

    // Driver values outside the lists select the nearest item, and what the page sends back is
    // in range again.
    void driverValuesAreClamped_data()
    {
        QTest::addColumn<int>("value"); // for ComNumber, BaudRate, Timeout and ConnectionTimeout
        QTest::addColumn<int>("comIndex");
        QTest::addColumn<int>("speedIndex");
        QTest::addColumn<int>("timeout");
        QTest::newRow("below") << -5 << 0 << 0 << 0;
        QTest::newRow("zero") << 0 << 0 << 0 << 0;
        // 100000 lands on the last COM item (255), the last speed (9) and MaxTimeoutMs for both
        // time-outs. -5 and 0 land on the first items and 0 ms.
        QTest::newRow("above") << 100000 << 255 << 9 << TfmConnection::MaxTimeoutMs;
    }
    void driverValuesAreClamped()
    {
        QFETCH(int, value);
        QFETCH(int, comIndex);
        QFETCH(int, speedIndex);
        QFETCH(int, timeout);
        TDriver& d = Driver();
        // Over TCP on loopback: the connection attempt opens no serial port of this machine.
        d.setConnectionType(6);
        d.setIPAddress(QStringLiteral("127.0.0.1"));
        d.setComNumber(value);
        d.setBaudRate(value);
        d.setTimeout(value);
        d.setConnectionTimeout(value);
        // The port gets the same out-of-range value; whatever the page makes of it, the code field
        // must still hold one byte.
        d.setTCPPort(value);
        TfmConnection page;
        page.show();
        QCOMPARE(child<QComboBox>(&page, "cbCOMNumber")->currentIndex(), comIndex);
        QCOMPARE(child<QComboBox>(&page, "cbBaudRate")->currentIndex(), speedIndex);
        QCOMPARE(child<QSpinBox>(&page, "seTimeout")->value(), timeout);
        QCOMPARE(child<QSpinBox>(&page, "seConnectionTimeout")->value(), timeout);
        const int code = child<QSpinBox>(&page, "seTCPPortCode")->value();
        QVERIFY(code >= 0 && code <= 255);
        click(&page, "btnConnect");
        // The COM list starts at port 1, so index 0 sends ComNumber 1 and index 255 sends 256.
        QCOMPARE(d.ComNumber(), comIndex + 1);
        QCOMPARE(d.BaudRate(), speedIndex);
        QCOMPARE(d.Timeout(), timeout);
    }

    void waits_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<int>("setup"); // 0 none, 1 open document, 2 printer busy
        QTest::addColumn<int>("expected");
        QTest::newRow("connection") << QByteArray("btnWaitConnection") << 0 << 0;
        // With the printer kept busy, the wait can end only by its time-out.
        QTest::newRow("printing never ends") << QByteArray("btnWaitForPrinting") << 2 << int(zelmor::E_TIMEOUT);
        QTest::newRow("check never closes") << QByteArray("btnWaitForCheckClose") << 1 << int(zelmor::E_TIMEOUT);
        QTest::newRow("no check open") << QByteArray("btnWaitForCheckClose") << 0 << 0;
    }
    void waits()
    {
        QFETCH(QByteArray, button);
        QFETCH(int, setup);
        QFETCH(int, expected);
        auto page = shownPage();
        // The driver must reach the register before the busy state or the mode is changed.
        QCOMPARE(Driver().GetDeviceMetrics(), 0);
        // Setup 1 puts the register in mode 8, the open-document case of the setup column.
        if (setup == 1)
            device()->setMode(8);
        else if (setup == 2)
            device()->setBusy(zelmor::D_BUSYPRINTING, -1);
        // The 300 ms connection time-out bounds every wait. The test checks afterwards that the
        // driver took this value.
        child<QSpinBox>(page.get(), "seConnectionTimeout")->setValue(300);
        QElapsedTimer t;
        t.start();
        click(page.get(), button.constData());
        // The wait runs on a worker thread: the window stays responsive and the buttons come
        // back when it ends.
        QVERIFY(!child<QPushButton>(page.get(), button.constData())->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(page.get(), button.constData())->isEnabled(), 5000);
        const qint64 elapsed = t.elapsed();
        // The busy state is cleared before any check can fail, so a failing row does not leave the
        // printer busy.
        device()->setBusy(0, 0);
        QCOMPARE(Driver().ResultCode(), expected);
        QCOMPARE(Driver().ConnectionTimeout(), 300);
        // The wait may overrun its 300 ms by up to 1500 ms of slack. A wait that ends by time-out
        // must have lasted at least 300 ms.
        QVERIFY2(elapsed < 300 + 1500, qPrintable(QString::number(elapsed)));
        if (expected == zelmor::E_TIMEOUT)
            QVERIFY2(elapsed >= 300, qPrintable(QString::number(elapsed)));
        QVERIFY(child<QPushButton>(page.get(), button.constData())->isEnabled());
    }

    void pagesInTheirPlaces()
    {
        const QList<TCatalogueGroup> groups = BrentatestCatalogue();
        // The catalogue has 12 groups. Group 0 starts with the two status pages, and group 10 ends
        // with this page.
        QCOMPARE(groups.size(), 12);
        auto titles = [](const TCatalogueGroup& g) {
            QStringList t;
            for (const auto& make : g.Pages) {
                // Each page is made without a parent and owned by the unique_ptr, so it is
                // destroyed once its name and title are read.
                std::unique_ptr<TPage> p(make(nullptr));
                // Each entry reads "objectName:title", the form the comparisons below use.
                t << p->objectName() + u':' + p->windowTitle();
            }
            return t;
        };
        const QStringList status = titles(groups[0]);
        QCOMPARE(status.mid(0, 2), (QStringList{"fmDeviceStatus:Запросы", "fmFullStatus:Полное состояние"}));
        QCOMPARE(titles(groups[10]).last(), QStringLiteral("fmConnection:Связь"));
    }
};

QTEST_MAIN(TstConnection)
#include "tst_connection.moc"
