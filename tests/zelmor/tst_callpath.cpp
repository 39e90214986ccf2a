// The call path against the embedded register: result codes, descriptions, exchanged bytes,
// persistence and the port being held by one process.
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "zelmor/driversettings.h"
#include "zelmor/portmap.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"
#include "zelmor/zelmor.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <thread>

#include <unistd.h>

using namespace zelmor;

// Each test builds its own Zelmor objects. All of them reach the same embedded register through
// the folder given by embeddedDataPath, so what one writes, the next reads.
class TstCallPath : public QObject {
    Q_OBJECT

    std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }
    // The helper binaries are looked up in the folder named by ZELMOR_TEST_BIN.
    QString bin(const char* name) { return qEnvironmentVariable("ZELMOR_TEST_BIN") + u'/' + QString::fromLatin1(name); }

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }
    // Results injected by one test would otherwise answer the commands of the next.
    void cleanup() { device()->clearInjections(); }

    void freshDriverTalksToTheEmbeddedRegister()
    {
        Zelmor d;
        QCOMPARE(d.ConnectionType(), 0);
        // A new object takes its port from the saved embedded settings, not from a fixed number.
        QCOMPARE(d.ComNumber(), loadEmbeddedSettings().comNumber);
        QCOMPARE(d.Beep(), 0);
        QCOMPARE(d.ResultCode(), 0);
        QCOMPARE(d.ResultCodeDescription(), deviceErrorDescription(0));
        // Sent: code 13h and the password 30 least significant byte first; received: no error, operator 30.
        QCOMPARE(d.ECRInput(), QStringLiteral("13 1E 00 00 00"));
        // The answer is error code 00 followed by operator 1E, which is 30.
        QCOMPARE(d.ECROutput(), QStringLiteral("00 1E"));
        QCOMPARE(d.OperatorNumber(), 30);
        QVERIFY(d.Connected());
    }

    void statusAndMetrics()
    {
        Zelmor d;
        QCOMPARE(d.GetShortECRStatus(), 0);
        QCOMPARE(d.ECRMode(), 4);
        QVERIFY(!d.ECRModeDescription().isEmpty());
        QCOMPARE(d.GetDeviceMetrics(), 0);
        QVERIFY(!d.UDescription().isEmpty());
        // Parameter 32 reports the same model number that GetDeviceMetrics gave.
        QVERIFY(d.ModelParamCount() > 50);
        const int model = d.UModel();
        d.setModelParamNumber(32);
        QCOMPARE(d.ReadModelParamValue(), 0);
        QCOMPARE(d.ModelParamValue().toInt(), model);
        d.setModelParamNumber(72);
        QCOMPARE(d.ReadModelParamValue(), 0);
        QCOMPARE(d.ModelParamValue().toInt(), 18);
        d.setModelParamNumber(71);
        QCOMPARE(d.ReadModelParamValue(), 0);
        // Parameter 71 comes back as a real bool, not as a number.
        QCOMPARE(d.ModelParamValue().typeId(), QMetaType::Bool);
        QVERIFY(d.ModelParamValue().toBool());
        QCOMPARE(d.GetECRStatus(), 0);
        QVERIFY(d.Date().isValid());
        // Date carries only the day, so its time part is midnight.
        QCOMPARE(d.Date().time(), QTime(0, 0));
    }

    // The virtual port's lock lives in the user's runtime folder: one holder at a time.
    void virtualPortLock()
    {
        const int com = loadEmbeddedSettings().comNumber;
        Zelmor a;
        Zelmor b;
        a.setComNumber(com);
        b.setComNumber(com);
        // The lock belongs to the Zelmor object, not to the process: a second object in the same
        // process is refused.
        QCOMPARE(a.LockPort(), 0);
        QVERIFY(QFile::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/zelmor/COM%1.lock").arg(com)));
        QCOMPARE(b.LockPort(), int(E_PORTBUSY));
        QCOMPARE(a.UnlockPort(), 0);
        QCOMPARE(b.LockPort(), 0);
        QCOMPARE(b.UnlockPort(), 0);
        // A second unlock reports that nothing is held instead of succeeding silently.
        QCOMPARE(b.UnlockPort(), int(E_PORTNOTLOCKED));
    }

    // While one driver object holds the port for a run, another's commands wait for it and get
    // "busy" when it is not given back in time; the holder's own commands go through.
    void lockedPortKeepsOthersOut()
    {
        const int com = loadEmbeddedSettings().comNumber;
        Zelmor a;
        Zelmor b;
        a.setComNumber(com);
        b.setComNumber(com);
        // The short timeout bounds how long b waits for the port before answering busy.
        b.setTimeout(150);
        QCOMPARE(a.LockPort(), 0);
        QCOMPARE(a.Beep(), 0);
        QElapsedTimer t;
        t.start();
        QCOMPARE(b.Beep(), int(E_PORTBUSY));
        // b really waited out its timeout rather than failing at once.
        QVERIFY(t.elapsed() >= 150);
        // Given back while the other waits: the command goes on (a wait long enough for a loaded machine).
        b.setTimeout(5000);
        // The holder gives the port back 50 ms into b's 5 s wait.
        std::thread holder([&a] {
            QThread::msleep(50);
            a.UnlockPort();
        });
        QCOMPARE(b.Beep(), 0);
        holder.join();
    }

    // A real port's lock is the system's LCK..<device> with the holder's pid in ten characters;
    // a dead holder's lock is taken over, a live one's is respected by LockPort and the link.
    void realPortLock_data()
    {
        QTest::addColumn<int>("holder"); // 0 none, 1 a process that has ended, 2 a live process
        QTest::newRow("free") << 0;
        QTest::newRow("stale") << 1;
        QTest::newRow("held") << 2;
    }
    void realPortLock()
    {
        QFETCH(int, holder);
        // COM numbers map to ttyS with one subtracted, so 32 is /dev/ttyS31.
        const int com = 32; // ttyS31: an unlikely port to be in real use
        QCOMPARE(devicePathOfCom(com), QStringLiteral("/dev/ttyS31"));
        // Prefers /run/lock and falls back to /var/lock. The test is skipped when neither can be
        // written.
        const QString lockDir = QFileInfo(QStringLiteral("/run/lock")).isWritable() ? QStringLiteral("/run/lock") : QStringLiteral("/var/lock");
        if (!QFileInfo(lockDir).isWritable())
            QSKIP("no writable system lock folder");
        const QString file = lockDir + QStringLiteral("/LCK..ttyS31");
        // A lock file left by an earlier run would change the outcome of the free row.
        QFile::remove(file);
        // Formats a pid as ten right-aligned characters plus a newline. For example, 4242 becomes
        // six spaces, "4242" and "\n".
        auto pidText = [](qint64 pid) { return QByteArray::number(pid).rightJustified(10, ' ') + '\n'; };
        QProcess other;
        if (holder) {
            // "sleep 0" gives a pid that is about to end, and "sleep 30" one that stays alive
            // throughout the test.
            other.start(QStringLiteral("sleep"), {QString::fromLatin1(holder == 1 ? "0" : "30")});
            QVERIFY(other.waitForStarted());
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(pidText(other.processId()));
            // Waiting here makes sure the pid written into the file is dead before LockPort looks
            // at it.
            if (holder == 1)
                QVERIFY(other.waitForFinished());
        }
        Zelmor d;
        d.setComNumber(com);
        const int rc = d.LockPort();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray content = f.readAll();
        f.close();
        if (holder == 2) {
            QCOMPARE(rc, int(E_PORTBUSY));
            QCOMPARE(content, pidText(other.processId()));
            QCOMPARE(d.Beep(), int(E_PORTBUSY)); // the link keeps off the line too
            // The holder is killed and its file removed, so the file does not outlive this row.
            other.kill();
            other.waitForFinished();
            QFile::remove(file);
            return;
        }
        QCOMPARE(rc, 0);
        // In both the free and the stale row, the file now names this process.
        QCOMPARE(content, pidText(::getpid()));
        Zelmor second;
        second.setComNumber(com);
        QCOMPARE(second.LockPort(), int(E_PORTBUSY));
        QCOMPARE(d.UnlockPort(), 0);
        // Unlocking deletes the system lock file instead of leaving it empty.
        QVERIFY(!QFile::exists(file));
    }

    void passwords_data()
    {
        QTest::addColumn<int>("password");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("operatorNumber");
        QTest::newRow("operator 1") << 1 << 0 << 1;
        QTest::newRow("administrator") << 30 << 0 << 30;
        QTest::newRow("wrong") << 12345 << int(D_WRONGPASSWORD) << -1;
    }
    void passwords()
    {
        QFETCH(int, password);
        QFETCH(int, code);
        QFETCH(int, operatorNumber);
        Zelmor d;
        // Starting from -1 shows that a refused password leaves the operator number untouched.
        d.setOperatorNumber(-1);
        d.setPassword(password);
        QCOMPARE(d.Beep(), code);
        QCOMPARE(d.ResultCode(), code);
        QCOMPARE(d.ResultCodeDescription(), resultCodeDescription(code));
        QCOMPARE(d.OperatorNumber(), operatorNumber);
    }

    void exchangeBytes_data()
    {
        QTest::addColumn<QString>("send");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("transfer");
        QTest::newRow("beep") << "13 1E 00 00 00" << 0 << "1E";
        QTest::newRow("lower case") << "13 1e 00 00 00" << 0 << "1E";
        QTest::newRow("unknown single byte") << "01" << int(D_NOTSUPPORTED) << "";
        QTest::newRow("unknown before length check") << "FE 99" << int(D_NOTSUPPORTED) << "";
        QTest::newRow("short beep") << "13 1E" << int(D_BADLENGTH) << "";
        QTest::newRow("wrong password") << "13 05 05 05 05" << int(D_WRONGPASSWORD) << "";
    }
    void exchangeBytes()
    {
        QFETCH(QString, send);
        QFETCH(int, code);
        QFETCH(QString, transfer);
        Zelmor d;
        d.setBinaryConversion(1);
        d.setTransferBytes(send);
        QCOMPARE(d.ExchangeBytes(), code);
        QCOMPARE(d.TransferBytes(), transfer);
        // The first byte of the raw answer is the result code, written as two upper-case hex
        // digits. For code 0 that is "00".
        QCOMPARE(d.ECROutput().left(2), QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper());
    }

    void boardVersionAnswerLayout()
    {
        Zelmor d;
        // FE EB followed by the password 30, least significant byte first.
        d.setTransferBytes(QStringLiteral("FE EB 1E 00 00 00"));
        QCOMPARE(d.ExchangeBytes(), 0);
        const QByteArray data = *wire::fromHex(d.TransferBytes());
        QVERIFY(data.size() > 2);
        // Two bytes of board id, then printable version text.
        const QByteArray text = data.mid(2);
        for (char c : text)
            QVERIFY(c >= 0x20 && c < 0x7f);
    }

    void badInput()
    {
        Zelmor d;
        d.setTransferBytes(QStringLiteral("13 ZZ"));
        // A non-hex pair is refused before anything is sent, and the description names the
        // property at fault.
        QCOMPARE(d.ExchangeBytes(), int(E_BADPARAM));
        QVERIFY(d.ResultCodeDescription().contains(QStringLiteral("TransferBytes")));
        // An unknown name fails the call and sets ResultCode, so a caller can read why.
        QVERIFY(!d.setProperty(u"NoSuchProperty", 1));
        QCOMPARE(d.ResultCode(), int(E_UNKNOWNNAME));
        QVERIFY(d.ResultCodeDescription().contains(QStringLiteral("NoSuchProperty")));
        QCOMPARE(d.invoke(u"NoSuchMethod"), int(E_UNKNOWNNAME));
        // A number with more than one separator is refused as a bad parameter.
        QVERIFY(!d.setProperty(u"Summ1", QStringLiteral("12,3,4")));
        QCOMPARE(d.ResultCode(), int(E_BADPARAM));
        // Ж lies outside 0..255, so it cannot stand for a byte.
        QVERIFY(!d.setProperty(u"TLVData", QStringLiteral("Ж")));
    }

    void unimplementedDeviceCommandAnswers55()
    {
        Zelmor d;
        QCOMPARE(d.ReadEKLZActivizationParams(), int(D_NOTSUPPORTED));
        QCOMPARE(d.ResultCodeDescription(), resultCodeDescription(D_NOTSUPPORTED));
        QVERIFY(!d.ECRInput().isEmpty());
    }

    void bytePropertiesAreTransparent()
    {
        Zelmor d;
        QString all;
        // Each character's code is one byte value, from 0 through 255.
        for (int b = 0; b < 256; ++b)
            all.append(QChar(b));
        QVERIFY(d.setProperty(u"TLVData", all));
        QCOMPARE(d.TLVData().size(), 256);
        QCOMPARE(quint8(d.TLVData()[0x98]), quint8(0x98));
        // Reading the property back gives the same characters, so no byte was re-encoded on the
        // way.
        QCOMPARE(d.property(u"TLVData").toString(), all);
    }

    void injectedResults()
    {
        Zelmor d;
        const auto code = methodInfo(MethodId::Beep).code;
        // The next two Beep commands get D_BUSYPRINTING, and the third is answered normally.
        device()->injectResult(code, D_BUSYPRINTING, 2);
        QCOMPARE(d.Beep(), int(D_BUSYPRINTING));
        QCOMPARE(d.ResultCodeDescription(), resultCodeDescription(D_BUSYPRINTING));
        QCOMPARE(d.Beep(), int(D_BUSYPRINTING));
        QCOMPARE(d.Beep(), 0);
        // Busy for one command only: the second status request succeeds.
        device()->setBusy(D_BUSYBUFFER, 1);
        QCOMPARE(d.GetShortECRStatus(), int(D_BUSYBUFFER));
        QCOMPARE(d.GetShortECRStatus(), 0);
        device()->clearCommandLog();
        d.Beep();
        // Each log line is the command code, an arrow, and the result code in hex.
        QCOMPARE(device()->commandLog(), QStringList{QStringLiteral("13 -> 00")});
    }

    void wrongSpeedIsNoLink()
    {
        Zelmor d;
        // A speed other than the one saved for the embedded register gets no answer and leaves
        // ECROutput empty. Restoring the saved speed makes the link work again.
        d.setBaudRate(2);
        QCOMPARE(d.Beep(), int(E_NOLINK));
        QVERIFY(!d.Connected());
        QCOMPARE(d.ECROutput(), QString());
        d.setBaudRate(loadEmbeddedSettings().baudRate);
        QCOMPARE(d.Beep(), 0);
    }

    void stateSurvivesANewDriverObject()
    {
        {
            Zelmor d;
            d.setTableNumber(18);
            d.setRowNumber(1);
            d.setFieldNumber(7);
            d.setValueOfFieldString(QStringLiteral("ООО \"Ромашка\""));
            // The writing object is destroyed at the end of this block, before the reader is
            // created.
            QCOMPARE(d.WriteTable(), 0);
        }
        Zelmor d;
        d.setTableNumber(18);
        d.setRowNumber(1);
        d.setFieldNumber(7);
        QCOMPARE(d.ReadTable(), 0);
        QCOMPARE(d.ValueOfFieldString(), QStringLiteral("ООО \"Ромашка\""));
    }

    // After a read both value properties hold the old value; the one the caller wrote last goes.
    void writeTableTakesTheValueWrittenLast_data()
    {
        QTest::addColumn<bool>("asText");
        QTest::newRow("integer") << false;
        QTest::newRow("decimal text") << true;
    }
    void writeTableTakesTheValueWrittenLast()
    {
        QFETCH(bool, asText);
        Zelmor d;
        d.setTableNumber(17);
        d.setRowNumber(1);
        d.setFieldNumber(66);
        QCOMPARE(d.ReadTable(), 0);
        const qint64 old = d.ValueOfFieldInteger();
        // The target value always differs from the old one: 5 becomes 6, and anything else becomes
        // 5.
        const qint64 wanted = old == 5 ? 6 : 5;
        if (asText)
            d.setValueOfFieldString(QString::number(wanted));
        else
            d.setValueOfFieldInteger(wanted);
        QCOMPARE(d.WriteTable(), 0);
        QCOMPARE(d.ReadTable(), 0);
        QCOMPARE(d.ValueOfFieldInteger(), wanted);
    }

    void settingsPersist()
    {
        {
            Zelmor d;
            d.setTimeout(2345);
            d.setTCPPort(7001);
            QCOMPARE(d.SaveParams(), 0);
        }
        Zelmor d;
        QCOMPARE(d.Timeout(), 2345);
        QCOMPARE(d.TCPPort(), 7001);
        // Other values are saved afterwards, so the test's own settings do not stay on disk.
        d.setTimeout(1000);
        d.setTCPPort(7778);
        d.SaveParams();
    }

    // Another program holding the register's data folder makes the port busy until it lets go,
    // and then this one sees what it left.
    void portHeldByAnotherProcess()
    {
        Zelmor d;
        // This process lets go of the register's folder, so the server can take it.
        QCOMPARE(d.Disconnect(), 0);
        QProcess server;
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(bin("vkkt"), {QStringLiteral("--data"), embeddedDataPath(), QStringLiteral("--tcp-port"), QStringLiteral("0"),
                                   QStringLiteral("--no-announce")});
        QVERIFY(server.waitForStarted());
        QByteArray said;
        // The server has printed its TCP line, so it holds the folder by now.
        QTRY_VERIFY2_WITH_TIMEOUT((said += server.readAllStandardOutput()).contains("TCP"), said.constData(), 5000);
        QCOMPARE(d.Beep(), int(E_PORTBUSY));
        QVERIFY(d.ResultCodeDescription().contains(QStringLiteral("занят")));

        // Change the register through the server's own process: a table value over its TCP port.
        server.terminate();
        QVERIFY(server.waitForFinished(5000));

        QProcess ctl;
        ctl.start(bin("zelmorctl"), {QStringLiteral("set"), QStringLiteral("TableNumber=18"), QStringLiteral("RowNumber=1"),
                                     QStringLiteral("FieldNumber=9"), QStringLiteral("ValueOfFieldString=г. Тверь"),
                                     QStringLiteral("call"), QStringLiteral("WriteTable")});
        QVERIFY(ctl.waitForFinished(10000));
        // A zero exit code means WriteTable succeeded in the separate process.
        QCOMPARE(ctl.exitCode(), 0);

        d.setTableNumber(18);
        d.setRowNumber(1);
        d.setFieldNumber(9);
        QCOMPARE(d.ReadTable(), 0);
        QCOMPARE(d.ValueOfFieldString(), QStringLiteral("г. Тверь"));
    }

    // A process that does not hold a register's folder never writes it.
    void onlyTheHolderWrites()
    {
        // A fresh folder under the isolated test area, which no process has leased.
        const QString dir = testenv::isolate().path() + QStringLiteral("/unheld");
        auto dev = vkkt::deviceFor(dir);
        FieldValues in;
        in.set(PropId::TableNumber, 18);
        in.set(PropId::RowNumber, 1);
        in.set(PropId::FieldNumber, 7);
        in.set(PropId::ValueOfFieldString, QStringLiteral("x"));
        dev->process(wire::encodeCommand(methodInfo(MethodId::WriteTable), 30, in));
        dev->flush();
        // Processing and flushing without a lease never creates the device file.
        QVERIFY(!QFile::exists(dir + QStringLiteral("/device.json")));
        auto lease = vkkt::leaseDevice(dir);
        QVERIFY(lease);
        lease->device().process(wire::encodeCommand(methodInfo(MethodId::WriteTable), 30, in));
        // Under a lease the same command writes the file, even without a flush.
        QVERIFY(QFile::exists(dir + QStringLiteral("/device.json")));
    }

    // Four threads each make 200 calls on one object. Any nonzero result counts as a failure.
    void callsFromSeveralThreadsAreSerialised()
    {
        Zelmor d;
        std::atomic<int> failures{0};
        QList<QThread*> threads;
        for (int t = 0; t < 4; ++t)
            threads << QThread::create([&] {
                for (int i = 0; i < 200; ++i)
                    if (d.GetShortECRStatus() != 0)
                        ++failures;
            });
        for (QThread* t : threads)
            t->start();
        for (QThread* t : threads) {
            t->wait();
            delete t;
        }
        QCOMPARE(failures.load(), 0);
    }
};

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TstCallPath)
#include "tst_callpath.moc"
