/*
 * Implements the "Операции ФН" page, which builds a receipt through the driver. Item fields on one
 * sub-tab and closing amounts on another feed driver setters, and a grid of buttons opens a
 * receipt, adds items, closes it, and runs cash and service commands. Each button body goes
 * through Run, which wraps it in RunOperation and first clears the shared result memo unless the
 * button is flagged to keep it. SetItemProperties is the common step for both item buttons; the
 * agent variant then asks the Agent page to send its position tags. CloseCheck takes payment kinds
 * 3 to 13 from the extended-payments dialog when one exists, and zero otherwise. UpdateEnabled
 * keeps the quantity, fraction and assigned-status fields consistent with the fractional box and
 * the payment item sign.
 */
#include "pages/receipt/fnoperation.h"
#include "shell/fieldcaption.h"

#include "driver/untdriver.h"
#include "pages/fn/fnlines.h"
#include "pages/print/expayments.h"
#include "pages/receipt/fnagent.h"
#include "pages/receipt/receiptform.h"
#include "shell/operation.h"
#include "shell/resultmemo.h"
#include "shell/untutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace receiptform;

namespace {

// Uses the same "brentatest" context that the QT_TRANSLATE_NOOP markers below name, so the marked
// texts resolve.
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// Passed as the fourth argument of edit() for the money, quantity, rounding and name fields
// respectively.
constexpr int MoneyLength = 16;
constexpr int QuantityLength = 25;
constexpr int RoundingLength = 100;
constexpr int NameLength = 4096;
// The payment kinds supplied by the extended dialog, 3 through 13. That is eleven kinds, matching
// the eleven setters in CloseCheck's exSetters, which is indexed n - 3.
constexpr int FirstExPayment = 3;
constexpr int LastExPayment = 13;

// "N. text" items: the number before the point is the code sent.
void addCodedItems(QComboBox* Combo, std::initializer_list<const char*> Items)
{
    for (const char* item : Items) {
        const QString text = tr_(item);
        // The code is parsed from the translated text: "10. Платеж" gives 10, and "10.НДС 7/107"
        // also gives 10. A translation must therefore keep the leading number and point, or the
        // stored code becomes 0.
        Combo->addItem(text, text.section(u'.', 0, 0).trimmed().toInt());
    }
    // Every coded list starts on its first item.
    Combo->setCurrentIndex(0);
}

// A named combo carrying the driver property name as its tooltip.
QComboBox* combo(QWidget* Parent, const char* Name, const QString& Hint)
{
    auto* c = named(new QComboBox(Parent), Name);
    c->setToolTip(Hint);
    return c;
}

QString currencyText(zelmor::Currency Value) { return Value.toString(); }

} // namespace

int TfmFNOperation::OldCheckType(int Index)
{
    // Maps the combo order Приход, Возврат прихода, Расход, Возврат расхода to 0, 2, 1, 3. For
    // example, index 2 gives 1, and any index outside 0..3, including -1, gives 0.
    static const int types[] = {0, 2, 1, 3};
    return Index >= 0 && Index < 4 ? types[Index] : 0;
}

