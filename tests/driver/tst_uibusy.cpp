// Driver calls on the user-interface thread against a slow register: the event loop keeps
// running, user input is held off but for the stop button, the busy state is shown after a
// while, calls from worker threads and nested calls behave.
#include "driver/uibusy.h"
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "zelmor/driversettings.h"
#include "zelmor/zelmor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <stdexcept>
#include <thread>

namespace {

std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(zelmor::embeddedDataPath()); }

// The longest time the UI thread went without running its timers while it lived.
class GapMeter {
public:
    GapMeter()
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            FMax = qMax(FMax, FLast.restart());
        });
        FLast.start();
        FTimer.start();
    }
    qint64 MaxGap()
    {
        FMax = qMax(FMax, FLast.elapsed());
        return FMax;
    }

private:
    QTimer FTimer;
    QElapsedTimer FLast;
    qint64 FMax = 0;
};

struct Seen {
    QStringList shown;
    QList<QPair<int, int>> progress;
    int hidden = 0;
    bool cursorWhileShown = false;
};

} // namespace

class TstUiBusy : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    std::unique_ptr<TZelmor> driver;
    Seen seen;

    void presenter()
    {
        seen = Seen();
        TUiBusy::Install({[this](const QString& n) {
                              seen.shown << n;
                              seen.cursorWhileShown = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
                          },
                          [this](int d, int t) { seen.progress.append({d, t}); }, [this] { ++seen.hidden; }});
    }

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        lease = vkkt::leaseDevice(zelmor::embeddedDataPath());
        driver = std::make_unique<TZelmor>();
        QCOMPARE(driver->Connect(), 0);
    }
    void init() { presenter(); }
    void cleanup()
    {
        device()->setLinkDelay(0);
        TUiBusy::Uninstall();
        QVERIFY(!TUiBusy::Busy());
    }
    void cleanupTestCase()
    {
        driver.reset();
        lease.reset();
    }

    // One slow call: the timers go on; without the waiter they stop for the whole call.
    void slowCallKeepsEventsGoing_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("installed") << true;
        QTest::newRow("not installed") << false;
    }
    void slowCallKeepsEventsGoing()
    {
        QFETCH(bool, installed);
        if (!installed)
            TUiBusy::Uninstall();
        device()->setLinkDelay(400);
        GapMeter meter;
        QElapsedTimer took;
        took.start();
        QCOMPARE(driver->GetECRStatus(), 0);
        QVERIFY(took.elapsed() >= 400);
        if (installed)
            QVERIFY2(meter.MaxGap() < 100, qPrintable(QString::number(meter.MaxGap())));
        else
            QVERIFY(meter.MaxGap() >= 400);
        QCOMPARE(driver->ResultCode(), 0);
    }

    // Clicks during a waiting call: the stop button takes them, any other button does not,
    // neither then nor after the call.
    void inputHeldOffButStopButton()
    {
        QWidget w;
        auto* plain = new QPushButton(QStringLiteral("Пуск"), &w);
        auto* stop = new QPushButton(QStringLiteral("Прервать"), &w);
        auto* layout = new QVBoxLayout(&w);
        layout->addWidget(plain);
        layout->addWidget(stop);
        TUiBusy::SetStopButton(stop);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        int plainClicks = 0, stopClicks = 0;
        connect(plain, &QPushButton::clicked, [&] { ++plainClicks; });
        connect(stop, &QPushButton::clicked, [&] { ++stopClicks; });
        device()->setLinkDelay(400);
        QTimer::singleShot(100, &w, [&] {
            QTest::mouseClick(plain, Qt::LeftButton);
            QTest::mouseClick(stop, Qt::LeftButton);
            QTest::keyClick(plain, Qt::Key_Space);
        });
        QCOMPARE(driver->GetECRStatus(), 0);
        QCOMPARE(stopClicks, 1);
        QCOMPARE(plainClicks, 0);
        QCoreApplication::processEvents();
        QCOMPARE(plainClicks, 0);
        // Idle again: the same click works.
        QTest::mouseClick(plain, Qt::LeftButton);
        QCOMPARE(plainClicks, 1);
    }

    // A call started from a timer while another waits: it queues behind it, both answer, and
    // each leaves its own result.
    void nestedCallQueues()
    {
        device()->setLinkDelay(250);
        QStringList order;
        int inner = -1;
        QTimer::singleShot(50, [&] {
            inner = driver->GetShortECRStatus();
            order << QStringLiteral("inner");
        });
        QCOMPARE(driver->GetECRStatus(), 0);
        order << QStringLiteral("outer");
        QCOMPARE(inner, 0);
        QCOMPARE(order, (QStringList{"inner", "outer"}));
        QVERIFY(!TUiBusy::Busy());
    }

    // Worker threads call as before: in their own thread, and the UI thread is not busy.
    void workerThreadsUnaffected()
    {
        QThread* ui = QThread::currentThread();
        QThread* ranOnUi = nullptr;
        QThread* ranOnWorker = nullptr;
        QThread* worker = nullptr;
        TUiBusy::Run(QStringLiteral("job"), [&] {
            ranOnUi = QThread::currentThread();
            return 0;
        });
        QVERIFY(ranOnUi && ranOnUi != ui);
        device()->setLinkDelay(200);
        bool busySeen = false;
        int rc = -1;
        std::thread t([&] {
            worker = QThread::currentThread();
            TUiBusy::Run(QStringLiteral("job"), [&] {
                ranOnWorker = QThread::currentThread();
                return 0;
            });
            rc = driver->GetECRStatus();
        });
        QElapsedTimer spin;
        spin.start();
        while (rc == -1 && spin.elapsed() < 5000) {
            busySeen |= TUiBusy::Busy();
            QTest::qWait(10);
        }
        t.join();
        QCOMPARE(ranOnWorker, worker);
        QCOMPARE(rc, 0);
        QVERIFY(!busySeen);
        QVERIFY(seen.shown.isEmpty());
    }

    // The busy state is shown only when it lasts, with the cursor and the call's name, and is
    // taken back at the end.
    void shownAfterAWhile_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("shown");
        QTest::newRow("quick") << 20 << false;
        QTest::newRow("slow") << 600 << true;
    }
    void shownAfterAWhile()
    {
        QFETCH(int, delay);
        QFETCH(bool, shown);
        device()->setLinkDelay(delay);
        {
            TUiActivity a(QStringLiteral("Запрос состояния"));
            QCOMPARE(driver->GetECRStatus(), 0);
        }
        if (!shown) {
            QVERIFY(seen.shown.isEmpty());
            QCOMPARE(seen.hidden, 0);
            return;
        }
        QCOMPARE(seen.shown, QStringList{QStringLiteral("Запрос состояния (GetECRStatus)")});
        QVERIFY(seen.cursorWhileShown);
        QCOMPARE(seen.hidden, 1);
        QVERIFY(!QApplication::overrideCursor());
    }

    // A long driver method tells how far it is.
    void progressOfALongCall()
    {
        QTemporaryDir dir;
        driver->setFileName(dir.filePath(QStringLiteral("tables.csv")));
        device()->setLinkDelay(1);
        QCOMPARE(driver->ExportTables(), 0);
        QVERIFY(!seen.progress.isEmpty());
        const auto last = seen.progress.last();
        QVERIFY(last.second > 100);
        QVERIFY(last.first <= last.second);
        for (int i = 1; i < seen.progress.size(); ++i)
            QVERIFY(seen.progress[i].first >= seen.progress[i - 1].first);
    }

    // The program's own long work: stepping keeps the events going, its progress is shown.
    void activitySteps()
    {
        GapMeter meter;
        {
            TUiActivity a(QStringLiteral("Монохромизировать1"));
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 600) {
                a.SetProgress(int(t.elapsed()), 600);
                QThread::usleep(500);
                a.Step();
            }
        }
        QVERIFY2(meter.MaxGap() < 100, qPrintable(QString::number(meter.MaxGap())));
        QCOMPARE(seen.shown, QStringList{QStringLiteral("Монохромизировать1")});
        QVERIFY(!seen.progress.isEmpty());
        QCOMPARE(seen.progress.first().second, 600);
    }

    // What the call thread throws reaches the caller.
    void errorsReachTheCaller()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TUiBusy::Run(QStringLiteral("job"), []() -> int {
            throw std::runtime_error("broken");
        }));
        QVERIFY(!TUiBusy::Busy());
    }
};

QTEST_MAIN(TstUiBusy)
#include "tst_uibusy.moc"
