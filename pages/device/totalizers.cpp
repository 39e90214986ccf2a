/*
 * Builds the registers page: a register number, read-only name and content fields, and three
 * buttons that all go through Read with a different driver method and flags. Read puts the number
 * on the driver, calls the method and fills both fields from either the operation register or the
 * cash register properties.
 */
#include "pages/device/totalizers.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/operation.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

using namespace receiptform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
} // namespace

TfmTotalizers::TfmTotalizers(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmTotalizers"));
    setWindowTitle(tr_("Регистры"));

    seRegisterNumber = named(new QSpinBox(this), "seRegisterNumber");
    // Any int may be entered; the number goes to the driver as typed.
    seRegisterNumber->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    seRegisterNumber->setValue(0);
    seRegisterNumber->setToolTip(QStringLiteral("RegisterNumber"));
    edtRegName = edit(this, "edtRegName", QString());
    edtRegName->setReadOnly(true);
    edtRegContent = edit(this, "edtRegContent", QString());
    edtRegContent->setReadOnly(true);

    auto* grid = new QGridLayout;
    addRow(grid, 0, tr_("Номер регистра:"), seRegisterNumber);
    addRow(grid, 1, tr_("Название регистра:"), edtRegName);
    addRow(grid, 2, tr_("Содержимое регистра:"), edtRegContent);
    grid->setColumnStretch(1, 1);

    auto* b1 = button(this, "btnGetOperationReg", tr_("Операционный регистр"), QStringLiteral("GetOperationReg"));
    auto* b2 = button(this, "btnGetCashReg", tr_("Денежный регистр"), QStringLiteral("GetCashReg"));
    // A Latin K here, as the page has it.
    auto* b3 = button(this, "btnGetCashRegEx", tr_("Денежный регистр (K)"), QStringLiteral("GetCashRegEx"));
    // Operation selects the operation register properties; Extended selects the extended cash
    // register name.
    ConnectOperation(b1, this, [this] { Read(&TDriver::GetOperationReg, true, false); });
    ConnectOperation(b2, this, [this] { Read(&TDriver::GetCashReg, false, false); });
    ConnectOperation(b3, this, [this] { Read(&TDriver::GetCashRegEx, false, true); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(b1);
    buttons->addWidget(b2);
    buttons->addWidget(b3);
    buttons->addStretch(1);

    auto* body = new QVBoxLayout;
    body->addLayout(grid);
    body->addLayout(buttons);
    body->addStretch(1);
    setBody(this, body);
}

void TfmTotalizers::Read(int (TDriver::*Method)(), bool Operation, bool Extended)
{
    TDriver& D = Driver();
    D.setRegisterNumber(seRegisterNumber->value());
    // The method is called through the member pointer; a nonzero result empties both fields, so
    // values from an earlier number are not left on show.
    if ((D.*Method)() != 0) {
        edtRegName->clear();
        edtRegContent->clear();
        return;
    }
    if (Operation) {
        edtRegName->setText(D.NameOperationReg());
        // The operation register's content is an int; fromUnits turns it into a Currency so
        // AmountToStr can format it.
        edtRegContent->setText(D.AmountToStr(zelmor::Currency::fromUnits(D.ContentsOfOperationRegister())));
    } else {
        edtRegName->setText(Extended ? D.NameCashRegEx() : D.NameCashReg());
        // Both cash reads share ContentsOfCashRegister; only the name property differs.
        edtRegContent->setText(D.AmountToStr(D.ContentsOfCashRegister()));
    }
}