// Memo is built from memResult, so memResult must be initialized first. C++ initializes members in
// declaration order, not in the order written here.
TfmFNOperation::TfmFNOperation(QWidget* parent) : TPage(parent), memResult(CreateResultMemo(this, QStringLiteral("memResult"))), Memo(memResult)
{
    setObjectName(QStringLiteral("fmFNOperation"));
    setWindowTitle(tr_("Операции ФН"));

    // ---- the item ----
    edtName = edit(this, "edtName", tr_("Товар"), NameLength, QStringLiteral("StringForPrinting"));
    edtPrice = edit(this, "edtPrice", QStringLiteral("100"), MoneyLength, QStringLiteral("Price"));
    edtQuantity = edit(this, "edtQuantity", QStringLiteral("1"), QuantityLength, QStringLiteral("Quantity"));
    chkDivisionalQuantity = named(new QCheckBox(this), "chkDivisionalQuantity");
    chkDivisionalQuantity->setToolTip(QStringLiteral("DivisionalQuantity"));
    edtNumerator = edit(this, "edtNumerator", QStringLiteral("1"), QuantityLength, QStringLiteral("Numerator"));
    edtDenominator = edit(this, "edtDenominator", QStringLiteral("1"), QuantityLength, QStringLiteral("Denominator"));
    chkSumm1EnabledPosition = named(new QCheckBox(this), "chkSumm1EnabledPosition");
    chkSumm1EnabledPosition->setToolTip(QStringLiteral("Summ1Enabled"));
    edtSumm1Position = edit(this, "edtSumm1Position", QStringLiteral("0"), MoneyLength, QStringLiteral("Summ1"));
    chbTaxValue = named(new QCheckBox(this), "chbTaxValue");
    chbTaxValue->setToolTip(QStringLiteral("TaxValueEnabled"));
    edtTaxValue = edit(this, "edtTaxValue", QStringLiteral("0"), MoneyLength, QStringLiteral("TaxValue"));

    cbPaymentTypeSign = combo(this, "cbPaymentTypeSign", QStringLiteral("PaymentTypeSign"));
    addCodedItems(cbPaymentTypeSign,
                  {QT_TRANSLATE_NOOP("brentatest", "1. Предоплата 100%"), QT_TRANSLATE_NOOP("brentatest", "2. Частичная предоплата"),
                   QT_TRANSLATE_NOOP("brentatest", "3. Аванс"), QT_TRANSLATE_NOOP("brentatest", "4. Полный расчет"),
                   QT_TRANSLATE_NOOP("brentatest", "5. Частичный расчет и кредит"), QT_TRANSLATE_NOOP("brentatest", "6. Передача в кредит"),
                   QT_TRANSLATE_NOOP("brentatest", "7. Оплата кредита")});
    cbPaymentItemSign = combo(this, "cbPaymentItemSign", QStringLiteral("PaymentItemSign"));
    addCodedItems(cbPaymentItemSign,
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
                   QT_TRANSLATE_NOOP("brentatest", "18. Туристический налог"),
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
                   QT_TRANSLATE_NOOP("brentatest", "33. ТМ")});
    cbProductAssignedStatus = combo(this, "cbProductAssignedStatus", QStringLiteral("ProductAssignedStatus"));
    addCodedItems(cbProductAssignedStatus,
                  {QT_TRANSLATE_NOOP("brentatest", "0. Автоматический выбор"),
                   QT_TRANSLATE_NOOP("brentatest", "1. Штучный товар реализован"),
                   QT_TRANSLATE_NOOP("brentatest", "2. Мерный товар в стадии реализации"),
                   QT_TRANSLATE_NOOP("brentatest", "3. Штучный товар возвращен"),
                   QT_TRANSLATE_NOOP("brentatest", "4. Часть товара возвращена"),
                   QT_TRANSLATE_NOOP("brentatest", "5. Штучный товар, в стадии реализации"),
                   QT_TRANSLATE_NOOP("brentatest", "6. Мерный товар, реализован"),
                   QT_TRANSLATE_NOOP("brentatest", "255. Статус товара не изменился")});
    cbMeasureUnit = combo(this, "cbMeasureUnit", QStringLiteral("MeasureUnit"));
    addMeasureUnits(cbMeasureUnit);
    cbTax1 = combo(this, "cbTax1", QStringLiteral("Tax1"));
    addCodedItems(cbTax1, {QT_TRANSLATE_NOOP("brentatest", "1. НДС 22%"), QT_TRANSLATE_NOOP("brentatest", "2. НДС 10%"),
                           QT_TRANSLATE_NOOP("brentatest", "3. НДС 0%"), QT_TRANSLATE_NOOP("brentatest", "4. БЕЗ НДС"),
                           QT_TRANSLATE_NOOP("brentatest", "5. НДС 22/122"), QT_TRANSLATE_NOOP("brentatest", "6. НДС 10/110"),
                           QT_TRANSLATE_NOOP("brentatest", "7. НДС 5%"), QT_TRANSLATE_NOOP("brentatest", "8. НДС 7%"),
                           QT_TRANSLATE_NOOP("brentatest", "9. НДС 5/105"), QT_TRANSLATE_NOOP("brentatest", "10.НДС 7/107")});
    cbCheckType = combo(this, "cbCheckType", QStringLiteral("CheckType"));
    // Kept in the order OldCheckType and SetItemProperties assume.
    cbCheckType->addItems({tr_("Приход"), tr_("Возврат прихода"), tr_("Расход"), tr_("Возврат расхода")});
    cbCheckType->setCurrentIndex(0);
    cbDepartment = combo(this, "cbDepartment", QStringLiteral("Department"));
    // Departments 0 to 16; the combo index equals the department number that SetItemProperties
    // sends.
    for (int i = 0; i <= 16; ++i)
        cbDepartment->addItem(QString::number(i) + u' ' + tr_("отдел"));
    cbDepartment->setCurrentIndex(0);

    // ---- the closing ----
    edtStringForPrint = edit(this, "edtStringForPrint", tr_("Строка для печати"), 0, QStringLiteral("StringForPrinting"));
    edtSumm1 = edit(this, "edtSumm1", QStringLiteral("0"), MoneyLength, QStringLiteral("Summ1"));
    edtSumm2 = edit(this, "edtSumm2", QStringLiteral("0"), MoneyLength, QStringLiteral("Summ2"));
    edtSumm14 = edit(this, "edtSumm14", QStringLiteral("0"), MoneyLength, QStringLiteral("Summ14"));
    edtSumm15 = edit(this, "edtSumm15", QStringLiteral("0"), MoneyLength, QStringLiteral("Summ15"));
    edtSumm16 = edit(this, "edtSumm16", QStringLiteral("0"), MoneyLength, QStringLiteral("Summ16"));
    // Ten fields named edtTaxValue1..10, with tooltips TaxValue1..10. Entry i of edtTaxValues is
    // tax value i+1, which CloseCheck relies on.
    for (int i = 1; i <= 10; ++i) {
        const QByteArray name = "edtTaxValue" + QByteArray::number(i);
        edtTaxValues.append(edit(this, name.constData(), QStringLiteral("0"), MoneyLength, QStringLiteral("TaxValue%1").arg(i)));
    }
    chkAddTaxes = named(new QCheckBox(tr_("Передавать НДС: 5%, 7%, 5/105, 7/107  "), this), "chkAddTaxes");
    chkAddTaxes->setToolTip(QStringLiteral("AddTaxesEnabled"));
    cbTaxSystem = combo(this, "cbTaxSystem", QStringLiteral("TaxType"));
    // The codes 1, 2, 4, 16 and 32 are stored as item data; CloseCheck sends the selected one
    // through currentData.
    const std::pair<const char*, int> taxSystems[] = {{"ОСН", 1}, {"УСНД", 2}, {"УСНДМР", 4}, {"ЕСХН", 16}, {"ПСН", 32}};
    for (const auto& [text, code] : taxSystems)
        cbTaxSystem->addItem(tr_(text), code);
    cbTaxSystem->setCurrentIndex(0);
    edtRoundingSumm = edit(this, "edtRoundingSumm", QStringLiteral("0"), RoundingLength, QStringLiteral("RoundingSumm"));

    // Item fields: two columns of label-field pairs, the long lists on the right.
    auto* item = new QGridLayout;
    item->setVerticalSpacing(2);
    // Puts a check box and its field into one fixed-height widget, so the pair fills a single grid
    // cell.
    auto checked = [this](QCheckBox* box, QLineEdit* field) {
        auto* w = new QWidget(this);
        w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(box);
        h->addWidget(field, 1);
        return w;
    };
    int row = 0;
    addRow(item, row++, tr_("Наименов.:"), edtName);
    addRow(item, row++, tr_("Цена:"), edtPrice);
    addRow(item, row++, tr_("Кол-во:"), edtQuantity);
    addRow(item, row++, tr_("Дробное кол-во (ФФД 1.2):"), chkDivisionalQuantity);
    addRow(item, row++, tr_("Числитель:"), edtNumerator);
    addRow(item, row++, tr_("Знаменатель:"), edtDenominator);
    addRow(item, row++, tr_("Сумма:"), checked(chkSumm1EnabledPosition, edtSumm1Position));
    addRow(item, row++, tr_("Налог:"), checked(chbTaxValue, edtTaxValue));
    // The right-hand lists restart at row 0 and use columns 2 and 3 through the trailing 2.
    row = 0;
    addRow(item, row++, tr_("Тип:"), cbCheckType, 2);
    addRow(item, row++, tr_("Отдел:"), cbDepartment, 2);
    addRow(item, row++, tr_("Налог:"), cbTax1, 2);
    addRow(item, row++, tr_("Призн. способа расч.:"), cbPaymentTypeSign, 2);
    addRow(item, row++, tr_("Призн. предм. расч.:"), cbPaymentItemSign, 2);
    addRow(item, row++, tr_("Присв. статус товара:"), cbProductAssignedStatus, 2);
    addRow(item, row++, tr_("Мера кол-ва (ФФД 1.2):"), cbMeasureUnit, 2);
    // The free cell under the lists: the note on the agent button.
    auto* note = named(new QLabel(tr_("*Данные агента указываются на закладке \"Агент\""), this), "lblAgentNote");
    // After the seven lists, row is 7, so the note takes row 7 in columns 2 and 3.
    item->addWidget(note, row, 2, 1, 2);
    // Row 8 is the first one left empty by both columns; stretching it keeps the fields packed at
    // the top.
    item->setRowStretch(8, 1);
    item->setColumnStretch(1, 1);
    item->setColumnStretch(3, 1);

    // The closing: the text, then three columns of amounts.
    auto* close = new QGridLayout;
    close->setVerticalSpacing(2);
    addRow(close, 0, tr_("Текст:"), edtStringForPrint);
    // The text field is placed again, spanning columns 1 to 5, so it takes the whole row.
    close->addWidget(edtStringForPrint, 0, 1, 1, 5);
    const std::pair<const char*, QLineEdit*> payments[] = {
        {QT_TRANSLATE_NOOP("brentatest", "Наличн.:"), edtSumm1}, {QT_TRANSLATE_NOOP("brentatest", "Безнал.:"), edtSumm2},
        {QT_TRANSLATE_NOOP("brentatest", "Аванс:"), edtSumm14},  {QT_TRANSLATE_NOOP("brentatest", "Кредит:"), edtSumm15},
        {QT_TRANSLATE_NOOP("brentatest", "ВП:"), edtSumm16}};
    // The payment fields fill rows 1 to 5 of the first pair of columns, and the tax system takes
    // row 6.
    row = 1;
    for (const auto& [text, field] : payments)
        addRow(close, row++, tr_(text), field);
    addRow(close, row++, tr_("СНО:"), cbTaxSystem);
    const char* const taxLabels[] = {
        QT_TRANSLATE_NOOP("brentatest", "НДС 22%, сумма:"),    QT_TRANSLATE_NOOP("brentatest", "НДС 10%, сумма:"),
        QT_TRANSLATE_NOOP("brentatest", "НДС 0%, сумма:"),     QT_TRANSLATE_NOOP("brentatest", "БЕЗ НДС, сумма:"),
        QT_TRANSLATE_NOOP("brentatest", "НДС 22/122, сумма:"), QT_TRANSLATE_NOOP("brentatest", "НДС 10/110, сумма:"),
        QT_TRANSLATE_NOOP("brentatest", "НДС 5%, сумма:"),     QT_TRANSLATE_NOOP("brentatest", "НДС 7%, сумма:"),
        QT_TRANSLATE_NOOP("brentatest", "НДС 5/105, сумма:"),  QT_TRANSLATE_NOOP("brentatest", "НДС 7/107, сумма:")};
    for (int i = 0; i < 10; ++i)
        addRow(close, 1 + i % 5, tr_(taxLabels[i]), edtTaxValues[i], 2 + 2 * (i / 5));
    addRow(close, 6, tr_("Округление до рубля, коп.:"), edtRoundingSumm, 2);
    // The add-taxes box shares row 6 with the rounding field, in the last pair of columns.
    close->addWidget(chkAddTaxes, 6, 4, 1, 2);
    close->setRowStretch(7, 1);
    for (int c : {1, 3, 5})
        close->setColumnStretch(c, 1);

    // The item and the closing take turns on sub-tabs named as their groups were, so the
    // stored field values keep their paths; the memo below gets the room.
    auto* tabs = subTabs(this);
    addSubTab(tabs, tr_("Позиция"), item, "gbItem");
    addSubTab(tabs, tr_("Закрытие чека"), close, "gbClose");

    // The amounts are short; the long lists take the width.
    for (QLineEdit* e : {edtSumm1, edtSumm2, edtSumm14, edtSumm15, edtSumm16, edtRoundingSumm})
        e->setMaximumWidth(90);
    for (QLineEdit* e : edtTaxValues)
        e->setMaximumWidth(90);
    for (QComboBox* c : {cbPaymentTypeSign, cbPaymentItemSign, cbProductAssignedStatus, cbMeasureUnit, cbTax1}) {
        // The combos size to at least 12 characters instead of their longest item, which keeps the
        // amounts column narrow.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(12);
    }

    // The buttons.
    struct Button {
        const char* name;
        const char* caption;
        const char* hint;
        std::function<void()> body;
        // When true, Run leaves the memo as it is, so cash and print results accumulate across
        // clicks.
        bool keepMemo;
    };
    // The order here is the on-screen order: the grid fills each column of five before moving to
    // the next.
    const Button buttons[] = {
        {"btnOpenCheck", QT_TRANSLATE_NOOP("brentatest", "Открыть чек"), "OpenCheck", [this] { OpenCheck(&TDriver::OpenCheck); }, false},
        {"btnOpenCheckNDS20", QT_TRANSLATE_NOOP("brentatest", "Открыть чек с НДС 20"), "OpenCheckNDS20",
         [this] { OpenCheck(&TDriver::OpenCheckNDS20); }, false},
        {"btnFNOpenCheckCorrection", QT_TRANSLATE_NOOP("brentatest", "Открыть чек коррекции"), "FNOpenCheckCorrection",
         [this] { OpenCheck(&TDriver::FNOpenCheckCorrection); }, false},
        {"btnFNOpenCheckCorrectionNDS20", QT_TRANSLATE_NOOP("brentatest", "Открыть чек коррекции с НДС 20"), "FNOpenCheckCorrectionNDS20",
         [this] { OpenCheck(&TDriver::FNOpenCheckCorrectionNDS20); }, false},
        {"btnFNOperation", QT_TRANSLATE_NOOP("brentatest", "Добавить позицию v2"), "FNOperation",
         [this] {
             SetItemProperties();
             Driver().FNOperation();
         },
         false},
        {"btnFNOperationAgent", QT_TRANSLATE_NOOP("brentatest", "Добавить позицию v2 + Агент*"),
         "FNOperation, FNSendTagOperation, FNSendSTLVTagOperation", [this] { AddItemWithAgent(); }, false},
        {"btnFNCloseCheckEx", QT_TRANSLATE_NOOP("brentatest", "Закрытие чека расширенное v2"), "FNCloseCheckEx", [this] { CloseCheck(); },
         false},
        {"btnCheckSubTotal", QT_TRANSLATE_NOOP("brentatest", "Подытог чека"), "CheckSubTotal",
         [this] {
             TDriver& D = Driver();
             Check(D.CheckSubTotal());
             // CheckSubTotal leaves the subtotal in Summ1, which AmountToStr formats.
             Memo.AddDirect(tr_("Подытог чека: ") + D.AmountToStr(D.Summ1()));
         },
         false},
        {"btnFNGetNonClearableSumm", QT_TRANSLATE_NOOP("brentatest", "Запрос необнуляемых сумм"), "FNGetNonClearableSumm",
         [this] { GetNonClearableSumm(); }, false},
        {"btnCashIncome", QT_TRANSLATE_NOOP("brentatest", "Внесение"), "CashIncome", [this] { CashInOut(true); }, true},
        {"btnCashOutcome", QT_TRANSLATE_NOOP("brentatest", "Выплата"), "CashOutcome", [this] { CashInOut(false); }, true},
        {"btnContinuePrint", QT_TRANSLATE_NOOP("brentatest", "Продолжить печать"), "ContinuePrint", [] { Driver().ContinuePrint(); }, true},
        {"btnRepeatDocument", QT_TRANSLATE_NOOP("brentatest", "Печать копии последнего документа"), "RepeatDocument",
         [] { Driver().RepeatDocument(); }, true},
        {"btnSysAdminCancelCheck", QT_TRANSLATE_NOOP("brentatest", "Адм. отмена чека"), "SysAdminCancelCheck", [this] { AdminCancel(); },
         false},
    };
    // Three columns under the fields, down each column: opening, items, closing and the rest.
    auto* buttonGrid = new QGridLayout;
    buttonGrid->setVerticalSpacing(1);
    int n = 0;
    for (const Button& b : buttons) {
        QPushButton* btn = button(this, b.name, tr_(b.caption), QString::fromLatin1(b.hint));
        // Each connection captures its own copy of the body and flag, so the local array may go
        // out of scope.
        connect(btn, &QPushButton::clicked, this, [this, body = b.body, keep = b.keepMemo] { Run(body, keep); });
        // n % 5 is the row and n / 5 the column. With fourteen buttons, btnCheckSubTotal at n = 7
        // sits in row 2, column 1, and the dialog button at n = 14 ends column 2 in row 4.
        buttonGrid->addWidget(btn, n % 5, n / 5);
        ++n;
    }
    QPushButton* exPayments = button(this, "btnExPayments", tr_("Расширен. типы оплат..."), QString());
    // This button bypasses Run, so it neither clears the memo nor runs as an operation;
    // ShowExPayments guards itself.
    connect(exPayments, &QPushButton::clicked, this, [this] { ShowExPayments(); });
    buttonGrid->addWidget(exPayments, n % 5, n / 5);

    auto* body = new QVBoxLayout;
    body->setSpacing(3);
    keepMemoLines(memResult, 3);
    body->addWidget(tabs);
    body->addLayout(buttonGrid);
    body->addWidget(memResult, 1);
    setBody(this, body);

    // UpdateEnabled never sets the box itself, so toggled cannot loop back here.
    connect(chkDivisionalQuantity, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(cbPaymentItemSign, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });
    UpdateEnabled();
}

