#pragma once
// "Поиск устройств": every serial port searched at once, one worker per port; the registers found
// are listed, and the chosen one becomes the wizard's connection.
#include "wizard/search/comportutils.h"
#include "wizard/search/zelmorsearchdevice.h"
#include "wizard/shell/parampage.h"

#include <QDate>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class TBusyIndicator;

// Firmware built before 24 October 2018 is too old for the wizard.
bool FirmwareTooOld(const QDate& date);

class TfmSearchDevice : public TParamPage {
    Q_OBJECT
public:
    explicit TfmSearchDevice(QWidget* parent = nullptr);
    ~TfmSearchDevice() override;

    void OnShow() override;
    void Next() override;
    void Prev() override;
    void Home() override;
    void CloseEvent() override;

    // Starts a new search over all ports.
    void Start();
    void StopSearch();
    // The timer's refresh: status, buttons and the rows of finished searches.
    void UpdateView();
    bool Searching() const;
    const std::vector<std::unique_ptr<TZelmorSearchDevice>>& Searchers() const { return FSearchers; }
    // Where the ports come from (tests give a fixed list); empty: this machine's ports.
    using TPortSource = std::function<QList<TSerialPortRec>()>;
    static void SetPortSource(TPortSource source);

private:
    void SelectionChanged();

    QLabel* lblStatus;
    TBusyIndicator* imgProgress;
    QListWidget* lvDevices;
    QPushButton* btnStop;
    QPushButton* btnRepeat;
    QLabel* lblHint;
    QLabel* lblErrors;
    QTimer FTimer;
    std::vector<std::unique_ptr<TZelmorSearchDevice>> FSearchers;
};
