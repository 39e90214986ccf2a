#include "wizard/pages/closefn.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/labeltext.h"
#include "wizard/report/reportfiles.h"
#include "wizard/shell/guard.h"
#include "zelmor/zelmor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmCloseFN::TfmCloseFN(QWidget* parent) : TParamPage(QStringLiteral("Закрытие архива ФН"), parent)
{
    setObjectName(QStringLiteral("fmCloseFN"));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    QFont bold = lblStatus->font();
    bold.setBold(true);
    lblStatus->setFont(bold);

    // X5 mode: the closing report file.
    pnlX5 = new QWidget(this);
    pnlX5->setObjectName(QStringLiteral("pnlX5"));
    auto* caption = new QLabel(QStringLiteral("Код завода:"), pnlX5);
    edtX5FactoryCode = new QLineEdit(pnlX5);
    edtX5FactoryCode->setObjectName(QStringLiteral("edtX5FactoryCode"));
    caption->setBuddy(edtX5FactoryCode);
    btnSaveX5 = new QPushButton(QStringLiteral("Сохранить в формате X5..."), pnlX5);
    btnSaveX5->setObjectName(QStringLiteral("btnSaveX5"));
    PageButton(btnSaveX5);
    auto* x5 = new QHBoxLayout(pnlX5);
    x5->setContentsMargins(0, 0, 0, 0);
    x5->addWidget(caption);
    x5->addWidget(edtX5FactoryCode, 1);
    x5->addWidget(btnSaveX5);
    pnlX5->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->addWidget(lblStatus);
    layout->addSpacing(20);
    layout->addWidget(pnlX5);
    layout->addStretch(1);

    connect(btnSaveX5, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SaveX5(); }); });
}

void TfmCloseFN::OnShow()
{
    pnlX5->hide();
    lblStatus->clear();
    TDisconnectGuard disconnect;
    TDriver& d = Driver();
    // Back and "Далее" again come here once more: the FN this page closed is not closed twice.
    if (!FClosedFNSerial.isEmpty()) {
        Check(d.FNGetSerial());
        if (d.SerialNumber() == FClosedFNSerial) {
            // What could not be read right after the closing is read now.
            if (Controller().X5Mode && FX5Params.DocNumber <= 0)
                FX5Params = CollectX5CloseFN();
            ShowClosed();
            return;
        }
        FClosedFNSerial.clear();
    }
    const int rc = d.FNCloseFiscalMode();
    if (rc != 0) {
        lblStatus->setText(QStringLiteral("Ошибка при закрытии архива ФН: %1, %2").arg(rc).arg(d.ResultCodeDescription()));
        SetLabelColor(lblStatus, Qt::red);
        return;
    }
    // The FN is remembered first, so that a failure below never leads to closing it twice;
    // reading its serial number leaves the closing's document number and sign as they are.
    if (d.FNGetSerial() == 0)
        FClosedFNSerial = d.SerialNumber();
    FX5Params = {};
    if (Controller().X5Mode)
        FX5Params = CollectX5CloseFN();
    ShowClosed();
}

void TfmCloseFN::ShowClosed()
{
    lblStatus->setText(QStringLiteral("Архив ФН успешно закрыт "));
    SetLabelColor(lblStatus, Qt::black);
    if (Controller().X5Mode) {
        // The code typed for this register's parameters file, when there was one this session.
        if (edtX5FactoryCode->text().isEmpty())
            edtX5FactoryCode->setText(Controller().RegParams.X5FactoryCode);
        pnlX5->show();
    }
}

void TfmCloseFN::Next() { Controller().GoOn(this); }

void TfmCloseFN::SaveX5()
{
    SaveX5CloseFNReport(this, FX5Params, edtX5FactoryCode->text());
}
