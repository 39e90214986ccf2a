/*
 * Builds the wizard window and drives page navigation. Pages come from factories into an owning
 * list and a stacked widget, and the controller's CurrentPage and NextPageClass say where a step
 * stands and where it goes. Next runs through RunStep, which disables the buttons and drops input
 * queued meanwhile. Back, Home and settings refuse while a step runs. ShowPage is the one place a
 * page comes on screen, and the page's OnShow has the last word on the buttons. Closing waits out
 * a busy operation.
 */
#include "wizard/shell/mainform.h"
#include "wizard/controller/driverops.h"
#include "wizard/shell/guard.h"
#include "wizard/shell/pagetable.h"
#include "zelmor/zelmor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// The two button pictures, drawn so that the program needs no image files.
QIcon homeIcon()
{
    // Drawn on a transparent 32 by 32 pixmap, the size the buttons' icons are set to: a roof
    // triangle, a wall and a door.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 70, 120), 2));
    p.setBrush(QColor(90, 140, 210));
    QPainterPath roof;
    roof.moveTo(4, 16);
    roof.lineTo(16, 5);
    roof.lineTo(28, 16);
    roof.closeSubpath();
    p.drawPath(roof);
    p.setBrush(QColor(235, 240, 250));
    p.drawRect(8, 16, 16, 12);
    p.setBrush(QColor(150, 100, 60));
    p.drawRect(14, 20, 5, 8);
    return QIcon(pm);
}

QIcon settingsIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 95, 105));
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.rotate(i * 45.0);
        p.drawRect(QRectF(-3, -14, 6, 8));
        p.restore();
    }
    p.drawEllipse(QPointF(0, 0), 10, 10);
    p.setBrush(QColor(240, 240, 240));
    p.drawEllipse(QPointF(0, 0), 4, 4);
    return QIcon(pm);
}

QFrame* line(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

QString WizardCaption(const QString& version, bool x5Mode)
{
    QStringList parts = version.split(u'.');
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    // The caption's words are the program's own, build width included, as in the test bench.
    QString text = QStringLiteral("Quillon %1.%2.%3.%4 (32-bit)")
                       .arg(parts[0].toInt())
                       .arg(parts[1].toInt())
                       .arg(parts[2].toInt())
                       .arg(parts[3].toInt());
    if (x5Mode)
        text += QStringLiteral(" [X5]");
    return text;
}

bool DetectX5Mode(const QStringList& folders)
{
    // Empty entries are skipped, because QDir of an empty path means the current directory. isFile
    // means a folder named X5.ini does not count.
    for (const QString& folder : folders)
        if (!folder.isEmpty() && QFileInfo(QDir(folder).filePath(QStringLiteral("X5.ini"))).isFile())
            return true;
    return false;
}

QStringList X5MarkerFolders()
{
    // The configuration folder is an empty string when Qt cannot determine it, and DetectX5Mode
    // skips it.
    return {QCoreApplication::applicationDirPath(), QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)};
}

