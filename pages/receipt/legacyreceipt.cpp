/*
 * Builds the older operation-by-operation receipt page: three columns of fields and a grid of
 * command buttons that all act on the shared driver object. Each command button's body copies the
 * fields its command needs into the driver through setters and then calls the driver method. One
 * helper serves a whole family of commands by taking a pointer to a driver member function.
 * Results come back only into the read-only subtotal, change and KPK fields. UpdatePage relabels
 * four buttons from a model parameter, and the extra payment dialog supplies sums 5 to 16 for the
 * extended close.
 */
#include "pages/receipt/legacyreceipt.h"
#include "shell/fieldcaption.h"

#include "driver/untdriver.h"
#include "pages/print/expayments.h"
#include "pages/receipt/receiptform.h"
#include "shell/errorbox.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <climits>
#include <memory>

using namespace receiptform;

namespace {

// Translates in the "brentatest" context, the same context the QT_TRANSLATE_NOOP captions below
// are marked with, so the marked source strings are found when translated at run time.
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// Lengths handed to edit for the money, quantity, text and discount fields; the barcode field
// passes 0 instead.
constexpr int MoneyLength = 16;
constexpr int QuantityLength = 25;
constexpr int TextLength = 4096;
constexpr int DiscountLength = 100;
// Model parameter 31: how the model names the older storno commands; 3 is "correction".
constexpr int StornoNamingParam = 31;
constexpr int CorrectionNaming = 3;

using Setter = void (zelmor::Zelmor::*)(zelmor::Currency);
using IntSetter = void (zelmor::Zelmor::*)(int);
// Entry i sets Summ(i+1), so CloseCheckEx reaches Summ5 as SummSetters[4] and Summ16 as
// SummSetters[15]; TaxSetters likewise maps index 0..3 to Tax1..Tax4.
const Setter SummSetters[] = {&TDriver::setSumm1,  &TDriver::setSumm2,  &TDriver::setSumm3,  &TDriver::setSumm4,
                              &TDriver::setSumm5,  &TDriver::setSumm6,  &TDriver::setSumm7,  &TDriver::setSumm8,
                              &TDriver::setSumm9,  &TDriver::setSumm10, &TDriver::setSumm11, &TDriver::setSumm12,
                              &TDriver::setSumm13, &TDriver::setSumm14, &TDriver::setSumm15, &TDriver::setSumm16};
const IntSetter TaxSetters[] = {&TDriver::setTax1, &TDriver::setTax2, &TDriver::setTax3, &TDriver::setTax4};

// The range is the whole int range, so the spin box never clamps what is typed and the driver
// receives any int entered.
QSpinBox* spin(QWidget* Parent, const char* Name, int Value, const QString& Hint)
{
    auto* s = named(new QSpinBox(Parent), Name);
    s->setRange(INT_MIN, INT_MAX);
    s->setValue(Value);
    s->setToolTip(Hint);
    return s;
}

// Output-only field that starts empty; the page writes into it only from command results.
QLineEdit* shown(QWidget* Parent, const char* Name)
{
    QLineEdit* e = edit(Parent, Name, QString());
    e->setReadOnly(true);
    return e;
}

} // namespace

