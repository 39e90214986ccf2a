/*
 * Provides the base of the test pages, the list that registers them and a tabbed group page.
 * EnableButtons opens and closes an operation on a page: it tells the shared notifier, disables
 * the buttons and then restores them and their focus. SetOwner keeps each page in at most one
 * TPages list, and the page destructor takes it out. TfmTabbedPage puts each added page on a tab
 * sheet and shows a placeholder label until the first page arrives. On a tab switch it stores the
 * page being left before the new one refreshes.
 */
#include "shell/page.h"
#include "driver/abort.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TPage::TPage(QWidget* parent) : TBaseForm(parent) {}

TPage::~TPage() { SetOwner(nullptr); }

void TPage::EnableButtons(bool Value)
{
    // Listeners hear of the change before any button changes state.
    PageNotifier().DoChange(Value);
    for (QPushButton* b : ButtonsOf(this)) {
        if (!Value) {
            // The focused button is remembered when buttons are disabled, and gets focus back when
            // they are enabled.
            if (b->hasFocus())
                FButton = b;
            b->setEnabled(false);
        } else if (!b->property("restDisabled").toBool()) { // a loop's "Прервать" stays off at rest
            b->setEnabled(true);
            if (b == FButton)
                b->setFocus();
        }
    }
}

void TPage::Check(int ResultCode) const
{
    // Any nonzero driver result code becomes the silent abort, so the operation ends without an
    // error box.
    if (ResultCode != 0)
        throw EAbort();
}

void TPage::SetOwner(TPages* AOwner)
{
    // Leaving the old list first keeps a page in at most one list; the destructor's
    // SetOwner(nullptr) removes it before it is gone.
    if (FOwner)
        FOwner->Remove(this);
    FOwner = AOwner;
    if (FOwner)
        FOwner->Insert(this);
}

TPages::~TPages()
{
    // Each delete shrinks Count through ~TPage, so the loop ends once every page is freed.
    while (Count() > 0)
        delete Item(0); // each page takes itself out of the list
}

int TPages::ItemIndex(const TPage* Page) const
{
    if (!FList)
        return -1;
    return int(FList->indexOf(const_cast<TPage*>(Page)));
}

TPage* TPages::PageByClassName(const char* className) const
{
    // Checked in insertion order through Qt's meta-object inheritance, so the first page whose
    // class derives from className is returned.
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->inherits(className))
            return Item(i);
    return nullptr;
}

void TPages::Insert(TPage* Page)
{
    // The list exists only while it holds pages; ItemIndex returns -1 when it does not.
    if (!FList)
        FList = std::make_unique<QList<TPage*>>();
    FList->append(Page);
}

void TPages::Remove(TPage* Page)
{
    if (!FList)
        return;
    FList->removeAll(Page);
    if (FList->isEmpty())
        FList.reset();
}

void TPageNotifier::DoChange(bool Value)
{
    if (FOnChange)
        FOnChange(this, Value);
}

TPageNotifier& PageNotifier()
{
    // A single notifier serves every page.
    static TPageNotifier notifier;
    return notifier;
}

TfmTabbedPage::TfmTabbedPage(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmTabbedPage"));
    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName(QStringLiteral("PageControl"));
    // A group with more tabs than the window is wide scrolls its tab row instead of widening the window.
    FPageControl->setUsesScrollButtons(true);
    FPageControl->tabBar()->setExpanding(false);
    FPageControl->hide();
    FNotBuilt = new QLabel(QCoreApplication::translate("brentatest", "Страницы этой группы еще не реализованы"), this);
    FNotBuilt->setObjectName(QStringLiteral("lblNotBuilt"));
    FNotBuilt->setAlignment(Qt::AlignCenter);
    FNotBuilt->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPageControl);
    layout->addWidget(FNotBuilt);
    connect(FPageControl, &QTabWidget::currentChanged, this, &TfmTabbedPage::TabChanged);
}

TPage* TfmTabbedPage::PageAt(int Index) const
{
    QWidget* sheet = FPageControl->widget(Index);
    if (!sheet)
        return nullptr;
    // The page is the sheet's direct TPage child.
    return sheet->findChild<TPage*>(QString(), Qt::FindDirectChildrenOnly);
}

TPage* TfmTabbedPage::ActivePage() const { return PageAt(FPageControl->currentIndex()); }

void TfmTabbedPage::AddPage(TPage* Page)
{
    // The sheet has no name of its own: settings paths read "PageControl..fmPage".
    auto* sheet = new QWidget;
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    Page->setParent(sheet);
    layout->addWidget(Page);
    Page->setVisible(true);
    // Blocking signals keeps adding the first tab from calling TabChanged before FLastIndex is
    // set.
    const QSignalBlocker block(FPageControl);
    FPageControl->addTab(sheet, Page->windowTitle());
    FLastIndex = FPageControl->currentIndex();
    FNotBuilt->hide();
    FPageControl->show();
}

void TfmTabbedPage::UpdatePage()
{
    if (TPage* p = ActivePage())
        p->UpdatePage();
}

void TfmTabbedPage::UpdateObject()
{
    if (TPage* p = ActivePage())
        p->UpdateObject();
}

void TfmTabbedPage::TabChanged(int Index)
{
    // The page being left stores its state before the new one refreshes.
    if (TPage* old = PageAt(FLastIndex))
        old->UpdateObject();
    FLastIndex = Index;
    if (TPage* p = PageAt(Index))
        p->UpdatePage();
}
