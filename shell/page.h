#pragma once
// Test pages: the base class, the owning list, the notifier that tells the main window when an
// operation starts and ends, and the container that shows a group's pages as tabs.
#include "shell/baseform.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QTabWidget;
class TPages;

class TPage : public TBaseForm {
    Q_OBJECT
public:
    explicit TPage(QWidget* parent = nullptr);
    ~TPage() override;

    // Tells the main window (false: an operation starts; true: it ended) and disables or
    // enables every push button of the page; the button that had the focus gets it back.
    void EnableButtons(bool Value) override;
    // Once, after every page exists.
    virtual void Initialize() {}
    // The page is about to be shown, or the driver's settings may have changed.
    virtual void UpdatePage() {}
    // The page is being left.
    virtual void UpdateObject() {}
    virtual int LoadDefaults() { return 0; }

    // Throws the silent abort for a non-zero driver result.
    void Check(int ResultCode) const;
    void SetOwner(TPages* AOwner);
    TPages* Owner() const { return FOwner; }

private:
    TPages* FOwner = nullptr;
    QPointer<QPushButton> FButton;
};

class TPages {
public:
    TPages() = default;
    ~TPages(); // frees every page still in the list
    TPages(const TPages&) = delete;
    TPages& operator=(const TPages&) = delete;

    int Count() const { return FList ? int(FList->size()) : 0; }
    TPage* Item(int Index) const { return FList->at(Index); }
    int ItemIndex(const TPage* Page) const;

    // The first page, in insertion order, of class T or derived from it.
    template <class T>
    T* PageByClass() const
    {
        for (int i = 0; i < Count(); ++i)
            if (auto* p = qobject_cast<T*>(Item(i)))
                return p;
        return nullptr;
    }
    TPage* PageByClassName(const char* className) const;

private:
    friend class TPage;
    void Insert(TPage* Page);
    void Remove(TPage* Page);
    // Exists only while the list holds pages.
    std::unique_ptr<QList<TPage*>> FList;
};

class TPageNotifier : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(TPageNotifier*, bool)>;
    void SetOnChange(Handler h) { FOnChange = std::move(h); }
    void DoChange(bool Value);

private:
    Handler FOnChange;
};

TPageNotifier& PageNotifier();

// A group's container: one tab per page.
class TfmTabbedPage : public TPage {
    Q_OBJECT
public:
    explicit TfmTabbedPage(QWidget* parent = nullptr);
    QTabWidget* PageControl() const { return FPageControl; }
    // The page on the active tab, or none.
    TPage* ActivePage() const;
    TPage* PageAt(int Index) const;
    void AddPage(TPage* Page);
    void UpdatePage() override;
    void UpdateObject() override;

private:
    void TabChanged(int Index);
    QTabWidget* FPageControl;
    // Stands in the site while the group has no pages.
    QLabel* FNotBuilt;
    int FLastIndex = -1;
};
