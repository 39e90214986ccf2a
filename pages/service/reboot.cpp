/*
 * A single button runs the driver's RebootKKT inside the operation bracket, with no question first
 * and no result shown on the page.
 */
#include "pages/service/reboot.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/operation.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace receiptform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
} // namespace

TfmReboot::TfmReboot(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmReboot"));
    setWindowTitle(tr_("Перезагрузка"));
    auto* btnReboot = button(this, "btnRebootKKT", tr_("Перезагрузить ККТ"), QStringLiteral("RebootKKT"));
    // The return value of RebootKKT is not read here.
    ConnectOperation(btnReboot, this, [] { Driver().RebootKKT(); });
    auto* row = new QHBoxLayout;
    row->addWidget(btnReboot);
    row->addStretch(1);
    auto* body = new QVBoxLayout;
    body->addLayout(row);
    body->addStretch(1);
    setBody(this, body);
}