void TfmFNOperation::UpdatePage() { UpdateEnabled(); }

void TfmFNOperation::showEvent(QShowEvent* e)
{
    TPage::showEvent(e);
    UpdateEnabled();
}

void TfmFNOperation::UpdateEnabled()
{
    const bool divisional = chkDivisionalQuantity->isChecked();
    // Quantity and fraction fields are mutually exclusive; SetItemProperties reads this enabled
    // state to decide which one is sent.
    edtQuantity->setEnabled(!divisional);
    edtNumerator->setEnabled(divisional);
    edtDenominator->setEnabled(divisional);
    // Marked goods only.
    const int item = cbPaymentItemSign->currentData().toInt();
    // Codes 30 to 33 only. When the combo is disabled, SetItemProperties sends status 0 instead of
    // the shown item.
    cbProductAssignedStatus->setEnabled(item >= 30 && item <= 33);
}

void TfmFNOperation::Run(const std::function<void()>& Body, bool KeepMemo)
{
    RunOperation(this, [&] {
        // The memo is cleared inside the operation, so it is cleared only when the operation
        // actually runs.
        if (!KeepMemo)
            Memo.Clear();
        Body();
    });
}

void TfmFNOperation::OpenCheck(int (TDriver::*Method)())
{
    TDriver& D = Driver();
    // The opening calls use the OldCheckType mapping, not the index-plus-one code sent with items.
    D.setCheckType(OldCheckType(cbCheckType->currentIndex()));
    (D.*Method)();
}

