// The command-line front end: words in order, its output lines and exit status.
#include "apps/zelmorctl/zelmorctl.h"
#include "testenv.h"
#include "zelmor/driversettings.h"
#include "zelmor/zelmor.h"

#include <QtTest>

using namespace zelmor;

// Runs the command-line front end on a fresh driver and collects its status and both output
// streams as strings.
class TstZelmorctl : public QObject {
    Q_OBJECT

    struct Run {
        int status;
        QString out, err;
    };
    Run run(const QStringList& args)
    {
        Zelmor d;
        QString out, err;
        QTextStream o(&out), e(&err);
        // The streams are flushed before the strings are returned, so text still held in their
        // buffers is not lost.
        const int status = runZelmorctl(d, args, o, e);
        o.flush();
        e.flush();
        return {status, out, err};
    }

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }

    void cases_data()
    {
        // Status 0 means every call succeeded, and 1 that a call failed with its line still
        // printed. Status 2 means the words could not be run; then err must hold text, and out
        // holds only what ran before.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        // Beep is called with Password=30, and OperatorNumber then reads 30.
        QTest::newRow("beep") << QStringList{"set", "Password=30", "call", "Beep", "get", "ResultCode", "OperatorNumber"} << 0
                              << "Beep: 0, Ошибок нет\nResultCode=0\nOperatorNumber=30\n";
        // With the wrong password, Beep fails with 79. The run goes on to print ResultCode and
        // ends with status 1.
        QTest::newRow("failed call") << QStringList{"set", "Password=777", "call", "Beep", "get", "ResultCode"} << 1
                                     << "Beep: 79, Неверный пароль\nResultCode=79\n";
        QTest::newRow("raw unknown command") << QStringList{"set", "TransferBytes=01", "call", "ExchangeBytes"} << 1
                                             << "ExchangeBytes: 55, Команда не поддерживается в данном режиме\n";
        QTest::newRow("model parameter") << QStringList{"set", "ModelParamNumber=72", "call", "ReadModelParamValue", "get", "ModelParamValue"}
                                         << 0 << "ReadModelParamValue: 0, Ошибок нет\nModelParamValue=18\n";
        // A comma is accepted as the decimal separator on input, and the value is printed with a
        // point.
        QTest::newRow("currency and bool") << QStringList{"set", "Summ1=12,5", "PointPosition=0", "get", "Summ1", "PointPosition"} << 0
                                           << "Summ1=12.5\nPointPosition=0\n";
        QTest::newRow("dialog without a display") << QStringList{"call", "ShowProperties"} << 1
                                                  << "ShowProperties: -7, Метод не поддерживается драйвером: нет графического интерфейса\n";
        // A set that fails stops the run before any call, so nothing is printed.
        QTest::newRow("failed set stops the run") << QStringList{"set", "Password=abc", "call", "Beep"} << 2 << "";
        // A Beep that ran before a failed set keeps its output line, and the Beep after the set
        // never runs.
        QTest::newRow("failed set after a call") << QStringList{"call", "Beep", "set", "NoSuch=1", "call", "Beep"} << 2
                                                 << "Beep: 0, Ошибок нет\n";
        QTest::newRow("unknown connection type") << QStringList{"set", "ConnectionType=3", "call", "Beep"} << 2 << "";
        QTest::newRow("known connection type") << QStringList{"set", "ConnectionType=6", "ConnectionType=0", "get", "ConnectionType"} << 0
                                               << "ConnectionType=0\n";
        QTest::newRow("property supported") << QStringList{"call", "PropertySupported", "Password", "PropertySupported", "NoSuch"} << 0
                                            << "PropertySupported Password: 1\nPropertySupported NoSuch: 0\n";
        // Verbs are matched regardless of case and echoed as typed. After the checked name, the
        // next word, Beep, is a new call.
        QTest::newRow("method supported") << QStringList{"call", "methodsupported", "Beep", "Beep"} << 0
                                          << "methodsupported Beep: 1\nBeep: 0, Ошибок нет\n";
        QTest::newRow("supported without a name") << QStringList{"call", "MethodSupported"} << 2 << "";
        QTest::newRow("unknown property") << QStringList{"get", "NoSuch"} << 2 << "";
        QTest::newRow("bad value") << QStringList{"set", "ComNumber=abc"} << 2 << "";
        QTest::newRow("word before verb") << QStringList{"Beep"} << 2 << "";
        QTest::newRow("wait between calls") << QStringList{"call", "Beep", "wait", "1", "call", "Beep"} << 0
                                            << "Beep: 0, Ошибок нет\nBeep: 0, Ошибок нет\n";
        // After "wait 0", a bare "Beep" has no verb, so the run stops with status 2 after the
        // first Beep.
        QTest::newRow("wait ends a call list") << QStringList{"call", "Beep", "wait", "0", "Beep"} << 2 << "Beep: 0, Ошибок нет\n";
        QTest::newRow("wait without time") << QStringList{"wait"} << 2 << "";
        QTest::newRow("wait not a number") << QStringList{"wait", "soon", "call", "Beep"} << 2 << "";
        QTest::newRow("wait negative") << QStringList{"wait", "-5"} << 2 << "";
        QTest::newRow("no words") << QStringList{} << 2 << "";
    }
    // The ports the driver knows, the embedded register's among them.
    void portNames()
    {
        const Run r = run({"call", "GetPortNames"});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith(QStringLiteral("GetPortNames: ")) && r.out.endsWith(u'\n'), qPrintable(r.out));
        // mid(14) skips "GetPortNames: ", which is 14 characters long. The rest is split on
        // commas.
        const QStringList ports = r.out.mid(14).trimmed().split(u',');
        // The COM port of the embedded register's settings must be among the names listed.
        QVERIFY2(ports.contains(QStringLiteral("COM%1").arg(loadEmbeddedSettings().comNumber)), qPrintable(r.out));
    }

    void cases()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        const Run r = run(args);
        QCOMPARE(r.status, status);
        QCOMPARE(r.out, out);
        // A status of 2 must come with a message on err.
        if (status == 2)
            QVERIFY(!r.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstZelmorctl)
#include "tst_zelmorctl.moc"
