// "Сервер печати": the register of a vkkt server reached by its computer's name, a port lock a
// second program waits for, and the driver object thrown away and made anew.
#include "connecttest.h"
#include "pages/connect/connectiontest.h"
#include "pages/connect/printserver.h"
#include "protocol/resultcodes.h"
#include "vkktserver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>

using namespace connecttest;

class TstPrintServer : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    QStringList errors;

private Q_SLOTS:
    void initTestCase()
    {
        lease = holdDevice();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init() { freshState(errors); }
    void cleanupTestCase() { FreeDriver(); }

    void remoteRegister()
    {
        Server server;
        QVERIFY(server.start(testenv::isolate().path() + QStringLiteral("/remote"), false));
        TfmPrintServer page;
        page.Initialize();
        Driver().setTCPPort(server.tcpPort);
        child<QLineEdit>(&page, "edtComputerName")->setText(QStringLiteral("127.0.0.1"));
        click(&page, "btnServerConnect");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(Driver().ConnectionType(), 6);
        // The calls go to the server's register, not to the one of this process.
        device()->clearCommandLog();
        QCOMPARE(Driver().GetShortECRStatus(), 0);
        QVERIFY(device()->commandLog().isEmpty());
        click(&page, "btnServerDisconnect");
        QCOMPARE(Driver().ConnectionType(), 0);
        QCOMPARE(Driver().GetShortECRStatus(), 0);
        QVERIFY(!device()->commandLog().isEmpty()); // back at this process's register
        server.stop();
        child<QLineEdit>(&page, "edtComputerName")->clear();
        click(&page, "btnServerConnect");
        QCOMPARE(Driver().ResultCode(), int(zelmor::E_BADPARAM));
        QVERIFY(errors.isEmpty());
    }

    // "host:port" in the computer field names the server's port; a port that is no port is refused.
    void hostWithPort_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("code");
        QTest::newRow("v4") << "127.0.0.1:%1" << 0;
        QTest::newRow("blanks around") << " 127.0.0.1:%1 " << 0;
        QTest::newRow("port 0") << "127.0.0.1:0" << int(zelmor::E_BADPARAM);
        QTest::newRow("port too large") << "127.0.0.1:70000" << int(zelmor::E_BADPARAM);
    }
    void hostWithPort()
    {
        QFETCH(QString, form);
        QFETCH(int, code);
        Server server;
        QVERIFY(server.start(testenv::isolate().path() + QStringLiteral("/hostport"), false));
        TfmPrintServer page;
        page.Initialize();
        Driver().setTCPPort(1); // not the server's: the field's port must win
        child<QLineEdit>(&page, "edtComputerName")->setText(form.arg(server.tcpPort));
        click(&page, "btnServerConnect");
        QCOMPARE(Driver().ResultCode(), code);
        if (code == 0) {
            QCOMPARE(Driver().TCPPort(), server.tcpPort);
            device()->clearCommandLog();
            QCOMPARE(Driver().GetShortECRStatus(), 0);
            QVERIFY(device()->commandLog().isEmpty()); // the server's register answered
            click(&page, "btnServerDisconnect");
        }
        server.stop();
        QVERIFY(errors.isEmpty());
    }

    // Another program's call waits while the page holds the port and goes through once freed.
    void lockAcrossProcesses()
    {
        Server server;
        QVERIFY(server.start(testenv::isolate().path() + QStringLiteral("/locked")));
        TfmPrintServer page;
        page.Initialize();
        child<QComboBox>(&page, "cbCOMNumber")->setCurrentIndex(server.ptyCom - 1);
        click(&page, "btnLockPort");
        QCOMPARE(Driver().ResultCode(), 0);
        QProcess other;
        other.start(qEnvironmentVariable("ZELMOR_TEST_BIN") + QStringLiteral("/zelmorctl"),
                    {QStringLiteral("set"), QStringLiteral("ComNumber=%1").arg(server.ptyCom), QStringLiteral("BaudRate=6"),
                     QStringLiteral("Timeout=8000"), QStringLiteral("call"), QStringLiteral("GetShortECRStatus")});
        QVERIFY(other.waitForStarted(5000));
        QVERIFY(!other.waitForFinished(1000)); // waiting for the port
        click(&page, "btnUnlockPort");
        QCOMPARE(Driver().ResultCode(), 0);
        QVERIFY(other.waitForFinished(8000));
        QCOMPARE(other.exitCode(), 0);
        QVERIFY(QString::fromUtf8(other.readAllStandardOutput()).startsWith(QStringLiteral("GetShortECRStatus: 0")));
        server.stop();
    }

    // The administrator frees a port another program holds, one port or all: a third program then
    // gets it, and the first one's lock holds nothing any more.
    void adminUnlock_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("one port") << "btnAdminUnlockPort";
        QTest::newRow("all ports") << "btnAdminUnlockPorts";
    }
    void adminUnlock()
    {
        QFETCH(QString, button);
        // A number with no device behind it: a lock of the user's own.
        constexpr int Com = 250;
        auto ctl = [](const QString& method) {
            QProcess p;
            p.start(qEnvironmentVariable("ZELMOR_TEST_BIN") + QStringLiteral("/zelmorctl"),
                    {QStringLiteral("set"), QStringLiteral("ComNumber=%1").arg(Com), QStringLiteral("call"), method});
            if (!p.waitForFinished(10000))
                return QStringLiteral("no end");
            return QString::fromUtf8(p.readAllStandardOutput()).section(u',', 0, 0);
        };
        TfmPrintServer page;
        page.Initialize();
        child<QComboBox>(&page, "cbCOMNumber")->setCurrentIndex(Com - 1);
        click(&page, "btnLockPort");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(ctl(QStringLiteral("LockPort")), QStringLiteral("LockPort: %1").arg(int(zelmor::E_PORTBUSY)));

        // The administrator's button on a second page of this program: the lock goes, whoever holds it.
        {
            TfmPrintServer admin;
            admin.Initialize();
            Driver().setComNumber(Com);
            click(&admin, button.toLatin1().constData());
            QCOMPARE(Driver().ResultCode(), 0);
        }
        QCOMPARE(ctl(QStringLiteral("LockPort")), QStringLiteral("LockPort: 0"));
        // The page's lock went: locking again takes the port anew.
        click(&page, "btnLockPort");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(ctl(QStringLiteral("LockPort")), QStringLiteral("LockPort: %1").arg(int(zelmor::E_PORTBUSY)));
        click(&page, "btnUnlockPort");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(ctl(QStringLiteral("LockPort")), QStringLiteral("LockPort: 0"));
        Driver().setComNumber(99);
        QVERIFY(errors.isEmpty());
    }

    // Thrown away, the driver is made anew on the next use with the saved settings; never
    // under a running worker.
    void deleteDriver()
    {
        TPages pages;
        auto* page = new TfmPrintServer;
        auto* test = new TfmConnectionTest;
        page->SetOwner(&pages);
        test->SetOwner(&pages);
        page->Initialize();
        Driver().setPassword(1);
        click(page, "btnDeleteDriver");
        QVERIFY(!DriverExists());
        click(page, "btnCreateDriver");
        QVERIFY(DriverExists());
        QCOMPARE(Driver().Password(), 30);

        click(test, "btnStart");
        QVERIFY(test->Running());
        click(page, "btnDeleteDriver");
        QCOMPARE(errors.size(), 1);
        QVERIFY(DriverExists());
        click(test, "btnStop");
        QTRY_VERIFY(!test->Running());
        errors.clear();
    }
};

QTEST_MAIN(TstPrintServer)
#include "tst_printserver.moc"
