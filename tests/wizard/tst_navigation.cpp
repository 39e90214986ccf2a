// The wizard's main window and controller: forward, back and home over small fake pages, the
// work-type jobs, the registration record, and the order in which the window comes down.
#include "testenv.h"
#include "wizardtest.h"

#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/connectdevice.h"
#include "wizard/pages/pending.h"
#include "wizard/shell/mainform.h"
#include "wizard/tasks/workthread.h"
#include "zelmor/zelmor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace wizardtest;

// A page that records what happens to it and does what the test tells it.
class FakePage : public TParamPage {
    Q_OBJECT
public:
    // The caption is what the window's top label shows, which is what the tests' caption() helper
    // reads; the named page classes below pass their own captions, and the default serves the
    // rest, such as WorkPage.
    explicit FakePage(const QString& caption = QStringLiteral("Фальшивая")) : TParamPage(caption) {}
    // The class the controller is told to go to when Next succeeds; left null, NextPageClass
    // becomes null, which nextByClass shows sends the window to page 0.
    const QMetaObject* next = nullptr;
    // Each flag makes Next or OnShow refuse in a different way, so one page class covers the
    // refused-step, silent-abort and failing-show cases.
    bool failNext = false;
    bool silentNext = false;
    bool failShow = false;
    bool disableNextOnShow = false;
    // Counters the tests compare to see which handlers the controller called, and how often.
    int shows = 0;
    int homes = 0;
    int prevs = 0;
    int nexts = 0;
    // Runs before either refusal is checked, so a test sees the window in its mid-step state even
    // when the step is then refused.
    std::function<void()> duringNext;
    void OnShow() override
    {
        // Counted before any failure is raised, so a failing show still counts as a show.
        ++shows;
        if (disableNextOnShow)
            Controller().EnableNext(false);
        if (failShow)
            RaiseError(QStringLiteral("нет связи при показе"));
    }
    // The order matters: NextPageClass is set only after both possible throws, so a refused step
    // leaves the controller's target as it was.
    void Next() override
    {
        ++nexts;
        if (duringNext)
            duringNext();
        // EAbort is the silent refusal: refusedNextChangesNothing expects no message to be
        // collected for it, while RaiseError yields exactly one.
        if (silentNext)
            throw EAbort();
        if (failNext)
            RaiseError(QStringLiteral("поле заполнено неверно"));
        Controller().NextPageClass = next;
    }
    void Prev() override { ++prevs; }
    void Home() override { ++homes; }
};
// Separate classes let NextPageClass point at each page through its staticMetaObject.
class PageA : public FakePage {
    Q_OBJECT
public:
    PageA() : FakePage(QStringLiteral("Страница A")) {}
};
class PageB : public FakePage {
    Q_OBJECT
public:
    PageB() : FakePage(QStringLiteral("Страница B")) {}
};
// No constructor of its own, so it keeps PageB's caption; nextByClass places it before a plain
// PageB to show that a target class also matches a page derived from it.
class PageBDerived : public PageB {
    Q_OBJECT
};
class PageC : public FakePage {
    Q_OBJECT
public:
    PageC() : FakePage(QStringLiteral("Страница C")) {}
};

// What the pages saw of the driver while the window came down.
struct TeardownLog {
    QStringList events;
};
// Global so WorkPage's destructor can still write to it after the window holding the page is gone;
// teardownOrder clears it first.
TeardownLog teardown;

