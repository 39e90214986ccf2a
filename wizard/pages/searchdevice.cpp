/*
 * Searches every serial port at once, with one TZelmorSearchDevice worker per port, and lists the
 * registers found. Start launches the workers and a 100 ms timer. UpdateView polls their state,
 * adds each successful result once as a row carrying its port number, and stops the timer when no
 * worker is still running. Next looks the chosen row's port up among the workers, stores the
 * device in the controller, points the driver at that port and baud rate, and refuses firmware
 * that is too old. StopSearch only asks the workers to end; clearing FSearchers is what waits for
 * them.
 */
#include "wizard/pages/searchdevice.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/search/baudrate.h"
#include "wizard/search/comportutils.h"
#include "wizard/shell/guard.h"
#include "wizard/shell/widgets.h"
#include "zelmor/zelmor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A function-local static shared by every page instance. While it holds no function, Start
// enumerates the machine's own ports.
TfmSearchDevice::TPortSource& portSource()
{
    static TfmSearchDevice::TPortSource source;
    return source;
}
} // namespace

void TfmSearchDevice::SetPortSource(TPortSource source) { portSource() = std::move(source); }

// An invalid date counts as too old: 23 October 2018 is too old, 24 October 2018 is not.
bool FirmwareTooOld(const QDate& date) { return !date.isValid() || date < QDate(2018, 10, 24); }

