/*
 * Checks that the register is ready for a registration, a re-registration or closing the FN.
 * UpdateState runs on each showing and after each button action: it reads the device's status,
 * shows the register's clock against the computer's, asks the FNStateProblem hook, then reads the
 * shift mode and the number of messages not yet sent to the OFD. "Далее >" is enabled only for a
 * closed shift with nothing pending. The link stays open, with OFD exchange allowed, only while
 * messages are pending. LeaveDevice disconnects and suspends the exchange again; Prev, Home,
 * closing the window and each variant's Next call it.
 */
#include "wizard/pages/checkstatus.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/labeltext.h"
#include "wizard/shell/guard.h"
#include "driver/clock.h"
#include "zelmor/zelmor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Green marks a zero clock difference. Red marks any other difference and every status that stops
// the job. Black is the plain status colour.
const QColor Green(0, 128, 0);
const QColor Red(Qt::red);
const QColor Black(Qt::black);

QString DeviceTimeText(const QDateTime& value) { return value.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }

QDateTime WholeSeconds(const QDateTime& value)
{
    return QDateTime(value.date(), QTime(value.time().hour(), value.time().minute(), value.time().second()));
}

} // namespace

QString ClockDifferenceText(qint64 seconds)
{
    // Only the size of the gap is shown, so a register that is 5 seconds ahead and one that is 5
    // seconds behind both read " 5 сек.".
    seconds = qAbs(seconds);
    if (seconds == 0)
        return QStringLiteral("время совпадает");
    QString text;
    // Below a minute the text stays empty, so the result begins with the space: 59 gives " 59
    // сек.". 125 gives "2 мин." followed by " 5 сек.".
    if (seconds >= 60)
        text = QStringLiteral("%1 мин.").arg(seconds / 60);
    return text + QStringLiteral(" %1 сек.").arg(seconds % 60);
}

// Only an exact match is green; a register that is one second off is already shown in red.
QColor ClockDifferenceColor(qint64 seconds) { return seconds == 0 ? Green : Red; }

TfmCheckStatus::TfmCheckStatus(QWidget* parent) : TParamPage(QStringLiteral("Проверка состояния"), parent)
{
    setObjectName(QStringLiteral("fmCheckStatus"));
    // Captions are plain labels. The value labels below are bold and named, so they can be found
    // by object name.
    auto caption = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        return l;
    };
    auto value = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    lblTimeKKT = value("lblTimeKKT");
    lblTimePC = value("lblTimePC");
    lblTimeDiff = value("lblTimeDiff");
    lblOFDStatus = new QLabel(this);
    lblOFDStatus->setObjectName(QStringLiteral("lblOFDStatus"));
    lblOFDStatus->setWordWrap(true);
    lblOFDStatus->setMinimumHeight(48);
    lblOFDStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    btnRefresh = new QPushButton(QStringLiteral("Обновить состояние"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnCloseSession = new QPushButton(QStringLiteral("Закрыть смену"), this);
    btnCloseSession->setObjectName(QStringLiteral("btnCloseSession"));
    btnSyncTime = new QPushButton(QStringLiteral("Синхронизировать дату и время"), this);
    btnSyncTime->setObjectName(QStringLiteral("btnSyncTime"));
    btnSkipCheck = new QPushButton(QStringLiteral("Пропустить проверку..."), this);
    btnSkipCheck->setObjectName(QStringLiteral("btnSkipCheck"));
    // Hidden until a check finds unsent OFD messages; that is the only case in which skipping is
    // offered.
    btnSkipCheck->hide();
    for (QPushButton* b : {btnRefresh, btnCloseSession, btnSyncTime, btnSkipCheck})
        PageButton(b);

    auto* times = new QGridLayout;
    times->setHorizontalSpacing(16);
    times->setVerticalSpacing(10);
    times->addWidget(caption(QStringLiteral("Дата и время в ККТ:")), 0, 0);
    times->addWidget(lblTimeKKT, 0, 1);
    times->addWidget(caption(QStringLiteral("Дата и время в ПК:")), 1, 0);
    times->addWidget(lblTimePC, 1, 1);
    times->addWidget(caption(QStringLiteral("Разница во времени:")), 2, 0);
    times->addWidget(lblTimeDiff, 2, 1);
    times->setColumnStretch(2, 1);
    // The sync button spans the three time rows in column 3, and the stretch in column 2 pushes it
    // to the right edge.
    times->addWidget(btnSyncTime, 0, 3, 3, 1, Qt::AlignVCenter);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRefresh);
    buttons->addWidget(btnCloseSession);
    buttons->addStretch(1);
    buttons->addWidget(btnSkipCheck);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 24, 40, 16);
    layout->addLayout(times);
    layout->addSpacing(24);
    layout->addWidget(lblOFDStatus);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->addStretch(1);

    // The actions report failure by throwing (UpdateState rethrows after cleaning up), so each
    // click runs inside Guarded.
    connect(btnRefresh, &QPushButton::clicked, this, [this] { Guarded(this, [this] { UpdateState(); }); });
    connect(btnCloseSession, &QPushButton::clicked, this, [this] { Guarded(this, [this] { CloseSession(); }); });
    connect(btnSyncTime, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SyncDateTime(); }); });
    connect(btnSkipCheck, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SkipCheck(); }); });
}

