/*
 * Builds a page with two counts and a button that, with the port locked, prints one receipt: a run
 * of one-kopeck sales, each followed by free text lines, then one closing call. The button runs
 * TestReceipt, which drives the shared Driver() by setting its properties before each call.
 */
#include "pages/receipt/testreceipt.h"

#include "driver/retry.h"
#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/busy.h"
#include "shell/operation.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// Passed in the code list that RetryWhileBusy gets for both Sale and CloseCheck.
constexpr int BusyPrinting = 80;

QSpinBox* spin(QWidget* Parent, const char* Name, int Value)
{
    auto* s = named(new QSpinBox(Parent), Name);
    // The full int range, so the box never clamps a value; a zero or negative count makes its loop
    // run no times.
    s->setRange(INT_MIN, INT_MAX);
    s->setValue(Value);
    return s;
}

} // namespace

TfmTestReceipt::TfmTestReceipt(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmTestReceipt"));
    setWindowTitle(tr_("Тестовый чек"));
    seSaleCount = spin(this, "seSaleCount", 3);
    seLineCount = spin(this, "seLineCount", 5);
    QPushButton* btn = button(this, "btnTestReceipt", tr_("Тестовый чек"), QStringLiteral("Sale, PrintString, CloseCheck"));
    ConnectOperation(btn, this, [this] { TestReceipt(); });

    auto* grid = new QGridLayout;
    addRow(grid, 0, tr_("Количество продаж:"), seSaleCount);
    addRow(grid, 1, tr_("Количество строк:"), seLineCount);
    grid->addWidget(btn, 2, 1);
    grid->setColumnStretch(2, 1);
    auto* body = new QVBoxLayout;
    body->addLayout(grid);
    body->addStretch(1);
    setBody(this, body);
}

void TfmTestReceipt::TestReceipt()
{
    TDriver& D = Driver();
    // Made before LockPort, so UnlockPort runs on any way out of the method, including a failing
    // LockPort or an exception from a later step.
    const auto unlock = qScopeGuard([&D] { D.UnlockPort(); });
    Check(D.LockPort());
    Check(D.GetECRStatus());
    if ((D.ECRMode() & 0x0F) == 8)
        Check(D.SysAdminCancelCheck());
    const QString sale = tr_("Продажа");
    // Example: 3 sales of 5 lines make 3 Sale calls and 15 PrintString calls, then one CloseCheck;
    // with 0 sales CloseCheck still runs.
    for (int n = 1; n <= seSaleCount->value(); ++n) {
        Check(D.WaitForPrinting());
        D.setPrice(zelmor::Currency::fromKopecks(1));
        D.setQuantity(0.001);
        D.setDepartment(1);
        D.setTax1(0);
        D.setTax2(0);
        D.setTax3(0);
        D.setTax4(0);
        D.setStringForPrinting(QStringLiteral("%1 № %2").arg(sale).arg(n));
        Check(RetryWhileBusy([&D] { return D.Sale(); }, {BusyPrinting}, TRetryPolicy{}, WaitResponsive));
        D.setUseJournalRibbon(false);
        D.setUseReceiptRibbon(true);
        for (int k = 1; k <= seLineCount->value(); ++k) {
            D.setStringForPrinting(QStringLiteral("%1 № %2, %3 %4").arg(sale).arg(n).arg(tr_("строка")).arg(k));
            Check(D.PrintString());
        }
    }
    D.setSumm1(zelmor::Currency());
    D.setStringForPrinting(QString());
    Check(RetryWhileBusy([&D] { return D.CloseCheck(); }, {BusyPrinting}, TRetryPolicy{}, WaitResponsive));
}
