/*
 * The "Тестовые чеки" page: its controls hold TTestReceiptParams, and a run of TReceiptGenerator
 * happens inside one operation. Combo indices map straight onto parameter numbers, so the item
 * order of every list is part of the contract with the generator. Toggling a random box or
 * changing an apply type calls UpdateEnabled. Start reads and validates the parameters, sets
 * FRunning, and runs the generator with WaitResponsive as its wait and UpdatePage as its progress,
 * all on FState. "Прервать" asks the shell's busy state to stop; the generator learns of this
 * through its wait. EnableButtons uses FRunning to decide whether "Прервать" is enabled.
 */
#include "pages/receipt/testmultireceipt.h"
#include "shell/fieldcaption.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/busy.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// Matches the generator's ItemNameLength, so a typed name is never cut further.
constexpr int NameLength = 128;

// A combo box of items translated at run time, with the first item chosen. Its hint is the driver
// property the combo feeds.
QComboBox* list(QWidget* Parent, const char* Name, std::initializer_list<const char*> Items, const QString& Hint = QString())
{
    auto* c = named(new QComboBox(Parent), Name);
    for (const char* item : Items)
        c->addItem(tr_(item));
    c->setCurrentIndex(0);
    c->setToolTip(Hint);
    return c;
}

// The order Exact, Random, Cycle equals TApplyType 0, 1, 2, because each apply combo's
// currentIndex is used as the apply type as it is.
QComboBox* applyList(QWidget* Parent, const char* Name)
{
    return list(Parent, Name,
                {QT_TRANSLATE_NOOP("brentatest", "Точное значение"), QT_TRANSLATE_NOOP("brentatest", "Случайное значение"),
                 QT_TRANSLATE_NOOP("brentatest", "Перебирать до")});
}

QCheckBox* check(QWidget* Parent, const char* Name, const char* Caption, bool On = false)
{
    auto* c = named(new QCheckBox(tr_(Caption), Parent), Name);
    c->setChecked(On);
    return c;
}

// The range starts at 1, so no count entered here fails ValidateParams' check for counts below 1.
QSpinBox* count(QWidget* Parent, const char* Name)
{
    auto* s = named(new QSpinBox(Parent), Name);
    s->setRange(1, INT_MAX);
    s->setValue(1);
    return s;
}

// Read-only status fields, empty until UpdatePage sees a run.
QLineEdit* progress(QWidget* Parent, const char* Name)
{
    QLineEdit* e = edit(Parent, Name, QString());
    e->setReadOnly(true);
    return e;
}

} // namespace