// A page with background work on the wizard's driver, as the network check pages have.
class WorkPage : public FakePage {
    Q_OBJECT
public:
    // Loops until the driver call raises or the stop flag is seen; neither path returns normally.
    class Loop : public TWorkThread {
    public:
        std::atomic<bool> running{false};
    protected:
        void DoExecute() override
        {
            // Lets the test wait until the thread has really entered the loop before it destroys
            // the window.
            running = true;
            for (;;) {
                Driver().GetECRStatus(); // raises when the driver is gone
                // teardownOrder expects the final state text to be the cancellation text, so the
                // loop must leave through this stop check rather than through a driver error.
                State().CheckStopFlag();
                QThread::msleep(2);
            }
        }
    };
    // Each page owns its own worker, so the page's lifetime bounds the thread's.
    WorkPage() { task = std::make_unique<Loop>(); }
    ~WorkPage() override
    {
        // Waits for the thread to finish before logging, so the logged state is the final one and
        // no thread outlives the page.
        task->StopAndWait();
        teardown.events << QStringLiteral("page freed, driver %1").arg(DriverOrNull() ? QStringLiteral("alive") : QStringLiteral("gone"));
        teardown.events << QStringLiteral("work ended: %1").arg(task->State().Text());
    }
    // Only asks the thread to stop and does not wait; the wait happens in the destructor that
    // follows.
    void CloseEvent() override
    {
        teardown.events << QStringLiteral("close, driver %1").arg(DriverOrNull() ? QStringLiteral("alive") : QStringLiteral("gone"));
        task->Stop();
    }
    std::unique_ptr<Loop> task;
};

// Builds a page factory for the window; when out is given it receives the raw pointer, which the
// tests read right after open, so the factory has run by the time open returns.
template <class T>
TPageFactory make(T** out = nullptr)
{
    return [out] {
        auto* p = new T;
        if (out)
            *out = p;
        return static_cast<TParamPage*>(p);
    };
}

class TestNavigation : public QObject {
    Q_OBJECT

