#pragma once
// The wizard's main window: the caption of the page on screen at the top, the pages in the
// middle, Home, driver settings, "< Назад" and "Далее >" at the bottom.
#include "driver/uibusy.h"
#include "wizard/controller/controller.h"
#include "wizard/shell/parampage.h"

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

using TPageFactory = std::function<TParamPage*()>;

// "Quillon 1.0.0.0 (32-bit)", with " [X5]" in X5 mode.
QString WizardCaption(const QString& version, bool x5Mode);
// X5 mode: a file "X5.ini" stands in one of the folders.
bool DetectX5Mode(const QStringList& folders);
// Where the marker is looked for: the program's folder and the program's configuration folder
// (~/.config/quillon), which a user can write to when the program's folder is the system's.
QStringList X5MarkerFolders();

// The test bench's main window has the same class name: a namespace of its own lets both
// programs' windows live in one process.
namespace quillon {
class TfmMain : public QWidget, public IWizardShell {
    Q_OBJECT
public:
    // The wizard with its page table.
    explicit TfmMain(QWidget* parent = nullptr);
    // Any pages, created in this order (tests).
    explicit TfmMain(const QList<TPageFactory>& pages, QWidget* parent = nullptr);
    // Stops every page's background work, frees the pages, then the driver object.
    ~TfmMain() override;

    // Shows the first page (once; the first show of the window calls it).
    void Start();
    void ShowPage(int index);
    void AddPage(TParamPage* page);
    int PageIndex() const { return FIndex; }
    TParamPages& Pages() { return FPages; }

    void Next() override;
    void Prev() override;
    void Home() override;
    void EnableNext(bool enable) override;
    void EnablePrev(bool enable) override;
    void EnableHome(bool enable) override;
    void EnableSettings(bool enable) override;
    TParamPage* FindPageByClass(const QMetaObject* cls) const override;

    // Shows, below the page, what the wizard waits for while a step talks to the register.
    TUiBusyPresenter BusyPresenter();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildUi();
    void CreatePages(const QList<TPageFactory>& pages);
    void DoNext();
    void NextStep();
    void DoPrev();
    void DoHome();
    void DoSettings();
    void BroadcastClose();
    // Runs a step that may talk to the device: the wait cursor, the buttons disabled; clicks and
    // keys that queued meanwhile are dropped afterwards instead of acting on the new page.
    void RunStep(const std::function<void()>& step);
    bool FInStep = false;
    int FShows = 0;

    bool FClosePending = false; // the user closed the window while busy: close when done
    QWidget* pnlBusy = nullptr;
    QLabel* lblBusy = nullptr;
    QProgressBar* pbBusy = nullptr;
    QLabel* pnlTop = nullptr;
    QStackedWidget* pnlSite = nullptr;
    QWidget* pnlBottom = nullptr;
    QWidget* pnlButtons = nullptr;
    QToolButton* btnHome = nullptr;
    QToolButton* btnMenu = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    int FIndex = -1;
    bool FStarted = false;
    TParamPages FPages;
};
} // namespace quillon
using quillon::TfmMain;