TfmReceipt::TfmReceipt(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmReceipt"));
    setWindowTitle(tr_("Регистрация (устаревш.)"));

    cbCheckType = named(new QComboBox(this), "cbCheckType");
    cbCheckType->setToolTip(QStringLiteral("CheckType"));
    // Each item keeps its code as item data, and setCheckType later sends currentData, not the row
    // index.
    const std::pair<const char*, int> checkTypes[] = {{QT_TRANSLATE_NOOP("brentatest", "Продажа"), 0},
                                                      {QT_TRANSLATE_NOOP("brentatest", "Покупка"), 1},
                                                      {QT_TRANSLATE_NOOP("brentatest", "Возврат продажи"), 2},
                                                      {QT_TRANSLATE_NOOP("brentatest", "Возврат покупки"), 3}};
    for (const auto& [text, code] : checkTypes)
        cbCheckType->addItem(tr_(text), code);
    seDepartment = spin(this, "seDepartment", 1, QStringLiteral("Department"));
    edtQuantity = edit(this, "edtQuantity", QStringLiteral("1"), QuantityLength, QStringLiteral("Quantity"));
    edtPrice = edit(this, "edtPrice", QStringLiteral("100"), MoneyLength, QStringLiteral("Price"));
    edtName = edit(this, "edtName", tr_("Булка"), TextLength, QStringLiteral("StringForPrinting"));
    // Taxes and sums are built in one loop, so cbTaxes[i] and edtSumms[i] both hold number i+1 at
    // index i.
    for (int i = 1; i <= 4; ++i) {
        auto* c = named(new QComboBox(this), QStringLiteral("cbTax%1").arg(i).toLatin1().constData());
        c->setToolTip(QStringLiteral("Tax%1").arg(i));
        // Row 0 is "нет" and rows 1..6 are the groups; the row index itself is sent as the tax
        // value, so "нет" sends 0 and "3 группа" sends 3.
        c->addItem(tr_("нет"));
        for (int g = 1; g <= 6; ++g)
            c->addItem(tr_("%1 группа").arg(g));
        cbTaxes.append(c);
        edtSumms.append(edit(this, QStringLiteral("edtSumm%1").arg(i).toLatin1().constData(), QStringLiteral("0"), MoneyLength,
                             QStringLiteral("Summ%1").arg(i)));
    }
    edtDiscountOnCheck = edit(this, "edtDiscountOnCheck", QStringLiteral("0"), DiscountLength, QStringLiteral("DiscountOnCheck"));
    edtStringForPrint = edit(this, "edtStringForPrint", tr_("Строка для печати"), TextLength, QStringLiteral("StringForPrinting"));
    edtCheckSubTotal = shown(this, "edtCheckSubTotal");
    edtChange = shown(this, "edtChange");
    edtKPKStr = shown(this, "edtKPKStr");
    cbUseWareCode = named(new QCheckBox(tr_("Исп. код товара"), this), "cbUseWareCode");
    cbUseWareCode->setToolTip(QStringLiteral("UseWareCode"));
    edtWareCode = spin(this, "edtWareCode", 1, QStringLiteral("WareCode"));
    cbOperationType = named(new QComboBox(this), "cbOperationType");
    cbOperationType->setToolTip(QStringLiteral("OperationType"));
    // Here the codes stop matching the row index: the storno rows carry 16..19, so "Сторно
    // продажи" at row 4 sends 16, which is why currentData is read instead of currentIndex.
    const std::pair<const char*, int> operations[] = {
        {QT_TRANSLATE_NOOP("brentatest", "Продажа"), 0},
        {QT_TRANSLATE_NOOP("brentatest", "Покупка"), 1},
        {QT_TRANSLATE_NOOP("brentatest", "Возврат продажи"), 2},
        {QT_TRANSLATE_NOOP("brentatest", "Возврат покупки"), 3},
        {QT_TRANSLATE_NOOP("brentatest", "Сторно продажи"), 16},
        {QT_TRANSLATE_NOOP("brentatest", "Сторно покупки"), 17},
        {QT_TRANSLATE_NOOP("brentatest", "Сторно возврата продажи"), 18},
        {QT_TRANSLATE_NOOP("brentatest", "Сторно возврата покупки"), 19}};
    for (const auto& [text, code] : operations)
        cbOperationType->addItem(tr_(text), code);
    seExciseCode = spin(this, "seExciseCode", 1, QStringLiteral("ExciseCode"));
    edtBarcode = edit(this, "edtBarcode", QStringLiteral("0"), 0, QStringLiteral("BarCode"));
    edtDiscountValue = edit(this, "edtDiscountValue", QStringLiteral("0"), QuantityLength, QStringLiteral("DiscountValue"));
    edtChargeValue = edit(this, "edtChargeValue", QStringLiteral("0"), QuantityLength, QStringLiteral("ChargeValue"));
    cbNumber = named(new QComboBox(this), "cbNumber");
    cbNumber->addItems({tr_("без номера"), tr_("№ ТРК"), tr_("№ счета")});
    seNumber = spin(this, "seNumber", 1, QString());

    // Fields: the item on the left, the closing in the middle, the excise operation on the right.
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(2);
    int row = 0;
    addRow(fields, row++, tr_("Тип:"), cbCheckType);
    addRow(fields, row++, tr_("Отдел:"), seDepartment);
    addRow(fields, row++, tr_("Кол-во:"), edtQuantity);
    addRow(fields, row++, tr_("Цена:"), edtPrice);
    addRow(fields, row++, tr_("Название:"), edtName);
    for (int i = 0; i < 4; ++i)
        addRow(fields, row++, tr_("Налог%1:").arg(i + 1), cbTaxes[i]);
    addRow(fields, row++, tr_("Код товара:"), edtWareCode);
    // The check box sits in column 1 without a label, under the ware code it switches on.
    fields->addWidget(cbUseWareCode, row++, 1);
    row = 0;
    for (int i = 0; i < 4; ++i)
        addRow(fields, row++, tr_("Сумма%1:").arg(i + 1), edtSumms[i], 2);
    addRow(fields, row++, tr_("Скидка на чек,%"), edtDiscountOnCheck, 2);
    addRow(fields, row++, tr_("Строка:"), edtStringForPrint, 2);
    addRow(fields, row++, tr_("Подытог:"), edtCheckSubTotal, 2);
    addRow(fields, row++, tr_("Сдача"), edtChange, 2);
    addRow(fields, row++, tr_("КПК:"), edtKPKStr, 2);
    addRow(fields, row++, tr_("Абс. скидка (Бел.):"), edtDiscountValue, 2);
    addRow(fields, row++, tr_("Абс. надбавка (Бел.):"), edtChargeValue, 2);
    row = 0;
    addRow(fields, row++, tr_("Операция:"), cbOperationType, 4);
    addRow(fields, row++, tr_("Акциз:"), seExciseCode, 4);
    addRow(fields, row++, tr_("Штрихкод:"), edtBarcode, 4);
    addRow(fields, row++, tr_("Номер:"), cbNumber, 4);
    addRow(fields, row++, tr_("Исп. номер:"), seNumber, 4);
    for (int c : {1, 3, 5})
        fields->setColumnStretch(c, 1);

    // The table drives button creation; name becomes the object name that findChild looks up
    // below, and caption is translated only when the button is made.
    struct Button {
        const char* name;
        const char* caption;
        const char* hint;
        std::function<void()> body;
    };
    // Table order fixes grid position: with Rows = 7 an entry n goes to row n % 7, column n / 7,
    // so btnStornoDiscount (n = 7) opens column 1 and the 24 entries fill three full columns plus
    // three rows of a fourth.
    const Button buttons[] = {
        {"btnSale", QT_TRANSLATE_NOOP("brentatest", "Продажа"), "Sale", [this] { ItemOperation(&TDriver::Sale); }},
        {"btnSaleEx", QT_TRANSLATE_NOOP("brentatest", "Продажа (Точно)"), "SaleEx", [this] { ItemOperation(&TDriver::SaleEx); }},
        {"btnBuy", QT_TRANSLATE_NOOP("brentatest", "Покупка"), "Buy", [this] { ItemOperation(&TDriver::Buy); }},
        {"btnReturnSale", QT_TRANSLATE_NOOP("brentatest", "Возврат продажи"), "ReturnSale", [this] { ItemOperation(&TDriver::ReturnSale); }},
        {"btnReturnBuy", QT_TRANSLATE_NOOP("brentatest", "Возврат покупки"), "ReturnBuy", [this] { ItemOperation(&TDriver::ReturnBuy); }},
        {"btnStorno", QT_TRANSLATE_NOOP("brentatest", "Сторно"), "Storno", [this] { ItemOperation(&TDriver::Storno); }},
        {"btnDiscount", QT_TRANSLATE_NOOP("brentatest", "Скидка"), "Discount", [this] { ItemOperation(&TDriver::Discount); }},
        {"btnStornoDiscount", QT_TRANSLATE_NOOP("brentatest", "Сторно скидки"), "StornoDiscount",
         [this] { ItemOperation(&TDriver::StornoDiscount); }},
        {"btnCharge", QT_TRANSLATE_NOOP("brentatest", "Надбавка"), "Charge", [this] { ItemOperation(&TDriver::Charge); }},
        {"btnStornoCharge", QT_TRANSLATE_NOOP("brentatest", "Сторно надбавки"), "StornoCharge",
         [this] { ItemOperation(&TDriver::StornoCharge); }},
        {"btnCashIncome", QT_TRANSLATE_NOOP("brentatest", "Внесение"), "CashIncome", [this] { CashOperation(&TDriver::CashIncome); }},
        {"btnCashOutcome", QT_TRANSLATE_NOOP("brentatest", "Выплата"), "CashOutcome", [this] { CashOperation(&TDriver::CashOutcome); }},
        {"btnOpenCheck", QT_TRANSLATE_NOOP("brentatest", "Открыть чек"), "OpenCheck",
         [this] {
             // The check type goes out as the combo's item data code before the check is opened.
             Driver().setCheckType(cbCheckType->currentData().toInt());
             Driver().OpenCheck();
         }},
        {"btnCheckSubTotal", QT_TRANSLATE_NOOP("brentatest", "Подытог чека"), "CheckSubTotal",
         [this] {
             TDriver& D = Driver();
             // A result of 0 shows the subtotal the driver leaves in Summ1; any other result
             // clears the field so an older subtotal is not left on screen.
             if (D.CheckSubTotal() == 0)
                 edtCheckSubTotal->setText(D.AmountToStr(D.Summ1()));
             else
                 edtCheckSubTotal->clear();
         }},
        {"btnSysAdminCancelCheck", QT_TRANSLATE_NOOP("brentatest", "Адм. отмена чека"), "SysAdminCancelCheck",
         [this] { CancelOperation(&TDriver::SysAdminCancelCheck); }},
        {"btnCancelCheck", QT_TRANSLATE_NOOP("brentatest", "Аннулировать"), "CancelCheck", [this] { CancelOperation(&TDriver::CancelCheck); }},
        {"btnRepeatDocument", QT_TRANSLATE_NOOP("brentatest", "Печать копии чека"), "RepeatDocument", [] { Driver().RepeatDocument(); }},
        {"btnBeep", QT_TRANSLATE_NOOP("brentatest", "Гудок"), "Beep", [] { Driver().Beep(); }},
        {"btnContinuePrint", QT_TRANSLATE_NOOP("brentatest", "Продолжить печать"), "ContinuePrint", [] { Driver().ContinuePrint(); }},
        {"btnExcisableOperation", QT_TRANSLATE_NOOP("brentatest", "Подакцизн. операция"), "ExcisableOperation",
         [this] { ExcisableOperation(); }},
        {"btnCloseCheck", QT_TRANSLATE_NOOP("brentatest", "Закрыть чек"), "CloseCheck", [this] { CloseCheck(&TDriver::CloseCheck, false); }},
        {"btnCloseCheckWithKPK", QT_TRANSLATE_NOOP("brentatest", "Закр. чека c КПК"), "CloseCheckWithKPK",
         [this] { CloseCheck(&TDriver::CloseCheckWithKPK, true); }},
        {"btnCloseCheckEx", QT_TRANSLATE_NOOP("brentatest", "Закрыть чек расш."), "CloseCheckEx", [this] { CloseCheckEx(); }},
        {"btnCloseCheckBel", QT_TRANSLATE_NOOP("brentatest", "Закрыть чек Бел."), "CloseCheckBel", [this] { CloseCheckBel(); }},
    };
    auto* buttonGrid = new QGridLayout;
    buttonGrid->setVerticalSpacing(1);
    int n = 0;
    constexpr int Rows = 7;
    for (const Button& b : buttons) {
        QPushButton* btn = button(this, b.name, tr_(b.caption), QString::fromLatin1(b.hint));
        // ConnectOperation ties the click to the table entry's body.
        ConnectOperation(btn, this, b.body);
        buttonGrid->addWidget(btn, n % Rows, n / Rows);
        ++n;
    }
    // Connected with a plain connect, not ConnectOperation; n is 24 after the loop, so it lands at
    // row 3, column 3.
    QPushButton* exPayments = button(this, "btnExPayments", tr_("Сумма5 – Сумма16..."), QString());
    connect(exPayments, &QPushButton::clicked, this, [this] { ShowExPayments(); });
    buttonGrid->addWidget(exPayments, n % Rows, n / Rows);
    // These four are relabeled in UpdatePage, which uses them without a null check, so their names
    // must match the table's name strings.
    btnStorno = findChild<QPushButton*>(QStringLiteral("btnStorno"));
    btnStornoCharge = findChild<QPushButton*>(QStringLiteral("btnStornoCharge"));
    btnStornoDiscount = findChild<QPushButton*>(QStringLiteral("btnStornoDiscount"));
    btnCancelCheck = findChild<QPushButton*>(QStringLiteral("btnCancelCheck"));

    auto* body = new QVBoxLayout;
    body->addLayout(fields);
    body->addLayout(buttonGrid);
    body->addStretch(1);
    setBody(this, body);

    // Called once directly so the spin box starts in the state of the initial "без номера" row,
    // disabled.
    connect(cbNumber, &QComboBox::currentIndexChanged, this, [this] { UpdateNumber(); });
    UpdateNumber();
}