TfmSearchDevice::TfmSearchDevice(QWidget* parent) : TParamPage(QStringLiteral("Поиск устройств"), parent)
{
    setObjectName(QStringLiteral("fmSearchDevice"));
    lblStatus = new QLabel(QStringLiteral("Поиск устройств..."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    QFont bold = lblStatus->font();
    bold.setBold(true);
    lblStatus->setFont(bold);
    imgProgress = new TBusyIndicator(this);
    imgProgress->setObjectName(QStringLiteral("imgProgress"));
    lvDevices = new QListWidget(this);
    lvDevices->setObjectName(QStringLiteral("lvDevices"));
    lvDevices->setSelectionMode(QAbstractItemView::SingleSelection);
    btnStop = new QPushButton(QStringLiteral("Остановить поиск"), this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    btnRepeat = new QPushButton(QStringLiteral("Повторить поиск"), this);
    btnRepeat->setObjectName(QStringLiteral("btnRepeat"));
    lblHint = new QLabel(QStringLiteral("Выберите устройство и нажмите \"Далее...\""), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblErrors = new QLabel(this);
    lblErrors->setObjectName(QStringLiteral("lblErrors"));
    lblErrors->setWordWrap(true);
    lblErrors->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblErrors->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnStop);
    buttons->addWidget(btnRepeat);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 8);
    layout->addWidget(lblStatus);
    layout->addWidget(imgProgress);
    layout->addWidget(lvDevices, 1);
    layout->addWidget(lblErrors);
    layout->addLayout(buttons);
    layout->addWidget(lblHint);

    // Polls the workers every 100 ms. Start starts it, and UpdateView stops it once every worker
    // has finished.
    FTimer.setInterval(100);
    connect(&FTimer, &QTimer::timeout, this, &TfmSearchDevice::UpdateView);
    connect(btnStop, &QPushButton::clicked, this, [this] { StopSearch(); });
    connect(btnRepeat, &QPushButton::clicked, this, [this] {
        // Runs inside Guarded. The old workers are told to stop before Start clears and replaces
        // them.
        Guarded(this, [this] {
            StopSearch();
            Start();
        });
    });
    connect(lvDevices, &QListWidget::itemSelectionChanged, this, &TfmSearchDevice::SelectionChanged);
    connect(lvDevices, &QListWidget::itemDoubleClicked, this, [] { Controller().Next(); });
}

TfmSearchDevice::~TfmSearchDevice()
{
    // The timer stops first, so UpdateView cannot poll workers while they are being destroyed.
    // Every worker is asked to stop before the clear waits for any of them.
    FTimer.stop();
    StopSearch();
    FSearchers.clear(); // waits for the workers
}

void TfmSearchDevice::OnShow()
{
    // Next stays off until SelectionChanged sees a selected row.
    Controller().EnableNext(false);
    DisconnectDriver();
    Start();
}

void TfmSearchDevice::Start()
{
    imgProgress->Start();
    // Not the end of the last search: the view shows that only once its timer looks.
    lblStatus->setText(QStringLiteral("Поиск устройств.."));
    btnRepeat->setEnabled(false);
    btnStop->setEnabled(true);
    lvDevices->clear();
    lblErrors->clear();
    lblErrors->hide();
    // Ask every old search to end before waiting for any of them.
    StopSearch();
    FSearchers.clear();
    QList<TSerialPortRec> ports;
    if (portSource()) {
        ports = portSource()();
    } else {
        TSerialPorts all;
        all.Enumerate();
        ports = all.Items();
    }
    for (const TSerialPortRec& port : ports) {
        // Ports without a COM number, or ones on the exclusion list, get no worker.
        if (port.ComNumber < 0 || IsExcludedPort(port))
            continue;
        auto searcher = std::make_unique<TZelmorSearchDevice>();
        // Each worker gets its own port number and is started at once, so all ports are probed
        // side by side.
        searcher->SetParams(TSearchParamsRec{port.ComNumber, 0, 300});
        searcher->Search();
        FSearchers.push_back(std::move(searcher));
    }
    // With no usable ports, the first tick finds nothing running and reports the search as
    // finished.
    FTimer.start();
}

void TfmSearchDevice::StopSearch()
{
    for (auto& s : FSearchers)
        s->Stop();
}

bool TfmSearchDevice::Searching() const
{
    // An empty worker list counts as not searching.
    for (const auto& s : FSearchers)
        if (!s->GetState().Finished)
            return true;
    return false;
}

void TfmSearchDevice::UpdateView()
{
    const bool finished = !Searching();
    if (finished) {
        imgProgress->Stop();
        lblStatus->setText(QStringLiteral("Поиск завершен"));
        btnRepeat->setEnabled(true);
        btnStop->setEnabled(false);
        // The search is over: with the timer stopped, this is the last tick until Start runs
        // again.
        FTimer.stop();
    } else {
        lblStatus->setText(QStringLiteral("Поиск устройств.."));
        btnRepeat->setEnabled(false);
    }
    QStringList problems;
    for (const auto& s : FSearchers) {
        const TSearchState state = s->GetState();
        if (!state.Finished)
            continue;
        // Added marks the worker so that later ticks do not list it twice. The row keeps the port
        // number that Next looks up.
        if (state.Succeded && !state.Added) {
            auto* item = new QListWidgetItem(state.Text, lvDevices);
            item->setData(Qt::UserRole, s->GetParams().PortNumber);
            s->Added();
        } else if (!state.Succeded && state.Text != QStringLiteral("Не найдено") && state.Text != QStringLiteral("Поиск отменен")) {
            problems << QStringLiteral("COM%1: %2").arg(s->GetParams().PortNumber).arg(state.Text);
        }
    }
    // Why a port gave nothing, when it is not just silence (a port held by another program).
    lblErrors->setText(problems.join(u'\n'));
    // The text is rebuilt from all finished workers on every tick, but it is shown only after the
    // whole search has ended.
    lblErrors->setVisible(finished && !problems.isEmpty());
}

// Next is allowed only for a current row that is also selected.
void TfmSearchDevice::SelectionChanged() { Controller().EnableNext(lvDevices->currentItem() && lvDevices->currentItem()->isSelected()); }

void TfmSearchDevice::Next()
{
    StopSearch();
    TController& c = Controller();
    c.GoOn(this);
    TDisconnectGuard disconnect; // also on every refusal below
    DisconnectDriver();
    QListWidgetItem* row = lvDevices->currentItem();
    if (!row || !row->isSelected())
        RaiseError(QStringLiteral("Выберите устройство в списке"));
    const int port = row->data(Qt::UserRole).toInt();
    TZelmorSearchDevice* found = nullptr;
    // The last succeeded worker for that port wins. If a repeated search no longer succeeded
    // there, none is found and the choice is refused.
    for (const auto& s : FSearchers)
        if (s->GetParams().PortNumber == port && s->GetState().Succeded)
            found = s.get();
    if (!found)
        RaiseError(QStringLiteral("Устройство на COM%1 больше не найдено, повторите поиск").arg(port));
    c.SetDevice(found->GetName(), found->GetSerial());
    TDriver& d = Driver();
    // The baud rate is the one the worker found, turned into the driver's code by TZelmorBaudrate.
    d.setConnectionType(0);
    d.setProtocolType(0);
    d.setComNumber(port);
    d.setBaudRate(TZelmorBaudrate::BaudrateToCode(found->GetParams().Baudrate));
    d.setTimeout(1000);
    // The firmware date is read from the driver after the status request and shown in the refusal
    // in the locale's short format.
    Check(d.GetECRStatus());
    const QDateTime firmware = d.ECRSoftDate();
    if (FirmwareTooOld(firmware.date()))
        RaiseError(QStringLiteral("Прошивка ККТ устарела (%1).\n Требуется обновить прошивку")
                       .arg(QLocale().toString(firmware, QLocale::ShortFormat)));
}

void TfmSearchDevice::Prev()
{
    StopSearch();
    // OnShow turned Next off; leaving backwards turns it on again.
    Controller().EnableNext(true);
}

void TfmSearchDevice::Home()
{
    StopSearch();
    Controller().EnableNext(true);
}

// Only asks the workers to stop; the destructor is what waits for them.
void TfmSearchDevice::CloseEvent() { StopSearch(); }
