/*
 * Builds the correction-receipt page and runs the correction calls on the driver. The constructor
 * lays out the mode combos, a grid of sum fields built from SumFields, and four buttons. Each
 * button runs its steps through Run, which clears the memo first. Build2 passes every table amount
 * to its setter through a member pointer, together with the mode values. Build1 sends only sum 1
 * and the sign. Both end with AddResult.
 */
#include "pages/receipt/fnoperation2.h"
#include "shell/fieldcaption.h"

#include "driver/untdriver.h"
#include "pages/fn/fnlines.h"
#include "pages/receipt/receiptform.h"
#include "shell/memofile.h"
#include "shell/operation.h"
#include "shell/resultmemo.h"
#include "shell/untutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace receiptform;

namespace {

// Uses the same context that the QT_TRANSLATE_NOOP captions below are marked with, so the table
// captions passed in at run time find their translations.
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

constexpr int MoneyLength = 16;
constexpr int DocNumberLength = 32;
// Same code as the string entry in the tag type list of the tag page.
constexpr int TagTypeString = 7;
constexpr int BasisNumberTag = 1179;
constexpr int BasisDateTag = 1178;

using Setter = void (zelmor::Zelmor::*)(zelmor::Currency);

// One row of the sum grid. The number is the driver's sum number, and it is also the index into
// edtSumm and the suffix of the widget name and hint. The row also holds the caption and the
// driver setter that Build2 calls with the parsed amount.
struct SumField {
    int number;
    const char* caption;
    Setter set;
};

// The constructor and Build2 both walk this table, so the widgets and the values sent stay in the
// same order.
const SumField SumFields[] = {
    {1, QT_TRANSLATE_NOOP("brentatest", "Сумма расчета:"), &TDriver::setSumm1},
    {2, QT_TRANSLATE_NOOP("brentatest", "Сумма по чеку нал:"), &TDriver::setSumm2},
    {3, QT_TRANSLATE_NOOP("brentatest", "Сумма по чеку безналичн.:"), &TDriver::setSumm3},
    {4, QT_TRANSLATE_NOOP("brentatest", "Сумма по чеку предопл:"), &TDriver::setSumm4},
    {5, QT_TRANSLATE_NOOP("brentatest", "Сумма по чеку постопл.:"), &TDriver::setSumm5},
    {6, QT_TRANSLATE_NOOP("brentatest", "Сумма по чеку встречн. предост.:"), &TDriver::setSumm6},
    {7, QT_TRANSLATE_NOOP("brentatest", "Сумма НДС 22%:"), &TDriver::setSumm7},
    {8, QT_TRANSLATE_NOOP("brentatest", "Сумма НДС 10%:"), &TDriver::setSumm8},
    {9, QT_TRANSLATE_NOOP("brentatest", "Сумма расч. по ставке 0%:"), &TDriver::setSumm9},
    {10, QT_TRANSLATE_NOOP("brentatest", "Сумма расч. по чеку без НДС:"), &TDriver::setSumm10},
    {11, QT_TRANSLATE_NOOP("brentatest", "Сумма расч. по расч. ст.22/122:"), &TDriver::setSumm11},
    {12, QT_TRANSLATE_NOOP("brentatest", "Сумма расч. по расч. ст.10/110:"), &TDriver::setSumm12},
    {17, QT_TRANSLATE_NOOP("brentatest", "Сумма НДС 5%"), &TDriver::setSumm17},
    {18, QT_TRANSLATE_NOOP("brentatest", "Сумма НДС 7%"), &TDriver::setSumm18},
    {19, QT_TRANSLATE_NOOP("brentatest", "Сумма  рас. рпл расч. ст. 5/105"), &TDriver::setSumm19},
    {20, QT_TRANSLATE_NOOP("brentatest", "Сумма  рас. рпл расч. ст. 7/107"), &TDriver::setSumm20},
};

} // namespace

