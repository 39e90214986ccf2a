// The wizard's shared driver operations against the embedded virtual register.
#include "testenv.h"
#include "wizardtest.h"

#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "wizard/controller/driverops.h"
#include "zelmor/driversettings.h"
#include "zelmor/zelmor.h"

#include <QtTest>

using namespace wizardtest;

class TestDriverOps : public QObject {
    Q_OBJECT

    std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(zelmor::embeddedDataPath()); }

    template <class F>
    QString errorOf(F&& f)
    {
        try {
            f();
        } catch (const EWizardError& e) {
            return e.Message();
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        CreateDriver();
        QVERIFY(Driver().OFDExchangeSuspended());
    }
    void cleanup()
    {
        device()->clearInjections();
        device()->setBusy(0, 0);
        SetRetryClock(nullptr);
        DisconnectDriver();
    }
    void cleanupTestCase() { FreeDriver(); }

    void checkRaisesCodeAndDescription()
    {
        Check(0);
        device()->injectResult(0x0011, 0x50, 1);
        const int rc = Driver().GetECRStatus();
        QCOMPARE(rc, 80);
        const QString message = errorOf([&] { Check(rc); });
        QCOMPARE(message, QStringLiteral("Ошибка 80, %1").arg(Driver().ResultCodeDescription()));
        QVERIFY(!Driver().ResultCodeDescription().isEmpty());
    }

    void logicalTables_data()
    {
        QTest::addColumn<int>("logical");
        QTest::addColumn<int>("physical");
        QTest::newRow("18 from parameter 72") << 18 << 18;
        QTest::newRow("19 from parameter 73") << 19 << 19;
        QTest::newRow("24 from parameter 75") << 24 << 24;
        QTest::newRow("others unchanged") << 16 << 16;
    }
    void logicalTables()
    {
        QFETCH(int, logical);
        QFETCH(int, physical);
        Driver().setModelParamNumber(0);
        QCOMPARE(Driver().CorrectTableNumber(logical), physical);
        // Only the logical numbers ask the model (its parameters 72, 73, 75).
        const bool looked = Driver().ModelParamNumber() != 0;
        QCOMPARE(looked, logical == 18 || logical == 19 || logical == 24);
    }

    void absentFieldReadsEmptyOnlyWithTry()
    {
        QCOMPARE(Driver().TryReadTableStr(21, 1, 99), QString());
        QCOMPARE(Driver().TryReadTableInt(16, 1, 99), 0);
        QVERIFY(errorOf([] { Driver().ReadTableInt(16, 1, 99); }).startsWith(QStringLiteral("Ошибка 93, ")));
        // Other failures still raise.
        device()->injectResult(0x001F, 0x50, 1);
        QVERIFY(errorOf([] { Driver().TryReadTableInt(16, 1, 1); }).startsWith(QStringLiteral("Ошибка 80, ")));
    }

    void writesByFieldType()
    {
        Driver().WriteTableNumber(21, 1, 4, 7790); // a number field
        QCOMPARE(Driver().ReadTableInt(21, 1, 4), 7790);
        Driver().WriteTableNumber(21, 1, 7, 12345); // a string field takes the decimal text
        QCOMPARE(Driver().ReadTableStr(21, 1, 7), QStringLiteral("12345"));
        Driver().WriteTableStr(21, 1, 7, QStringLiteral("Касса"));
        QCOMPARE(Driver().ReadTableStr(21, 1, 7), QStringLiteral("Касса"));
        Driver().WriteTableInt(21, 1, 4, 7779); // a plain integer, no field structure asked
        QCOMPARE(Driver().ReadTableInt(21, 1, 4), 7779);
        // Out of range: the device's refusal reaches the caller.
        QVERIFY(errorOf([] { Driver().WriteTableNumber(16, 1, 3, 300); }).startsWith(QStringLiteral("Ошибка ")));
    }

    // A failed read of parameter 28 must not let an older value decide.
    void flag28FailedReadIsFalse()
    {
        // A register that lists no model at connection: the driver asks it each parameter.
        DisconnectDriver();
        device()->injectResult(0x00F7, 0x37, 1);
        QCOMPARE(Driver().CorrectTableNumber(19), 19); // leaves 19 in ModelParamValue
        device()->injectResult(0x00F6, 51, 1);
        QVERIFY(!IsModelFlag28());
        QVERIFY(!IsModelFlag28()); // the real parameter says false too
        QVERIFY(!UsesFlag28Layout());
        QVERIFY(!IsModel19());
    }

    // Without the flag-28 layout the format lives in table 17: field 17, and field 3 := 2 when set.
    void ffdCodeInTable17()
    {
        Driver().WriteTableNumber(17, 1, 3, 0);
        WriteFFDCode(2);
        QCOMPARE(Driver().ReadTableInt(17, 1, 17), 2);
        QCOMPARE(Driver().ReadTableInt(17, 1, 3), 2);
        QCOMPARE(ReadFFDCode(), 2);
        WriteFFDCode(4);
        QCOMPARE(ReadFFDCode(), 4);
    }

    // The registration steps' retry: 50 ms apart while busy, for at most 30 s on the wizard's clock.
    void retryWhileBusy()
    {
        ManualClock clock;
        QCOMPARE(Driver().Connect(), 0); // the model is learned before the register gets busy
        // 80, then 75, then the real answer.
        device()->setBusy(80, 1);
        device()->injectResult(0x001F, 75, 1);
        int calls = 0;
        auto& d = Driver();
        d.setTableNumber(16);
        d.setRowNumber(1);
        d.setFieldNumber(1);
        auto retry = [&] { return RetryWhileBusy([&] { ++calls; return d.ReadTable(); }, {80, 75}, RegistrationRetry, {}, clock); };
        QCOMPARE(retry(), 0);
        QCOMPARE(calls, 3);
        QCOMPARE(clock.Sleeps(), 2);
        // A device busy for ever: the bound ends it with the last code.
        device()->setBusy(80, -1);
        calls = 0;
        const qint64 start = clock.Ticks();
        QCOMPARE(retry(), 80);
        const int bound = RegistrationRetry.TimeoutMs, pause = RegistrationRetry.DelayMs;
        QVERIFY(clock.Ticks() - start >= bound);
        QVERIFY(clock.Ticks() - start < bound + 2 * pause);
        QCOMPARE(calls, bound / pause + 1);
        // Other codes are not retried.
        device()->setBusy(0, 0);
        device()->injectResult(0x001F, 51, 1);
        calls = 0;
        QCOMPARE(retry(), 51);
        QCOMPARE(calls, 1);
    }

    // The wrappers raise the last code after the bound instead of looping for ever.
    void wrapperEndsWithCheck()
    {
        ManualClock clock;
        SetRetryClock(&clock);
        device()->setBusy(80, -1);
        const QString message = errorOf([] { SendTagStr(1048, QStringLiteral("ООО Ромашка")); });
        device()->setBusy(0, 0);
        QVERIFY2(message.startsWith(QStringLiteral("Ошибка 80, ")), qPrintable(message));
        QVERIFY(clock.Ticks() >= 1000000 + RegistrationRetry.TimeoutMs);
    }
};

QTEST_MAIN(TestDriverOps)
#include "tst_driverops.moc"