TfmTestMultiReceipt::TfmTestMultiReceipt(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmTestMultiReceipt"));
    setWindowTitle(tr_("Тестовые чеки"));

    // Index + 1 gives ReceiptType 1..4.
    cbReceiptType = list(this, "cbReceiptType",
                         {QT_TRANSLATE_NOOP("brentatest", "приход"), QT_TRANSLATE_NOOP("brentatest", "возврат прихода"),
                          QT_TRANSLATE_NOOP("brentatest", "расход"), QT_TRANSLATE_NOOP("brentatest", "возврат расхода")},
                         QStringLiteral("CheckType"));
    cbReceipTypeApplyType = applyList(this, "cbReceipTypeApplyType");
    cbDepartment = named(new QComboBox(this), "cbDepartment");
    cbDepartment->setToolTip(QStringLiteral("Department"));
    // The index equals the department number 0..15.
    for (int i = 0; i <= 15; ++i)
        cbDepartment->addItem(QString::number(i));
    cbDepartmentApplyType = applyList(this, "cbDepartmentApplyType");
    edtQuantity = edit(this, "edtQuantity", QStringLiteral("1"), 0, QStringLiteral("Quantity"));
    chkRandomQuantity = check(this, "chkRandomQuantity", QT_TRANSLATE_NOOP("brentatest", "Случайное количество"));
    edtPrice = edit(this, "edtPrice", QStringLiteral("100"), 0, QStringLiteral("Price"));
    chkRandomPrice = check(this, "chkRandomPrice", QT_TRANSLATE_NOOP("brentatest", "Случайная цена"));
    seOperationCount = count(this, "seOperationCount");
    chkRandomOperationCount = check(this, "chkRandomOperationCount", QT_TRANSLATE_NOOP("brentatest", "Случайное количество операций"));
    seReceiptCount = count(this, "seReceiptCount");
    chkRandomReceiptCount = check(this, "chkRandomReceiptCount", QT_TRANSLATE_NOOP("brentatest", "Случайное количество чеков"));
    chkCloseDay = check(this, "chkCloseDay", QT_TRANSLATE_NOOP("brentatest", "Закрывать смену"));
    seDayCount = count(this, "seDayCount");
    chkUnlimitedDayCount = check(this, "chkUnlimitedDayCount", QT_TRANSLATE_NOOP("brentatest", "Бесконечное количество смен"));
    cbPaymentType = named(new QComboBox(this), "cbPaymentType");
    cbPaymentType->setToolTip(QStringLiteral("Summ1..Summ16"));
    // Two named items, eleven generic ones for 3..13 and three more make sixteen entries, so index
    // + 1 gives payments 1..16.
    cbPaymentType->addItems({tr_("1 - наличные"), tr_("2 - безналичные")});
    for (int i = 3; i <= 13; ++i)
        cbPaymentType->addItem(tr_("%1 - иной тип оплаты").arg(i));
    cbPaymentType->addItems({tr_("14 - аванс"), tr_("15 - кредит"), tr_("16 - встречн. предост.")});
    cbPaymentApplyType = applyList(this, "cbPaymentApplyType");
    // Six systems. Index i becomes the bit 1 << i through SetSNO(i + 1).
    cbSNO = list(this, "cbSNO",
                 {QT_TRANSLATE_NOOP("brentatest", "ОСН"), QT_TRANSLATE_NOOP("brentatest", "УСН доход"),
                  QT_TRANSLATE_NOOP("brentatest", "УСН доход - расход"), QT_TRANSLATE_NOOP("brentatest", "ЕНВД"),
                  QT_TRANSLATE_NOOP("brentatest", "ЕСХН"), QT_TRANSLATE_NOOP("brentatest", "Патент")},
                 QStringLiteral("TaxType"));
    cbSNOApplyType = applyList(this, "cbSNOApplyType");
    edtPositionName = edit(this, "edtPositionName", tr_("Товар"), NameLength, QStringLiteral("StringForPrinting"));
    chkPositionAddNumber = check(this, "chkPositionAddNumber", QT_TRANSLATE_NOOP("brentatest", "Добавить номер"), true);
    // Index + 1 gives Tax1 values 1..6 in this order.
    cbTax = list(this, "cbTax",
                 // The rates in force, as the register prints them.
                 {QT_TRANSLATE_NOOP("brentatest", "НДС 22%"), QT_TRANSLATE_NOOP("brentatest", "НДС 10%"),
                  QT_TRANSLATE_NOOP("brentatest", "НДС 0%"), QT_TRANSLATE_NOOP("brentatest", "БЕЗ НДС"),
                  QT_TRANSLATE_NOOP("brentatest", "НДС 22/122"), QT_TRANSLATE_NOOP("brentatest", "НДС 10/110")},
                 QStringLiteral("Tax1"));
    cbTaxApplyType = applyList(this, "cbTaxApplyType");
    // Index + 1 gives PaymentTypeSign 1..7.
    cbItemType = list(this, "cbItemType",
                      {QT_TRANSLATE_NOOP("brentatest", "1. Предоплата 100%"), QT_TRANSLATE_NOOP("brentatest", "2. Частичная предоплата"),
                       QT_TRANSLATE_NOOP("brentatest", "3. Аванс"), QT_TRANSLATE_NOOP("brentatest", "4. Полный расчет"),
                       QT_TRANSLATE_NOOP("brentatest", "5. Частичный расчет и кредит"),
                       QT_TRANSLATE_NOOP("brentatest", "6. Передача в кредит"), QT_TRANSLATE_NOOP("brentatest", "7. Оплата кредита")},
                      QStringLiteral("PaymentTypeSign"));
    cbItemTypeApplyType = applyList(this, "cbItemTypeApplyType");
    // The 31 entries follow ItemSignCodes in order, so index 27 is code 30. The parameters carry
    // the index.
    cbItemSign = list(this, "cbItemSign",
                      {QT_TRANSLATE_NOOP("brentatest", "1. Товар"),
                       QT_TRANSLATE_NOOP("brentatest", "2. Подакцизный товар"),
                       QT_TRANSLATE_NOOP("brentatest", "3. Работа"),
                       QT_TRANSLATE_NOOP("brentatest", "4. Услуга"),
                       QT_TRANSLATE_NOOP("brentatest", "5. Ставка азартной игры"),
                       QT_TRANSLATE_NOOP("brentatest", "6. Выигрыш азартной игры"),
                       QT_TRANSLATE_NOOP("brentatest", "7. Лотерейный билет"),
                       QT_TRANSLATE_NOOP("brentatest", "8. Выигрыш лотереи"),
                       QT_TRANSLATE_NOOP("brentatest", "9. Предоставление РИД"),
                       QT_TRANSLATE_NOOP("brentatest", "10. Платеж"),
                       QT_TRANSLATE_NOOP("brentatest", "11. Агентское вознаграждение"),
                       QT_TRANSLATE_NOOP("brentatest", "12. Выплата"),
                       QT_TRANSLATE_NOOP("brentatest", "13. Иной предмет расчета"),
                       QT_TRANSLATE_NOOP("brentatest", "14. Имущественное право"),
                       QT_TRANSLATE_NOOP("brentatest", "15. Внереализационный доход"),
                       QT_TRANSLATE_NOOP("brentatest", "16. Страховые взносы"),
                       QT_TRANSLATE_NOOP("brentatest", "17. Торговый сбор"),
                       QT_TRANSLATE_NOOP("brentatest", "18. Курортный сбор"),
                       QT_TRANSLATE_NOOP("brentatest", "19. Залог"),
                       QT_TRANSLATE_NOOP("brentatest", "20. Расход"),
                       QT_TRANSLATE_NOOP("brentatest", "21. Взносы на ОПС ИП"),
                       QT_TRANSLATE_NOOP("brentatest", "22. Взносы на ОПС"),
                       QT_TRANSLATE_NOOP("brentatest", "23. Взносы на ОМС ИП"),
                       QT_TRANSLATE_NOOP("brentatest", "24. Взносы на ОМС"),
                       QT_TRANSLATE_NOOP("brentatest", "25. Взносы на ОСС"),
                       QT_TRANSLATE_NOOP("brentatest", "26. Платеж казино"),
                       QT_TRANSLATE_NOOP("brentatest", "27. Выдача ДС"),
                       QT_TRANSLATE_NOOP("brentatest", "30. АТНМ"),
                       QT_TRANSLATE_NOOP("brentatest", "31. АТМ"),
                       QT_TRANSLATE_NOOP("brentatest", "32. ТНМ"),
                       QT_TRANSLATE_NOOP("brentatest", "33. ТМ")},
                      QStringLiteral("PaymentItemSign"));
    // Each entry's data becomes its code; value() would give 0 for any index past the list.
    for (int i = 0; i < cbItemSign->count(); ++i)
        cbItemSign->setItemData(i, ItemSignCodes().value(i));
    cbItemSignApplyType = applyList(this, "cbItemSignApplyType");
    chkRequestDocStatus = check(this, "chkRequestDocStatus", QT_TRANSLATE_NOOP("brentatest", "Запрашивать док. и статус обмена"));
    edtDayCount = progress(this, "edtDayCount");
    edtRecCount = progress(this, "edtRecCount");
    edtElapsed = progress(this, "edtElapsed");
    // The hint lists the driver calls a run makes for every receipt.
    btnStart = button(this, "btnStart", tr_("Начать"), QStringLiteral("OpenCheck, FNOperation, FNCloseCheckEx"));
    btnStop = button(this, "btnStop", tr_("Прервать"), QString());
    // "Прервать" stays off until Start begins a run.
    btnStop->setEnabled(false);

    // Receipt attributes with their apply types on the left, counts on the right.
    auto* attrs = new QGridLayout;
    attrs->setVerticalSpacing(2);
    // Each row holds a label in column 0, the value in column 1 and its apply type in column 2.
    const std::tuple<const char*, QComboBox*, QComboBox*> rows[] = {
        {QT_TRANSLATE_NOOP("brentatest", "Тип чека:"), cbReceiptType, cbReceipTypeApplyType},
        {QT_TRANSLATE_NOOP("brentatest", "Отдел:"), cbDepartment, cbDepartmentApplyType},
        {QT_TRANSLATE_NOOP("brentatest", "Тип оплаты:"), cbPaymentType, cbPaymentApplyType},
        {QT_TRANSLATE_NOOP("brentatest", "СНО:"), cbSNO, cbSNOApplyType},
        {QT_TRANSLATE_NOOP("brentatest", "Налог:"), cbTax, cbTaxApplyType},
        {QT_TRANSLATE_NOOP("brentatest", "Способ расчета:"), cbItemType, cbItemTypeApplyType},
        {QT_TRANSLATE_NOOP("brentatest", "Предмет расчета:"), cbItemSign, cbItemSignApplyType}};
    int row = 0;
    for (const auto& [text, value, apply] : rows) {
        addRow(attrs, row, tr_(text), value);
        attrs->addWidget(apply, row++, 2);
    }
    addRow(attrs, row, tr_("Наименование:"), edtPositionName);
    attrs->addWidget(chkPositionAddNumber, row++, 2);
    attrs->setColumnStretch(1, 1);
    // Covers every combo box on the page. The "ApplyType" suffix, which every apply combo has,
    // selects the wider minimum of 14 characters; the others get 10.
    for (QComboBox* c : findChildren<QComboBox*>()) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(c->objectName().endsWith(QLatin1String("ApplyType")) ? 14 : 10);
    }

    auto* counts = new QGridLayout;
    counts->setVerticalSpacing(2);
    row = 0;
    const std::tuple<const char*, QWidget*, QCheckBox*> countRows[] = {
        {QT_TRANSLATE_NOOP("brentatest", "Количество:"), edtQuantity, chkRandomQuantity},
        {QT_TRANSLATE_NOOP("brentatest", "Цена:"), edtPrice, chkRandomPrice},
        {QT_TRANSLATE_NOOP("brentatest", "Операций в чеке:"), seOperationCount, chkRandomOperationCount},
        {QT_TRANSLATE_NOOP("brentatest", "Чеков в смене:"), seReceiptCount, chkRandomReceiptCount},
        {QT_TRANSLATE_NOOP("brentatest", "Смен:"), seDayCount, chkUnlimitedDayCount}};
    // Each count with its random box under it: the captions are long.
    for (const auto& [text, field, box] : countRows) {
        // Each count takes two rows: the field, then its box across both columns. Five entries
        // fill rows 0..9, so chkCloseDay lands on row 10 and chkRequestDocStatus on row 11.
        addRow(counts, row++, tr_(text), field);
        counts->addWidget(box, row++, 0, 1, 2);
    }
    counts->addWidget(chkCloseDay, row++, 0, 1, 2);
    counts->addWidget(chkRequestDocStatus, row++, 0, 1, 2);
    counts->setColumnStretch(1, 1);

    auto* top = new QHBoxLayout;
    // Attributes take three parts of the width and counts two.
    top->addLayout(attrs, 3);
    top->addLayout(counts, 2);

    auto* status = new QGridLayout;
    // The three status pairs sit in columns 0-1, 2-3 and 4-5 of row 0. The buttons go under
    // columns 4 and 5.
    addRow(status, 0, tr_("Количество смен:"), edtDayCount);
    addRow(status, 0, tr_("Количество чеков:"), edtRecCount, 2);
    addRow(status, 0, tr_("Прошло:"), edtElapsed, 4);
    status->addWidget(btnStart, 1, 4);
    status->addWidget(btnStop, 1, 5);

    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addLayout(status);
    body->addStretch(1);
    setBody(this, body);

    // Start wraps the whole run in one operation.
    connect(btnStart, &QPushButton::clicked, this, [this] { Start(); });
    // Not an operation: it runs inside the generator's while that one waits.
    connect(btnStop, &QPushButton::clicked, this, [] { TShellBusy::Instance().RequestStop(); });
    // Any random, close-day or unlimited box change recalculates which fields are enabled.
    for (QCheckBox* c : {chkRandomQuantity, chkRandomPrice, chkRandomOperationCount, chkRandomReceiptCount, chkCloseDay, chkUnlimitedDayCount})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    for (QComboBox* c : {cbReceipTypeApplyType, cbDepartmentApplyType, cbPaymentApplyType, cbSNOApplyType, cbTaxApplyType,
                         cbItemTypeApplyType, cbItemSignApplyType})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });
    // Sets the enabled state for the defaults before the page is first shown.
    UpdateEnabled();
}