namespace quillon {

TfmMain::TfmMain(QWidget* parent) : QWidget(parent)
{
    TController& c = Controller();
    c.X5Mode = DetectX5Mode(X5MarkerFolders());
    setWindowTitle(WizardCaption(QStringLiteral(BRENTA_VERSION), c.X5Mode));
    BuildUi();
    CreatePages(WizardPageTable());
}

// The test constructor leaves the controller's X5Mode and the window caption untouched.
TfmMain::TfmMain(const QList<TPageFactory>& pages, QWidget* parent) : QWidget(parent)
{
    BuildUi();
    CreatePages(pages);
}

TfmMain::~TfmMain()
{
    // Background work first (it may use the driver), then the pages, then the driver.
    BroadcastClose();
    FPages.Clear();
    FreeDriver();
    // The controller must not keep a pointer to a freed page. The shell is cleared only if it is
    // still this window, so a registration by another window survives.
    TController& c = Controller();
    c.CurrentPage = nullptr;
    if (c.Shell() == this)
        c.SetShell(nullptr);
}

void TfmMain::BuildUi()
{
    setObjectName(QStringLiteral("fmMain"));
    // The window becomes the controller's shell here, before CreatePages constructs any page.
    Controller().SetShell(this);
    resize(730, 458);

    pnlTop = new QLabel(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(41);
    pnlTop->setAlignment(Qt::AlignCenter);
    pnlTop->setAutoFillBackground(true);
    QPalette pal = pnlTop->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pnlTop->setPalette(pal);
    QFont topFont(QStringLiteral("Arial"));
    topFont.setPixelSize(15);
    topFont.setBold(true);
    pnlTop->setFont(topFont);

    pnlSite = new QStackedWidget(this);
    pnlSite->setObjectName(QStringLiteral("pnlSite"));

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(66);
    btnHome = new QToolButton(pnlBottom);
    btnHome->setObjectName(QStringLiteral("btnHome"));
    btnHome->setToolTip(QStringLiteral("Вернуться в начало"));
    btnHome->setIcon(homeIcon());
    btnHome->setIconSize(QSize(32, 32));
    btnHome->setAutoRaise(true);
    btnMenu = new QToolButton(pnlBottom);
    btnMenu->setObjectName(QStringLiteral("btnMenu"));
    btnMenu->setToolTip(QStringLiteral("Настройки драйвера"));
    btnMenu->setIcon(settingsIcon());
    btnMenu->setIconSize(QSize(32, 32));
    btnMenu->setAutoRaise(true);
    pnlButtons = new QWidget(pnlBottom);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->setFixedSize(297, 51);
    btnPrev = new QPushButton(QStringLiteral("< Назад"), pnlButtons);
    btnPrev->setObjectName(QStringLiteral("btnPrev"));
    btnPrev->setFixedSize(132, 33);
    btnNext = new QPushButton(QStringLiteral("Далее >"), pnlButtons);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setFixedSize(132, 33);
    btnNext->setDefault(true);
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(9, 9, 9, 9);
    buttons->addWidget(btnPrev);
    buttons->addWidget(btnNext);

    // Home and settings are as wide as each other, so the centre panel stays centred.
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(8, 0, 8, 0);
    bottom->addWidget(btnHome);
    bottom->addStretch(1);
    bottom->addWidget(pnlButtons);
    bottom->addStretch(1);
    bottom->addWidget(btnMenu);

    // What a step waits for, shown while the register keeps it waiting.
    pnlBusy = new QWidget(this);
    pnlBusy->setObjectName(QStringLiteral("pnlBusy"));
    lblBusy = new QLabel(pnlBusy);
    lblBusy->setObjectName(QStringLiteral("lblBusy"));
    lblBusy->setTextFormat(Qt::PlainText);
    pbBusy = new QProgressBar(pnlBusy);
    pbBusy->setObjectName(QStringLiteral("pbBusy"));
    pbBusy->setFixedWidth(160);
    pbBusy->setTextVisible(false);
    auto* busy = new QHBoxLayout(pnlBusy);
    busy->setContentsMargins(12, 4, 12, 4);
    busy->addWidget(lblBusy, 1);
    busy->addWidget(pbBusy);
    pnlBusy->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTop);
    layout->addWidget(line(this));
    layout->addWidget(pnlSite, 1);
    layout->addWidget(pnlBusy);
    layout->addWidget(line(this));
    layout->addWidget(pnlBottom);

    connect(btnNext, &QPushButton::clicked, this, &TfmMain::DoNext);
    connect(btnPrev, &QPushButton::clicked, this, &TfmMain::DoPrev);
    connect(btnHome, &QToolButton::clicked, this, &TfmMain::DoHome);
    connect(btnMenu, &QToolButton::clicked, this, &TfmMain::DoSettings);
    // Return and Enter go through Next, which clicks only an enabled Next button. So the keys do
    // nothing while a step or a page has it disabled.
    for (QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &TfmMain::Next);
}

void TfmMain::CreatePages(const QList<TPageFactory>& pages)
{
    for (const TPageFactory& f : pages)
        AddPage(f());
    // With no pages, Item(0) gives nullptr, and the navigation handlers then find no current page
    // and return early.
    Controller().CurrentPage = FPages.Item(0);
}

void TfmMain::AddPage(TParamPage* page)
{
    FPages.Add(page);
    pnlSite->addWidget(page); // the stack grows the window to fit the largest page
}

void TfmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Start ignores every show after the first, so hiding and showing the window again does not
    // reset the wizard.
    Start();
}

