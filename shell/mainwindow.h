#pragma once
// The test bench's main window: the list of groups, the page site, the result line.
#include "shell/baseform.h"
#include "shell/catalogue.h"

#include <QElapsedTimer>
#include <QList>

class QAction;
class QProgressBar;
struct TUiBusyPresenter;
class QFont;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class TPage;
class TPages;
class TPasswordEdit;
class TfmTabbedPage;

class TfmMain : public TBaseForm {
    Q_OBJECT
public:
    explicit TfmMain(const QList<TCatalogueGroup>& catalogue, QWidget* parent = nullptr);
    ~TfmMain() override;

    TPages& Pages() const { return *FPages; }
    TPage* CurrentPage() const { return FPage; }
    QListWidget* ListBox() const { return FListBox; }
    int GroupCount() const;
    TfmTabbedPage* Group(int index) const;

    // The default caption: "Тест драйвера кассовой техники <version> (32-bit)".
    static QString GetDefCaption();
    static QString VersionText();
    // The caption for a connection type, as shown.
    static QString CaptionFor(int connectionType, int comNumber, int baudRate, const QString& computerName,
                              const QString& ipAddress, int tcpPort);
    static int BaudRateOfIndex(int index);
    // How much larger than the original sizes the window is laid out for a font.
    static double FontScale(const QFont& Font);
    int Scaled(int Pixels) const;

    void ShowPage(TPage* Page);
    int GetTabIndex() const;
    void SetTab(int Index);
    void UpdateCaption();
    void LoadParams();
    void SaveParams();
    // The result line: false when an operation starts, true when it ended.
    void PagesChanged(bool Value);
    // How the window shows that the program is busy: what runs in the result line, and how far.
    TUiBusyPresenter BusyPresenter();
    // The result line's whole text (shown elided when it does not fit).
    QString ResultText() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CreatePages(const QList<TCatalogueGroup>& catalogue);
    TfmTabbedPage* AddTabbedPage(const QString& Caption);
    void AddTabItem(TfmTabbedPage* TabbedPage, TPage* Page);
    void InitializePages();
    void UpdateLanguage();
    void ChooseLanguage(const QString& lang);
    void AdjustListWidth();
    void PasswordChanged(const QString& text);
    void ShowProperties(bool updatePage);
    void ShowAbout();
    void BusyChanged(bool busy);

    TPages* FPages;
    TPage* FPage = nullptr;
    double FScale = 1;
    QElapsedTimer FTickCount;
    quint64 FCallsAtStart = 0;
    QString FBusyText;
    int FTabbedCount = 0;
    bool FClosePending = false;
    bool FLoading = false;

    QListWidget* FListBox;
    QSplitter* FSplitter;
    QWidget* FSite;
    QLineEdit* edtResult;
    QProgressBar* pbBusy;
    QLineEdit* edtInput;
    QLineEdit* edtOutput;
    TPasswordEdit* edtPassword;
    QLineEdit* edtTime;
    QLineEdit* edtOperator;
    QPushButton* btnProperties;
    QPushButton* btnClose;
    QAction* actRussian;
    QAction* actEnglish;
    QList<QWidget*> FBlockedWhileBusy;
};
