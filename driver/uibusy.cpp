#include "driver/uibusy.h"
#include "zelmor/callwaiter.h"
#include "zelmor/zelmor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A call handed to the call thread; the UI thread waits for it.
struct Job {
    explicit Job(const std::function<int()>& f) : fn(f) {}
    const std::function<int()>& fn; // the waiting caller's: alive until done
    int rc = 0;
    std::exception_ptr error;
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    QEventLoop* loop = nullptr; // the UI thread's loop waiting for it, under m
    std::atomic<int> progressDone{0};
    std::atomic<int> progressTotal{0};
};

thread_local Job* t_job = nullptr; // the job the call thread runs now

// One thread runs every call made on behalf of the UI thread, in order: what a call leaves bound
// to its thread (a database connection, say) is found again by the next one.
class CallThread {
public:
    static CallThread& instance()
    {
        static CallThread* t = new CallThread; // stopped with the application object, never freed
        return *t;
    }
    // Ends the thread while Qt is still there (its per-thread data goes with the thread); a
    // later call starts it again.
    void stop()
    {
        {
            std::lock_guard l(m_mutex);
            m_stop = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        std::lock_guard l(m_mutex);
        m_stop = false;
    }
    void post(const std::shared_ptr<Job>& job)
    {
        {
            std::lock_guard l(m_mutex);
            if (!m_thread.joinable()) {
                m_thread = std::thread([this] { run(); });
                if (!m_postRoutine) {
                    m_postRoutine = true;
                    qAddPostRoutine([] { instance().stop(); });
                }
            }
            m_queue.push_back(job);
        }
        m_cv.notify_all();
    }

private:
    void run()
    {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock l(m_mutex);
                m_cv.wait(l, [this] { return m_stop || !m_queue.empty(); });
                if (m_queue.empty())
                    return;
                job = m_queue.front();
                m_queue.pop_front();
            }
            t_job = job.get();
            try {
                job->rc = job->fn();
            } catch (...) {
                job->error = std::current_exception();
            }
            t_job = nullptr;
            std::lock_guard l(job->m);
            job->done = true;
            if (job->loop)
                QMetaObject::invokeMethod(job->loop, &QEventLoop::quit, Qt::QueuedConnection);
            job->cv.notify_all();
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::shared_ptr<Job>> m_queue;
    bool m_stop = false;
    bool m_postRoutine = false;
    std::thread m_thread;
};

// How long a call may keep the UI thread from its events before it waits in an event loop, and
// how often a run of quick calls lets the events through.
constexpr int QuickCallMs = 15;
constexpr int HandleEventsEveryMs = 40;
constexpr int ProgressPollMs = 100;
const char StopButtonProperty[] = "uiBusyStopButton";

bool isUserInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The busy state of the UI thread: a stack of what runs (activities and waiting calls).
class BusyState : public QObject, public zelmor::CallWaiter {
public:
    struct Level {
        QString name;
        bool call = false; // a waiting driver call, named by its method
        QPointer<QWidget> modalAtStart; // dialogs opened later take input
        std::shared_ptr<Job> job;
        int done = 0, total = 0; // an activity's own progress
    };

    static BusyState& instance()
    {
        static BusyState* s = new BusyState; // lives to the end: the call thread may still report
        return *s;
    }

    TUiBusyPresenter presenter;
    std::atomic<bool> installed{false};
    std::vector<Level> levels;

    bool onUiThread() const
    {
        return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    }

    void push(Level l)
    {
        l.modalAtStart = QApplication::activeModalWidget();
        levels.push_back(std::move(l));
        if (levels.size() == 1) {
            sincePump.start();
            showTimer->start(TUiBusy::ShowAfterMs);
        }
    }
    void pop()
    {
        levels.pop_back();
        if (!levels.empty())
            return;
        showTimer->stop();
        pollTimer->stop();
        if (shown) {
            shown = false;
            shownName.clear();
            lastDone = lastTotal = -1;
            QApplication::restoreOverrideCursor();
            if (presenter.Hide)
                presenter.Hide();
        }
    }

    // Lets the UI thread's events through when it has gone without them for a while.
    void handleEventsNow()
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        sincePump.start();
    }
    void maybeHandleEvents()
    {
        if (!sincePump.isValid() || sincePump.elapsed() >= HandleEventsEveryMs)
            handleEventsNow();
    }

    int runWaiting(const QString& name, const std::function<int()>& fn)
    {
        auto job = std::make_shared<Job>(fn);
        push(Level{name, true, {}, job});
        struct Pop {
            BusyState* s;
            ~Pop() { s->pop(); }
        } popLater{this};
        CallThread::instance().post(job);
        std::unique_lock l(job->m);
        const qint64 quick = qMax<qint64>(0, qMin<qint64>(QuickCallMs, HandleEventsEveryMs - sincePump.elapsed()));
        if (!job->cv.wait_for(l, std::chrono::milliseconds(quick), [&] { return job->done; })) {
            QEventLoop loop;
            job->loop = &loop;
            l.unlock();
            loop.exec();
            sincePump.start();
            l.lock();
            job->loop = nullptr;
            // Only the program's end leaves the loop before the call has ended: wait plainly then.
            job->cv.wait(l, [&] { return job->done; });
        }
        l.unlock();
        maybeHandleEvents();
        if (job->error)
            std::rethrow_exception(job->error);
        return job->rc;
    }