// A value combo is disabled only for a random apply type. In a cycle it stays on because its
// choice is the cycle's upper limit. The day count needs CloseDay and a finite number of days.
void TfmTestMultiReceipt::UpdateEnabled()
{
    const std::pair<QComboBox*, QComboBox*> values[] = {{cbReceiptType, cbReceipTypeApplyType}, {cbDepartment, cbDepartmentApplyType},
                                                         {cbPaymentType, cbPaymentApplyType},   {cbSNO, cbSNOApplyType},
                                                         {cbTax, cbTaxApplyType},               {cbItemType, cbItemTypeApplyType},
                                                         {cbItemSign, cbItemSignApplyType}};
    for (const auto& [value, apply] : values)
        value->setEnabled(apply->currentIndex() != atRandom);
    edtQuantity->setEnabled(!chkRandomQuantity->isChecked());
    edtPrice->setEnabled(!chkRandomPrice->isChecked());
    seOperationCount->setEnabled(!chkRandomOperationCount->isChecked());
    seReceiptCount->setEnabled(!chkRandomReceiptCount->isChecked());
    chkUnlimitedDayCount->setEnabled(chkCloseDay->isChecked());
    seDayCount->setEnabled(chkCloseDay->isChecked() && !chkUnlimitedDayCount->isChecked());
}