void TfmCheckStatus::OnShow() { UpdateState(); }

void TfmCheckStatus::SetStatus(const QString& text, const QColor& color)
{
    lblOFDStatus->setText(LabelText(text));
    SetLabelColor(lblOFDStatus, color);
}

void TfmCheckStatus::UpdateState()
{
    TController& c = Controller();
    // The shell enables "Далее >" before the page shows: a check that fails must not leave it so.
    c.EnableNext(false);
    // Results of the previous check are cleared first, so a step below that throws never leaves
    // stale times or a stale status on screen.
    btnSkipCheck->hide();
    lblTimeKKT->clear();
    lblTimePC->clear();
    lblTimeDiff->clear();
    SetStatus(QString(), Black);
    // Set only at the very end of the success path. The early return for an FN problem, and any
    // exception, both drop the link.
    bool keepConnected = false;
    try {
        TDriver& d = Driver();
        Check(d.GetECRStatus());
        // Whole seconds on both sides, as shown: the difference is the one the user sees.
        const QDateTime kkt = WholeSeconds(QDateTime(d.Date().date(), d.Time().time()));
        const QDateTime pc = WholeSeconds(SystemClock().Now());
        lblTimeKKT->setText(DeviceTimeText(kkt));
        lblTimePC->setText(DeviceTimeText(pc));
        // If the register has no valid clock reading, the difference label stays cleared.
        if (kkt.isValid()) { // a register without a clock reading has no difference to show
            // Positive when the register is ahead. For example, PC 12:00:00 and register 12:01:05
            // give 65, shown as "1 мин. 5 сек." in red.
            const qint64 difference = pc.secsTo(kkt);
            lblTimeDiff->setText(ClockDifferenceText(difference));
            SetLabelColor(lblTimeDiff, ClockDifferenceColor(difference));
        }

        // The base hook returns an empty text. On a problem, Refresh is the only way on, and
        // "Далее >" stays disabled from the start of the check.
        if (const QString problem = FNStateProblem(); !problem.isEmpty()) {
            btnCloseSession->setEnabled(false);
            btnRefresh->setEnabled(true);
            SetStatus(problem, Red);
            DisconnectDriver();
            return;
        }

        // Mode 4: shift closed (the high half of the byte is a sub-state).
        const bool closed = (d.ECRMode() & 0x0F) == 4;
        btnCloseSession->setEnabled(!closed);

        // While the wizard waits here the driver may pass the documents on to the OFD.
        d.setOFDExchangeSuspended(false);
        Check(d.FNGetInfoExchangeStatus());
        const int unsent = d.MessageCount();
        // Refreshing is offered only while messages are pending. With an open shift and no pending
        // messages, the way on is the close-shift button, which runs this check again.
        btnRefresh->setEnabled(unsent > 0);
        c.EnableNext(closed && unsent == 0);
        if (!closed) {
            SetStatus(QStringLiteral("Внимание! Смена не закрыта.\r\nПродолжение невозможно"), Red);
        } else if (unsent > 0) {
            SetStatus(QStringLiteral("Внимание! Есть неотправленные сообщения для ОФД (%1 шт.)\r\nПродолжение невозможно").arg(unsent), Red);
            // The skip button is offered for pending messages only, never for an open shift.
            btnSkipCheck->show();
        } else {
            SetStatus(QStringLiteral("Смена закрыта. Все сообщения отправлены в ОФД.\r\nНажмите \"Далее\" для продолжения"), Black);
        }
        // The pending documents leave over the open link while the user waits and refreshes.
        keepConnected = unsent > 0;
    } catch (...) {
        // The error is rethrown after the link is dropped, so the caller still reports it.
        btnRefresh->setEnabled(true); // the way to try again once the register answers
        DisconnectDriver();
        throw;
    }
    if (!keepConnected)
        DisconnectDriver();
}