    int wait(const QString& what, const std::function<int()>& call) override
    {
        if (!installed || !onUiThread())
            return call();
        return runWaiting(what, call);
    }

    void progress(int done, int total) override
    {
        if (Job* j = t_job) {
            j->progressDone = done;
            j->progressTotal = total;
        }
    }

    // What the presenter shows: the outermost activity, and the call it waits for.
    QString currentName() const
    {
        QString activity, call;
        for (const Level& l : levels) {
            if (!l.call && activity.isEmpty())
                activity = l.name;
            if (l.call)
                call = l.name;
        }
        if (activity.isEmpty())
            return call;
        if (call.isEmpty() || levels.back().call == false)
            return activity;
        return QStringLiteral("%1 (%2)").arg(activity, call);
    }
    void currentProgress(int& done, int& total) const
    {
        done = total = 0;
        for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
            const int t = it->job ? it->job->progressTotal.load() : it->total;
            if (t > 0) {
                total = t;
                done = it->job ? it->job->progressDone.load() : it->done;
                return;
            }
        }
    }

    void present()
    {
        if (levels.empty())
            return;
        if (!shown) {
            shown = true;
            QApplication::setOverrideCursor(Qt::BusyCursor);
            pollTimer->start(ProgressPollMs);
        }
        const QString name = currentName();
        if (name != shownName) {
            shownName = name;
            if (presenter.Show)
                presenter.Show(name);
        }
        int done, total;
        currentProgress(done, total);
        if ((done != lastDone || total != lastTotal) && presenter.Progress) {
            lastDone = done;
            lastTotal = total;
            presenter.Progress(done, total);
        }
    }

    bool allowed(QObject* receiver) const
    {
        auto* w = qobject_cast<QWidget*>(receiver);
        if (!w)
            return true; // the window object hands the event on to its widget, judged there
        for (QWidget* p = w; p; p = p->parentWidget()) {
            if (p->property(StopButtonProperty).toBool())
                return p->isEnabled();
            if (p->isWindow())
                break;
        }
        QWidget* top = w->window();
        if (top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip)
            return true;
        // A dialog opened while the program is busy (a question inside an operation) answers.
        QWidget* modal = QApplication::activeModalWidget();
        return modal && top == modal && modal != levels.back().modalAtStart;
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!levels.empty() && isUserInput(e->type()) && !allowed(o)) {
            e->ignore();
            return true;
        }
        return false;
    }

private:
    BusyState() : showTimer(new QTimer(this)), pollTimer(new QTimer(this))
    {
        showTimer->setSingleShot(true);
        QObject::connect(showTimer, &QTimer::timeout, this, [this] { present(); });
        QObject::connect(pollTimer, &QTimer::timeout, this, [this] { present(); });
    }
    QTimer* showTimer;
    QTimer* pollTimer;
    bool shown = false;
    QString shownName;
    int lastDone = -1, lastTotal = -1;
    QElapsedTimer sincePump;
};

} // namespace

void TUiBusy::Install(TUiBusyPresenter Presenter)
{
    // Without windows there is nothing to keep painting.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    BusyState& s = BusyState::instance();
    if (s.thread() != QCoreApplication::instance()->thread())
        s.moveToThread(QCoreApplication::instance()->thread());
    s.presenter = std::move(Presenter);
    if (!s.installed) {
        QCoreApplication::instance()->installEventFilter(&s);
        s.installed = true;
        zelmor::setCallWaiter(&s);
    }
}

void TUiBusy::Uninstall()
{
    BusyState& s = BusyState::instance();
    if (!s.installed)
        return;
    zelmor::setCallWaiter(nullptr);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(&s);
    s.installed = false;
    s.presenter = {};
}

bool TUiBusy::Installed() { return BusyState::instance().installed; }

bool TUiBusy::Busy()
{
    BusyState& s = BusyState::instance();
    return s.onUiThread() && !s.levels.empty();
}

void TUiBusy::SetStopButton(QWidget* Button, bool Stop) { Button->setProperty(StopButtonProperty, Stop); }

int TUiBusy::Run(const QString& Name, const std::function<int()>& Job)
{
    BusyState& s = BusyState::instance();
    if (!s.installed || !s.onUiThread())
        return Job();
    return s.runWaiting(Name, Job);
}

TUiActivity::TUiActivity(const QString& Name)
{
    BusyState& s = BusyState::instance();
    FActive = s.installed && s.onUiThread();
    if (FActive) {
        FLevel = s.levels.size();
        s.push(BusyState::Level{Name, false, {}, {}});
    }
}

TUiActivity::~TUiActivity()
{
    if (FActive)
        BusyState::instance().pop();
}

void TUiActivity::SetProgress(int Done, int Total)
{
    if (!FActive)
        return;
    BusyState& s = BusyState::instance();
    if (FLevel < s.levels.size()) {
        s.levels[FLevel].done = Done;
        s.levels[FLevel].total = Total;
    }
}

void TUiActivity::Step()
{
    if (FActive)
        BusyState::instance().maybeHandleEvents();
}