void TfmMain::Start()
{
    if (FStarted)
        return;
    FStarted = true;
    // Index 0 is the page of the first factory. NextPageClass is preset to the work type page
    // class, as DoHome does.
    Controller().NextPageClass = WizardPageClass(TPageId::SelectWorkType);
    ShowPage(0);
}

void TfmMain::ShowPage(int index)
{
    // FShows counts every call, even when no page has that index. RunStep compares it to tell
    // whether a step switched pages.
    ++FShows;
    // All four buttons are enabled first, so a refusal from the previous page does not carry over.
    // Back is then disabled on index 0, and OnShow may change any of them.
    btnNext->setEnabled(true);
    btnPrev->setEnabled(true);
    btnHome->setEnabled(true);
    btnMenu->setEnabled(true);
    TParamPage* page = FPages.Item(index);
    if (!page)
        return;
    // FIndex starts at -1, so the first call always switches the stack and the caption. Re-showing
    // the current page skips both and only reruns OnShow.
    if (index != FIndex) {
        pnlSite->setCurrentWidget(page);
        pnlTop->setText(page->Caption());
        FIndex = index;
    }
    btnPrev->setEnabled(index != 0);
    // Last, and also when the page is already on screen: the page decides its buttons (a Home on
    // the connect page must not re-enable what the page refused). A failure leaves the switch
    // complete; the user can still go back.
    if (!Guarded(this, [page] { page->OnShow(); }))
        DisconnectDriver();
}

void TfmMain::Next()
{
    if (btnNext->isEnabled())
        btnNext->click();
}

void TfmMain::Prev()
{
    if (btnPrev->isEnabled())
        btnPrev->click();
}

void TfmMain::Home()
{
    if (btnHome->isEnabled())
        btnHome->click();
}

void TfmMain::EnableNext(bool enable)
{
    if (btnNext->isEnabled() != enable)
        btnNext->setEnabled(enable);
}

void TfmMain::EnablePrev(bool enable)
{
    if (btnPrev->isEnabled() != enable)
        btnPrev->setEnabled(enable);
}

void TfmMain::EnableHome(bool enable) { btnHome->setEnabled(enable); }

void TfmMain::EnableSettings(bool enable) { btnMenu->setEnabled(enable); }

TParamPage* TfmMain::FindPageByClass(const QMetaObject* cls) const { return FPages.PageByClass(cls); }

void TfmMain::RunStep(const std::function<void()>& step)
{
    // Calls made while a step runs return at once, including those from the event processing at
    // the end of this method.
    if (FInStep)
        return;
    FInStep = true;
    // The states are saved before everything is disabled, so a refused step can put back exactly
    // what the page had set.
    const bool next = btnNext->isEnabled(), prev = btnPrev->isEnabled(), home = btnHome->isEnabled(), menu = btnMenu->isEnabled();
    btnNext->setEnabled(false);
    btnPrev->setEnabled(false);
    btnHome->setEnabled(false);
    btnMenu->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Example: FShows is 4 here. If the step reaches ShowPage it becomes 5, and the new page's
    // OnShow keeps its own button states. If it stays 4, the saved states return.
    const int shows = FShows;
    {
        // The window keeps painting while the register answers; the page's caption names the step.
        TUiActivity activity(pnlTop->text());
        step();
    }
    // A refused step leaves the page as it was, its buttons too.
    if (FShows == shows) {
        btnNext->setEnabled(next);
        btnPrev->setEnabled(prev);
        btnHome->setEnabled(home);
        btnMenu->setEnabled(menu);
    }
    QApplication::restoreOverrideCursor();
    // Input that arrived during the step reaches the handlers now, while they refuse it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // FInStep is cleared only after the queued events ran, so DoPrev, DoHome, DoSettings and
    // nested RunStep calls have refused them.
    FInStep = false;
}

