/*
 * Builds the CashCore page: a spin box for an error code, a button and a read-only field for the
 * description. The button's operation sets the code on the driver, reads the description, checks
 * the result and only then fills the field. The grid keeps both rows at the top.
 */
#include "pages/connect/cashcore.h"
#include "pages/connect/controls.h"
#include "driver/untdriver.h"
#include "shell/operation.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <limits>

using namespace connectform;

TfmCashCore::TfmCashCore(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmCashCore"));
    setWindowTitle(QStringLiteral("CashCore"));
    seErrorCode = named(new QSpinBox(this), "seErrorCode", "ErrorCode");
    // Any number goes to the register, which refuses the codes it has no text for.
    seErrorCode->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    edtDescription = named(new QLineEdit(this), "edtDescription", "ErrorDescription");
    edtDescription->setReadOnly(true);
    auto* btn = named(new QPushButton(tr_("Получить описание ошибки"), this), "btnReadErrorDescription", "ReadErrorDescription");
    // The code must reach the driver before ReadErrorDescription, and the text is taken from
    // ErrorDescription only after the read.
    ConnectOperation(btn, this, [this] {
        TDriver& d = Driver();
        d.setErrorCode(seErrorCode->value());
        Check(d.ReadErrorDescription());
        edtDescription->setText(d.ErrorDescription());
    });

    // Column 1 takes the extra width and the empty row 2 the extra height, so the description
    // field spans columns 1 and 2 and stays near the top.
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr_("Код ошибки:"), this), 0, 0);
    grid->addWidget(seErrorCode, 0, 1);
    grid->addWidget(btn, 0, 2);
    grid->addWidget(new QLabel(tr_("Описание:"), this), 1, 0);
    grid->addWidget(edtDescription, 1, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
}