void TfmReceipt::UpdateNumber()
{
    // The number only shows which kind it would be; it is not sent.
    const bool numbered = cbNumber->currentIndex() > 0;
    seNumber->setEnabled(numbered);
    QPalette p = seNumber->palette();
    // A disabled spin box gets the Button color as its base so it looks greyed, and an enabled one
    // gets the page's own Base color back.
    p.setColor(QPalette::Base, palette().color(numbered ? QPalette::Base : QPalette::Button));
    seNumber->setPalette(p);
}

void TfmReceipt::UpdatePage()
{
    // Without a driver or with ModelIndex 0 the captions stay as they are, the storno names set in
    // the constructor when nothing changed them before.
    if (!DriverExists())
        return;
    TDriver& D = Driver();
    if (D.ModelIndex() == 0)
        return;
    D.setModelParamNumber(StornoNamingParam);
    // The value is compared only when ReadModelParamValue returns 0; a failed read leaves the
    // storno names.
    const bool correction = D.ReadModelParamValue() == 0 && D.ModelParamValue().toInt() == CorrectionNaming;
    btnStorno->setText(correction ? tr_("Коррекция") : tr_("Сторно"));
    btnStornoCharge->setText(correction ? tr_("Коррекция надбавки") : tr_("Сторно надбавки"));
    btnStornoDiscount->setText(correction ? tr_("Коррекция скидки") : tr_("Сторно скидки"));
    btnCancelCheck->setText(correction ? tr_("Отменить чек") : tr_("Аннулировать"));
}

