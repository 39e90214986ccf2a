/*
 * Builds the driver test window: a coloured top band, a list of page groups beside a stacked site
 * of tabbed pages, and an info panel with the result, exchanged bytes, time, operator and
 * password. The constructor creates the pages from the catalogue and initialises them, then
 * restores the stored settings, and only then sets the password field from the driver. The
 * destructor saves the settings before it deletes the pages and frees the driver. The page
 * notifier calls PagesChanged with false before an operation and with true after it, so the panel
 * is first cleared and timed, then filled from the driver. While TShellBusy reports busy, the
 * list, buttons, password, menu and tab bars are disabled, page switching is refused and a close
 * is deferred.
 */
#include "shell/mainwindow.h"
#include "driver/logfile.h"
#include "driver/uibusy.h"
#include "driver/untdriver.h"
#include "shell/opresult.h"
#include "zelmor/callwaiter.h"
#include "shell/about.h"
#include "shell/busy.h"
#include "shell/controlparams.h"
#include "shell/language.h"
#include "shell/operation.h"
#include "shell/page.h"
#include "shell/passwordedit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// This size is in unscaled pixels, unlike the sizes below. AdjustListWidth never sets the list's
// maximum width below it.
constexpr int ListMinWidth = 14;
// Sizes as the window was laid out for 8-point MS Sans Serif; they grow with our font (Scaled).
constexpr int ClientWidth = 745;
constexpr int ClientHeight = 510;
constexpr int ListWidth = 165;
// This is the ceiling for the list's maximum width in AdjustListWidth, however wide the window
// gets.
constexpr int ListSplitterLimit = 200;
constexpr int TopBandHeight = 41;
constexpr int InfoHeight = 86;

// The band at the top of the window with the maker's mark at its right edge.
class TopBand : public QWidget {
public:
    TopBand(QWidget* parent, int height) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pnlTop"));
        setFixedHeight(height);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 124, 176));
        p.setRenderHint(QPainter::Antialiasing);
        QFont f = font();
        f.setPointSize(16);
        f.setBold(true);
        f.setItalic(true);
        p.setFont(f);
        const QString mark = QStringLiteral("Ulmar");
        const int w = QFontMetrics(f).horizontalAdvance(mark);
        // The 30 px badge starts 52 px left of the mark, so it ends at width()-w-22. That leaves 8
        // px before the text rectangle, which starts at width()-w-14.
        const QRect box(width() - w - 52, 6, 30, 29);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawRoundedRect(box, 4, 4);
        p.setBrush(QColor(0, 124, 176));
        for (int i = 0; i < 3; ++i) // a paper roll leaving the register
            p.drawRect(box.left() + 7, box.top() + 6 + i * 6, 16, 3);
        p.setPen(Qt::white);
        p.drawText(QRect(width() - w - 14, 0, w + 8, height()), Qt::AlignVCenter | Qt::AlignLeft, mark);
    }
};

// The edit is either one made elsewhere (the ResultLine) or a plain new one. In both cases it is
// named, made read-only and returned so it can be stored in a field.
QLineEdit* readOnlyEdit(QWidget* parent, const char* name, QLineEdit* e = nullptr)
{
    if (!e)
        e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

// The result line: a message too long for it is shown elided, whole in its tooltip and the log.
class ResultLine : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    void SetFullText(const QString& text)
    {
        FFull = text;
        Fit();
        // Fit sets a tooltip only when it elides, so only a message that did not fit is logged. An
        // empty text is never logged.
        if (toolTip() == FFull && !FFull.isEmpty())
            GlobalLogger().Info(QStringLiteral("Результат: ") + FFull);
    }
    QString FullText() const { return FFull; }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QLineEdit::resizeEvent(e);
        Fit();
    }
    void showEvent(QShowEvent* e) override
    {
        QLineEdit::showEvent(e);
        Fit();
    }

private:
    void Fit()
    {
        // Room for the text inside the frame; before the window is laid out the text stays whole.
        const int room = width() - textMargins().left() - textMargins().right() - 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4;
        const bool elide = isVisible() && fontMetrics().horizontalAdvance(FFull) > room;
        setText(elide ? fontMetrics().elidedText(FFull, Qt::ElideRight, room) : FFull);
        setToolTip(elide ? FFull : QString());
        // Puts the cursor at the start so that the beginning of the message is the part shown.
        setCursorPosition(0);
    }
    QString FFull;
};

} // namespace

