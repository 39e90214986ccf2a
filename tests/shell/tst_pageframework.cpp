// The page framework: the operation bracket, button states and focus, the notifier, the page list.
#include "driver/abort.h"
#include "shell/busy.h"
#include "shell/operation.h"
#include "testpages.h"

#include <QtTest>

class TstPageFramework : public QObject {
    Q_OBJECT
    QStringList errors;
    // Each value the page notifier passed to its change callback, in order.
    QList<bool> notified;

private Q_SLOTS:
    void init()
    {
        errors.clear();
        notified.clear();
        // Both callbacks capture this, so cleanup clears them before the test object can be gone.
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
        PageNotifier().SetOnChange([this](TPageNotifier*, bool v) { notified << v; });
    }
    void cleanup()
    {
        SetErrorHandler({});
        PageNotifier().SetOnChange({});
    }

    void outcomes_data()
    {
        QTest::addColumn<int>("kind"); // 0 success, 1 silent abort, 2 other error
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("success") << 0 << QStringList();
        QTest::newRow("silent abort") << 1 << QStringList();
        // The exception's message reaches the error handler unchanged.
        QTest::newRow("error box") << 2 << QStringList{"Некорректное значение в поле"};
    }
    // Whatever the outcome, every button is enabled again and the starting one has the focus.
    void outcomes()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, shown);
        TfmTestPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.btnSecond->setEnabled(false); // disabled before: enabled after, as every button
        page.btnFirst->setFocus();
        bool sawDisabled = false;
        // Inside the operation every button is disabled, including the one that was already off.
        RunOperation(&page, [&] {
            sawDisabled = !page.btnFirst->isEnabled() && !page.btnSecond->isEnabled();
            // The silent-abort row goes through page.Check, and the expected list shows that no
            // message is reported.
            if (kind == 1)
                page.Check(55);
            if (kind == 2)
                throw std::runtime_error("Некорректное значение в поле");
        });
        QVERIFY(sawDisabled);
        QVERIFY(page.btnFirst->isEnabled());
        QVERIFY(page.btnSecond->isEnabled());
        QVERIFY(page.btnFirst->hasFocus());
        QCOMPARE(errors, shown);
        // For every outcome the notifier gets false when the operation starts and true when it
        // ends, in that order.
        QCOMPARE(notified, (QList<bool>{false, true}));
    }

    void pageWithoutButtonsStillNotifies()
    {
        TfmBareTestPage page;
        RunOperation(&page, [] {});
        // A page with no buttons still gets the same false, true pair.
        QCOMPARE(notified, (QList<bool>{false, true}));
    }

    void secondOperationIsRefused()
    {
        TfmTestPage page;
        int inner = 0;
        RunOperation(&page, [&] {
            QVERIFY(TShellBusy::Instance().IsBusy());
            // While one operation runs, a second one is refused outright, so its body never runs.
            // The busy flag is still cleared when the outer operation ends.
            RunOperation(&page, [&] { ++inner; }); // e.g. a click delivered by a long loop
        });
        QCOMPARE(inner, 0);
        QVERIFY(!TShellBusy::Instance().IsBusy());
    }

    void longLoopStops()
    {
        TfmTestPage page;
        int steps = 0;
        RunOperation(&page, [&] {
            TLongLoop loop;
            // Step returns false after RequestStop, so exactly three steps run.
            while (loop.Step()) {
                if (++steps == 3)
                    TShellBusy::Instance().RequestStop(); // what "Прервать" does
            }
        });
        QCOMPARE(steps, 3);
        // The stop request is cleared when the operation ends, so the next operation is not
        // stopped at its first step.
        QVERIFY(!TShellBusy::Instance().StopRequested());
    }

    void workerOperationEndsOnTheUiThread()
    {
        TfmTestPage page;
        QThread* ran = nullptr;
        QThread* done = nullptr;
        QString error = QStringLiteral("unset");
        // The first lambda runs on another thread. The second receives the error text, which is
        // empty on success, and runs on the UI thread.
        RunWorkerOperation(&page, [&] { ran = QThread::currentThread(); }, [&](const QString& e) {
            done = QThread::currentThread();
            error = e;
        });
        // RunWorkerOperation returns before the work is done, with the buttons disabled and the
        // shell busy.
        QVERIFY(!page.btnFirst->isEnabled());
        QVERIFY(TShellBusy::Instance().IsBusy());
        // QTRY_VERIFY spins the event loop, which is what lets the completion reach the UI thread.
        QTRY_VERIFY(done != nullptr);
        QVERIFY(ran != QThread::currentThread());
        QCOMPARE(done, QThread::currentThread());
        QCOMPARE(error, QString());
        QVERIFY(page.btnFirst->isEnabled());
        // The busy flag may clear slightly after the callback has run, hence the retrying check.
        QTRY_VERIFY(!TShellBusy::Instance().IsBusy());
    }

    // The page goes while its worker runs: nothing is delivered to it, and the shell is free again.
    void workerReportDroppedWithThePage()
    {
        auto* page = new TfmTestPage;
        QSemaphore go;
        bool delivered = false;
        // The worker blocks on the semaphore, so the page is certainly deleted while the work is
        // still running.
        RunWorkerOperation(page, [&] { go.acquire(); }, [&](const QString&) { delivered = true; });
        delete page;
        go.release();
        QTRY_VERIFY(!TShellBusy::Instance().IsBusy());
        // Extra event-loop time, so a report delivered late would still show up in the check
        // below.
        QTest::qWait(50);
        QVERIFY(!delivered);
    }

    void baseFormRestoresOnlyWhatItDisabled()
    {
        TfmTestPage page; // used as a plain form here
        page.btnSecond->setEnabled(false);
        // Calling the base-class version directly bypasses the page's own behaviour. It restores
        // only the buttons it disabled, so btnSecond stays off, unlike outcomes, where every
        // button ends up enabled.
        page.TBaseForm::EnableButtons(false);
        QVERIFY(!page.btnFirst->isEnabled());
        page.TBaseForm::EnableButtons(true);
        QVERIFY(page.btnFirst->isEnabled());
        QVERIFY(!page.btnSecond->isEnabled());
    }

    void pageList()
    {
        TPages pages;
        QCOMPARE(pages.Count(), 0);
        auto* a = new TfmTestPage;
        auto* b = new TfmDerivedPage;
        auto* bare = new TfmBareTestPage;
        // SetOwner adds each page to the list in call order, and deleting a page removes it from
        // the list.
        a->SetOwner(&pages);
        b->SetOwner(&pages);
        bare->SetOwner(&pages);
        QCOMPARE(pages.Count(), 3);
        QCOMPARE(pages.PageByClass<TfmDerivedPage>(), b);
        QCOMPARE(pages.PageByClass<TfmTestPage>(), a); // the first of the class or derived from it
        QCOMPARE(pages.PageByClass<TfmTabbedPage>(), nullptr);
        QCOMPARE(pages.ItemIndex(bare), 2);
        delete a;
        delete b;
        QCOMPARE(pages.Count(), 1);
        delete bare; // the last one: the list is empty
        QCOMPARE(pages.Count(), 0);
        QCOMPARE(pages.ItemIndex(bare), -1);
    }

    void tabbedPageForwards()
    {
        TfmTabbedPage group;
        auto* a = new TfmTestPage;
        auto* b = new TfmTestPage;
        group.AddPage(a);
        group.AddPage(b);
        QCOMPARE(group.ActivePage(), a);
        group.UpdatePage();
        // The counters show that UpdatePage is forwarded only to the active page, which is the
        // first page added.
        QCOMPARE(a->updates, 1);
        group.PageControl()->setCurrentIndex(1);
        // Switching tabs counts as a leave on the old page and an update on the new one.
        QCOMPARE(a->leaves, 1);
        QCOMPARE(b->updates, 1);
        group.UpdateObject();
        // UpdateObject is expected to count as a leave on the currently active page.
        QCOMPARE(b->leaves, 1);
        TfmTabbedPage empty;
        empty.UpdatePage(); // nothing to forward to
        QCOMPARE(empty.ActivePage(), nullptr);
    }
};

QTEST_MAIN(TstPageFramework)
#include "tst_pageframework.moc"
