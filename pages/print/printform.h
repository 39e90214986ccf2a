#pragma once
// What the text printing pages share: the ribbon flags, the memo with its live line count, and
// the long print loop with its "Прервать".
#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QString;
class QWidget;
class TDriver;
class TPage;

namespace printform {

// The check boxes the ribbon flags come from, in the order they are copied; a null one is
// left alone.
struct TRibbonChecks {
    QCheckBox* Receipt = nullptr;
    QCheckBox* Journal = nullptr;
    QCheckBox* Slip = nullptr;
    QCheckBox* CarryStrings = nullptr;
    QCheckBox* DelayedPrint = nullptr;
    void CopyTo(TDriver& D) const;
};

// The five ribbon checks of the graphics pages ("Чековая лента", "Контрольная лента", "ПД" on,
// "Слип-чек", "Отложенная печать" off), copied as the draw commands take them: UseReceiptRibbon,
// UseJournalRibbon, UseSlipDocument, DelayedPrint, UseSlipCheck.
struct TDrawRibbons {
    explicit TDrawRibbons(QWidget* Parent);
    void CopyTo(TDriver& D) const;
    // The five in two rows, as the pages lay them out.
    QGridLayout* Grid() const;
    QCheckBox* Receipt;
    QCheckBox* Journal;
    QCheckBox* Slip;
    QCheckBox* SlipCheck;
    QCheckBox* DelayedPrint;
};

// Lines of the memo as the user sees them: none in an empty memo.
int MemoLineCount(const QPlainTextEdit* Memo);
// Keeps the label showing the memo's line count.
void ShowLineCount(QPlainTextEdit* Memo, QLabel* Count);

// Runs Body as the page's operation under the shell's long-loop guard with Stop enabled only
// while it runs; Body calls Step() after each unit, which is false once "Прервать" was pressed.
void RunStoppable(TPage* Page, QPushButton* Stop, const std::function<void(const std::function<bool()>& Step)>& Body);
// The "Прервать" button: disabled at rest, it asks the running loop to stop.
QPushButton* StopButton(QWidget* Parent, const char* Name);

// Prints every line of the memo in turn with PrintStringWithFont (font and flags already set),
// stopping at the first failure or at "Прервать".
void PrintMemoLines(TPage* Page, QPushButton* Stop, const QPlainTextEdit* Memo, const std::function<void()>& Setup);

} // namespace printform