void TfmFNOperation::SetItemProperties()
{
    TDriver& D = Driver();
    D.setTaxValueEnabled(chbTaxValue->isChecked());
    D.setSumm1Enabled(chkSumm1EnabledPosition->isChecked());
    // Index plus one, unlike OpenCheck: "Расход" at index 2 gives 3 here but 1 to the opening
    // calls.
    D.setCheckType(cbCheckType->currentIndex() + 1);
    // A fractional quantity leaves the quantity field out of use: whatever it holds is not read.
    const bool quantityUsed = edtQuantity->isEnabled();
    if (quantityUsed)
        CheckIntStr(edtQuantity->text(), tr_("Количество"));
    // Each amount is parsed by GetSumm with a caption from FieldCaption that names the field.
    D.setTaxValue(GetSumm(edtTaxValue->text(), FieldCaption(edtTaxValue, QStringLiteral("TaxValue"))));
    // Tax codes run 1 to 10 without gaps, so index plus one equals the code.
    D.setTax1(cbTax1->currentIndex() + 1);
    D.setSumm1(GetSumm(edtSumm1Position->text(), FieldCaption(edtSumm1Position, QStringLiteral("Summ1"))));
    D.setPaymentTypeSign(cbPaymentTypeSign->currentIndex() + 1);
    // Item data is used here because of the gap after 27: "30. АТНМ" sits at index 27 and sends
    // 30.
    D.setPaymentItemSign(cbPaymentItemSign->currentData().toInt());
    D.setProductAssignedStatus(cbProductAssignedStatus->isEnabled() ? cbProductAssignedStatus->currentData().toInt() : 0);
    // The index is the department number, 0 to 16.
    D.setDepartment(cbDepartment->currentIndex());
    D.setPrice(GetSumm(edtPrice->text(), FieldCaption(edtPrice, QStringLiteral("Price"))));
    D.setQuantity(quantityUsed ? StrToFloat(edtQuantity->text()) : 1.0);
    D.setStringForPrinting(edtName->text());
    D.setMeasureUnit(cbMeasureUnit->currentData().toInt());
    D.setDivisionalQuantity(chkDivisionalQuantity->isChecked());
    D.setNumerator(edtNumerator->text());
    D.setDenominator(edtDenominator->text());
}

