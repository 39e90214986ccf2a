#pragma once
// "Дата и время": the register's clock, by date (set, then confirmed), by time, or both from the
// computer's clock.
#include "shell/page.h"

#include <QDateTime>
#include <functional>

class QDateEdit;
class QLabel;
class QTimeEdit;
class QTimer;

class TfmDateTime : public TPage {
    Q_OBJECT
public:
    explicit TfmDateTime(QWidget* parent = nullptr);
    // Where "now" comes from (the computer's clock; tests give their own).
    void SetClock(std::function<QDateTime()> Clock) { FClock = std::move(Clock); }

private:
    void ShowClock();
    void SetCurrentDateTime();

    std::function<QDateTime()> FClock;
    QDateEdit* dtpDate;
    QTimeEdit* dtpTime;
    QLabel* lblDateTime;
    QTimer* Timer;
};
