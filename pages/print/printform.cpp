/*
 * Helpers shared by the printing pages: copying ribbon check boxes onto the driver, counting memo
 * lines, and running a long loop that "Прервать" can end. RunStoppable ties StopButton to the
 * shell's busy state: the button is enabled only inside the operation, its click asks TShellBusy
 * to stop, and the loop sees that through TLongLoop's Step. PrintMemoLines drives the printer line
 * by line through that loop.
 */
#include "pages/print/printform.h"

#include "pages/print/barcodeform.h"

#include "driver/untdriver.h"
#include "shell/busy.h"
#include "shell/operation.h"
#include "shell/page.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace printform {

void TRibbonChecks::CopyTo(TDriver& D) const
{
    // Each setter runs only for a box the page supplied, so a page without that box keeps whatever
    // the driver already holds.
    if (Receipt)
        D.setUseReceiptRibbon(Receipt->isChecked());
    if (Journal)
        D.setUseJournalRibbon(Journal->isChecked());
    if (Slip)
        D.setUseSlipDocument(Slip->isChecked());
    if (CarryStrings)
        D.setCarryStrings(CarryStrings->isChecked());
    if (DelayedPrint)
        D.setDelayedPrint(DelayedPrint->isChecked());
}

TDrawRibbons::TDrawRibbons(QWidget* Parent)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("brentatest", text); };
    Receipt = barcodeform::checkBox(Parent, "chbUseReceiptRibbon", tr("Чековая лента"), true, "UseReceiptRibbon");
    Journal = barcodeform::checkBox(Parent, "chbUseJournalRibbon", tr("Контрольная лента"), true, "UseJournalRibbon");
    Slip = barcodeform::checkBox(Parent, "chbUseSlipDocument", tr("ПД"), true, "UseSlipDocument");
    SlipCheck = barcodeform::checkBox(Parent, "chbUseSlipCheck", tr("Слип-чек"), false, "UseSlipCheck");
    DelayedPrint = barcodeform::checkBox(Parent, "chbDelayedPrint", tr("Отложенная печать"), false, "DelayedPrint");
}

QGridLayout* TDrawRibbons::Grid() const
{
    auto* checks = new QGridLayout;
    checks->addWidget(Receipt, 0, 0);
    checks->addWidget(Journal, 0, 1);
    checks->addWidget(Slip, 0, 2);
    checks->addWidget(SlipCheck, 1, 0);
    checks->addWidget(DelayedPrint, 1, 1);
    return checks;
}

void TDrawRibbons::CopyTo(TDriver& D) const
{
    // Unlike TRibbonChecks, all five boxes always exist here, so every flag is written.
    D.setUseReceiptRibbon(Receipt->isChecked());
    D.setUseJournalRibbon(Journal->isChecked());
    D.setUseSlipDocument(Slip->isChecked());
    D.setDelayedPrint(DelayedPrint->isChecked());
    D.setUseSlipCheck(SlipCheck->isChecked());
}

int MemoLineCount(const QPlainTextEdit* Memo)
{
    // An empty document still has one block, so the emptiness test keeps an empty memo at 0
    // instead of 1. Text ending in a newline counts its empty last line, so "a\nb\n" gives 3.
    return Memo->document()->isEmpty() ? 0 : Memo->document()->blockCount();
}

void ShowLineCount(QPlainTextEdit* Memo, QLabel* Count)
{
    // Called once right away so the label is correct before the first edit; the label is the
    // connection's context, so the connection goes away with the label.
    auto update = [Memo, Count] { Count->setText(QString::number(MemoLineCount(Memo))); };
    QObject::connect(Memo, &QPlainTextEdit::textChanged, Count, update);
    update();
}

void RunStoppable(TPage* Page, QPushButton* Stop, const std::function<void(const std::function<bool()>& Step)>& Body)
{
    RunOperation(Page, [&] {
        struct Enabled {
            QPushButton* b;
            // The guard enables Stop for the length of the operation and disables it on every
            // exit, including an exception leaving Body.
            explicit Enabled(QPushButton* b) : b(b) { b->setEnabled(true); }
            ~Enabled() { b->setEnabled(false); }
        } stop(Stop);
        TLongLoop loop;
        // Step forwards to the loop's own Step, so Body never handles TLongLoop itself.
        Body([&loop] { return loop.Step(); });
    });
}

QPushButton* StopButton(QWidget* Parent, const char* Name)
{
    auto* b = new QPushButton(QCoreApplication::translate("brentatest", "Прервать"), Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setEnabled(false);
    b->setProperty("restDisabled", true); // the operation bracket leaves it disabled
    // Not an operation: it is pressed while the loop's operation runs.
    QObject::connect(b, &QPushButton::clicked, b, [] { TShellBusy::Instance().RequestStop(); });
    return b;
}

void PrintMemoLines(TPage* Page, QPushButton* Stop, const QPlainTextEdit* Memo, const std::function<void()>& Setup)
{
    const QString text = Memo->toPlainText();
    // Splitting an empty string would give one empty line and print it, so an empty memo yields no
    // lines at all.
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    RunStoppable(Page, Stop, [&](const std::function<bool()>& Step) {
        // Setup runs inside the operation, so the font and flags it sets are in place before the
        // first line is printed.
        Setup();
        TDriver& D = Driver();
        for (const QString& line : lines) {
            D.setStringForPrinting(line);
            Page->Check(D.PrintStringWithFont());
            if (!Step())
                break;
        }
    });
}

} // namespace printform