// Called as the generator's progress after each receipt and once more when Start's run ends. The
// elapsed time runs from FState.StartTime.
void TfmTestMultiReceipt::UpdatePage()
{
    UpdateEnabled();
    if (!FState.StartTime.isValid())
        return; // no run yet: nothing to show
    edtElapsed->setText(ElapsedText(FState.StartTime.secsTo(QDateTime::currentDateTime())));
    edtDayCount->setText(QString::number(FState.DayCount));
    edtRecCount->setText(QString::number(FState.RecCount));
}

// "Прервать" is enabled only when Value is false and a run is in progress.
void TfmTestMultiReceipt::EnableButtons(bool Value)
{
    TPage::EnableButtons(Value);
    // "Прервать" is the one button of a running generator.
    btnStop->setEnabled(!Value && FRunning);
}

// One-based numbers are read as combo index + 1, and zero-based ones and apply types as the index
// itself.
TTestReceiptParams TfmTestMultiReceipt::ReadParams() const
{
    TTestReceiptParams P;
    P.ReceiptType = cbReceiptType->currentIndex() + 1;
    P.ReceiptTypeApplyType = cbReceipTypeApplyType->currentIndex();
    P.Department = cbDepartment->currentIndex();
    P.DepartmentApplyType = cbDepartmentApplyType->currentIndex();
    // The caption built by FieldCaption names the field for GetFloat; Price uses GetSumm the same
    // way.
    P.Quantity = GetFloat(edtQuantity->text(), FieldCaption(edtQuantity, QStringLiteral("Quantity")));
    P.RandomQuantity = chkRandomQuantity->isChecked();
    P.Price = GetSumm(edtPrice->text(), FieldCaption(edtPrice, QStringLiteral("Price")));
    P.RandomPrice = chkRandomPrice->isChecked();
    P.OperationCount = seOperationCount->value();
    P.RandomOperationCount = chkRandomOperationCount->isChecked();
    P.ReceiptCount = seReceiptCount->value();
    P.RandomReceiptCount = chkRandomReceiptCount->isChecked();
    P.CloseDay = chkCloseDay->isChecked();
    P.DayCount = seDayCount->value();
    P.UnlimitedDayCount = chkUnlimitedDayCount->isChecked();
    P.PaymentType = cbPaymentType->currentIndex() + 1;
    P.PaymentApplyType = cbPaymentApplyType->currentIndex();
    P.SNOIndex = cbSNO->currentIndex();
    // The bit and its index are both kept: exact mode uses SNO, and a cycle uses SNOIndex + 1 as
    // its limit.
    P.SNO = SetSNO(P.SNOIndex + 1);
    P.SNOApplyType = cbSNOApplyType->currentIndex();
    P.PositionName = edtPositionName->text();
    P.PositionAddNumber = chkPositionAddNumber->isChecked();
    P.Tax = cbTax->currentIndex() + 1;
    P.TaxApplyType = cbTaxApplyType->currentIndex();
    P.ItemType = cbItemType->currentIndex() + 1;
    P.ItemTypeApplyType = cbItemTypeApplyType->currentIndex();
    P.ItemSignIndex = cbItemSign->currentIndex();
    P.ItemSignApplyType = cbItemSignApplyType->currentIndex();
    P.RequestDocStatus = chkRequestDocStatus->isChecked();
    return P;
}

