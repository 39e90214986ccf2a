// The link pages of "Прочее": the connection test's worker and counters, the logical devices
// kept by the driver, the search on every port and speed, raw commands and ping; and the
// embedded register's wire-speed model.
#include "connecttest.h"
#include "pages/connect/command.h"
#include "pages/connect/connectiontest.h"
#include "pages/connect/finddevice.h"
#include "pages/connect/logicdevice.h"
#include "protocol/resultcodes.h"
#include "shell/busy.h"
#include "protocol/wire.h"
#include "vkktserver.h"
#include "zelmor/links.h"
#include "zelmor/zelmor.h"

#include <QCheckBox>
#include <QScopeGuard>

#include <algorithm>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

using namespace connecttest;
using zelmor::MethodId;

namespace {

constexpr int FactorySpeed = 6;

std::uint16_t codeOf(MethodId id) { return zelmor::methodInfo(id).code; }

qint64 labelValue(QObject* page, const char* name) { return child<QLabel>(page, name)->text().toLongLong(); }

void setSerialSpeed(int code)
{
    device()->control([code](vkkt::Device& d) { d.tables().setValue(11, 1, 1, qlonglong(code)); });
}

// The bench's driver on a vkkt server's TCP port, back on its serial port when the guard goes.
auto overTcpTo(const Server& server)
{
    Driver().setConnectionType(6);
    Driver().setUseIPAddress(true);
    Driver().setIPAddress(QStringLiteral("127.0.0.1"));
    Driver().setTCPPort(server.tcpPort);
    return qScopeGuard([] { Driver().setConnectionType(0); });
}

} // namespace

class TstLinkPages : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    QStringList errors;

