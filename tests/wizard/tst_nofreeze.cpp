// The wizard against a register whose answers are delayed: a registration run never stalls the
// window's event loop for more than 100 ms, the window says what it waits for, and closing it
// meanwhile is refused until the run is over.
#include "modalhelper.h"
#include "stallmeter.h"
#include "testenv.h"
#include "wizardtest.h"

#include "driver/uibusy.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/fn/fn.h"
#include "vkkt/ofd/ofd.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/pending.h"
#include "wizard/shell/mainform.h"
#include "wizard/shell/pagetable.h"
#include "zelmor/driversettings.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace wizardtest;

namespace {
const QString INN10 = QStringLiteral("7728168971");
const QString Serial = QStringLiteral("0012345678");

std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(zelmor::embeddedDataPath()); }
} // namespace

class TestWizardNoFreeze : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease; // the register keeps its state between connections
    std::unique_ptr<TfmMain> window;

    QString current() const { return QString::fromLatin1(Controller().CurrentPage->metaObject()->className()); }
    int registrations()
    {
        int n = 0;
        device()->control([&](vkkt::Device& d) { n = d.module<vkkt::FiscalStorage>()->registrationsDone(); });
        return n;
    }
    // The confirmation page on screen with a registration's data, the register slow to answer.
    QPushButton* readyToRegister(int delayMs)
    {
        // The FN checks the registration number against the register's factory number.
        Controller().RegParams = sampleRecord(true, false, INN10, device()->serialNumber());
        auto* page = window->FindPageByClass(&TfmFiscalizationBefore::staticMetaObject);
        Controller().CurrentPage = page;
        window->ShowPage(window->Pages().IndexOf(page));
        device()->setLinkDelay(delayMs);
        return window->findChild<QPushButton*>(QStringLiteral("btnNext"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        lease = vkkt::leaseDevice(zelmor::embeddedDataPath());
    }
    void cleanupTestCase() { lease.reset(); }
    void init()
    {
        device()->setProfile(QStringLiteral("fn"));
        device()->control([](vkkt::Device& d) {
            d.state().serialNumber = Serial;
            d.tables().setValue(18, 1, 1, Serial);
            d.module<vkkt::OfdModel>()->setDelayMs(0);
        });
        window = std::make_unique<TfmMain>(WizardPageTable());
        TUiBusy::Install(window->BusyPresenter());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        device()->setLinkDelay(0);
        TUiBusy::Uninstall();
        window.reset();
        FreeDriver();
        Controller().Reset();
    }

    void registrationRunKeepsPainting()
    {
        QPushButton* next = readyToRegister(15);
        const int before = registrations();
        Boxes boxes;

        // A timer of the test measures the longest time the event loop went without it, and looks
        // at the window once the run has gone on a while.
        StallMeter stalls;
        QString shown;
        bool cursor = false, nextOff = false;
        QTimer::singleShot(700, window.get(), [&] {
            auto* busy = window->findChild<QLabel*>(QStringLiteral("lblBusy"));
            shown = busy->isVisible() ? busy->text() : QString();
            cursor = QApplication::overrideCursor() != nullptr;
            nextOff = !next->isEnabled();
        });
        QElapsedTimer took;
        took.start();
        stalls.start();
        QTest::mouseClick(next, Qt::LeftButton);
        const qint64 maxGap = stalls.stop();
        qInfo("registration run: %lld ms, longest stall %lld ms", took.elapsed(), maxGap);

        QVERIFY2(boxes.seen.isEmpty(), qPrintable(boxes.seen.join(u'\n')));
        QVERIFY2(took.elapsed() > 900, "the run was too quick to show anything");
        QVERIFY2(maxGap < 100, qPrintable(QString::number(maxGap)));
        QCOMPARE(current(), QStringLiteral("TfmFiscalizationInfo"));
        QCOMPARE(registrations(), before + 1);
        QVERIFY2(shown.startsWith(QStringLiteral("Выполняется: Регистрация ККТ")), qPrintable(shown));
        QVERIFY(cursor);
        QVERIFY(nextOff);
        QVERIFY(!window->findChild<QLabel*>(QStringLiteral("lblBusy"))->isVisible());
    }

    // Closing while the register works is asked about: "No" keeps the window, "Yes" closes it
    // only once the run is over, so the register is never left half-written.
    void closeWaitsForTheRun_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void closeWaitsForTheRun()
    {
        QFETCH(bool, yes);
        QPushButton* next = readyToRegister(10);
        const int before = registrations();
        Boxes boxes(yes ? QMessageBox::Yes : QMessageBox::No);
        bool closed = true, visibleWhileBusy = false;
        // The user closes the window once the run has gone on a while.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, window.get(), [&] {
            if (!TUiBusy::Busy())
                return;
            poll.stop();
            QTest::qWait(100);
            closed = window->close();
            visibleWhileBusy = window->isVisible();
        });
        poll.start();
        QTest::mouseClick(next, Qt::LeftButton);
        QVERIFY(!closed);
        QVERIFY(visibleWhileBusy);
        QCOMPARE(boxes.seen, QStringList{QStringLiteral("Внимание|Выполняется операция. Закрыть программу после её завершения?")});
        QCOMPARE(registrations(), before + 1);
        if (yes)
            QTRY_VERIFY(!window->isVisible());
        else {
            QTest::qWait(300);
            QVERIFY(window->isVisible());
            QCOMPARE(current(), QStringLiteral("TfmFiscalizationInfo"));
        }
    }
};

QTEST_MAIN(TestWizardNoFreeze)
#include "tst_nofreeze.moc"
