/*
 * Shows the FN's non-clearable totals in a result memo. One button asks the driver for the plain
 * totals and prints four labelled amounts. Another sets the receipt type chosen in the combo box
 * and prints the extended answer. A third repeats the extended read for types 1 to 4 while the
 * memo's updates are held. Each button clears the memo first, and every amount comes from the
 * driver's Summ1..Summ16 properties through the summ helper.
 */
#include "pages/device/nonclearablesumm.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/format.h"
#include "shell/operation.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// Maps 1..15 to the matching SummN property; any other i, 16 included, falls to Summ16, so callers
// keep i within 1..16.
zelmor::Currency summ(TDriver& D, int i)
{
    switch (i) {
    case 1: return D.Summ1();
    case 2: return D.Summ2();
    case 3: return D.Summ3();
    case 4: return D.Summ4();
    case 5: return D.Summ5();
    case 6: return D.Summ6();
    case 7: return D.Summ7();
    case 8: return D.Summ8();
    case 9: return D.Summ9();
    case 10: return D.Summ10();
    case 11: return D.Summ11();
    case 12: return D.Summ12();
    case 13: return D.Summ13();
    case 14: return D.Summ14();
    case 15: return D.Summ15();
    default: return D.Summ16();
    }
}

} // namespace

// Types 1..5 follow the combo's items in order, so currentIndex() + 1 selects both the driver's
// CheckType and this word.
QString TfmNonClearableSumm::CheckTypeWord(int CheckType)
{
    switch (CheckType) {
    case 1: return tr_("прихода");
    case 2: return tr_("возврата прихода");
    case 3: return tr_("расхода");
    case 4: return tr_("возврата расхода");
    case 5: return tr_("коррекции");
    }
    return QString();
}

TfmNonClearableSumm::TfmNonClearableSumm(QWidget* parent)
    : TPage(parent), FMemo(CreateResultMemo(this, QStringLiteral("Memo"))), Memo(FMemo)
{
    setObjectName(QStringLiteral("fmNonClearableSumm"));
    setWindowTitle(tr_("Необнуляемые суммы"));

    // Item order matters: index 0..4 plus one gives CheckType 1..5, and index 4 (Коррекция) is the
    // type ReadEx prints with correction labels.
    cbCheckType = named(new QComboBox(this), "cbCheckType");
    cbCheckType->addItems({tr_("Приход"), tr_("Возврат прихода"), tr_("Расход"), tr_("Возврат расхода"), tr_("Коррекция")});
    cbCheckType->setToolTip(QStringLiteral("CheckType"));
    auto* grid = new QGridLayout;
    addRow(grid, 0, tr_("Тип:"), cbCheckType);
    grid->setColumnStretch(2, 1);

    auto* b1 = button(this, "btnFNGetNonClearableSumm", tr_("Запрос необнуляемых сумм"), QStringLiteral("FNGetNonClearableSumm"));
    auto* b2 = button(this, "btnFNGetNonClearableSummEx", tr_("Запрос необнуляемых сумм (расш.)"), QStringLiteral("FNGetNonClearableSummEx"));
    auto* b3 = button(this, "btnFNGetNonClearableSummExAll", tr_("Запрос всех необн. сумм (расш.)"), QStringLiteral("FNGetNonClearableSummEx"));
    ConnectOperation(b1, this, [this] {
        Memo.Clear();
        ReadPlain();
    });
    ConnectOperation(b2, this, [this] {
        Memo.Clear();
        ReadEx(cbCheckType->currentIndex() + 1);
    });
    // The loop covers types 1..4 only, so correction (5) is read only through the single extended
    // button; HeldUpdates stays alive for the whole loop.
    ConnectOperation(b3, this, [this] {
        Memo.Clear();
        HeldUpdates held(FMemo);
        for (int t = 1; t <= 4; ++t)
            ReadEx(t);
    });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {b1, b2, b3})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* body = new QVBoxLayout;
    body->addLayout(grid);
    body->addLayout(buttons);
    body->addWidget(FMemo, 1);
    setBody(this, body);
}

void TfmNonClearableSumm::ReadPlain()
{
    TDriver& D = Driver();
    Check(D.FNGetNonClearableSumm());
    // QT_TRANSLATE_NOOP only marks the labels for translation; tr_ translates each one when its
    // line is built, and the labels pair with Summ1..Summ4 in order.
    const char* const labels[] = {QT_TRANSLATE_NOOP("brentatest", "Приход"), QT_TRANSLATE_NOOP("brentatest", "Возврат прихода"),
                                  QT_TRANSLATE_NOOP("brentatest", "Расход"), QT_TRANSLATE_NOOP("brentatest", "Возврат расхода")};
    for (int i = 0; i < 4; ++i)
        Memo.AddDirect(Format(QStringLiteral("%s: %.2f"), {tr_(labels[i]), summ(D, i + 1)}));
}

void TfmNonClearableSumm::ReadEx(int CheckType)
{
    TDriver& D = Driver();
    // The type is set before the request, but the heading uses the type the driver reports back;
    // an unknown value gives an empty word.
    D.setCheckType(CheckType);
    Check(D.FNGetNonClearableSummEx());
    Memo.AddDirect(Format(QStringLiteral("%s %s:"), {tr_("Необн. суммы"), CheckTypeWord(D.CheckType())}));
    // A correction answer is printed as four amounts from Summ1..Summ4 under correction labels;
    // %-26s pads to the length of the longest Russian label.
    if (CheckType == 5) {
        const char* const labels[] = {QT_TRANSLATE_NOOP("brentatest", "Коррекция прихода"),
                                      QT_TRANSLATE_NOOP("brentatest", "Коррекция возврата прихода"),
                                      QT_TRANSLATE_NOOP("brentatest", "Коррекция расхода"),
                                      QT_TRANSLATE_NOOP("brentatest", "Коррекция возврата расхода")};
        for (int i = 0; i < 4; ++i)
            Memo.AddDirect(Format(QStringLiteral("%-26s: %.2f"), {tr_(labels[i]), summ(D, i + 1)}));
        return;
    }
    // Other types list all sixteen amounts and then their sum. For example, Summ1 = 100.00 and
    // Summ2 = 50.00 with the rest zero end with "Total : 150.00".
    zelmor::Currency total;
    for (int i = 1; i <= 16; ++i) {
        total += summ(D, i);
        Memo.AddDirect(Format(QStringLiteral("%-6s: %.2f"), {QStringLiteral("Summ%1").arg(i), summ(D, i)}));
    }
    Memo.AddDirect(Format(QStringLiteral("%s: %.2f"), {QStringLiteral("Total "), total}));
}
