// Background tasks: the progress state, the task thread's start and stop rules, the network
// check against the virtual register and a vkkt server on loopback, and a page running a task.
#include "testenv.h"
#include "wizardtest.h"

#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/tasks/checklantask.h"
#include "wizard/tasks/taskview.h"
#include "zelmor/driversettings.h"
#include "zelmor/zelmor.h"

#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QtTest>

using namespace wizardtest;

namespace {

// Records the main window's buttons as a page sets them.
struct FakeShell : IWizardShell {
    QMap<QString, bool> enabled{{"next", true}, {"prev", true}, {"home", true}, {"settings", true}};
    void Next() override {}
    void Prev() override {}
    void Home() override {}
    void EnableNext(bool e) override { enabled["next"] = e; }
    void EnablePrev(bool e) override { enabled["prev"] = e; }
    void EnableHome(bool e) override { enabled["home"] = e; }
    void EnableSettings(bool e) override { enabled["settings"] = e; }
    TParamPage* FindPageByClass(const QMetaObject*) const override { return nullptr; }
    bool all(bool value) const
    {
        for (bool v : enabled)
            if (v != value)
                return false;
        return true;
    }
};

// A task that waits for its stop flag.
class WaitingTask : public TWorkThread {
public:
    using TWorkThread::TWorkThread;
    std::atomic<bool> began{false};

protected:
    void DoExecute() override
    {
        began = true;
        for (;;) {
            State().CheckStopFlag();
            QThread::msleep(1);
        }
    }
};

int freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort(); // closed again when s goes
}

} // namespace

class TestTasks : public QObject {
    Q_OBJECT

