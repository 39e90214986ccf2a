/*
 * Builds the ware base page: code and department spin boxes, a price edit, four tax combos and a
 * print text, with buttons to read, update and remove a ware and to list its money registers. Read
 * copies the driver's answer into the fields, and update sends every field after parsing the
 * price. Remove sends only the code. The register listing clears the memo and prints eight
 * labelled amounts.
 */
#include "pages/device/wares.h"
#include "shell/fieldcaption.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/format.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// The range is 0..INT_MAX with the value starting at 0, so no negative code or department can be
// entered.
QSpinBox* spinBox(QWidget* Parent, const char* Name, const QString& Hint)
{
    auto* s = named(new QSpinBox(Parent), Name);
    s->setRange(0, std::numeric_limits<int>::max());
    s->setToolTip(Hint);
    return s;
}

} // namespace

TfmWares::TfmWares(QWidget* parent) : TPage(parent), memOut(CreateResultMemo(this, QStringLiteral("memOut"))), Memo(memOut)
{
    setObjectName(QStringLiteral("fmWares"));
    setWindowTitle(tr_("Товары"));

    edtWareCode = spinBox(this, "edtWareCode", QStringLiteral("WareCode"));
    edtPrice = edit(this, "edtPrice", QStringLiteral("0"), 100, QStringLiteral("Price"));
    edtDepartment = spinBox(this, "edtDepartment", QStringLiteral("Department"));
    edtStringForPrinting = edit(this, "edtStringForPrinting", QString(), 0, QStringLiteral("StringForPrinting"));
    auto* grid = new QGridLayout;
    int row = 0;
    addRow(grid, row++, tr_("Код товара:"), edtWareCode);
    addRow(grid, row++, tr_("Цена:"), edtPrice);
    addRow(grid, row++, tr_("Отдел:"), edtDepartment);
    // Each of the four combos has "нет" at index 0 and groups 1..4 at indices 1..4, so the index
    // is the tax value sent and read.
    for (int i = 1; i <= 4; ++i) {
        auto* c = named(new QComboBox(this), QStringLiteral("cbTax%1").arg(i).toLatin1().constData());
        c->setToolTip(QStringLiteral("Tax%1").arg(i));
        c->addItem(tr_("нет"));
        for (int g = 1; g <= 4; ++g)
            c->addItem(tr_("%1 группа").arg(g));
        // cbTaxes keeps the combos in order, so cbTaxes[i] pairs with Tax(i+1).
        cbTaxes.append(c);
        addRow(grid, row++, tr_("Налог %1:").arg(i), c);
    }
    addRow(grid, row++, tr_("Текст:"), edtStringForPrinting);
    grid->setColumnStretch(1, 1);

    auto* b1 = button(this, "btnReadWare", tr_("Считать товар из базы товаров"), QStringLiteral("ReadWare"));
    auto* b2 = button(this, "btnUpdateWare", tr_("Обновить товар в базе товаров"), QStringLiteral("UpdateWare"));
    auto* b3 = button(this, "btnRemoveWare", tr_("Удалить товар"), QStringLiteral("RemoveWare"));
    auto* b4 = button(this, "btnGetWareBaseCashRegs", tr_("Прочитать регистры"), QStringLiteral("GetWareBaseCashRegs"));
    ConnectOperation(b1, this, [this] { ReadWare(); });
    ConnectOperation(b2, this, [this] { UpdateWare(); });
    ConnectOperation(b3, this, [this] { RemoveWare(); });
    ConnectOperation(b4, this, [this] { ReadRegisters(); });
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {b1, b2, b3, b4})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addLayout(buttons);
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addWidget(memOut, 1);
    setBody(this, body);
}

void TfmWares::ReadWare()
{
    TDriver& D = Driver();
    // Only the code is sent; on success department, price, text and taxes are filled from the
    // driver's properties.
    D.setWareCode(edtWareCode->value());
    if (D.ReadWare() != 0)
        return; // the fields keep what they showed
    edtDepartment->setValue(D.Department());
    // The price is formatted by the driver's AmountToStr, and this is the text that UpdateWare
    // later parses.
    edtPrice->setText(D.AmountToStr(D.Price()));
    edtStringForPrinting->setText(D.StringForPrinting());
    // A tax outside the combo's 0..4 range shows as "нет" rather than leaving the previous choice.
    const int taxes[] = {D.Tax1(), D.Tax2(), D.Tax3(), D.Tax4()};
    for (int i = 0; i < 4; ++i)
        cbTaxes[i]->setCurrentIndex(taxes[i] >= 0 && taxes[i] < cbTaxes[i]->count() ? taxes[i] : 0);
}

void TfmWares::UpdateWare()
{
    TDriver& D = Driver();
    // A price that does not parse stops here, before anything is sent.
    const zelmor::Currency price = GetSumm(edtPrice->text(), FieldCaption(edtPrice, QStringLiteral("Price")));
    // Every field goes to the driver before UpdateWare is called, with the taxes sent as combo
    // indices.
    D.setWareCode(edtWareCode->value());
    D.setDepartment(edtDepartment->value());
    D.setPrice(price);
    D.setStringForPrinting(edtStringForPrinting->text());
    D.setTax1(cbTaxes[0]->currentIndex());
    D.setTax2(cbTaxes[1]->currentIndex());
    D.setTax3(cbTaxes[2]->currentIndex());
    D.setTax4(cbTaxes[3]->currentIndex());
    D.UpdateWare();
}

// Only the code is sent; the other fields play no part.
void TfmWares::RemoveWare()
{
    Driver().setWareCode(edtWareCode->value());
    Driver().RemoveWare();
}

void TfmWares::ReadRegisters()
{
    TDriver& D = Driver();
    // The memo is cleared before the request, so a failed read leaves it empty.
    Memo.Clear();
    D.setWareCode(edtWareCode->value());
    if (D.GetWareBaseCashRegs() != 0)
        return;
    // The heading shows the code the driver reports back, not the spin box value.
    Memo.AddDirect(Format(QStringLiteral("%s: %d"), {tr_("Запрос денежных регистров по коду товара"), D.WareCode()}));
    Memo.AddDirect(QString());
    // Four per-receipt registers come first, then four per-shift ones, each in sale, buy, sale
    // return, buy return order; the labels are translated when printed.
    const std::pair<const char*, zelmor::Currency> regs[] = {
        {QT_TRANSLATE_NOOP("brentatest", "Регистр продаж по данному товару в чеке"), D.RegSaleRec()},
        {QT_TRANSLATE_NOOP("brentatest", "Регистр покупок по данному товару в чеке"), D.RegBuyRec()},
        {QT_TRANSLATE_NOOP("brentatest", "Регистр возврата продаж по данному товару в чеке"), D.RegSaleReturnRec()},
        {QT_TRANSLATE_NOOP("brentatest", "Регистр возврата покупок по данному товару в чеке"), D.RegBuyReturnRec()},
        {QT_TRANSLATE_NOOP("brentatest", "Регистр продаж по данному товару за смену"), D.RegSaleSession()},
        {QT_TRANSLATE_NOOP("brentatest", "Регистр покупок по данному товару за смену"), D.RegBuySession()},
        {QT_TRANSLATE_NOOP("brentatest", "Регистр возврата продаж по данному товару за смену"), D.RegSaleReturnSession()},
        {QT_TRANSLATE_NOOP("brentatest", "Регистр возврата покупок по данному товару за смену"), D.RegBuyReturnSession()},
    };
    for (const auto& [label, amount] : regs)
        Memo.AddDirect(Format(QStringLiteral("%s: %.2f"), {tr_(label), amount}));
}
