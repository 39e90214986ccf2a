#pragma once
// A page of the wizard and the list that owns the pages. A page's caption is its window title;
// the main window shows it above the page.
#include <QList>
#include <QWidget>

class TParamPages;

class TParamPage : public QWidget {
    Q_OBJECT
public:
    explicit TParamPage(const QString& caption, QWidget* parent = nullptr);
    ~TParamPage() override;

    QString Caption() const { return windowTitle(); }
    // The page the user came here from (the back step goes there).
    TParamPage* PrevPage = nullptr;
    int Tag = 0;

    // Runs each time the page comes on screen: pages load here and set the main window's
    // buttons. Called after the switch is complete, so an exception leaves a consistent window.
    virtual void OnShow() {}
    virtual void GetInfo(QString& text) { text.clear(); }
    // The main window is closing: stop any background work.
    virtual void CloseEvent() {}
    // Validates and stores the page's data and says what it decided (Controller().GoOn with its
    // branch); the flow table names the following page. An exception refuses the step.
    virtual void Next() {}
    virtual void Prev() {}
    virtual void UpdatePage() {}
    virtual void SetDefaults() {}
    virtual void UpdateObject() {}
    virtual void Home() {}

    TParamPages* Owner() const { return FOwner; }
    // Moves the page to another list (none: detached).
    void SetOwner(TParamPages* owner);

private:
    friend class TParamPages;
    TParamPages* FOwner = nullptr;
};

class TParamPages {
public:
    TParamPages() = default;
    ~TParamPages() { Clear(); }
    // Frees every page.
    void Clear();
    TParamPages(const TParamPages&) = delete;
    TParamPages& operator=(const TParamPages&) = delete;

    int Count() const { return int(FList.size()); }
    TParamPage* Item(int index) const { return index >= 0 && index < Count() ? FList.at(index) : nullptr; }
    int IndexOf(const TParamPage* page) const;
    void Add(TParamPage* page);
    void Remove(TParamPage* page);
    int PageIndexByTag(int tag) const;
    // The first page that is of the class or derives from it; -1 / nullptr when none.
    int IndexByClass(const QMetaObject* cls) const;
    TParamPage* PageByClass(const QMetaObject* cls) const;

    void CloseEvent();
    void UpdateObject();
    void UpdatePage();

private:
    QList<TParamPage*> FList;
};