    VkktServer server;
    std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(zelmor::embeddedDataPath()); }

    // The wired address mode and DHCP state of the embedded register, and where its TCP check goes.
    void setNetwork(int mode, int dhcpState, int port)
    {
        Driver().WriteTableNumber(16, 1, 1, mode);
        Driver().WriteTableNumber(16, 1, 2, dhcpState);
        Driver().WriteTableNumber(21, 1, 4, port);
        DisconnectDriver();
    }

    // Runs the task to its completion handler; returns how often the handler ran.
    int runToCompletion(TWorkThread& task, int timeoutMs = 20000)
    {
        int completions = 0;
        task.SetOnCompleted([&](TWorkThread*) { ++completions; });
        if (!task.Started())
            task.Execute();
        QElapsedTimer t;
        t.start();
        while (task.Started() && t.elapsed() < timeoutMs)
            QTest::qWait(5);
        return task.Started() ? -1 : completions;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString root = testenv::isolate().path();
        QVERIFY(server.start(root + QStringLiteral("/server"), {QStringLiteral("--no-announce")}));
        CreateDriver();
    }
    void init()
    {
        Controller().Reset();
        device()->clearCommandLog();
    }
    void cleanupTestCase()
    {
        Controller().SetShell(nullptr);
        FreeDriver();
    }

    void percents_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("percents");
        QTest::newRow("no steps planned") << 0 << 0 << 0;
        QTest::newRow("negative count") << -1 << 5 << 0;
        QTest::newRow("before the first step") << 4 << 0 << 0;
        QTest::newRow("half rounds away from zero") << 8 << 1 << 13;
        QTest::newRow("a third") << 3 << 1 << 33;
        QTest::newRow("all") << 2 << 2 << 100;
    }
    void percents()
    {
        QFETCH(int, count);
        QFETCH(int, number);
        QFETCH(int, percents);
        TTaskState s;
        s.Start(count);
        s.StepProgress(number);
        QCOMPARE(s.Percents(), percents);
    }

    void timeRemain()
    {
        ManualClock clock;
        TTaskState s(&clock);
        QCOMPARE(s.TimeRemain(), 0); // not running
        s.Start(4);
        clock.Advance(1000);
        QCOMPARE(s.TimeRemain(), 0); // nothing done yet
        QCOMPARE(s.TimeElapsed(), 1000);
        s.StepProgress(1);
        QCOMPARE(s.TimeRemain(), 3000);
        s.StepProgress(4); // more done than planned: nothing remains, never a negative time
        QCOMPARE(s.TimeRemain(), 0);
        s.Start(0);
        s.StepProgress(1);
        QCOMPARE(s.TimeRemain(), 0);
    }

    void dataSpeedAfterWholeSeconds()
    {
        ManualClock clock;
        TTaskState s(&clock);
        s.Start(1);
        clock.Advance(999);
        s.UpdateDataSize(5000);
        QCOMPARE(s.DataSpeed(), 0); // within the first second the speed keeps its value
        clock.Advance(1600);
        s.UpdateDataSize(1000);
        QCOMPARE(s.DataSize(), 6000);
        QCOMPARE(s.DataSpeed(), 3000); // 6000 bytes over 2 whole seconds
    }

    void outcomes()
    {
        TTaskState s;
        s.SetText(QStringLiteral("готовлюсь"));
        s.Start(2);
        QCOMPARE(s.Text(), QStringLiteral("готовлюсь"));
        QVERIFY(s.IsRunning());
        s.Fail(QStringLiteral("нет бумаги"));
        QCOMPARE(s.Text(), QStringLiteral("Ошибка"));
        QCOMPARE(s.FailedInfo(), QStringLiteral("нет бумаги"));
        QVERIFY(s.Completed() && !s.Succeeded() && !s.IsRunning());
        s.Start(2);
        QVERIFY(!s.Completed() && !s.StopRequested() && s.FailedInfo().isEmpty());
        s.UserCancel();
        QCOMPARE(s.Text(), QStringLiteral("Операция отменена"));
        QCOMPARE(s.FailedInfo(), QStringLiteral("Операция отменена пользователем"));
        QVERIFY(s.UserCancelled());
        bool raised = false;
        try {
            s.CheckStopFlag();
        } catch (const ESilentAbort& e) {
            raised = e.Message() == QStringLiteral("Операция отменена");
        }
        QVERIFY(raised);
        // A success after a late cancel mark: the outcome of the work wins.
        s.Start(1);
        s.MarkUserCancelled();
        s.SetSuccessText(QStringLiteral("готово"));
        s.Success();
        QVERIFY(s.Succeeded() && !s.UserCancelled());
        QCOMPARE(s.Text(), QStringLiteral("готово"));
        // A stop request on an ended task changes nothing.
        QVERIFY(!s.RequestStop(QStringLiteral("Операция отменяется...")));
        QCOMPARE(s.Text(), QStringLiteral("готово"));
    }

    void stopWithoutRunDoesNothing()
    {
        WaitingTask task;
        task.State().SetText(QStringLiteral("ждет"));
        task.Stop();
        QCOMPARE(task.State().Text(), QStringLiteral("ждет"));
        QVERIFY(!task.State().StopRequested());
    }

    // A stop given at once after the start is not lost, and the final text is not the transient one.
    void stopRightAfterExecute()
    {
        WaitingTask task;
        QVERIFY(task.Execute());
        QVERIFY(!task.Execute()); // one run at a time
        task.Stop();
        QCOMPARE(runToCompletion(task), 1);
        QCOMPARE(task.State().Text(), QStringLiteral("Операция отменена"));
        QVERIFY(task.State().Completed());
        // It can run again.
        QVERIFY(task.Execute());
        QTRY_VERIFY(task.began.load());
        task.Stop();
        QCOMPARE(runToCompletion(task), 1);
        QCOMPARE(task.State().Text(), QStringLiteral("Операция отменена"));
    }

    void dhcpAlreadyObtained()
    {
        setNetwork(0, 10, server.tcpPort);
        ManualClock clock;
        TCheckLANWorkTask task(&clock);
        QCOMPARE(runToCompletion(task), 1);
        QCOMPARE(task.State().Text(), QStringLiteral("Связь успешно установлена: 127.0.0.1:%1\nНажмите \"Далее\"").arg(server.tcpPort));
        QVERIFY(task.State().Succeeded());
        QCOMPARE(task.State().ItemNumber(), 2);
        QCOMPARE(clock.Sleeps(), 0);
        QVERIFY(!Driver().Connected()); // the wizard's driver is let go before the network attempt
    }

    void dhcpNeverCompletes()
    {
        setNetwork(0, 5, server.tcpPort);
        ManualClock clock;
        TCheckLANWorkTask task(&clock);
        QCOMPARE(runToCompletion(task), 1);
        QCOMPARE(task.State().Text(), QStringLiteral("Не удается получить IP по DHCP 5"));
        QVERIFY(!task.State().Succeeded());
        QVERIFY(clock.Sleeps() >= 60000 / 50);
        QVERIFY(clock.Sleeps() <= 60000 / 50 + 2);
        QVERIFY(!Driver().Connected());
    }

    void stopDuringDhcpWait()
    {
        setNetwork(0, 5, server.tcpPort);
        ManualClock clock;
        clock.FOnSleep = [] { QThread::msleep(1); };
        TCheckLANWorkTask task(&clock);
        task.Execute();
        QTRY_VERIFY(clock.Sleeps() > 3);
        QElapsedTimer t;
        t.start();
        task.Stop();
        QCOMPARE(runToCompletion(task), 1);
        QVERIFY(t.elapsed() < 2000);
        QCOMPARE(task.State().Text(), QStringLiteral("Операция отменена"));
        QVERIFY(task.State().UserCancelled());
        QCOMPARE(task.State().FailedInfo(), QStringLiteral("Операция отменена"));
        QVERIFY(clock.Sleeps() < 60000 / 50);
    }

    // Stopped before the worker ran: the wait stops at its first check, whatever the device says.
    void stopBeforeTheWorkerRuns()
    {
        setNetwork(0, 10, server.tcpPort);
        TCheckLANWorkTask task;
        task.Execute();
        task.Stop();
        QCOMPARE(runToCompletion(task), 1);
        QCOMPARE(task.State().Text(), QStringLiteral("Операция отменена"));
        QVERIFY(!task.State().Succeeded());
    }

    // The work is over but its completion not yet handled: a stop then changes nothing.
    void stopRacingCompletion()
    {
        Controller().IsRNDIS = true;
        Controller().IP = QStringLiteral("127.0.0.1");
        Controller().TCPPort = server.tcpPort;
        TCheckLANWorkTask task;
        int completions = 0;
        task.SetOnCompleted([&](TWorkThread*) { ++completions; });
        task.Execute();
        task.Wait(); // the worker is done; its completion waits in the event queue
        QVERIFY(task.Started());
        task.Stop();
        QTRY_VERIFY(!task.Started());
        QCOMPARE(completions, 1);
        QVERIFY(task.State().Succeeded());
        QVERIFY(!task.State().UserCancelled());
        QVERIFY(task.State().Text().startsWith(QStringLiteral("Связь успешно установлена")));
    }

    void rndisUsesTypedAddressAndReadsNoTable()
    {
        setNetwork(0, 5, 1); // would fail if the tables were used
        device()->clearCommandLog();
        Controller().IsRNDIS = true;
        Controller().IP = QStringLiteral("127.0.0.1");
        Controller().TCPPort = server.tcpPort;
        TCheckLANWorkTask task;
        QCOMPARE(runToCompletion(task), 1);
        QVERIFY2(task.State().Succeeded(), qPrintable(task.State().Text()));
        QCOMPARE(device()->commandLog(), QStringList());
    }

    void unreachableEndpoint()
    {
        const int port = freePort();
        setNetwork(1, 10, port);
        TCheckLANWorkTask task;
        QCOMPARE(runToCompletion(task), 1);
        const QString text = task.State().Text();
        QVERIFY2(text.startsWith(QStringLiteral("Ошибка подключения к : 127.0.0.1:%1, ").arg(port)), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral(" \nПроверьте настройки сети")), qPrintable(text));
        QVERIFY(!task.State().Succeeded());
    }

    // While a page runs a task, nothing else can use the driver: Prev, Next, Home and the driver
    // settings are disabled until the completion.
    void pageRunningATask()
    {
        FakeShell shell;
        Controller().SetShell(&shell);
        QWidget page;
        auto* status = new QLabel(QStringLiteral("Проверка соединения..."), &page);
        auto* repeat = new QPushButton(QStringLiteral("Повторить"), &page);
        auto* stop = new QPushButton(QStringLiteral("Остановить"), &page);
        WaitingTask task;
        TTaskView view(&task, status, repeat, stop);
        view.Start();
        QVERIFY(shell.all(false));
        QCOMPARE(status->text(), QStringLiteral("Подключение..."));
        QVERIFY(!repeat->isEnabled());
        QVERIFY(stop->isEnabled());
        QTRY_VERIFY(task.began.load());
        stop->click();
        QTRY_VERIFY(!task.Started());
        QVERIFY(shell.all(true));
        QCOMPARE(status->text(), QStringLiteral("Операция отменена"));
        QVERIFY(repeat->isEnabled());
        QVERIFY(!stop->isEnabled());
        Controller().SetShell(nullptr);
    }
};

QTEST_MAIN(TestTasks)
#include "tst_tasks.moc"
