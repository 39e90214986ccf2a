/*
 * Sets the register's clock from the page: the date by SetDate or ConfirmDate, the time by
 * SetTime, or both at once from the computer's clock. Every reading of "now" goes through FClock,
 * so the label refreshed each second, the two "current" buttons and SetCurrentDateTime all follow
 * a clock given through SetClock. The two helpers turn the editors' values into the driver's Date
 * and Time forms before each call.
 */
#include "pages/service/datetime.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/datetimetext.h"
#include "shell/operation.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace receiptform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
// The driver's Date carries a date at midnight, its Time a time of day on its zero day.
QDateTime dateValue(const QDate& d) { return QDateTime(d, QTime(0, 0)); }
// Drops the milliseconds and puts the time on a fixed date; for example 14:05:07.900 becomes
// 14:05:07 of that date.
QDateTime timeValue(const QTime& t) { return QDateTime(QDate(1899, 12, 30), QTime(t.hour(), t.minute(), t.second())); }
} // namespace

// Until SetClock replaces it, "now" is the computer's local time.
TfmDateTime::TfmDateTime(QWidget* parent) : TPage(parent), FClock([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("fmDateTime"));
    setWindowTitle(tr_("Дата и время"));

    dtpDate = named(new QDateEdit(QDate::currentDate(), this), "dtpDate");
    dtpDate->setCalendarPopup(true);
    dtpDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtpDate->setToolTip(QStringLiteral("Date"));
    dtpTime = named(new QTimeEdit(QTime::currentTime(), this), "dtpTime");
    dtpTime->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    dtpTime->setToolTip(QStringLiteral("Time"));
    lblDateTime = named(new QLabel(this), "lblDateTime");

    auto* btnCurrentDate = button(this, "btnCurrentDate", tr_("Текущая дата"), QString());
    auto* btnConfirmDate = button(this, "btnConfirmDate", tr_("Подтвердить дату"), QStringLiteral("ConfirmDate"));
    auto* btnSetDate = button(this, "btnSetDate", tr_("Установить дату"), QStringLiteral("SetDate"));
    auto* btnCurrentTime = button(this, "btnCurrentTime", tr_("Текущее время"), QString());
    auto* btnSetTime = button(this, "btnSetTime", tr_("Установить время"), QStringLiteral("SetTime"));
    auto* btnSetDateTime = button(this, "btnSetCurrentDateTime", tr_("Установить текущие дату и время"), QStringLiteral("SetDate, ConfirmDate, SetTime"));

    // These only fill the editors; nothing is sent to the register until a set button is pressed.
    connect(btnCurrentDate, &QPushButton::clicked, this, [this] { dtpDate->setDate(FClock().date()); });
    connect(btnCurrentTime, &QPushButton::clicked, this, [this] { dtpTime->setTime(FClock().time()); });
    ConnectOperation(btnSetDate, this, [this] {
        Driver().setDate(dateValue(dtpDate->date()));
        Driver().SetDate();
    });
    // ConfirmDate takes the date from the editor again, as SetDate does; it is not remembered from
    // the last SetDate.
    ConnectOperation(btnConfirmDate, this, [this] {
        Driver().setDate(dateValue(dtpDate->date()));
        Driver().ConfirmDate();
    });
    ConnectOperation(btnSetTime, this, [this] {
        Driver().setTime(timeValue(dtpTime->time()));
        Driver().SetTime();
    });
    ConnectOperation(btnSetDateTime, this, [this] { SetCurrentDateTime(); });

    auto* dateBox = named(new QGroupBox(tr_("Дата"), this), "gbDate");
    auto* dateGrid = new QGridLayout(dateBox);
    dateGrid->addWidget(dtpDate, 0, 0);
    dateGrid->addWidget(btnCurrentDate, 0, 1);
    dateGrid->addWidget(btnConfirmDate, 1, 1);
    dateGrid->addWidget(btnSetDate, 2, 1);
    dateGrid->setColumnStretch(2, 1);
    auto* timeBox = named(new QGroupBox(tr_("Время"), this), "gbTime");
    auto* timeGrid = new QGridLayout(timeBox);
    timeGrid->addWidget(dtpTime, 0, 0);
    timeGrid->addWidget(btnCurrentTime, 0, 1);
    timeGrid->addWidget(btnSetTime, 1, 1);
    timeGrid->setColumnStretch(2, 1);
    auto* nowBox = named(new QGroupBox(tr_("Текущие дата и время"), this), "gbCurrent");
    auto* nowGrid = new QGridLayout(nowBox);
    nowGrid->addWidget(lblDateTime, 0, 0);
    nowGrid->addWidget(btnSetDateTime, 0, 1);
    nowGrid->setColumnStretch(2, 1);

    auto* body = new QVBoxLayout;
    body->addWidget(dateBox);
    body->addWidget(timeBox);
    body->addWidget(nowBox);
    body->addStretch(1);
    setBody(this, body);

    Timer = new QTimer(this);
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, [this] { ShowClock(); });
    // The timer only redraws the label; the direct call fills it at once rather than after the
    // first second.
    Timer->start();
    ShowClock();
}

void TfmDateTime::ShowClock()
{
    const QDateTime now = FClock();
    lblDateTime->setText(DateText(now) + QStringLiteral("  ") + TimeText(now));
}

void TfmDateTime::SetCurrentDateTime()
{
    // The date and the time are one moment: when midnight passes between taking the date and
    // setting the time, the new date is set and confirmed again, so the clock is never a day
    // behind.
    TDriver& D = Driver();
    QDateTime now = FClock();
    // Example: the clock reads 23:59:59, the date is set and confirmed, then it reads 00:00:01;
    // the dates differ, so a second pass sets and confirms the new date. At most two passes run,
    // and the time sent is from the last reading, taken after the date was confirmed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QDate date = now.date();
        D.setDate(dateValue(date));
        Check(D.SetDate());
        D.setDate(dateValue(date));
        Check(D.ConfirmDate());
        now = FClock();
        if (now.date() == date)
            break;
    }
    D.setTime(timeValue(now.time()));
    Check(D.SetTime());
}
