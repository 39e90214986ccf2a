// The driver's waits and its Connected property against the embedded register: a wait that
// cannot end times out in its time, one whose condition comes ends then; writing Connected
// connects and disconnects; the embedded port answers at the speed the register was set to.
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/service/peripherals.h"
#include "vkkt/core/registry.h"
#include "zelmor/driversettings.h"
#include "protocol/resultcodes.h"
#include "zelmor/zelmor.h"

#include <QElapsedTimer>
#include <QtTest>

#include <functional>
#include <thread>

using namespace zelmor;

namespace {
// Each poll may take one link time-out on top of the wait's own.
constexpr int MarginMs = 1500;
} // namespace

class TstWaits : public QObject {
    Q_OBJECT

    std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }
    void cleanup()
    {
        device()->clearInjections();
        device()->setMode(4);
        vkkt::setReceiptPaper(*device(), true);
    }

    void waitsThatCannotEndTimeOut_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("setup"); // 0 open document, 1 always busy printing, 2 wrong speed
        QTest::addColumn<int>("timeout");
        QTest::addColumn<int>("expected");
        QTest::newRow("check stays open") << "WaitForCheckClose" << 0 << 400 << int(E_TIMEOUT);
        QTest::newRow("printer stays busy") << "WaitForPrinting" << 1 << 400 << int(E_TIMEOUT);
        QTest::newRow("no answer while printing") << "WaitForPrinting" << 2 << 400 << int(E_NOLINK);
        QTest::newRow("nobody connects") << "WaitConnection" << 2 << 400 << int(E_NOLINK);
        QTest::newRow("no time at all") << "WaitForCheckClose" << 0 << 0 << int(E_TIMEOUT);
        QTest::newRow("negative time") << "WaitForCheckClose" << 0 << -5000 << int(E_TIMEOUT);
    }
    void waitsThatCannotEndTimeOut()
    {
        QFETCH(QString, method);
        QFETCH(int, setup);
        QFETCH(int, timeout);
        QFETCH(int, expected);
        Zelmor d;
        d.setTimeout(200);
        QCOMPARE(d.GetDeviceMetrics(), 0); // the register is ours before it is set up
        if (setup == 0)
            device()->setMode(8);
        else if (setup == 1)
            device()->setBusy(D_BUSYPRINTING, -1);
        else
            d.setBaudRate(2);
        d.setConnectionTimeout(timeout);
        QElapsedTimer t;
        t.start();
        QCOMPARE(d.invoke(method), expected);
        QVERIFY2(t.elapsed() >= qMax(0, timeout), qPrintable(QString::number(t.elapsed())));
        QVERIFY2(t.elapsed() < qMax(0, timeout) + MarginMs, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(d.ResultCode(), expected);
        QVERIFY(!d.ResultCodeDescription().isEmpty());
    }

    // The condition comes while the driver waits: the wait ends then, not at its time-out.
    void waitEndsWhenItsConditionComes_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("setup"); // 0 open document closed later, 1 printing ends later
        QTest::newRow("check closed") << "WaitForCheckClose" << 0;
        QTest::newRow("printing ends") << "WaitForPrinting" << 1;
    }
    void waitEndsWhenItsConditionComes()
    {
        QFETCH(QString, method);
        QFETCH(int, setup);
        Zelmor d;
        QCOMPARE(d.GetDeviceMetrics(), 0);
        auto dev = device();
        if (setup == 0)
            dev->setMode(8);
        else
            dev->setBusy(D_BUSYPRINTING, -1);
        std::thread closer([dev, setup] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (setup == 0)
                dev->setMode(4);
            else
                dev->setBusy(0, 0);
        });
        d.setConnectionTimeout(10000);
        QElapsedTimer t;
        t.start();
        const int rc = d.invoke(method);
        closer.join();
        QCOMPARE(rc, 0);
        QVERIFY2(t.elapsed() >= 250 && t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    }

    // Conditions that waiting will not change end the wait at once with the register's code.
    void waitStopsOnWhatWaitingCannotMend_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("setup"); // 0 paper out, 1 the status refused
        QTest::addColumn<int>("expected");
        QTest::newRow("paper out") << "WaitForPrinting" << 0 << int(D_NOPAPER);
        QTest::newRow("refused while printing") << "WaitForPrinting" << 1 << 0x37;
        QTest::newRow("refused while a check is open") << "WaitForCheckClose" << 1 << 0x37;
    }
    void waitStopsOnWhatWaitingCannotMend()
    {
        QFETCH(QString, method);
        QFETCH(int, setup);
        QFETCH(int, expected);
        Zelmor d;
        QCOMPARE(d.GetDeviceMetrics(), 0);
        if (setup == 0)
            vkkt::setReceiptPaper(*device(), false);
        else
            device()->injectResult(methodInfo(MethodId::GetShortECRStatus).code, 0x37, -1);
        d.setConnectionTimeout(5000);
        QElapsedTimer t;
        t.start();
        QCOMPARE(d.invoke(method), expected);
        QVERIFY(t.elapsed() < 1000);
    }

    void nothingToWaitFor()
    {
        Zelmor d;
        d.setConnectionTimeout(5000);
        QCOMPARE(d.WaitForCheckClose(), 0);
        QCOMPARE(d.WaitForPrinting(), 0);
        QCOMPARE(d.WaitConnection(), 0);
    }

    void writingConnectedConnects()
    {
        Zelmor d;
        QVERIFY(!d.Connected());
        d.setConnected(true);
        QVERIFY(d.Connected());
        QCOMPARE(d.ResultCode(), 0);
        d.setConnected(false);
        QVERIFY(!d.Connected());
        QVERIFY(d.setProperty(u"Connected", true)); // by name too
        QVERIFY(d.Connected());
        QVERIFY(d.setProperty(u"connected", false));
        QVERIFY(!d.Connected());
        d.setBaudRate(2);
        d.setConnected(true);
        QVERIFY(!d.Connected());
        QCOMPARE(d.ResultCode(), int(E_NOLINK));
    }

    // The register's serial port runs at the speed its exchange parameters set; the driver,
    // which sent that speed, follows and keeps talking.
    void embeddedPortFollowsTheRegistersSpeed()
    {
        Zelmor d;
        QCOMPARE(d.GetShortECRStatus(), 0); // connected at the factory speed
        d.setPortNumber(0);
        d.setBaudRate(3);
        d.setTimeout(500);
        d.setTCPPort(7778);
        QCOMPARE(d.SetExchangeParam(), 0);
        QCOMPARE(d.GetShortECRStatus(), 0);
        {
            Zelmor other; // at the factory speed
            QCOMPARE(other.GetShortECRStatus(), int(E_NOLINK));
        }
        d.setPortNumber(0);
        QCOMPARE(d.GetExchangeParam(), 0);
        QCOMPARE(d.BaudRate(), 3);
        d.setBaudRate(loadEmbeddedSettings().baudRate);
        d.setTimeout(150);
        QCOMPARE(d.SetExchangeParam(), 0);
        Zelmor fresh;
        QCOMPARE(fresh.GetShortECRStatus(), 0);
    }

    void tablesDialogNeedsAGui()
    {
        Zelmor d;
        QCOMPARE(d.ShowTablesDlg(), int(E_NOTSUPPORTED));
    }
};

QTEST_GUILESS_MAIN(TstWaits)
#include "tst_waits.moc"