void TfmReceipt::SetParams()
{
    TDriver& D = Driver();
    // Quantity text passes CheckIntStr before any setter runs; Summ1 is sent for item commands
    // too, taken from the first sum field.
    CheckIntStr(edtQuantity->text(), tr_("Количество"));
    D.setSumm1(GetSumm(edtSumms[0]->text(), FieldCaption(edtSumms[0], QStringLiteral("Summ1"))));
    D.setPrice(GetSumm(edtPrice->text(), FieldCaption(edtPrice, QStringLiteral("Price"))));
    D.setQuantity(GetFloat(edtQuantity->text(), FieldCaption(edtQuantity, QStringLiteral("Quantity"))));
    D.setDepartment(seDepartment->value());
    // The combo row index is sent as the tax value, as in every other close and excise path.
    for (int i = 0; i < 4; ++i)
        (D.*TaxSetters[i])(cbTaxes[i]->currentIndex());
    D.setUseWareCode(cbUseWareCode->isChecked());
    D.setWareCode(edtWareCode->value());
    // Connect comes after the numeric setters, and the item name is set only after it.
    D.Connect();
    D.setStringForPrinting(edtName->text());
}

// Serves all ten item buttons; the driver method's return code is dropped here.
void TfmReceipt::ItemOperation(int (TDriver::*Method)())
{
    SetParams();
    (Driver().*Method)();
}