TUiBusyPresenter TfmMain::BusyPresenter()
{
    // The callbacks can outlive the window, so each holds a QPointer and does nothing once the
    // window is deleted.
    QPointer<TfmMain> self(this);
    TUiBusyPresenter p;
    p.Show = [self](const QString& name) {
        if (!self)
            return;
        self->lblBusy->setText(QStringLiteral("Выполняется: %1").arg(name));
        self->pnlBusy->show();
    };
    p.Progress = [self](int done, int total) {
        if (!self)
            return;
        // Without a total the bar only says that the wizard works.
        self->pbBusy->setRange(0, qMax(0, total));
        if (total > 0)
            self->pbBusy->setValue(qBound(0, done, total));
    };
    p.Hide = [self] {
        if (!self)
            return;
        self->pnlBusy->hide();
        self->lblBusy->clear();
        self->pbBusy->setRange(0, 0);
    };
    return p;
}

void TfmMain::DoNext()
{
    RunStep([this] { NextStep(); });
}

void TfmMain::NextStep()
{
    TController& c = Controller();
    TParamPage* current = c.CurrentPage ? c.CurrentPage : FPages.Item(FIndex);
    if (!current)
        return;
    // A Next refused by an exception, caught by Guarded, leaves the page, CurrentPage and PrevPage
    // untouched.
    if (!Guarded(this, [current] { current->Next(); }))
        return;
    // NextPageClass is read after the page's Next ran and matched against the first page of that
    // class or a subclass. A null or unknown class gives -1, and the step lands on index 0.
    int index = FPages.IndexByClass(c.NextPageClass);
    if (index < 0)
        index = 0;
    TParamPage* target = FPages.Item(index);
    c.CurrentPage = target;
    if (target != current) // a page is never its own way back
        target->PrevPage = current;
    ShowPage(index);
}

void TfmMain::DoPrev()
{
    if (FInStep)
        return;
    TController& c = Controller();
    TParamPage* current = c.CurrentPage ? c.CurrentPage : FPages.Item(FIndex);
    if (!current)
        return;
    if (!Guarded(this, [current] { current->Prev(); }))
        return;
    // A page with no PrevPage, or with one not in the list, gives -1, so Back goes to index 0.
    int index = FPages.IndexOf(current->PrevPage);
    if (index < 0)
        index = 0;
    c.CurrentPage = FPages.Item(index);
    ShowPage(index);
}

void TfmMain::DoHome()
{
    if (FInStep)
        return;
    TController& c = Controller();
    if (TParamPage* current = c.CurrentPage ? c.CurrentPage : FPages.Item(FIndex))
        Guarded(this, [current] { current->Home(); });
    c.NextPageClass = WizardPageClass(TPageId::SelectWorkType);
    c.CurrentPage = FPages.Item(0);
    ShowPage(0);
}

void TfmMain::DoSettings()
{
    if (FInStep)
        return;
    Guarded(this, [this] {
        TDriver& d = Driver();
        // The driver is disconnected before its properties dialog opens, with this window as the
        // dialog's parent. Any exception, Check's included, ends in Guarded.
        d.Disconnect();
        d.setDialogParent(this);
        Check(d.ShowProperties());
    });
}

void TfmMain::BroadcastClose()
{
    // A page's exception is swallowed so the remaining pages still stop their work. The destructor
    // calls this too, and there nothing may escape.
    for (int i = 0; i < FPages.Count(); ++i) {
        TParamPage* page = FPages.Item(i);
        try {
            page->CloseEvent();
        } catch (...) {
        }
    }
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    // A registration cut off half-way leaves the register half-written: the step ends first.
    if (TUiBusy::Busy()) {
        event->ignore();
        const auto answer = QMessageBox::question(this, QStringLiteral("Внимание"),
                                                  QStringLiteral("Выполняется операция. Закрыть программу после её завершения?"));
        // FClosePending keeps a second close request from starting a second timer. Answering No
        // leaves the window open with nothing scheduled.
        if (answer == QMessageBox::Yes && !FClosePending) {
            FClosePending = true;
            auto* wait = new QTimer(this);
            connect(wait, &QTimer::timeout, this, [this, wait] {
                // Polls every 100 ms. Once nothing is busy, the timer is deleted and close() runs
                // closeEvent again, which now reaches BroadcastClose.
                if (TUiBusy::Busy())
                    return;
                wait->deleteLater();
                FClosePending = false;
                close();
            });
            wait->start(100);
        }
        return;
    }
    BroadcastClose();
    QWidget::closeEvent(event);
}

} // namespace quillon
