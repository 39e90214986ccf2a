#pragma once
// "Проверка состояния": before a registration, a re-registration or closing the FN the register
// must have its shift closed and every document sent to the OFD. Shows the register's clock
// against the computer's, closes the shift and sets the register's clock.
#include "wizard/shell/parampage.h"

#include <QColor>

class QLabel;
class QPushButton;

// "время совпадает" for 0 seconds; otherwise the minutes (from one minute on) and the seconds,
// " 59 сек.", "1 мин. 0 сек.". The sign does not matter.
QString ClockDifferenceText(qint64 seconds);
QColor ClockDifferenceColor(qint64 seconds);

class TfmCheckStatus : public TParamPage {
    Q_OBJECT
public:
    explicit TfmCheckStatus(QWidget* parent = nullptr);
    void OnShow() override;
    void Prev() override { LeaveDevice(); }
    void Home() override { LeaveDevice(); }
    void CloseEvent() override { LeaveDevice(); }

    // Reads the register's state and decides the buttons; "Далее >" stays disabled when the
    // check fails.
    void UpdateState();
    void CloseSession();
    void SyncDateTime();
    void SkipCheck();

protected:
    // The variants name their successor after this.
    void LeaveDevice();
    // What stops the job in the FN's state (empty: nothing); read on the connected driver.
    virtual QString FNStateProblem() { return {}; }

private:
    void SetStatus(const QString& text, const QColor& color);

    QLabel* lblTimeKKT;
    QLabel* lblTimePC;
    QLabel* lblTimeDiff;
    QLabel* lblOFDStatus;
    QPushButton* btnRefresh;
    QPushButton* btnCloseSession;
    QPushButton* btnSyncTime;
    QPushButton* btnSkipCheck;
};

class TFmCheckStatusBeforeRegistration : public TfmCheckStatus {
    Q_OBJECT
public:
    using TfmCheckStatus::TfmCheckStatus;
    void Next() override;

protected:
    // A registration needs an FN ready for it: set up and not yet in (or past) the fiscal mode.
    QString FNStateProblem() override;
};

// The text that stops a first registration in an FN whose life state is lifeState (empty when
// the FN is ready for it).
QString RegistrationFNStateProblem(int lifeState);

class TFmCheckStatusBeforeReRegistration : public TfmCheckStatus {
    Q_OBJECT
public:
    using TfmCheckStatus::TfmCheckStatus;
    void Next() override;
};

class TFmCheckStatusBeforeCloseFN : public TfmCheckStatus {
    Q_OBJECT
public:
    using TfmCheckStatus::TfmCheckStatus;
    void Next() override;
};