// Only Summ1 is checked and sent; every other field on the page is ignored for cash in and out.
void TfmReceipt::CashOperation(int (TDriver::*Method)())
{
    CheckIntStr(edtSumms[0]->text(), tr_("Сумма 1"));
    Driver().setSumm1(GetSumm(edtSumms[0]->text(), FieldCaption(edtSumms[0], QStringLiteral("Summ1"))));
    (Driver().*Method)();
}

// OperationBlockFirstString is reset to 0 after either cancel, whatever the cancel returned.
void TfmReceipt::CancelOperation(int (TDriver::*Method)())
{
    TDriver& D = Driver();
    (D.*Method)();
    D.setOperationBlockFirstString(0);
}

// Unlike SetParams, the printed text comes from edtStringForPrint and not from edtName, and the
// operation type is the item data code, so the storno rows send 16..19.
void TfmReceipt::ExcisableOperation()
{
    TDriver& D = Driver();
    CheckIntStr(edtPrice->text(), tr_("Цена"));
    D.setOperationType(cbOperationType->currentData().toInt());
    D.setExciseCode(seExciseCode->value());
    D.setDepartment(seDepartment->value());
    D.setPrice(GetSumm(edtPrice->text(), FieldCaption(edtPrice, QStringLiteral("Price"))));
    for (int i = 0; i < 4; ++i)
        (D.*TaxSetters[i])(cbTaxes[i]->currentIndex());
    D.setStringForPrinting(edtStringForPrint->text());
    D.setBarCode(edtBarcode->text());
    D.ExcisableOperation();
}

