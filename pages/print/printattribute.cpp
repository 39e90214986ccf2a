/*
 * Builds the "Реквизиты" page with two buttons. One prints the attribute whose number and value
 * are in the form, turning each line feed of the value into CR LF, so "a\nb" goes as "a\r\nb". The
 * other calls PrintAttribute for every number from 0 to LastAttribute with a single space as the
 * value. Neither button checks the driver's result.
 */
#include "pages/print/printattribute.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/operation.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

using namespace receiptform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
// An inclusive bound: the loop below makes 256 calls, for numbers 0 to 255.
constexpr int LastAttribute = 255;
} // namespace

TfmPrintAttribute::TfmPrintAttribute(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmPrintAttribute"));
    setWindowTitle(tr_("Реквизиты"));
    seAttributeNumber = named(new QSpinBox(this), "seAttributeNumber");
    // The register checks the number.
    seAttributeNumber->setRange(INT_MIN, INT_MAX);
    seAttributeNumber->setValue(1);
    seAttributeNumber->setToolTip(QStringLiteral("AttributeNumber"));
    memAttribute = named(new QPlainTextEdit(this), "memAttribute");
    memAttribute->setPlainText(QStringLiteral("test1"));
    memAttribute->setToolTip(QStringLiteral("AttributeValue"));
    QPushButton* btnOne = button(this, "btnPrintAttribute", tr_("Печать реквизита"), QStringLiteral("PrintAttribute"));
    // This button gets an empty hint string, unlike the single print, which names PrintAttribute.
    QPushButton* btnAll = button(this, "btnPrintAttributes", tr_("Печать реквизитов"), QString());

    auto* grid = new QGridLayout;
    addRow(grid, 0, tr_("Номер реквизита, 0..255:"), seAttributeNumber);
    auto* label = new QLabel(tr_("Значение реквизита:"), this);
    label->setBuddy(memAttribute);
    grid->addWidget(label, 1, 0, Qt::AlignTop);
    grid->addWidget(memAttribute, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOne);
    buttons->addWidget(btnAll);
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 1);
    grid->setColumnStretch(1, 1);
    // Only the value row stretches, so the text box takes the extra height.
    grid->setRowStretch(1, 1);
    auto* body = new QVBoxLayout;
    body->addLayout(grid);
    setBody(this, body);

    ConnectOperation(btnOne, this, [this] {
        TDriver& D = Driver();
        D.setAttributeNumber(seAttributeNumber->value());
        // The register takes its line breaks as CR LF.
        D.setAttributeValue(memAttribute->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
        D.PrintAttribute();
    });
    // Every number is tried, whatever the earlier ones answered.
    ConnectOperation(btnAll, this, [] {
        TDriver& D = Driver();
        for (int n = 0; n <= LastAttribute; ++n) {
            D.setAttributeNumber(n);
            // Every number gets the same one-space value; the form's value is not read here.
            D.setAttributeValue(QStringLiteral(" "));
            D.PrintAttribute();
        }
    });
}