// The guard's scope ends before UpdateState, which then decides on its own whether the link stays
// open. If any Check throws, the check is not rerun and the page keeps its previous state.
void TfmCheckStatus::CloseSession()
{
    {
        TDisconnectGuard disconnect;
        TDriver& d = Driver();
        Check(d.GetECRStatus());
        // An open document is cancelled, and its printing awaited, before the shift-closing
        // report. This report runs in every case.
        if ((d.ECRMode() & 0x0F) == 8) { // a document is open
            Check(d.SysAdminCancelCheck());
            Check(d.WaitForPrinting());
        }
        Check(d.PrintReportWithCleaning());
        Check(d.WaitForPrinting());
    }
    UpdateState();
}

void TfmCheckStatus::SyncDateTime()
{
    {
        TDisconnectGuard disconnect;
        TDriver& d = Driver();
        // The register takes whole seconds: set it at the start of a second, or it runs up to a
        // second behind. One moment for both: a date and a time taken apart may straddle midnight.
        TClock& clock = SystemClock();
        QDateTime now = clock.Now();
        // For example, at 12:00:05.300 the clock sleeps 700 ms and reads again near 12:00:06.000.
        // A reading with zero milliseconds is used as it is.
        if (now.time().msec() > 0) {
            clock.Sleep(1000 - now.time().msec());
            now = clock.Now();
        }
        d.setDate(now);
        d.setTime(now);
        Check(d.SetDate());
        Check(d.ConfirmDate());
        Check(d.SetTime());
    }
    // The check decides whether the link stays open for the OFD.
    UpdateState();
}

void TfmCheckStatus::SkipCheck()
{
    TController& c = Controller();
    // Enables "Далее >" despite the failed check, then invokes the controller's Next directly.
    c.EnableNext(true);
    c.Next();
}

void TfmCheckStatus::LeaveDevice()
{
    // Does nothing when no driver object exists, so leaving the page never creates one.
    if (zelmor::Zelmor* d = DriverOrNull()) {
        d->Disconnect();
        d->setOFDExchangeSuspended(true);
    }
}

// The order of the tests decides which message wins. A closed fiscal mode is reported first, so
// 0x07 gives the closed-FN text, 0x03 gives "already registered", 0x00 gives "not ready" with
// phase 0, and 0x01 gives an empty text.
QString RegistrationFNStateProblem(int lifeState)
{
    // Bit 0 set up, bit 1 fiscal mode open, bit 2 fiscal mode closed.
    if (lifeState & 0x04)
        return QStringLiteral("Фискальный режим ФН закрыт: регистрация на этом ФН невозможна.\r\n"
                              "Установите новый ФН и выберите \"Перерегистрация ККТ с заменой ФН\"");
    if (lifeState & 0x02)
        return QStringLiteral("ККТ уже зарегистрирована.\r\n"
                              "Для изменения реквизитов выберите \"Перерегистрация ККТ без замены ФН\", для нового ФН - \"Перерегистрация ККТ с заменой ФН\"");
    if (!(lifeState & 0x01))
        return QStringLiteral("ФН не готов к регистрации (фаза жизни %1).\r\nЗамените ФН").arg(lifeState);
    return {};
}

QString TFmCheckStatusBeforeRegistration::FNStateProblem()
{
    TDriver& d = Driver();
    // Runs on a connected driver: inside UpdateState's try block, or under Next's guard.
    Check(d.FNGetStatus());
    return RegistrationFNStateProblem(d.FNLifeState());
}

void TFmCheckStatusBeforeRegistration::Next()
{
    // Checked again on the way out: the FN may have been changed since the page showed.
    {
        // The guard's scope ends before LeaveDevice and GoOn. A problem raises the error before
        // either of them runs.
        TDisconnectGuard disconnect;
        if (const QString problem = FNStateProblem(); !problem.isEmpty())
            RaiseError(problem);
    }
    LeaveDevice();
    Controller().GoOn(this);
}

void TFmCheckStatusBeforeReRegistration::Next()
{
    // No FN check on the way out for this variant: passing UpdateState is all it requires.
    LeaveDevice();
    Controller().GoOn(this);
}

void TFmCheckStatusBeforeCloseFN::Next()
{
    LeaveDevice();
    Controller().GoOn(this);
}