TfmFNOperation2::TfmFNOperation2(QWidget* parent)
    : TPage(parent), FMemo(CreateResultMemo(this, QStringLiteral("Memo"))), Memo(FMemo)
{
    setObjectName(QStringLiteral("fmFNOperation2"));
    setWindowTitle(tr_("Чек коррекции (ФФД 1.05)"));

    cbCorrectionType = named(new QComboBox(this), "cbCorrectionType");
    cbCorrectionType->addItems({tr_("0. Самостоятельно "), tr_("1. По предписанию")});
    cbCorrectionType->setCurrentIndex(0);
    cbCorrectionType->setToolTip(QStringLiteral("CorrectionType"));
    cbCalculationSign = named(new QComboBox(this), "cbCalculationSign");
    cbCalculationSign->addItems({tr_("1. Коррекция прихода"), tr_("3. Коррекция расхода")});
    cbCalculationSign->setCurrentIndex(0);
    cbCalculationSign->setToolTip(QStringLiteral("CalculationSign"));
    cbTaxSystem = named(new QComboBox(this), "cbTaxSystem");
    cbTaxSystem->addItems({tr_("Общая"), tr_("УСН доход"), tr_("УСН доход - расход"), tr_("ЕНВД"), tr_("ЕСН"), tr_("ПСН")});
    cbTaxSystem->setCurrentIndex(0);
    cbTaxSystem->setToolTip(QStringLiteral("TaxType"));

    // The vector is indexed directly by sum number, so 21 slots are needed to hold number 20; slot
    // 0 also stays null.
    edtSumm.resize(21);
    auto* sums = new QGridLayout;
    sums->setVerticalSpacing(3);
    int n = 0;
    for (const SumField& f : SumFields) {
        const QByteArray name = "edtSumm" + QByteArray::number(f.number);
        // Only the first twelve had a typing limit; the parser limits every amount anyway.
        QLineEdit* e = edit(this, name.constData(), QStringLiteral("0"), f.number <= 12 ? MoneyLength : 0,
                            QStringLiteral("Summ%1").arg(f.number));
        e->setMaximumWidth(90);
        edtSumm[f.number] = e;
        // Two columns: sums 1-8 on the left, the rest on the right.
        addRow(sums, n % 8, tr_(f.caption), e, n / 8 * 2);
        ++n;
    }
    sums->setColumnStretch(1, 1);
    sums->setColumnStretch(3, 1);
    chkAddTaxes = named(new QCheckBox(tr_("Передавать суммы НДС: 5%, 7%, 5/105, 7/107  "), this), "chkAddTaxes");
    chkAddTaxes->setToolTip(QStringLiteral("AddTaxesEnabled"));

    edtDocNumber = edit(this, "edtDocNumber", QStringLiteral("0"), DocNumberLength);
    dtpDate = named(new QDateEdit(QDate(2019, 1, 1), this), "dtpDate");
    dtpDate->setCalendarPopup(true);
    dtpDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));

    auto* head = new QGridLayout;
    head->setVerticalSpacing(3);
    addRow(head, 0, tr_("Тип коррекции:"), cbCorrectionType);
    addRow(head, 1, tr_("Признак расчета:"), cbCalculationSign);
    addRow(head, 2, tr_("Сист. налогообл.:"), cbTaxSystem);
    addRow(head, 0, tr_("Номер док-та основания:"), edtDocNumber, 2);
    addRow(head, 1, tr_("Дата док-та основания корр.:"), dtpDate, 2);
    head->addWidget(chkAddTaxes, 2, 2, 1, 2);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);

    auto* btnBegin = button(this, "btnFNBeginCorrectionReceipt", tr_("Начать форм. чека коррекции (ФФД 1.05)"),
                            QStringLiteral("FNBeginCorrectionReceipt"));
    auto* btnBuild2 = button(this, "btnFNBuildCorrectionReceipt2", tr_("Сформировать чек коррекции v2 (ФФД 1.05)"),
                             QStringLiteral("FNBuildCorrectionReceipt2"));
    auto* btnBuildBasis = button(this, "btnFNBuildCorrectionReceiptBasis", tr_("Сформировать чек коррекции с основанием (ФФД 1.05)"),
                                 QStringLiteral("FNBeginCorrectionReceipt, FNSendTag, FNBuildCorrectionReceipt2"));
    auto* btnBuild1 = button(this, "btnFNBuildCorrectionReceipt", tr_("Сформировать чек коррекции v1 (устаревш.)"),
                             QStringLiteral("FNBuildCorrectionReceipt"));
    connect(btnBegin, &QPushButton::clicked, this, [this] { Run([this] { Begin(); }); });
    connect(btnBuild2, &QPushButton::clicked, this, [this] { Run([this] { Build2(); }); });
    // All three steps share one Run, so the memo is cleared once and ends up holding Build2's
    // result lines.
    connect(btnBuildBasis, &QPushButton::clicked, this, [this] {
        Run([this] {
            Begin();
            SendBasis();
            Build2();
        });
    });
    connect(btnBuild1, &QPushButton::clicked, this, [this] { Run([this] { Build1(); }); });
    auto* buttons = new QGridLayout;
    buttons->setVerticalSpacing(3);
    buttons->addWidget(btnBegin, 0, 0);
    buttons->addWidget(btnBuild2, 1, 0);
    buttons->addWidget(btnBuildBasis, 0, 1);
    buttons->addWidget(btnBuild1, 1, 1);
    buttons->setColumnStretch(2, 1);

    auto* save = button(this, "btnSave", tr_("Сохранить..."), QString());
    // Saving goes through Guarded instead of Run, so the memo is written as it stands and is not
    // cleared.
    connect(save, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SaveMemoToFile(this, FMemo, QString()); }); });
    buttons->addWidget(save, 1, 3);

    auto* body = new QVBoxLayout;
    body->addLayout(head);
    body->addLayout(sums);
    body->addLayout(buttons);
    keepMemoLines(FMemo, 3);
    body->addWidget(FMemo, 1);
    setBody(this, body);
}