void TfmFNOperation::AddItemWithAgent()
{
    SetItemProperties();
    // The item must be accepted before the agent tags are sent for its position.
    Check(Driver().FNOperation());
    // The Agent page is found through the owner; a page with no owner, or an owner without that
    // page, ends in the exception below.
    TfmFNAgent* agent = Owner() ? Owner()->PageByClass<TfmFNAgent>() : nullptr;
    if (!agent)
        throw std::runtime_error("Cannot find Agent page");
    agent->SendPositionTags();
}

void TfmFNOperation::CloseCheck()
{
    TDriver& D = Driver();
    // Kinds 3-13 as the dialog last accepted them; none without the dialog.
    TfmExPayments* ex = fmExPayments();
    D.setSumm1(GetSumm(edtSumm1->text(), FieldCaption(edtSumm1, QStringLiteral("Summ1"))));
    D.setSumm2(GetSumm(edtSumm2->text(), FieldCaption(edtSumm2, QStringLiteral("Summ2"))));
    using Setter = void (zelmor::Zelmor::*)(zelmor::Currency);
    static const Setter exSetters[] = {&TDriver::setSumm3, &TDriver::setSumm4,  &TDriver::setSumm5,  &TDriver::setSumm6,
                                       &TDriver::setSumm7, &TDriver::setSumm8,  &TDriver::setSumm9,  &TDriver::setSumm10,
                                       &TDriver::setSumm11, &TDriver::setSumm12, &TDriver::setSumm13};
    for (int n = FirstExPayment; n <= LastExPayment; ++n)
        (D.*exSetters[n - FirstExPayment])(ex ? ex->Summ(n) : zelmor::Currency());
    D.setSumm14(GetSumm(edtSumm14->text(), FieldCaption(edtSumm14, QStringLiteral("Summ14"))));
    D.setSumm15(GetSumm(edtSumm15->text(), FieldCaption(edtSumm15, QStringLiteral("Summ15"))));
    D.setSumm16(GetSumm(edtSumm16->text(), FieldCaption(edtSumm16, QStringLiteral("Summ16"))));
    static const Setter taxSetters[] = {&TDriver::setTaxValue1, &TDriver::setTaxValue2, &TDriver::setTaxValue3, &TDriver::setTaxValue4,
                                        &TDriver::setTaxValue5, &TDriver::setTaxValue6, &TDriver::setTaxValue7, &TDriver::setTaxValue8,
                                        &TDriver::setTaxValue9, &TDriver::setTaxValue10};
    for (int i = 0; i < 10; ++i)
        (D.*taxSetters[i])(GetSumm(edtTaxValues[i]->text(), FieldCaption(edtTaxValues[i], QStringLiteral("TaxValue%1").arg(i + 1))));
    D.setAddTaxesEnabled(chkAddTaxes->isChecked());
    D.setRoundingSumm(StrToInt(edtRoundingSumm->text()));
    D.setTaxType(cbTaxSystem->currentData().toInt());
    D.setStringForPrinting(edtStringForPrint->text());
    // A nonzero result prints nothing. Change, document number and fiscal sign are read only after
    // success.
    if (D.FNCloseCheckEx() != 0)
        return;
    Memo.AddDirect(tr_("Сдача: ") + D.AmountToStr(D.Change()));
    Memo.AddDirect(tr_("№ ФД : ") + UnsignedText(D.DocumentNumber()));
    Memo.AddDirect(tr_("ФП   : ") + UnsignedText(D.FiscalSign()));
}