// Checked set makes all four sum fields pass CheckIntStr first; the discount text is checked in
// either case, and sums 1..4 are always sent.
void TfmReceipt::SetCloseSumms(bool Checked)
{
    TDriver& D = Driver();
    if (Checked)
        for (int i = 0; i < 4; ++i)
            CheckIntStr(edtSumms[i]->text(), tr_("Сумма %1").arg(i + 1));
    CheckIntStr(edtDiscountOnCheck->text(), tr_("Скидка на чек"));
    for (int i = 0; i < 4; ++i)
        (D.*SummSetters[i])(GetSumm(edtSumms[i]->text(), FieldCaption(edtSumms[i], QStringLiteral("Summ%1").arg(i + 1))));
}

// Code 0 shows the change formatted by AmountToStr, and any other code clears it; the KPK field is
// touched only for the KPK close, so the other closes leave it as it was.
void TfmReceipt::ShowCloseResult(int Code, bool Kpk)
{
    TDriver& D = Driver();
    if (Code == 0) {
        edtChange->setText(D.AmountToStr(D.Change()));
        if (Kpk)
            edtKPKStr->setText(D.KPKStr());
    } else {
        edtChange->clear();
        if (Kpk)
            edtKPKStr->clear();
    }
}

// Shared by the plain and the KPK close; sum fields skip CheckIntStr here because SetCloseSumms
// gets false.
void TfmReceipt::CloseCheck(int (TDriver::*Method)(), bool Kpk)
{
    TDriver& D = Driver();
    SetCloseSumms(false);
    for (int i = 0; i < 4; ++i)
        (D.*TaxSetters[i])(cbTaxes[i]->currentIndex());
    D.setDiscountOnCheck(GetFloat(edtDiscountOnCheck->text(), FieldCaption(edtDiscountOnCheck, QStringLiteral("DiscountOnCheck"))));
    D.setStringForPrinting(edtStringForPrint->text());
    ShowCloseResult((D.*Method)(), Kpk);
}

void TfmReceipt::CloseCheckEx()
{
    TDriver& D = Driver();
    // The dialog's amounts as it last stored them.
    QVector<zelmor::Currency> extra(12);
    if (TfmExPayments2* ex = fmExPayments2())
        for (int n = 5; n <= 16; ++n)
            extra[n - 5] = ex->Summ(n);
    SetCloseSumms(true);
    // n = 5 reads extra[0] into SummSetters[4], and n = 16 reads extra[11] into SummSetters[15].
    for (int n = 5; n <= 16; ++n)
        (D.*SummSetters[n - 1])(extra[n - 5]);
    for (int i = 0; i < 4; ++i)
        (D.*TaxSetters[i])(cbTaxes[i]->currentIndex());
    D.setDiscountOnCheck(GetFloat(edtDiscountOnCheck->text(), FieldCaption(edtDiscountOnCheck, QStringLiteral("DiscountOnCheck"))));
    D.setStringForPrinting(edtStringForPrint->text());
    ShowCloseResult(D.CloseCheckEx(), false);
}

// Sends no tax values and no print string, unlike the other closes; the discount and charge go as
// amounts, while DiscountOnCheck goes through GetFloat.
void TfmReceipt::CloseCheckBel()
{
    TDriver& D = Driver();
    SetCloseSumms(true);
    D.setDiscountValue(GetSumm(edtDiscountValue->text(), FieldCaption(edtDiscountValue, QStringLiteral("DiscountValue"))));
    D.setChargeValue(GetSumm(edtChargeValue->text(), FieldCaption(edtChargeValue, QStringLiteral("ChargeValue"))));
    D.setDiscountOnCheck(GetFloat(edtDiscountOnCheck->text(), FieldCaption(edtDiscountOnCheck, QStringLiteral("DiscountOnCheck"))));
    ShowCloseResult(D.CloseCheckBel(), false);
}

void TfmReceipt::ShowExPayments()
{
    // When fmExPayments2 returns no dialog, a temporary one owned by the unique_ptr is shown and
    // destroyed when the lambda ends.
    Guarded(this, [this] {
        TfmExPayments2* dialog = fmExPayments2();
        std::unique_ptr<TfmExPayments2> own;
        if (!dialog) {
            own = std::make_unique<TfmExPayments2>(this);
            dialog = own.get();
        }
        dialog->exec();
    });
}