double TfmMain::FontScale(const QFont& Font)
{
    // Dialog base units: the average width of the Latin letters (rounded up half a pixel) and the
    // line height; 8-point MS Sans Serif at 96 dpi has 6 x 13. One factor for both directions,
    // the larger, keeps the proportions and lets every text fit.
    const QFontMetricsF fm(Font);
    const double letters = fm.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // letters/26 is the mean letter advance, and (mean+1)/2 turns it into the horizontal base
    // unit. Example: a font with letters averaging 8 px and a height of 16 gives baseX 4.5 (factor
    // 0.75) and baseY 16 (factor 1.23). The scale is therefore 1.23, and the client width of 745
    // becomes 917. Fonts smaller than the reference never shrink the window below factor 1.
    const double baseX = (letters / 26 + 1) / 2;
    const double baseY = fm.height();
    return qMax(1.0, qMax(baseX / 6, baseY / 13));
}

// Rounds to the nearest pixel. With FScale 1.25, ListWidth 165 becomes 206.
int TfmMain::Scaled(int Pixels) const { return qRound(Pixels * FScale); }

TfmMain::TfmMain(const QList<TCatalogueGroup>& catalogue, QWidget* parent) : TBaseForm(parent), FPages(new TPages)
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(tr_("Тест драйвера"));

    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(tr_("Файл"));
    file->addAction(tr_("Свойства драйвера..."), this, [this] { ShowProperties(false); });
    file->addSeparator();
    file->addAction(tr_("В&ыход"), this, &QWidget::close);
    QMenu* lang = menuBar->addMenu(tr_("Язык"));
    actRussian = lang->addAction(QStringLiteral("Русский"), this, [this] { ChooseLanguage(QStringLiteral("RU")); });
    actEnglish = lang->addAction(QStringLiteral("English"), this, [this] { ChooseLanguage(QStringLiteral("EN")); });
    actRussian->setCheckable(true);
    actEnglish->setCheckable(true);
    // Russian is checked by default here; UpdateLanguage at the end of the constructor sets both
    // checks from the stored language.
    actRussian->setChecked(true);
    QMenu* help = menuBar->addMenu(tr_("Справка"));
    help->addAction(tr_("О программе..."), this, &TfmMain::ShowAbout);

    // FScale must be set before the first Scaled call, which is the top band's height on the next
    // line.
    FScale = FontScale(font());
    auto* top = new TopBand(this, Scaled(TopBandHeight));

    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("pnlMain"));
    FSplitter->setChildrenCollapsible(false);
    FListBox = new QListWidget(FSplitter);
    FListBox->setObjectName(QStringLiteral("ListBox"));
    FListBox->setMinimumWidth(ListMinWidth);
    FListBox->setMaximumWidth(Scaled(ListWidth));
    FListBox->setStyleSheet(QStringLiteral("QListWidget::item { height: 22px; }"));
    FListBox->setUniformItemSizes(true);
    FSite = new QWidget(FSplitter);
    FSite->setObjectName(QStringLiteral("pnlSite"));
    (new QStackedLayout(FSite))->setContentsMargins(0, 0, 0, 0);
    FSplitter->addWidget(FListBox);
    FSplitter->addWidget(FSite);
    FSplitter->setStretchFactor(1, 1);
    // The initial split gives the list its scaled width and the site the rest of the client width.
    // Stretch factor 1 hands any extra width to the site when the window grows.
    FSplitter->setSizes({Scaled(ListWidth), Scaled(ClientWidth - ListWidth)});

    auto* info = new QWidget(this);
    info->setObjectName(QStringLiteral("pnlInfo"));
    info->setFixedHeight(Scaled(InfoHeight));
    auto* grid = new QGridLayout(info);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(3);
    // edtResult is really a ResultLine. PagesChanged, ResultText and the busy presenter cast it
    // back to that type, so it must stay one.
    edtResult = readOnlyEdit(info, "edtResult", new ResultLine(info));
    pbBusy = new QProgressBar(info);
    pbBusy->setObjectName(QStringLiteral("pbBusy"));
    pbBusy->setMaximumWidth(Scaled(120));
    // The bar stays hidden until the busy presenter reports a total above zero.
    pbBusy->hide();
    edtInput = readOnlyEdit(info, "edtInput");
    edtOutput = readOnlyEdit(info, "edtOutput");
    edtTime = readOnlyEdit(info, "edtTime");
    edtOperator = readOnlyEdit(info, "edtOperator");
    edtPassword = new TPasswordEdit(info);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    for (QLineEdit* e : {edtResult, edtInput, edtOutput})
        e->setMinimumWidth(200);
    for (QLineEdit* e : {static_cast<QLineEdit*>(edtPassword), edtTime, edtOperator})
        e->setFixedWidth(90);
    btnProperties = new QPushButton(tr_("Настройка свойств"), info);
    btnProperties->setObjectName(QStringLiteral("btnProperties"));
    btnClose = new QPushButton(tr_("Закрыть"), info);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    grid->addWidget(new QLabel(tr_("Результат:"), info), 0, 0);
    auto* resultRow = new QHBoxLayout;
    resultRow->setContentsMargins(0, 0, 0, 0);
    resultRow->addWidget(edtResult, 1);
    resultRow->addWidget(pbBusy);
    grid->addLayout(resultRow, 0, 1);
    grid->addWidget(new QLabel(tr_("Передано:"), info), 1, 0);
    grid->addWidget(edtInput, 1, 1);
    grid->addWidget(new QLabel(tr_("Принято:"), info), 2, 0);
    grid->addWidget(edtOutput, 2, 1);
    grid->addWidget(new QLabel(tr_("Пароль:"), info), 0, 2);
    grid->addWidget(edtPassword, 0, 3);
    grid->addWidget(new QLabel(tr_("Время:"), info), 1, 2);
    grid->addWidget(edtTime, 1, 3);
    grid->addWidget(new QLabel(tr_("Оператор:"), info), 2, 2);
    grid->addWidget(edtOperator, 2, 3);
    grid->addWidget(btnProperties, 0, 4);
    grid->addWidget(btnClose, 2, 4);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(top);
    layout->addWidget(FSplitter, 1);
    layout->addWidget(info);

    // The menu bar's height is added because ClientHeight covers only the client area. The
    // centring that follows may later be overridden by LoadParams.
    resize(Scaled(ClientWidth), Scaled(ClientHeight) + menuBar->sizeHint().height());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(FListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Clicking the current row fires no currentRowChanged, so this handler still shows the
        // clicked page. ShowPage does nothing when that page is already shown.
        ShowPage(item->data(Qt::UserRole).value<TPage*>());
    });
    connect(FListBox, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 arrives when the list has no current row, so it is filtered out.
        if (row >= 0 && row < GroupCount())
            ShowPage(Group(row));
    });
    connect(FSplitter, &QSplitter::splitterMoved, this, [this] { AdjustListWidth(); });
    connect(btnProperties, &QPushButton::clicked, this, [this] { ShowProperties(true); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(&TShellBusy::Instance(), &TShellBusy::BusyChanged, this, &TfmMain::BusyChanged);

    // Start-up, in order: pages, their initialisation, the stored settings, then the driver's password.
    PageNotifier().SetOnChange([this](TPageNotifier*, bool v) { PagesChanged(v); });
    CreatePages(catalogue);
    // This runs after CreatePages so that every page exists before any of them initialises.
    InitializePages();
    // The restored password text reaches the driver through the field's change handler.
    connect(edtPassword, &QLineEdit::textChanged, this, &TfmMain::PasswordChanged);
    // The flag makes PasswordChanged treat the restored password text leniently while LoadParams
    // runs.
    FLoading = true;
    LoadParams();
    FLoading = false;
    // After the user finishes editing, the field again shows the password the driver actually
    // holds. A rejected entry is replaced in this way.
    connect(edtPassword, &QLineEdit::editingFinished, this, [this] {
        Guarded(this, [this] { edtPassword->setText(QString::number(Driver().Password())); });
    });
    Guarded(this, [this] {
        UpdateCaption();
        // Setting this text runs PasswordChanged outside loading, which hands the driver's own
        // password back to it.
        edtPassword->setText(QString::number(Driver().Password()));
    });
    UpdateLanguage();
    // This list is filled last, once all these widgets exist. Tab bars are not in it; BusyChanged
    // handles them per group.
    FBlockedWhileBusy = {FListBox, btnProperties, btnClose, edtPassword, menuBar};
}

TfmMain::~TfmMain()
{
    // Settings are saved while the list, pages and geometry still exist. The notifier is detached
    // before the pages are deleted, so no late change reaches PagesChanged.
    SaveParams();
    FPage = nullptr;
    PageNotifier().SetOnChange({});
    delete FPages;
    FreeDriver();
}

int TfmMain::GroupCount() const { return FListBox->count(); }

TfmTabbedPage* TfmMain::Group(int index) const
{
    QListWidgetItem* item = FListBox->item(index);
    // Items hold TPage pointers. item() is null for an index out of range, such as -1, and
    // qobject_cast gives null for a page that is not tabbed.
    return item ? qobject_cast<TfmTabbedPage*>(item->data(Qt::UserRole).value<TPage*>()) : nullptr;
}

QString TfmMain::VersionText() { return QStringLiteral(BRENTA_VERSION); }

QString TfmMain::GetDefCaption()
{
    return tr_("Тест драйвера") + u' ' + QStringLiteral("кассовой техники") + u' ' + VersionText() + QStringLiteral(" (32-bit)");
}

int TfmMain::BaudRateOfIndex(int index)
{
    static const int rates[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
    // Indices 0 to 9 map to 2400 through 921600; any other index gives 4800. Example: index 6
    // gives 115200.
    return index >= 0 && index < 10 ? rates[index] : 4800;
}

QString TfmMain::CaptionFor(int connectionType, int comNumber, int baudRate, const QString& computerName,
                            const QString& ipAddress, int tcpPort)
{
    const QString def = GetDefCaption();
    // Type 0 shows the port and rate, types 1 and 2 add the computer name, and type 6 shows the
    // address and port. Any other type gets only the default caption. Example: type 0, COM 3, rate
    // index 2 gives " [Serial: COM3 Baudrate 9600]".
    switch (connectionType) {
    case 0:
        return def + QStringLiteral(" [Serial: COM%1 Baudrate %2]").arg(comNumber).arg(BaudRateOfIndex(baudRate));
    case 1:
    case 2:
        return def + QStringLiteral(" [DCOM:%1 COM%2 Baudrate %3]").arg(computerName).arg(comNumber).arg(BaudRateOfIndex(baudRate));
    case 6:
        return def + QStringLiteral(" [TCP: %1: %2]").arg(ipAddress).arg(tcpPort);
    default:
        return def;
    }
}

void TfmMain::UpdateCaption()
{
    TDriver& d = Driver();
    setWindowTitle(CaptionFor(d.ConnectionType(), d.ComNumber(), d.BaudRate(), d.ComputerName(), d.IPAddress(), d.TCPPort()));
}

void TfmMain::CreatePages(const QList<TCatalogueGroup>& catalogue)
{
    for (const TCatalogueGroup& g : catalogue) {
        // Captions flagged Translate go through the catalogue; the others are shown as UTF-8
        // exactly as given. Each page factory is called with a null parent, and AddTabItem skips a
        // null result.
        TfmTabbedPage* container = AddTabbedPage(g.Translate ? tr_(g.Caption) : QString::fromUtf8(g.Caption));
        for (const auto& make : g.Pages)
            AddTabItem(container, make(nullptr));
    }
}

TfmTabbedPage* TfmMain::AddTabbedPage(const QString& Caption)
{
    auto* page = new TfmTabbedPage(FSite);
    // Names as a form framework gives them: the first keeps its own, the others are numbered.
    if (FTabbedCount > 0)
        page->setObjectName(QStringLiteral("fmTabbedPage_%1").arg(FTabbedCount));
    ++FTabbedCount;
    page->SetOwner(FPages);
    FSite->layout()->addWidget(page);
    // The page stays hidden until ShowPage selects it.
    page->hide();
    // Items are numbered from 1, zero-padded to two digits. The first reads "  01. Caption" and
    // the twelfth "  12. Caption".
    auto* item = new QListWidgetItem(QStringLiteral("  %1. %2").arg(FListBox->count() + 1, 2, 10, QLatin1Char('0')).arg(Caption));
    item->setData(Qt::UserRole, QVariant::fromValue<TPage*>(page));
    item->setToolTip(Caption); // the list is narrow; the whole caption on hover
    FListBox->addItem(item);
    return page;
}

void TfmMain::AddTabItem(TfmTabbedPage* TabbedPage, TPage* Page)
{
    if (!TabbedPage || !Page)
        return;
    Page->SetOwner(FPages);
    TabbedPage->AddPage(Page);
}

void TfmMain::InitializePages()
{
    for (int i = 0; i < FPages->Count(); ++i)
        FPages->Item(i)->Initialize();
}

void TfmMain::ShowPage(TPage* Page)
{
    // When the page is already shown, nothing is written back or reloaded.
    if (Page == FPage)
        return;
    if (TShellBusy::Instance().IsBusy())
        return; // never switch away from a running operation
    // The page being left writes its controls back before the new page reads its values in
    // UpdatePage.
    if (FPage)
        FPage->UpdateObject();
    if (Page) {
        static_cast<QStackedLayout*>(FSite->layout())->setCurrentWidget(Page);
        Page->setVisible(true);
        Page->UpdatePage();
    }
    if (FPage && FPage != Page)
        FPage->hide();
    FPage = Page;
    // Finds the list row that holds the page. For a null page or one not in the list the result is
    // -1, and the current row is left alone.
    const int row = FPages ? [&] {
        for (int i = 0; i < GroupCount(); ++i)
            if (Group(i) == Page)
                return i;
        return -1;
    }() : -1;
    if (row >= 0 && FListBox->currentRow() != row) {
        // The blocker keeps setCurrentRow from calling ShowPage again through currentRowChanged.
        const QSignalBlocker block(FListBox);
        FListBox->setCurrentRow(row);
    }
    AdjustListWidth();
}

void TfmMain::AdjustListWidth()
{
    int limit = Scaled(ListWidth);
    if (FPage)
        limit = qMax(FListBox->minimumWidth(), width() - FPage->minimumSizeHint().width() - 20);
    FListBox->setMaximumWidth(qMin(limit, Scaled(ListSplitterLimit)));
}

void TfmMain::resizeEvent(QResizeEvent* e)
{
    TBaseForm::resizeEvent(e);
    AdjustListWidth();
}

int TfmMain::GetTabIndex() const
{
    TfmTabbedPage* g = Group(FListBox->currentRow());
    // Falls back to 0 when no group is current.
    return g ? g->PageControl()->currentIndex() : 0;
}

void TfmMain::SetTab(int Index)
{
    TfmTabbedPage* g = Group(FListBox->currentRow());
    // A stored index outside the current group's tabs leaves the selected tab unchanged.
    if (g && Index >= 0 && Index < g->PageControl()->count())
        g->PageControl()->setCurrentIndex(Index);
}

void TfmMain::LoadParams()
{
    // Plain combo boxes start at their first item, or at the one their page names as its default
    // (property DefaultIndexProperty); stored values override below.
    for (QComboBox* c : findChildren<QComboBox*>())
        if (c->metaObject() == &QComboBox::staticMetaObject && c->count() > 0) {
            const QVariant d = c->property(DefaultIndexProperty);
            c->setCurrentIndex(d.isValid() && d.toInt() >= 0 && d.toInt() < c->count() ? d.toInt() : 0);
        }
    int pageIndex = 0;
    int tabIndex = 0;
    auto s = OpenParamSettings();
    // An empty store means a first start, so page 0, tab 0 and the centred geometry stay.
    if (!s->allKeys().isEmpty()) {
        LoadControlParams(QStringLiteral("fmMain"), this, *s);
        bool ok = false;
        // Values are read as text and parsed. A missing or non-numeric key keeps the default, and
        // a page index outside the list falls back to 0.
        pageIndex = s->value(QStringLiteral("PageIndex")).toString().toInt(&ok);
        if (!ok || pageIndex < 0 || pageIndex >= GroupCount())
            pageIndex = 0;
        tabIndex = s->value(QStringLiteral("TabIndex")).toString().toInt(&ok);
        if (!ok)
            tabIndex = 0;
        QRect g = geometry();
        int v;
        // Sizes of 100 or less are ignored, while positions are taken as stored. The key names
        // must match the ones SaveParams writes.
        if ((v = s->value(QStringLiteral("MPWidth")).toString().toInt(&ok)), ok && v > 100)
            g.setWidth(v);
        if ((v = s->value(QStringLiteral("MPHeigth")).toString().toInt(&ok)), ok && v > 100)
            g.setHeight(v);
        if ((v = s->value(QStringLiteral("MPTop")).toString().toInt(&ok)), ok)
            g.moveTop(v);
        if ((v = s->value(QStringLiteral("MPLeft")).toString().toInt(&ok)), ok)
            g.moveLeft(v);
        setGeometry(g);
    }
    if (GroupCount() > 0) {
        {
            // The blocker keeps this row change from calling ShowPage itself; ShowPage is called
            // directly on the next line instead.
            const QSignalBlocker block(FListBox);
            FListBox->setCurrentRow(pageIndex);
        }
        ShowPage(Group(pageIndex));
        // SetTab works on the current row, so it must come after setCurrentRow and ShowPage.
        SetTab(tabIndex);
    }
}

void TfmMain::SaveParams()
{
    auto s = OpenParamSettings();
    SaveControlParams(QStringLiteral("fmMain"), this, *s);
    // The stored index is -1 when no row is current; LoadParams then falls back to 0.
    s->setValue(QStringLiteral("PageIndex"), FListBox->currentRow());
    s->setValue(QStringLiteral("TabIndex"), GetTabIndex());
    const QRect g = geometry();
    s->setValue(QStringLiteral("MPWidth"), g.width());
    s->setValue(QStringLiteral("MPHeigth"), g.height());
    s->setValue(QStringLiteral("MPTop"), g.top());
    s->setValue(QStringLiteral("MPLeft"), g.left());
    s->sync();
}

void TfmMain::PagesChanged(bool Value)
{
    auto* result = static_cast<ResultLine*>(edtResult);
    try {
        if (!Value) {
            // False marks the start of an operation. The timer and the driver call count are taken
            // here so the end can report the elapsed time and whether the driver was asked
            // anything.
            FTickCount.start();
            FCallsAtStart = zelmor::callsMade();
            for (QLineEdit* e : {edtInput, edtOutput, edtTime, edtOperator})
                e->clear();
            result->SetFullText(QString());
            // The cleared panel is painted before the operation runs.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return;
        }
        // What the operation left: its error, or the driver's result when it asked the driver
        // anything, then what it says it did. An operation that asked nothing shows no bytes.
        const bool called = zelmor::callsMade() != FCallsAtStart;
        QString text = OperationError();
        TDriver& d = Driver();
        // Example: with no error and at least one driver call, the text is "(code) description". A
        // note from the operation is added after a dash.
        if (text.isEmpty() && called)
            text = QStringLiteral("(%1) %2").arg(d.ResultCode()).arg(d.ResultCodeDescription());
        if (const QString note = OperationNote(); !note.isEmpty())
            text = text.isEmpty() ? note : text + QStringLiteral(" — ") + note;
        edtInput->setText(called ? d.ECRInput() : QString());
        edtOutput->setText(called ? d.ECROutput() : QString());
        result->SetFullText(text);
        // When no operation start was seen, the timer is invalid and 0 ms is shown.
        edtTime->setText(QString::number(FTickCount.isValid() ? FTickCount.elapsed() : 0) + u' ' + tr_("мс"));
        edtOperator->setText(QString::number(d.OperatorNumber()));
        for (QLineEdit* e : {edtInput, edtOutput})
            e->setCursorPosition(0);
        UpdateCaption();
    } catch (...) {
        // The result line never stands in the way of re-enabling a page.
    }
}

QString TfmMain::ResultText() const { return static_cast<const ResultLine*>(edtResult)->FullText(); }

TUiBusyPresenter TfmMain::BusyPresenter()
{
    // The QPointer lets the callbacks outlive the window: each one does nothing once the window is
    // destroyed.
    QPointer<TfmMain> self(this);
    TUiBusyPresenter p;
    p.Show = [self](const QString& name) {
        if (!self)
            return;
        // The text is kept so that Hide can tell whether the result line still shows it.
        self->FBusyText = tr_("Выполняется: %1").arg(name);
        static_cast<ResultLine*>(self->edtResult)->SetFullText(self->FBusyText);
    };
    p.Progress = [self](int done, int total) {
        if (!self)
            return;
        self->pbBusy->setVisible(total > 0);
        if (total > 0) {
            self->pbBusy->setRange(0, total);
            // The value is clamped to 0..total. A total of zero or less hides the bar instead.
            self->pbBusy->setValue(qBound(0, done, total));
        }
    };
    p.Hide = [self] {
        if (!self)
            return;
        self->pbBusy->hide();
        // The result line is cleared only if it still shows the busy text, so a result written in
        // the meantime stays.
        if (self->ResultText() == self->FBusyText)
            static_cast<ResultLine*>(self->edtResult)->SetFullText(QString());
        self->FBusyText.clear();
    };
    return p;
}

void TfmMain::PasswordChanged(const QString& text)
{
    if (text.isEmpty())
        return; // being retyped; the driver keeps its password until a number is there
    if (FLoading) {
        // A stored text that is no number must not stop the start-up: the driver keeps its own.
        bool ok = false;
        const int password = text.toInt(&ok);
        Guarded(this, [&] {
            if (ok)
                Driver().setPassword(password);
        });
        return;
    }
    // Outside loading, a non-number throws inside Guarded and the driver keeps its password. The
    // editingFinished handler then puts the driver's value back in the field.
    Guarded(this, [&] {
        bool ok = false;
        const int password = text.toInt(&ok);
        if (!ok)
            throw std::runtime_error(tr_("\"%1\" не является целым числом").arg(text).toStdString());
        Driver().setPassword(password);
    });
}

void TfmMain::ShowProperties(bool updatePage)
{
    // Refused while busy, the same as page switching.
    if (TShellBusy::Instance().IsBusy())
        return;
    Guarded(this, [&] {
        // The driver's dialog gets this window as its parent. Afterwards the password field, the
        // page (when asked for) and the caption are read from the driver again.
        Driver().setDialogParent(this);
        Driver().ShowProperties();
        edtPassword->setText(QString::number(Driver().Password()));
        if (updatePage && FPage)
            FPage->UpdatePage();
        UpdateCaption();
    });
}

void TfmMain::ShowAbout()
{
    TfmAbout about(this);
    about.exec();
}

void TfmMain::UpdateLanguage()
{
    const bool en = GetLanguage() == u"EN";
    actEnglish->setChecked(en);
    actRussian->setChecked(!en);
}

void TfmMain::ChooseLanguage(const QString& lang)
{
    // Only the stored choice changes now. The menu checks follow at once, but the texts change
    // only after a restart.
    SetLanguage(lang);
    actEnglish->setChecked(lang == u"EN");
    actRussian->setChecked(lang != u"EN");
    QMessageBox::information(this, tr_("Внимание"), tr_("Для изменения языка необходимо перезапустить приложение"));
}

void TfmMain::BusyChanged(bool busy)
{
    for (QWidget* w : FBlockedWhileBusy)
        w->setEnabled(!busy);
    // Each group's tab bar is disabled too, so no tab can be switched during an operation.
    for (int i = 0; i < GroupCount(); ++i)
        if (TfmTabbedPage* g = Group(i))
            g->PageControl()->tabBar()->setEnabled(!busy);
    // A close asked for while busy is replayed once the operation ends. It is queued so that it
    // runs after this notification returns.
    if (!busy && FClosePending) {
        FClosePending = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void TfmMain::closeEvent(QCloseEvent* e)
{
    if (!TShellBusy::Instance().IsBusy()) {
        e->accept();
        return;
    }
    // The close is ignored while busy. On Yes the stop is requested and the close repeats from
    // BusyChanged; on No the window stays open and nothing is stopped.
    e->ignore();
    const auto answer = QMessageBox::question(this, tr_("Внимание"),
                                              tr_("Выполняется операция. Прервать её и закрыть программу?"));
    if (answer == QMessageBox::Yes) {
        FClosePending = true;
        TShellBusy::Instance().RequestStop();
    }
}
