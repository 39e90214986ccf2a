/*
 * Keeps each page and its owning list in step: FOwner and the list's membership change together,
 * so a page is in at most one list. The list deletes its pages in Clear, and a page deleted
 * elsewhere first takes itself out of its list.
 */
#include "wizard/shell/parampage.h"

TParamPage::TParamPage(const QString& caption, QWidget* parent) : QWidget(parent) { setWindowTitle(caption); }

TParamPage::~TParamPage()
{
    if (FOwner)
        FOwner->Remove(this);
}

void TParamPage::SetOwner(TParamPages* owner)
{
    if (owner == FOwner)
        return;
    // Add would also detach the page from its old list. This Remove is what detaches it when the
    // new owner is null.
    if (FOwner)
        FOwner->Remove(this);
    if (owner)
        owner->Add(this);
}

void TParamPages::Clear()
{
    // FList is emptied before any delete, and each page's FOwner is cleared, so the page
    // destructors do not call back into Remove.
    const QList<TParamPage*> pages = std::move(FList);
    FList.clear();
    for (TParamPage* p : pages) {
        p->FOwner = nullptr;
        delete p;
    }
}

int TParamPages::IndexOf(const TParamPage* page) const
{
    for (int i = 0; i < Count(); ++i)
        if (FList.at(i) == page)
            return i;
    return -1;
}

void TParamPages::Add(TParamPage* page)
{
    if (!page || page->FOwner == this)
        return;
    if (page->FOwner)
        page->FOwner->Remove(page);
    FList.append(page);
    page->FOwner = this;
}

void TParamPages::Remove(TParamPage* page)
{
    if (FList.removeOne(page))
        page->FOwner = nullptr;
}

int TParamPages::PageIndexByTag(int tag) const
{
    for (int i = 0; i < Count(); ++i)
        if (FList.at(i)->Tag == tag)
            return i;
    return -1;
}

int TParamPages::IndexByClass(const QMetaObject* cls) const
{
    if (!cls)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (FList.at(i)->metaObject()->inherits(cls))
            return i;
    return -1;
}

TParamPage* TParamPages::PageByClass(const QMetaObject* cls) const { return Item(IndexByClass(cls)); }

// Broadcasts walk a copy: a handler may not remove pages under the loop.
void TParamPages::CloseEvent()
{
    for (TParamPage* p : QList<TParamPage*>(FList))
        p->CloseEvent();
}

void TParamPages::UpdateObject()
{
    for (TParamPage* p : QList<TParamPage*>(FList))
        p->UpdateObject();
}

void TParamPages::UpdatePage()
{
    for (TParamPage* p : QList<TParamPage*>(FList))
        p->UpdatePage();
}
