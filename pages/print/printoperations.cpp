/*
 * Builds the page of single printer operations. Each button sets only the driver properties its
 * command reads, then calls that command. Feed takes the three ribbon boxes and a line count. The
 * test run takes a period of 0..99 minutes and has a separate interrupt button. Cut takes the cut
 * type, and the control-ribbon operation takes print or clear. Nothing is kept between presses:
 * every value is read from its widget at the moment of the click.
 */
#include "pages/print/printoperations.h"

#include "driver/untdriver.h"
#include "pages/print/printform.h"
#include "pages/receipt/receiptform.h"
#include "shell/operation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

using namespace receiptform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
} // namespace

TfmPrintOperations::TfmPrintOperations(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmPrintOperations"));
    setWindowTitle(tr_("Операции"));

    auto* feed = named(new QGroupBox(tr_("Продвижение"), this), "gbFeed");
    auto* fg = new QGridLayout(feed);
    // The receipt and control ribbons start checked and the slip document starts unchecked, so a
    // first feed goes to both ribbons.
    chbUseReceiptRibbon = named(new QCheckBox(tr_("Чековая лента"), this), "chbUseReceiptRibbon");
    chbUseReceiptRibbon->setChecked(true);
    chbUseJournalRibbon = named(new QCheckBox(tr_("Контрольная лента"), this), "chbUseJournalRibbon");
    chbUseJournalRibbon->setChecked(true);
    chbUseSlipDocument = named(new QCheckBox(tr_("Подкладной документ"), this), "chbUseSlipDocument");
    seStringQuantity = named(new QSpinBox(this), "seStringQuantity");
    // The register refuses a count it cannot feed.
    seStringQuantity->setRange(INT_MIN, INT_MAX);
    seStringQuantity->setValue(15);
    seStringQuantity->setToolTip(QStringLiteral("StringQuantity"));
    QPushButton* btnFeed = button(this, "btnFeedDocument", tr_("Продвинуть документ"), QStringLiteral("FeedDocument"));
    fg->addWidget(chbUseReceiptRibbon, 0, 0, 1, 2);
    fg->addWidget(chbUseJournalRibbon, 1, 0, 1, 2);
    fg->addWidget(chbUseSlipDocument, 2, 0, 1, 2);
    addRow(fg, 3, tr_("Количество строк:"), seStringQuantity);
    fg->addWidget(btnFeed, 4, 1);

    auto* run = named(new QGroupBox(tr_("Тестовый прогон"), this), "gbTest");
    auto* rg = new QGridLayout(run);
    sePeriod = named(new QSpinBox(this), "sePeriod");
    // The box itself keeps the period within 0..99, with 1 as the default.
    sePeriod->setRange(0, 99);
    sePeriod->setValue(1);
    sePeriod->setToolTip(QStringLiteral("RunningPeriod"));
    QPushButton* btnTest = button(this, "btnTest", tr_("Начать"), QStringLiteral("Test"));
    QPushButton* btnInterrupt = button(this, "btnInterruptTest", tr_("Прервать"), QStringLiteral("InterruptTest"));
    addRow(rg, 0, tr_("Период прогона в минутах:"), sePeriod);
    rg->addWidget(btnTest, 1, 0);
    rg->addWidget(btnInterrupt, 1, 1);

    auto* ops = named(new QGroupBox(tr_("Операции"), this), "gbOperations");
    auto* og = new QGridLayout(ops);
    cbCutType = named(new QComboBox(this), "cbCutType");
    // Item order matters: index 0 is full cut and index 1 is partial, and the cut handler turns
    // the index into a bool.
    cbCutType->addItems({tr_("полная"), tr_("неполная")});
    cbCutType->setCurrentIndex(0);
    cbCutType->setToolTip(QStringLiteral("CutType"));
    cbJrnOperationType = named(new QComboBox(this), "cbJrnOperationType");
    // The index is sent unchanged as the operation type (0 print, 1 clear), so reordering the
    // items would change the command sent.
    cbJrnOperationType->addItems({tr_("Печать"), tr_("Очистка")});
    cbJrnOperationType->setCurrentIndex(0);
    cbJrnOperationType->setToolTip(QStringLiteral("OperationType"));
    QPushButton* btnCut = button(this, "btnCutCheck", tr_("Отрезать чек"), QStringLiteral("CutCheck"));
    QPushButton* btnContinue = button(this, "btnContinuePrint", tr_("Продолжить печать"), QStringLiteral("ContinuePrint"));
    QPushButton* btnJournal = button(this, "btnJournalOperation", tr_("Операция с контрольной лентой"), QStringLiteral("JournalOperation"));
    addRow(og, 0, tr_("Тип отрезки:"), cbCutType);
    og->addWidget(btnCut, 1, 1);
    og->addWidget(btnContinue, 2, 1);
    addRow(og, 3, tr_("Тип операции:"), cbJrnOperationType);
    og->addWidget(btnJournal, 4, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(feed);
    left->addWidget(run);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(ops);
    right->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 1);
    setBody(this, body);

    ConnectOperation(btnFeed, this, [this] {
        TDriver& D = Driver();
        // The three boxes go into a temporary TRibbonChecks built for this press only, which hands
        // them to the driver before the line count is set.
        printform::TRibbonChecks{chbUseReceiptRibbon, chbUseJournalRibbon, chbUseSlipDocument}.CopyTo(D);
        D.setStringQuantity(seStringQuantity->value());
        D.FeedDocument();
    });
    ConnectOperation(btnTest, this, [this] {
        // The period is written immediately before Test on every press, so the run always uses the
        // value currently in the box.
        Driver().setRunningPeriod(sePeriod->value());
        Driver().Test();
    });
    // Interrupt reads no fields, so it captures nothing and can be pressed at any time; the page
    // does not check whether a test is running.
    ConnectOperation(btnInterrupt, this, [] { Driver().InterruptTest(); });
    ConnectOperation(btnCut, this, [this] {
        // Index 1 ("неполная") gives true and index 0 gives false; the locked-print test on the
        // test page always passes true.
        Driver().setCutType(cbCutType->currentIndex() == 1);
        Driver().CutCheck();
    });
    ConnectOperation(btnContinue, this, [] { Driver().ContinuePrint(); });
    ConnectOperation(btnJournal, this, [this] {
        Driver().setOperationType(cbJrnOperationType->currentIndex());
        Driver().JournalOperation();
    });
}