void TfmFNOperation2::Run(const std::function<void()>& Body)
{
    // Body is captured by reference, so RunOperation has to call it before returning.
    RunOperation(this, [&] {
        Memo.Clear();
        Body();
    });
}

// Maps list position to the number each caption starts with: index 0 gives 1 and index 1 gives 3.
// No selection (-1) also gives 1.
int TfmFNOperation2::CalculationSign() const { return cbCalculationSign->currentIndex() == 1 ? 3 : 1; }

void TfmFNOperation2::Begin() { Check(Driver().FNBeginCorrectionReceipt()); }

// Sends the basis document as two tags. The number goes as a string-type tag through the tag
// properties and FNSendTag. The date goes as a UnixTime tag at midnight of the chosen day.
void TfmFNOperation2::SendBasis()
{
    TDriver& D = Driver();
    D.setTagNumber(BasisNumberTag);
    D.setTagType(TagTypeString);
    D.setTagValueStr(edtDocNumber->text());
    Check(D.FNSendTag());
    D.SendTagUnixTime(BasisDateTag, QDateTime(dtpDate->date(), QTime(0, 0)));
}

void TfmFNOperation2::Build2()
{
    TDriver& D = Driver();
    // Each amount is parsed by GetSumm, which also gets the field's caption and its "SummN" name.
    // The result goes to the matching setter through the member pointer.
    for (const SumField& f : SumFields)
        (D.*f.set)(GetSumm(edtSumm[f.number]->text(), FieldCaption(edtSumm[f.number], QStringLiteral("Summ%1").arg(f.number))));
    D.setAddTaxesEnabled(chkAddTaxes->isChecked());
    D.setCorrectionType(cbCorrectionType->currentIndex());
    D.setCalculationSign(CalculationSign());
    // The tax system is sent as a single bit chosen by list position. For example, "УСН доход -
    // расход" at index 2 gives 1 << 2 = 4. qMax turns a missing selection (-1) into index 0, which
    // gives 1, instead of a negative shift count.
    D.setTaxType(1 << qMax(0, cbTaxSystem->currentIndex()));
    Check(D.FNBuildCorrectionReceipt2());
    AddResult();
}

// Uses the single-sum call: the sign goes in as the check type. The correction type, tax system,
// add-taxes box and every sum except sum 1 are not used.
void TfmFNOperation2::Build1()
{
    TDriver& D = Driver();
    D.setSumm1(GetSumm(edtSumm[1]->text(), FieldCaption(edtSumm[1], QStringLiteral("Summ1"))));
    D.setCheckType(CalculationSign());
    Check(D.FNBuildCorrectionReceipt());
    AddResult();
}

// Writes the three numbers the driver holds after the build call to the memo as unsigned text.
void TfmFNOperation2::AddResult()
{
    TDriver& D = Driver();
    Memo.AddLine(tr_("Номер чека"), UnsignedText(D.ReceiptNumber()));
    Memo.AddLine(tr_("Номер ФД"), UnsignedText(D.DocumentNumber()));
    Memo.AddLine(tr_("Фискальный признак"), UnsignedText(D.FiscalSign()));
}
