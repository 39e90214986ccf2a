/*
 * Page that asks for the name and position of the cashier closing the FN archive. On Next it
 * stores the text as the system administrator's name in the operators table, and the flow then
 * moves on to the CloseFN page.
 */
#include "wizard/pages/beforeclosefn.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/labeltext.h"
#include "wizard/shell/guard.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int CashierMaxLength = 64;
// Table 2 (operators), row 30: the system administrator, who closes the archive.
constexpr int OperatorsTable = 2;
constexpr int SysAdminRow = 30;
constexpr int OperatorNameField = 2;
} // namespace

TfmBeforeCloseFN::TfmBeforeCloseFN(QWidget* parent) : TParamPage(QStringLiteral("Закрытие архива ФН"), parent)
{
    setObjectName(QStringLiteral("fmBeforeCloseFN"));
    auto* info = new QLabel(LabelText(QStringLiteral("Введите имя и должность кассира и нажмите \"Далее\", \r\nчтобы закрыть архив ФН")), this);
    info->setObjectName(QStringLiteral("lblInfo"));
    auto* caption = new QLabel(QStringLiteral("Имя и должность кассира:"), this);
    edtCashier = new QLineEdit(this);
    edtCashier->setObjectName(QStringLiteral("edtCashier"));
    edtCashier->setMaxLength(CashierMaxLength);
    caption->setBuddy(edtCashier);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->addWidget(info);
    layout->addSpacing(20);
    layout->addWidget(caption);
    layout->addWidget(edtCashier);
    layout->addStretch(1);
}

void TfmBeforeCloseFN::Next()
{
    const QString name = edtCashier->text();
    // A blank or whitespace-only name raises before any driver call; a valid name is written
    // untrimmed.
    if (name.trimmed().isEmpty())
        RaiseError(QStringLiteral("Введите имя и должность кассира"));
    {
        // The inner scope disconnects the driver right after the write, even when the write
        // raises, so GoOn runs only after a successful write and with the device released.
        TDisconnectGuard disconnect;
        Driver().WriteTableStr(OperatorsTable, SysAdminRow, OperatorNameField, name);
    }
    Controller().GoOn(this);
}