void TfmFNOperation::GetNonClearableSumm()
{
    TDriver& D = Driver();
    // A refusal leaves the properties as they were: they are no FN totals then.
    if (D.FNGetNonClearableSumm() != 0)
        return;
    // Only the first four sums are shown, labelled Сумма 1 to Сумма 4.
    const zelmor::Currency summs[] = {D.Summ1(), D.Summ2(), D.Summ3(), D.Summ4()};
    for (int i = 0; i < 4; ++i)
        Memo.AddDirect(tr_("Сумма %1: ").arg(i + 1) + currencyText(summs[i]));
}

void TfmFNOperation::CashInOut(bool Income)
{
    TDriver& D = Driver();
    // The same closing cash field feeds both cash commands; its text is checked before it is
    // parsed as an amount.
    CheckIntStr(edtSumm1->text(), tr_("Сумма 1"));
    D.setSumm1(GetSumm(edtSumm1->text(), FieldCaption(edtSumm1, QStringLiteral("Summ1"))));
    // Income selects CashIncome, otherwise CashOutcome. Both buttons keep the memo.
    if (Income)
        D.CashIncome();
    else
        D.CashOutcome();
}

void TfmFNOperation::AdminCancel()
{
    TDriver& D = Driver();
    D.SysAdminCancelCheck();
    // OperationBlockFirstString is reset to 0 after every cancel request.
    D.setOperationBlockFirstString(0);
}

void TfmFNOperation::ShowExPayments()
{
    Guarded(this, [this] {
        // An existing dialog is reused, so its amounts stay available to CloseCheck. Otherwise a
        // temporary dialog is made for this showing and destroyed when exec returns.
        TfmExPayments* dialog = fmExPayments();
        std::unique_ptr<TfmExPayments> own;
        if (!dialog) {
            own = std::make_unique<TfmExPayments>(this);
            dialog = own.get();
        }
        dialog->exec();
    });
}