// Everything up to the end of Run happens inside RunOperation. Afterwards "Прервать" is switched
// off directly.
void TfmTestMultiReceipt::Start()
{
    RunOperation(this, [this] {
        const TTestReceiptParams params = ReadParams();
        const QString invalid = ValidateParams(params);
        // Validation comes before FRunning is set, so bad parameters never enable "Прервать".
        if (!invalid.isEmpty())
            throw std::runtime_error(invalid.toStdString());
        FRunning = true;
        btnStop->setEnabled(true);
        // The guards are destroyed in reverse order. UpdatePage therefore shows the final counts
        // first, and FRunning is cleared afterwards, however Run ends.
        const auto done = qScopeGuard([this] { FRunning = false; });
        // A fixed FSeed repeats a run; otherwise the seed is the current milliseconds cut to 32
        // bits.
        const quint32 seed = FSeedSet ? FSeed : quint32(QDateTime::currentMSecsSinceEpoch());
        // WaitResponsive is the generator's wait, and a false answer from it stops the run.
        TReceiptGenerator generator(Driver(), params, seed, WaitResponsive, [this] { UpdatePage(); });
        const auto show = qScopeGuard([this] { UpdatePage(); });
        // Run resets FState's counts and start time at its beginning, so the status shows only
        // this run.
        generator.Run(FState);
    });
    // Runs after RunOperation returns, whether the run finished, was stopped or failed.
    btnStop->setEnabled(false);
}
