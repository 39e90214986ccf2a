/*
 * Lists the jobs the connected register allows and applies the chosen one to the controller. Each
 * show clears the collected registration data and lists the fixed jobs. It then reads model
 * parameter 73; when that is above zero, it marks OFD as enabled and lists again with the OFD
 * jobs. FChosen keeps the selection across visits.
 */
#include "wizard/pages/selectworktype.h"
#include "wizard/controller/driverops.h"
#include "wizard/shell/guard.h"
#include "zelmor/zelmor.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TfmSelectWorkType::TfmSelectWorkType(QWidget* parent) : TParamPage(QStringLiteral("Выберите тип работы"), parent)
{
    setObjectName(QStringLiteral("fmSelectWorkType"));
    lblDevice = new QLabel(this);
    lblDevice->setObjectName(QStringLiteral("lblDevice"));
    lblDevice->setAlignment(Qt::AlignCenter);
    lbWorkType = new QListWidget(this);
    lbWorkType->setObjectName(QStringLiteral("lbWorkType"));
    lbWorkType->setFixedWidth(360);
    QFont f = lbWorkType->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lbWorkType->setFont(f);
    connect(lbWorkType, &QListWidget::itemDoubleClicked, this, [] { Controller().Next(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(lblDevice);
    layout->addStretch(1);
    layout->addWidget(lbWorkType, 0, Qt::AlignHCenter);
    layout->addStretch(2);
}

void TfmSelectWorkType::OnShow()
{
    TController& c = Controller();
    if (TParamPages* pages = Owner())
        PrevPage = pages->Item(0);
    c.ClearRegParams();
    // OFD stays off unless the device's answer below turns it on.
    c.RegParams.OFDEnabled = false;
    lblDevice->setText(QStringLiteral("%1, зав. номер %2").arg(c.KKTName, c.KKTSN));
    // The fixed jobs are offered even when the device does not answer below.
    ListJobs(false);
    lbWorkType->setFocus();

    TDisconnectGuard disconnect;
    TDriver& d = Driver();
    d.setModelParamNumber(73);
    Check(d.ReadModelParamValue());
    if (d.ModelParamValue().toLongLong() > 0) {
        c.RegParams.OFDEnabled = true;
        // Rebuilding the list keeps the remembered job selected when it is among the longer list.
        ListJobs(true);
    }
}

void TfmSelectWorkType::ListJobs(bool ofdEnabled)
{
    FJobs = WorkJobs(ofdEnabled);
    lbWorkType->clear();
    for (TWorkJob job : FJobs)
        lbWorkType->addItem(WorkJobText(job));
    SelectChosen();
    FitHeight();
}

void TfmSelectWorkType::SelectChosen()
{
    const qsizetype row = FChosen ? FJobs.indexOf(*FChosen) : 0;
    // With no earlier choice, or one no longer offered (indexOf gives -1), row 0 is selected.
    lbWorkType->setCurrentRow(row < 0 ? 0 : int(row));
}

void TfmSelectWorkType::FitHeight()
{
    lbWorkType->setFixedHeight(lbWorkType->sizeHintForRow(0) * lbWorkType->count() + 2 * lbWorkType->frameWidth() + 4);
}

void TfmSelectWorkType::Next()
{
    const int row = lbWorkType->currentRow();
    if (row < 0 || row >= FJobs.size())
        RaiseError(QStringLiteral("Выберите тип работы"));
    TController& c = Controller();
    // The job is remembered before it is applied, so coming back to the page shows it selected.
    FChosen = FJobs.at(row);
    ApplyWorkJob(c, FJobs.at(row));
    c.GoOn(this);
}