    std::unique_ptr<TfmMain> window;
    // Each lookup goes by object name and yields null when no child of that name and type exists.
    QPushButton* button(const char* name) { return window->findChild<QPushButton*>(QLatin1String(name)); }
    QToolButton* tool(const char* name) { return window->findChild<QToolButton*>(QLatin1String(name)); }
    QAbstractButton* anyButton(const char* name) { return window->findChild<QAbstractButton*>(QLatin1String(name)); }
    QString caption() { return window->findChild<QLabel*>(QStringLiteral("pnlTop"))->text(); }
    // Each test builds its own window and starts it, which shows page 0.
    void open(const QList<TPageFactory>& pages)
    {
        window = std::make_unique<TfmMain>(pages);
        window->Start();
    }

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }
    // The window goes before the driver so that pages coming down still see it (teardownOrder);
    // the factory is reset after homeOnFirstPageKeepsItsButtons installs its own; Controller() is
    // shared, so its state is cleared for the next test.
    void cleanup()
    {
        window.reset();
        FreeDriver();
        SetDriverFactory({});
        Controller().Reset();
    }

    // The first shown page has no way back: Prev is off while Next is on, and OnShow ran exactly
    // once.
    void firstPageHasNoWayBack()
    {
        PageA* a = nullptr;
        open({make<PageA>(&a), make<PageB>()});
        QCOMPARE(window->PageIndex(), 0);
        QCOMPARE(caption(), QStringLiteral("Страница A"));
        QVERIFY(!button("btnPrev")->isEnabled());
        QVERIFY(button("btnNext")->isEnabled());
        QCOMPARE(a->shows, 1);
        QCOMPARE(Controller().CurrentPage, a);
    }

    // Trace: A goes to C (index 2) and C's PrevPage becomes A; C goes to B (index 1) and B's
    // PrevPage becomes C; Prev from B returns to C, and Prev from C returns to A.
    void forwardRemembersTheWayBack()
    {
        PageA* a = nullptr;
        PageB* b = nullptr;
        PageC* c = nullptr;
        open({make<PageA>(&a), make<PageB>(&b), make<PageC>(&c)});
        a->next = &PageC::staticMetaObject;
        c->next = &PageB::staticMetaObject;
        Controller().Next();
        QCOMPARE(window->PageIndex(), 2);
        QCOMPARE(caption(), QStringLiteral("Страница C"));
        QCOMPARE(c->PrevPage, a);
        QVERIFY(button("btnPrev")->isEnabled());
        Controller().Next();
        QCOMPARE(window->PageIndex(), 1);
        QCOMPARE(b->PrevPage, c);
        // Back follows PrevPage and changes none of them.
        Controller().Prev();
        QCOMPARE(window->PageIndex(), 2);
        QCOMPARE(b->prevs, 1);
        QCOMPARE(c->PrevPage, a);
        QCOMPARE(b->PrevPage, c);
        Controller().Prev();
        QCOMPARE(window->PageIndex(), 0);
        QCOMPARE(Controller().CurrentPage, a);
        QVERIFY(!button("btnPrev")->isEnabled());
    }

    void refusedNextChangesNothing_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("error") << false;
        QTest::newRow("silent abort") << true;
    }
    // A refused step keeps the window, the current page and every PrevPage unchanged, and never
    // shows the target page.
    void refusedNextChangesNothing()
    {
        QFETCH(bool, silent);
        ErrorCatcher errors;
        PageA* a = nullptr;
        PageB* b = nullptr;
        PageC* c = nullptr;
        open({make<PageA>(&a), make<PageB>(&b), make<PageC>(&c)});
        a->next = &PageB::staticMetaObject;
        Controller().Next();
        b->next = &PageC::staticMetaObject;
        (silent ? b->silentNext : b->failNext) = true;
        Controller().Next();
        QCOMPARE(window->PageIndex(), 1);
        QCOMPARE(Controller().CurrentPage, b);
        QCOMPARE(b->PrevPage, a);
        QCOMPARE(c->PrevPage, nullptr);
        QCOMPARE(c->shows, 0);
        QCOMPARE(errors.messages, silent ? QStringList() : QStringList{QStringLiteral("поле заполнено неверно")});
    }

    // target is encoded as an int because the data column cannot hold a metaobject pointer
    // directly.
    void nextByClass_data()
    {
        QTest::addColumn<int>("target"); // 0 none, 1 PageB, 2 a class without a page
        QTest::addColumn<int>("index");
        QTest::newRow("first page of the class or a derived one") << 1 << 1;
        QTest::newRow("no page of the class: page 0") << 2 << 0;
        QTest::newRow("no class at all: page 0") << 0 << 0;
    }
    // Trace with pages A, BDerived, B, C: target PageB lands on index 1, the derived page, since
    // it comes first; QLabel or null falls back to index 0; in every case the landing page's
    // PrevPage becomes C.
    void nextByClass()
    {
        QFETCH(int, target);
        QFETCH(int, index);
        PageA* a = nullptr;
        PageC* c = nullptr;
        open({make<PageA>(&a), make<PageBDerived>(), make<PageB>(), make<PageC>(&c)});
        a->next = &PageC::staticMetaObject;
        Controller().Next();
        QCOMPARE(window->PageIndex(), 3);
        c->next = target == 1 ? &PageB::staticMetaObject : target == 2 ? &QLabel::staticMetaObject : nullptr;
        Controller().Next();
        QCOMPARE(window->PageIndex(), index);
        QCOMPARE(window->Pages().Item(index)->PrevPage, c);
    }

    // Forward to the page on screen: it shows itself again, but never becomes its own way back.
    void forwardToSamePage()
    {
        PageA* a = nullptr;
        PageB* b = nullptr;
        open({make<PageA>(&a), make<PageB>(&b)});
        a->next = &PageB::staticMetaObject;
        Controller().Next();
        b->next = &PageB::staticMetaObject;
        Controller().Next();
        QCOMPARE(window->PageIndex(), 1);
        QCOMPARE(b->PrevPage, a);
        QCOMPARE(b->shows, 2);
        Controller().Prev();
        QCOMPARE(window->PageIndex(), 0);
    }

    // Home calls the current page's Home, shows page 0 again (its second show), and resets
    // NextPageClass to the work-type page even though the test preset it to PageA.
    void homeGoesToPageZero()
    {
        PageA* a = nullptr;
        PageB* b = nullptr;
        open({make<PageA>(&a), make<PageB>(&b)});
        a->next = &PageB::staticMetaObject;
        Controller().Next();
        Controller().NextPageClass = &PageA::staticMetaObject;
        Controller().Home();
        QCOMPARE(b->homes, 1);
        QCOMPARE(window->PageIndex(), 0);
        QCOMPARE(Controller().CurrentPage, a);
        QCOMPARE(Controller().NextPageClass, &TfmSelectWorkType::staticMetaObject);
        QCOMPARE(a->shows, 2);
    }

    // The buttons a page refused on show stay refused after Home on that same page.
    void homeOnFirstPageKeepsItsButtons_data()
    {
        QTest::addColumn<bool>("driverMissing");
        QTest::newRow("driver too old") << false;
        QTest::newRow("driver missing") << true;
    }
    void homeOnFirstPageKeepsItsButtons()
    {
        QFETCH(bool, driverMissing);
        SetDriverFactory([driverMissing]() -> std::unique_ptr<TWizardDriver> {
            if (driverMissing)
                throw std::runtime_error("library not found");
            auto d = std::make_unique<TWizardDriver>();
            d->setDriverMinorVersion(13);
            d->setDriverBuild(593);
            return d;
        });
        open({make<TfmConnectDevice>(), make<PageB>()});
        auto* info = window->findChild<QLabel*>(QStringLiteral("lblInfo"));
        QVERIFY(!info->isHidden());
        QVERIFY(info->text().contains(QStringLiteral("4.13.0.594")));
        for (int round = 0; round < 2; ++round) {
            QVERIFY(!button("btnNext")->isEnabled());
            QCOMPARE(tool("btnMenu")->isEnabled(), !driverMissing);
            Controller().Next();
            QCOMPARE(window->PageIndex(), 0);
            Controller().Home();
        }
        QCOMPARE(DriverOrNull() == nullptr, driverMissing);
    }

    void driverVersionBoundary_data()
    {
        QTest::addColumn<QList<int>>("version");
        QTest::addColumn<bool>("supported");
        QTest::newRow("4.13.0.593") << QList<int>{4, 13, 0, 593} << false;
        QTest::newRow("4.13.0.594") << QList<int>{4, 13, 0, 594} << true;
        QTest::newRow("4.14.0.0") << QList<int>{4, 14, 0, 0} << true;
        QTest::newRow("3.99.9.9999") << QList<int>{3, 99, 9, 9999} << false;
        QTest::newRow("ours") << QList<int>{4, 15, 0, 812} << true;
    }
    void driverVersionBoundary()
    {
        QFETCH(QList<int>, version);
        QFETCH(bool, supported);
        QCOMPARE(DriverVersionSupported(version[0], version[1], version[2], version[3]), supported);
    }

    // A show handler that fails leaves a complete switch, tells the user and lets go of the device.
    void failingShowCompletesTheSwitch()
    {
        ErrorCatcher errors;
        CreateDriver();
        QCOMPARE(Driver().GetECRStatus(), 0);
        QVERIFY(Driver().Connected());
        PageA* a = nullptr;
        PageB* b = nullptr;
        open({make<PageA>(&a), make<PageB>(&b)});
        a->next = &PageB::staticMetaObject;
        b->failShow = true;
        Controller().Next();
        QCOMPARE(window->PageIndex(), 1);
        QCOMPARE(caption(), QStringLiteral("Страница B"));
        QCOMPARE(Controller().CurrentPage, b);
        QCOMPARE(errors.messages, QStringList{QStringLiteral("нет связи при показе")});
        QVERIFY(!Driver().Connected());
        QVERIFY(button("btnPrev")->isEnabled());
        Controller().Prev();
        QCOMPARE(window->PageIndex(), 0);
    }

    // Controller().Next and Home do nothing while their buttons are disabled; the page's handlers
    // are not called.
    void disabledButtonsDoNothing()
    {
        PageA* a = nullptr;
        open({make<PageA>(&a), make<PageB>()});
        a->next = &PageB::staticMetaObject;
        Controller().EnableNext(false);
        Controller().Next();
        QCOMPARE(window->PageIndex(), 0);
        Controller().EnableHome(false);
        Controller().Home();
        QCOMPARE(a->homes, 0);
    }

    // Clicks made while a step talks to the device are not carried out on the page it lands on:
    // a double click on "Далее >" does not skip that page, nor does a Home made meanwhile leave it.
    void clicksDuringAStepAreDropped_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("step made") << false;
        QTest::newRow("step refused") << true;
    }
    // While B's Next runs, the hook records the cursor and the button states, then posts presses
    // on three buttons and a Return key; posted events wait for the event loop, so processEvents
    // afterwards shows that none of them acted.
    void clicksDuringAStepAreDropped()
    {
        QFETCH(bool, refused);
        ErrorCatcher errors;
        PageA* a = nullptr;
        PageB* b = nullptr;
        PageC* c = nullptr;
        open({make<PageA>(&a), make<PageB>(&b), make<PageC>(&c)});
        a->next = &PageB::staticMetaObject;
        b->next = &PageC::staticMetaObject;
        Controller().Next();
        b->failNext = refused;
        QCursor* cursor = nullptr;
        bool buttonsOff = false;
        b->duringNext = [&] {
            cursor = QApplication::overrideCursor();
            buttonsOff = !button("btnNext")->isEnabled() && !button("btnPrev")->isEnabled() && !tool("btnHome")->isEnabled()
                         && !tool("btnMenu")->isEnabled();
            for (const char* name : {"btnNext", "btnHome", "btnPrev"}) {
                QWidget* w = anyButton(name);
                const QPointF at(w->width() / 2, w->height() / 2);
                QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                                                               Qt::LeftButton, Qt::NoModifier));
                QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                                                               Qt::NoButton, Qt::NoModifier));
            }
            QCoreApplication::postEvent(window.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        };
        button("btnNext")->click();
        // The wait cursor is set only for the step's duration and is removed once the click
        // returns.
        QVERIFY(cursor && cursor->shape() == Qt::WaitCursor);
        QVERIFY(buttonsOff);
        QVERIFY(!QApplication::overrideCursor());
        QCoreApplication::processEvents();
        QCOMPARE(b->nexts, 1);
        QCOMPARE(c->nexts, 0);
        QCOMPARE(b->homes + c->homes + b->prevs + c->prevs, 0);
        // A made step lands on C (index 2), a refused one stays on B; either way, the buttons are
        // switched back on afterwards.
        QCOMPARE(window->PageIndex(), refused ? 1 : 2);
        // The page's buttons are its own again.
        QVERIFY(button("btnNext")->isEnabled());
        QVERIFY(button("btnPrev")->isEnabled());
        QVERIFY(tool("btnHome")->isEnabled());
    }

    // Background work stops while the driver still exists; the driver goes last.
    void teardownOrder()
    {
        teardown.events.clear();
        CreateDriver();
        WorkPage* w = nullptr;
        open({make<PageA>(), make<WorkPage>(&w)});
        w->task->Execute();
        QTRY_VERIFY(w->task->running.load());
        window.reset();
        QCOMPARE(teardown.events, (QStringList{QStringLiteral("close, driver alive"), QStringLiteral("page freed, driver alive"),
                                              QStringLiteral("work ended: Операция отменена")}));
        QCOMPARE(DriverOrNull(), nullptr);
    }

    // The second page asks for 900 by 640; the window must grow to at least that width and at
    // least 107 pixels more than that height, while still showing page 0.
    void windowFitsTheLargestPage()
    {
        open({make<PageA>(), [] {
                  auto* p = new PageB;
                  p->setMinimumSize(900, 640);
                  return static_cast<TParamPage*>(p);
              }});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->width() >= 900);
        QVERIFY(window->height() >= 640 + 41 + 66);
        QCOMPARE(window->PageIndex(), 0);
    }

    void workJobs_data()
    {
        QTest::addColumn<int>("job");
        QTest::addColumn<bool>("x5");
        QTest::addColumn<QString>("page");
        // In the firstTime and newFN columns, -1 means the job leaves the flag as it was, 1 means
        // it sets the flag and 0 means it clears it.
        QTest::addColumn<int>("firstTime"); // -1: unchanged
        QTest::addColumn<int>("newFN");
        QTest::addColumn<bool>("ofdMode");
        using J = TWorkJob;
        QTest::newRow("registration") << int(J::Registration) << false << "TFmCheckStatusBeforeRegistration" << 1 << -1 << false;
        QTest::newRow("registration X5") << int(J::Registration) << true << "TFmCheckStatusBeforeRegistration" << 1 << -1 << false;
        QTest::newRow("re-registration") << int(J::ReRegistration) << false << "TFmCheckStatusBeforeReRegistration" << 0 << 0 << false;
        QTest::newRow("re-registration X5") << int(J::ReRegistration) << true << "TfmKKTParamsX5" << 0 << 0 << false;
        QTest::newRow("new FN") << int(J::ReRegistrationNewFN) << false << "TFmCheckStatusBeforeReRegistration" << 0 << 1 << false;
        QTest::newRow("new FN X5") << int(J::ReRegistrationNewFN) << true << "TfmKKTParamsX5" << 0 << 1 << false;
        QTest::newRow("report") << int(J::CalculationStateReport) << false << "TfmCalculationStateReport" << -1 << -1 << false;
        QTest::newRow("close FN") << int(J::CloseFN) << true << "TFmCheckStatusBeforeCloseFN" << -1 << -1 << false;
        QTest::newRow("OFD link") << int(J::OFDSetting) << false << "TfmOFDParams" << -1 << -1 << true;
    }
    // Each job runs twice, with both flags false and then true, so a -1 column is checked against
    // both starting values; e.g. "new FN X5" leads to TfmKKTParamsX5 with FirstTime false and
    // NewFN true either way.
    void workJobs()
    {
        QFETCH(int, job);
        QFETCH(bool, x5);
        QFETCH(QString, page);
        QFETCH(int, firstTime);
        QFETCH(int, newFN);
        QFETCH(bool, ofdMode);
        for (bool before : {false, true}) {
            TController c;
            c.X5Mode = x5;
            // Starts true on purpose: only the OFD job may leave it set, so every other row must
            // show it cleared.
            c.IsOFDSettingMode = true;
            c.RegParams.FirstTime = before;
            c.RegParams.NewFN = before;
            ApplyWorkJob(c, TWorkJob(job));
            QCOMPARE(c.Job, std::optional<TWorkJob>(TWorkJob(job)));
            const std::optional<TPageId> next = FlowNext(TPageId::SelectWorkType, c.FlowState());
            QVERIFY(next);
            QCOMPARE(QString::fromLatin1(WizardPageClass(*next)->className()), page);
            QCOMPARE(c.IsOFDSettingMode, ofdMode);
            QCOMPARE(c.RegParams.FirstTime, firstTime < 0 ? before : firstTime == 1);
            QCOMPARE(c.RegParams.NewFN, newFN < 0 ? before : newFN == 1);
        }
    }

    // Without an OFD table the list has five jobs and no OFD job; with one, the OFD job comes
    // last.
    void ofdJobOnlyWithOfdTable()
    {
        QVERIFY(!WorkJobs(false).contains(TWorkJob::OFDSetting));
        QCOMPARE(WorkJobs(false).size(), 5);
        QCOMPARE(WorkJobs(true).last(), TWorkJob::OFDSetting);
        QCOMPARE(WorkJobText(TWorkJob::OFDSetting), QStringLiteral("Настройка связи с ОФД"));
    }

    // ClearRegParams empties every string but FNSerial, sets the four mode codes, the reason code
    // and FFD to 255, zeroes OFDPort and PortKM, and keeps the three flags, DocNumber and
    // ReasonCodesEx.
    void clearRegParamsKeepsFlagsAndResults()
    {
        TRegParams p;
        p.FirstTime = p.OFDEnabled = p.NewFN = true;
        for (QString* s : {&p.INN, &p.RNM, &p.User, &p.Cashier, &p.Address, &p.AutomatNumber, &p.TaxOfficeURL, &p.SenderEmail,
                           &p.PayPlace, &p.OFDName, &p.OFDUrl, &p.OFDINN, &p.OFDServer, &p.CashierINN, &p.FNSerial, &p.ServerKM})
            *s = QStringLiteral("x");
        p.TaxSystem = p.Agent = p.WorkMode = p.WorkModeEx = 1;
        p.ReasonCode = p.FFD = 2;
        p.OFDPort = 7777;
        p.DocNumber = 5;
        p.PortKM = 8;
        p.ReasonCodesEx = 0x80000000u;
        ClearRegParams(p);
        for (const QString& s : {p.INN, p.RNM, p.User, p.Cashier, p.Address, p.AutomatNumber, p.TaxOfficeURL, p.SenderEmail,
                                 p.PayPlace, p.OFDName, p.OFDUrl, p.OFDINN, p.OFDServer, p.CashierINN, p.ServerKM})
            QVERIFY(s.isEmpty());
        QCOMPARE(int(p.TaxSystem) + p.Agent + p.WorkMode + p.WorkModeEx, 4 * 255);
        QCOMPARE(p.ReasonCode, 255);
        QCOMPARE(p.FFD, 255);
        QCOMPARE(p.OFDPort, 0);
        QVERIFY(p.FirstTime && p.OFDEnabled && p.NewFN);
        QCOMPARE(p.FNSerial, QStringLiteral("x"));
        QCOMPARE(p.DocNumber, 5);
        QCOMPARE(p.PortKM, 0);
        QCOMPARE(p.ReasonCodesEx, 0x80000000u);
    }

    // The work-type page clears the job data and always leads back to the connect page.
    void workTypePageLeadsBackToStart()
    {
        PageA* a = nullptr;
        PageB* b = nullptr;
        CreateDriver(); // the page asks the device for its OFD table
        open({make<PageA>(&a), make<PageB>(&b), make<TfmSelectWorkType>()});
        a->next = &PageB::staticMetaObject;
        b->next = &TfmSelectWorkType::staticMetaObject;
        Controller().RegParams.INN = QStringLiteral("7707083893");
        Controller().RegParams.FirstTime = true;
        Controller().Next();
        Controller().Next();
        QCOMPARE(window->PageIndex(), 2);
        QVERIFY(Controller().RegParams.INN.isEmpty());
        QVERIFY(Controller().RegParams.FirstTime);
        QVERIFY(button("btnNext")->isEnabled());
        QVERIFY(!Driver().Connected());
        Controller().Prev();
        QCOMPARE(window->PageIndex(), 0);
    }

    void windowCaption_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("x5");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "1.0.0.0" << false << QStringLiteral("Quillon 1.0.0.0 (32-bit)");
        QTest::newRow("X5") << "1.2.3.4" << true << QStringLiteral("Quillon 1.2.3.4 (32-bit) [X5]");
        QTest::newRow("short version") << "1.0.0" << false << QStringLiteral("Quillon 1.0.0.0 (32-bit)");
    }
    // A three-part version gets a fourth part of 0: "1.0.0" appears as 1.0.0.0.
    void windowCaption()
    {
        QFETCH(QString, version);
        QFETCH(bool, x5);
        QFETCH(QString, expected);
        QCOMPARE(WizardCaption(version, x5), expected);
    }

    // A file named X5.ini in any listed folder turns the mode on; each folder is tried alone by
    // creating the file and then removing it, and a directory with that name does not count.
    void x5MarkerFile()
    {
        // Beside the program or in its configuration folder.
        QTemporaryDir program, config, other;
        const QStringList both{program.path(), config.path()};
        QVERIFY(!DetectX5Mode(both));
        for (const QString& folder : both) {
            QFile f(QDir(folder).filePath(QStringLiteral("X5.ini")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            QVERIFY(DetectX5Mode(both));
            QVERIFY(f.remove());
        }
        QVERIFY(!DetectX5Mode(both));
        // A folder of that name is no marker.
        QVERIFY(QDir(other.path()).mkdir(QStringLiteral("X5.ini")));
        QVERIFY(!DetectX5Mode({other.path()}));
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