private Q_SLOTS:
    void initTestCase()
    {
        lease = holdDevice();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init()
    {
        freshState(errors);
        zelmor::saveLogicalDevices({});
    }
    void cleanup()
    {
        setSerialSpeed(FactorySpeed);
        device()->clearInjections();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
    void cleanupTestCase() { FreeDriver(); }

    // ---- connection test ----

    // A failure in the very first millisecond stops the run when asked to: one request, one error.
    void stopsAtFirstError()
    {
        TfmConnectionTest page;
        child<QCheckBox>(&page, "chbStopOnError")->setChecked(true);
        device()->injectResult(codeOf(MethodId::GetDeviceMetrics), 0x02, 1);
        click(&page, "btnStart");
        QTRY_VERIFY(!page.Running());
        QCOMPARE(labelValue(&page, "lblRepCount"), 1);
        QCOMPARE(labelValue(&page, "lblErrCount"), 1);
        QCOMPARE(child<QLabel>(&page, "lblErrRate")->text(), QStringLiteral("100.00"));
        QVERIFY(child<QPushButton>(&page, "btnStart")->isEnabled());
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());
        QVERIFY(!Driver().Connected()); // the run ends by disconnecting
    }

    // Without stop-on-error the run goes on past failures until "Прервать"; the request is
    // chosen anew each round from the boxes, the driver is told which status checks the link.
    void runsUntilStopped()
    {
        TfmConnectionTest page;
        child<QCheckBox>(&page, "chbShortRequest")->setChecked(true);
        device()->injectResult(codeOf(MethodId::GetShortECRStatus), 0x02, 3);
        device()->clearCommandLog();
        click(&page, "btnStart");
        QCOMPARE(Driver().StatusCommand(), 1);
        QVERIFY(!child<QCheckBox>(&page, "chbCheckFM")->isEnabled());
        QTRY_VERIFY(labelValue(&page, "lblRepCount") > 20);
        // Switched mid-run: the worker follows.
        child<QCheckBox>(&page, "chbShortRequest")->setChecked(false);
        QTRY_VERIFY(device()->commandLog().value(device()->commandLog().size() - 1).startsWith(QStringLiteral("FC ")));
        click(&page, "btnStop");
        QTRY_VERIFY(!page.Running());
        QCOMPARE(labelValue(&page, "lblErrCount"), 3);
        const qint64 count = labelValue(&page, "lblRepCount");
        QVERIFY(count > 20);
        QVERIFY(labelValue(&page, "lblSpeed") > 0);
        QVERIFY(child<QCheckBox>(&page, "chbCheckFM")->isEnabled());
    }

    // On the embedded register and on a vkkt over TCP: 100,000 short requests counted live on
    // the page, then an error injected into the register mid-run stops the run at that request.
    void hundredThousandRequests_data()
    {
        QTest::addColumn<bool>("overTcp");
        QTest::newRow("embedded") << false;
        QTest::newRow("vkkt over TCP") << true;
    }
    void hundredThousandRequests()
    {
        QFETCH(bool, overTcp);
        Server server;
        if (overTcp)
            QVERIFY(server.start(testenv::isolate().path() + QStringLiteral("/tcp-count"), false));
        const auto back = overTcpTo(server);
        if (!overTcp)
            Driver().setConnectionType(0);
        TfmConnectionTest page;
        child<QCheckBox>(&page, "chbShortRequest")->setChecked(true);
        click(&page, "btnStart");
        // The counters move while the run goes on, not only at its end.
        QList<qint64> seen;
        QElapsedTimer t;
        t.start();
        while (labelValue(&page, "lblRepCount") < 100000 && t.elapsed() < 240000) {
            QTest::qWait(50);
            if (const qint64 v = labelValue(&page, "lblRepCount"); seen.isEmpty() || v != seen.constLast())
                seen << v;
        }
        QVERIFY(page.Running());
        click(&page, "btnStop");
        QTRY_VERIFY(!page.Running());
        QVERIFY2(seen.size() >= 3, qPrintable(QString::number(seen.size())));
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QVERIFY(labelValue(&page, "lblRepCount") >= 100000);
        QCOMPARE(labelValue(&page, "lblErrCount"), 0);
        QVERIFY(labelValue(&page, "lblSpeed") > 0);

        // Stop on error: the first refused request ends the run, whenever it comes.
        child<QCheckBox>(&page, "chbStopOnError")->setChecked(true);
        click(&page, "btnStart");
        QTRY_VERIFY(labelValue(&page, "lblRepCount") > 1000);
        if (overTcp)
            server.proc.write("inject 10 2 1\n");
        else
            device()->injectResult(codeOf(MethodId::GetShortECRStatus), 0x02, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 20000);
        QCOMPARE(labelValue(&page, "lblErrCount"), 1);
        QCOMPARE(child<QLabel>(&page, "lblErrRate")->text(),
                 QString::number(100.0 / double(labelValue(&page, "lblRepCount")), 'f', 2));
    }

    // A page destroyed mid-run joins its worker; the completion queued to it is dropped.
    void destroyedMidRun()
    {
        auto* page = new TfmConnectionTest;
        click(page, "btnStart");
        QTRY_VERIFY(labelValue(page, "lblRepCount") > 5);
        delete page;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(Driver().GetShortECRStatus(), 0);
    }

    void printTest_data()
    {
        QTest::addColumn<int>("injected");
        QTest::newRow("prints") << 0;
        QTest::newRow("refuses") << 0x6B;
    }
    // 100 lines and a cut; a refused line stops the lines, the paper is still cut, and the result
    // line shows the line's code, not the cut's 0.
    void printTest()
    {
        QFETCH(int, injected);
        TfmConnectionTest page;
        device()->clearPrintTape();
        if (injected)
            device()->injectResult(codeOf(MethodId::PrintString), injected, 1);
        click(&page, "btnConnectionTest");
        const QStringList tape = device()->printTape();
        QCOMPARE(tape.count(QStringLiteral("Строка для печати")), injected ? 0 : TfmConnectionTest::PrintLineCount);
        QCOMPARE(tape.constLast(), QStringLiteral("----"));
        QCOMPARE(Driver().ResultCode(), injected);
        QVERIFY(!child<QLineEdit>(&page, "edtTestTime")->text().isEmpty());
    }

    // The driver checks the link the way the page set it: with the FN, a register whose FN
    // refuses is no connection.
    void checkFMConnection()
    {
        Driver().Disconnect();
        Driver().setCheckFMConnection(true);
        Driver().setStatusCommand(1);
        device()->injectResult(codeOf(MethodId::FNGetStatus), 0x02, 1);
        QCOMPARE(Driver().Connect(), 0x02);
        QCOMPARE(Driver().Connect(), 0);
        Driver().setCheckFMConnection(false);
        device()->injectResult(codeOf(MethodId::FNGetStatus), 0x02, 1);
        QCOMPARE(Driver().Connect(), 0);
        device()->clearInjections();
    }

    // ---- wire-speed model ----

    // At 2400 baud an answer takes its bytes' time on the wire; without the model it comes at once.
    void lineSpeedModel()
    {
        const QByteArray command = zelmor::wire::encodeCommand(zelmor::methodInfo(MethodId::GetDeviceMetrics), 0, {});
        setSerialSpeed(0);
        qint64 wireUs = 0;
        auto timed = [&](bool model) {
            zelmor::EmbeddedLink link(zelmor::embeddedDataPath(), 0, model);
            QString error;
            QByteArray answer;
            QElapsedTimer t;
            if (link.open(error) != 0)
                return qint64(-1);
            t.start();
            if (link.exchange(command, answer, 1000, error) != 0)
                return qint64(-1);
            wireUs = (command.size() + answer.size() + 5) * 10 * 1000000 / 2400;
            return t.nsecsElapsed() / 1000;
        };
        const qint64 modelled = timed(true);
        const qint64 plain = timed(false);
        QVERIFY(modelled >= 0 && plain >= 0);
        QVERIFY2(modelled >= wireUs, qPrintable(QStringLiteral("%1 < %2").arg(modelled).arg(wireUs)));
        QVERIFY2(plain < wireUs, qPrintable(QStringLiteral("%1 >= %2").arg(plain).arg(wireUs)));
    }

    // ---- logical devices ----

    void logicalDevices()
    {
        TDriver& d = Driver();
        // Driver() each time: the test frees the driver object half-way.
        auto add = [](const QString& name, int com, int baud) {
            TDriver& d = Driver();
            d.setLDName(name);
            d.setLDComNumber(com);
            d.setLDBaudrate(baud);
            d.setLDComputerName(QString());
            d.setLDTimeout(300);
            return d.AddLD();
        };
        QCOMPARE(add(QStringLiteral("Касса 1"), 3, 2), 0);
        QCOMPARE(d.LDNumber(), 1);
        QCOMPARE(add(QStringLiteral("Касса 2"), 99, 4), 0);
        QCOMPARE(d.LDNumber(), 2);
        QCOMPARE(d.LDCount(), 2);
        QCOMPARE(d.LDIndex(), 1);
        QCOMPARE(add(QStringLiteral("bad"), 0, 2), int(zelmor::E_BADPARAM));
        QCOMPARE(add(QStringLiteral("bad"), 3, 10), int(zelmor::E_BADPARAM));

        d.setLDNumber(1);
        d.setLDName(QStringLiteral("Касса первая"));
        d.setLDComNumber(5);
        d.setLDBaudrate(2);
        QCOMPARE(d.SetParamLD(), 0);
        d.setLDIndex(0);
        QCOMPARE(d.EnumLD(), 0);
        QCOMPARE(d.LDName(), QStringLiteral("Касса первая"));
        QCOMPARE(d.LDComNumber(), 5);
        QCOMPARE(d.LDNumber(), 1);
        d.setLDIndex(2);
        QCOMPARE(d.EnumLD(), int(zelmor::E_LDNOTFOUND));
        d.setLDNumber(7);
        QCOMPARE(d.GetParamLD(), int(zelmor::E_LDNOTFOUND));
        QCOMPARE(d.DeleteLD(), int(zelmor::E_LDNOTFOUND));
        QCOMPARE(d.GetActiveLD(), int(zelmor::E_LDNOTFOUND));

        // Made active, its port and speed become the connection, also of the next driver object.
        d.setLDNumber(2);
        QCOMPARE(d.SetActiveLD(), 0);
        QCOMPARE(d.ComNumber(), 99);
        QCOMPARE(d.BaudRate(), 4);
        setSerialSpeed(4);
        FreeDriver();
        QCOMPARE(Driver().GetShortECRStatus(), 0);
        QCOMPARE(Driver().BaudRate(), 4);
        QCOMPARE(Driver().GetActiveLD(), 0);
        QCOMPARE(Driver().LDName(), QStringLiteral("Касса 2"));
        QCOMPARE(Driver().LDCount(), 2);

        // A new number is never one given before, even after a delete.
        Driver().setLDNumber(2);
        QCOMPARE(Driver().DeleteLD(), 0);
        QCOMPARE(Driver().LDCount(), 1);
        QCOMPARE(Driver().GetActiveLD(), int(zelmor::E_LDNOTFOUND));
        QCOMPARE(add(QStringLiteral("Касса 3"), 1, 6), 0);
        QCOMPARE(Driver().LDNumber(), 2);
        Driver().setBaudRate(FactorySpeed);
        Driver().setTimeout(1000);
        Driver().SaveParams();
    }

    // A logical device on another computer is the register behind the server there: made
    // active, it is used after a restart of the driver; one without a computer is a local port.
    void logicalDeviceOnAServer()
    {
        Server server;
        QVERIFY(server.start(testenv::isolate().path() + QStringLiteral("/ld-server"), false));
        auto add = [](const QString& name, const QString& computer) {
            TDriver& d = Driver();
            d.setLDName(name);
            d.setLDComNumber(99);
            d.setLDBaudrate(FactorySpeed);
            d.setLDComputerName(computer);
            d.setLDTimeout(1000);
            return d.AddLD() == 0 ? d.LDNumber() : -1;
        };
        const int remote = add(QStringLiteral("Касса в зале"), QStringLiteral("127.0.0.1"));
        const int local = add(QStringLiteral("Эта касса"), QString());
        QVERIFY(remote > 0 && local > 0);
        Driver().setTCPPort(server.tcpPort);
        Driver().setLDNumber(remote);
        QCOMPARE(Driver().SetActiveLD(), 0);
        FreeDriver();
        device()->clearCommandLog();
        QCOMPARE(Driver().ConnectionType(), 6);
        QCOMPARE(Driver().ComputerName(), QStringLiteral("127.0.0.1"));
        QCOMPARE(Driver().GetShortECRStatus(), 0);
        QVERIFY(device()->commandLog().isEmpty()); // the server's register answered
        QCOMPARE(Driver().GetActiveLD(), 0);
        QCOMPARE(Driver().LDName(), QStringLiteral("Касса в зале"));

        Driver().setLDNumber(local);
        QCOMPARE(Driver().SetActiveLD(), 0);
        FreeDriver();
        QCOMPARE(Driver().ConnectionType(), 0);
        QCOMPARE(Driver().GetShortECRStatus(), 0);
        QVERIFY(!device()->commandLog().isEmpty());
    }

    // The page writes its fields before the call and reads them back after it, also after a failure.
    void logicDevicePage()
    {
        TfmLogicDevice page;
        page.Initialize();
        child<QLineEdit>(&page, "edtLDName")->setText(QStringLiteral("Склад"));
        child<QComboBox>(&page, "cbLDComNumber")->setCurrentIndex(2);
        child<QComboBox>(&page, "cbLDBaudrate")->setCurrentIndex(5);
        child<QSpinBox>(&page, "seLDTimeout")->setValue(700);
        click(&page, "btnAddLD");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(child<QLineEdit>(&page, "edtLDCount")->text(), QStringLiteral("1"));
        QCOMPARE(child<QSpinBox>(&page, "seLDNumber")->value(), 1);
        child<QLineEdit>(&page, "edtLDName")->clear();
        child<QComboBox>(&page, "cbLDComNumber")->setCurrentIndex(0);
        click(&page, "btnGetParamLD");
        QCOMPARE(child<QLineEdit>(&page, "edtLDName")->text(), QStringLiteral("Склад"));
        QCOMPARE(child<QComboBox>(&page, "cbLDComNumber")->currentText(), QStringLiteral("COM3"));
        QCOMPARE(child<QComboBox>(&page, "cbLDBaudrate")->currentText(), QStringLiteral("57600"));
        QCOMPARE(child<QSpinBox>(&page, "seLDTimeout")->value(), 700);
        child<QSpinBox>(&page, "seLDIndex")->setValue(5);
        click(&page, "btnEnumLD");
        QCOMPARE(Driver().ResultCode(), int(zelmor::E_LDNOTFOUND));
    }

    // ---- device search ----

    // The embedded register at another speed than the driver's is found at its own.
    void findEmbedded()
    {
        TfmFindDevice page;
        setSerialSpeed(3);
        Driver().setBaudRate(FactorySpeed);
        click(&page, "btnFindDevice");
        // On a worker: the shell is busy and the button off until it ends.
        QVERIFY(TShellBusy::Instance().IsBusy());
        QVERIFY(!child<QPushButton>(&page, "btnFindDevice")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!TShellBusy::Instance().IsBusy(), 30000);
        QVERIFY(child<QPushButton>(&page, "btnFindDevice")->isEnabled());
        const QStringList l = lines(child<QPlainTextEdit>(&page, "Memo"));
        QCOMPARE(l, (QStringList{QStringLiteral("Устройство найдено."), QStringLiteral("Порт: COM99, Скорость: 19200")}));
        QCOMPARE(Driver().GetShortECRStatus(), 0);
    }

    // A vkkt server's pseudo-terminal answers only at its port's speed; the search finds it there.
    void findPty()
    {
        Server server;
        QVERIFY(server.start(testenv::isolate().path() + QStringLiteral("/pty-server")));
        {
            zelmor::Zelmor remote;
            remote.setConnectionType(6);
            remote.setUseIPAddress(true);
            remote.setIPAddress(QStringLiteral("127.0.0.1"));
            remote.setTCPPort(server.tcpPort);
            remote.setPortNumber(0);
            remote.setBaudRate(1); // 4800
            remote.setTimeout(150);
            QCOMPARE(remote.SetExchangeParam(), 0);
        }
        // At the driver's speed nothing intelligible comes back.
        Driver().setComNumber(server.ptyCom);
        Driver().setBaudRate(FactorySpeed);
        Driver().setTimeout(200);
        QVERIFY(Driver().GetShortECRStatus() < 0);
        TfmFindDevice page;
        click(&page, "btnFindDevice");
        QTRY_VERIFY_WITH_TIMEOUT(!TShellBusy::Instance().IsBusy(), 60000);
        QCOMPARE(lines(child<QPlainTextEdit>(&page, "Memo")).value(1), QStringLiteral("Порт: COM%1, Скорость: 4800").arg(server.ptyCom));
        QCOMPARE(Driver().GetShortECRStatus(), 0);
        server.stop();
        Driver().setComNumber(99);
        Driver().setBaudRate(FactorySpeed);
        Driver().setTimeout(1000);
    }

    // ---- raw commands ----

    void sendCommand()
    {
        TfmCommand page;
        click(&page, "btnSend"); // the sample: short status with the operator password
        QCOMPARE(Driver().ResultCode(), 0);
        QVERIFY(!child<QLineEdit>(&page, "edtRxData")->text().isEmpty());
        child<QLineEdit>(&page, "edtTxData")->setText(QStringLiteral("13 1G"));
        click(&page, "btnSend");
        QCOMPARE(Driver().ResultCode(), int(zelmor::E_BADPARAM));
    }

    // Every listed code answers 55, supported ones are not listed, 16h never goes out.
    void unsupportedCommands()
    {
        TfmCommand page;
        device()->clearCommandLog();
        click(&page, "btnUnsupportedCommands");
        const QStringList l = lines(child<QPlainTextEdit>(&page, "memOut"));
        QCOMPARE(l.value(0), QStringLiteral("Неподдерживаемые команды"));
        const QStringList codes = l.mid(1);
        QVERIFY(codes.size() > 100);
        for (const char* supported : {"10", "11", "13", "17", "25", "FC"})
            QVERIFY2(!codes.contains(QLatin1String(supported)), supported);
        QVERIFY(!codes.contains(QStringLiteral("16")));
        for (const QString& entry : device()->commandLog())
            QVERIFY2(!entry.startsWith(QStringLiteral("16 ")), qPrintable(entry));
        for (const QString& code : codes) {
            QByteArray answer;
            QCOMPARE(Driver().quietExchange(QByteArray(1, char(code.toInt(nullptr, 16))), answer), 55);
        }
    }

    // A vkkt over TCP of the same model lists the same codes as the embedded register.
    void unsupportedCommandsOverTcp()
    {
        TfmCommand page;
        click(&page, "btnUnsupportedCommands");
        const QStringList embedded = lines(child<QPlainTextEdit>(&page, "memOut"));
        QVERIFY(embedded.size() > 100);
        Server server;
        QVERIFY(server.start(testenv::isolate().path() + QStringLiteral("/tcp-unsupported"), false));
        const auto back = overTcpTo(server);
        device()->clearCommandLog();
        click(&page, "btnUnsupportedCommands");
        QCOMPARE(lines(child<QPlainTextEdit>(&page, "memOut")).join(u' '), embedded.join(u' '));
        QVERIFY(device()->commandLog().isEmpty()); // it was the server's register that answered
    }

    // A link failure ends the listing with its code in 32-bit hex.
    void unsupportedCommandsLinkDown()
    {
        TfmCommand page;
        Driver().setBaudRate(0); // the register hears nothing at 2400
        Driver().setTimeout(100);
        click(&page, "btnUnsupportedCommands");
        QCOMPARE(lines(child<QPlainTextEdit>(&page, "memOut")),
                 (QStringList{QStringLiteral("Неподдерживаемые команды"), QStringLiteral("Error: FFFFFFFF")}));
        Driver().setBaudRate(FactorySpeed);
        Driver().setTimeout(1000);
    }

    // Loopback answers where this machine lets a program ping; where it does not, the code says so.
    void pingLoopback()
    {
        TfmCommand page;
        child<QLineEdit>(&page, "edtURL")->setText(QStringLiteral("http://127.0.0.1:8080/x"));
        click(&page, "btnPing");
        const int rc = Driver().ResultCode();
        if (rc == zelmor::E_NOTSUPPORTED) {
            QVERIFY(Driver().ResultCodeDescription().contains(QStringLiteral("пинг недоступен")));
            QCOMPARE(child<QLineEdit>(&page, "edtPingResult")->text(), QString());
            return;
        }
        QCOMPARE(rc, 0);
        QCOMPARE(child<QLineEdit>(&page, "edtPingResult")->text(), QStringLiteral("0"));
        QVERIFY(child<QLineEdit>(&page, "edtPingTime")->text().toInt() >= 0);
        Driver().setURL(QString());
        QCOMPARE(Driver().Ping(), int(zelmor::E_BADPARAM));
    }
};

QTEST_MAIN(TstLinkPages)
#include "tst_linkpages.moc"
