/*
 * Lays out the RNM page with three digit-only edits, a read-only result edit and two buttons run
 * as operations. One button computes the RNM with GenerateRNM from the three texts. The other asks
 * the driver for the factory number and copies it into its edit.
 */
#include "pages/fn/rnm.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "protocol/innrnm.h"
#include "shell/operation.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace receiptform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// Digits only, typed or pasted, up to the field's length.
QLineEdit* digitEdit(QWidget* parent, const char* name, int maxLength)
{
    QLineEdit* e = edit(parent, name, QString(), maxLength);
    // The pattern accepts the empty string, so an empty field passes. The validator is parented to
    // the edit and is destroyed with it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}
} // namespace

TfmRNM::TfmRNM(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmRNM"));
    setWindowTitle(tr_("РНМ"));

    edtINN = digitEdit(this, "edtINN", 12);
    edtSerial = digitEdit(this, "edtSerial", 20);
    edtNumber = digitEdit(this, "edtNumber", 10);
    edtRNM = edit(this, "edtRNM", QString());
    edtRNM->setReadOnly(true);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    addRow(grid, 0, tr_("ИНН (макс. 12 симв.):"), edtINN);
    addRow(grid, 1, tr_("Зав. Номер ККТ (макс 20 симв.):"), edtSerial);
    addRow(grid, 2, tr_("Номер ККТ (макс. 10 симв.):"), edtNumber);
    addRow(grid, 3, tr_("РНМ:"), edtRNM);
    grid->setColumnStretch(1, 1);

    auto* btnGenerate = button(this, "btnGenerateRNM", tr_("Сгенерировать РНМ"), QString());
    auto* btnReadSerial = button(this, "btnReadSerialNumber", tr_("Запросить зав. номер"), QStringLiteral("ReadSerialNumber"));
    // The arguments go in the order number, INN, serial, not in the order of the rows.
    ConnectOperation(btnGenerate, this, [this] { edtRNM->setText(GenerateRNM(edtNumber->text(), edtINN->text(), edtSerial->text())); });
    ConnectOperation(btnReadSerial, this, [this] {
        // Check comes before the copy, so when it stops on an error the edit keeps its old text.
        Check(Driver().ReadSerialNumber());
        edtSerial->setText(Driver().SerialNumber());
    });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnGenerate);
    buttons->addWidget(btnReadSerial);
    buttons->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addLayout(buttons);
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addStretch(1);
    setBody(this, body);
}
