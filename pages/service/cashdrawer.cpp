/*
 * Builds the cash drawer page: a number box and a button that, through ConnectOperation, hands the
 * number to the shared driver and opens that drawer.
 */
#include "pages/service/cashdrawer.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/operation.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

using namespace receiptform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
} // namespace

TfmCashDrawer::TfmCashDrawer(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmCashDrawer"));
    setWindowTitle(tr_("Денежный ящик"));

    seDrawer = named(new QSpinBox(this), "seDrawer");
    // The register says which numbers it has.
    seDrawer->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    seDrawer->setValue(0);
    seDrawer->setToolTip(QStringLiteral("DrawerNumber"));
    auto* btnOpen = button(this, "btnOpenDrawer", tr_("Открыть денежный ящик"), QStringLiteral("OpenDrawer"));
    // The number is read at the click, not when the page is built, and set as the driver's
    // DrawerNumber just before OpenDrawer is called; the box starts at 0.
    ConnectOperation(btnOpen, this, [this] {
        Driver().setDrawerNumber(seDrawer->value());
        Driver().OpenDrawer();
    });

    auto* grid = new QGridLayout;
    addRow(grid, 0, tr_("Номер денежного ящика:"), seDrawer);
    grid->addWidget(btnOpen, 1, 1);
    grid->setColumnStretch(2, 1);
    auto* body = new QVBoxLayout;
    body->addLayout(grid);
    body->addStretch(1);
    setBody(this, body);
}
