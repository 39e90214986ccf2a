/*
 * Page that prints the calculation-state report on Next and then returns to the work-type page
 * through the flow.
 */
#include "wizard/pages/calculationstatereport.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "zelmor/zelmor.h"

#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

TfmCalculationStateReport::TfmCalculationStateReport(QWidget* parent)
    : TParamPage(QStringLiteral("Отчет о текущем состоянии расчетов"), parent)
{
    setObjectName(QStringLiteral("fmCalculationStateReport"));
    lblInfo = new QLabel(QStringLiteral("Нажмите \"Далее\" чтобы распечатать отчет о состоянии расчетов"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->addWidget(lblInfo);
    layout->addStretch(1);
}

void TfmCalculationStateReport::Next()
{
    {
        TDisconnectGuard disconnect;
        // Check raises on a non-zero code, so the success box and GoOn are reached only after the
        // report was built; the guard disconnects before the box appears.
        Check(Driver().FNBuildCalculationStateReport());
    }
    // The step leaves the page at once: the outcome goes to a box the user sees.
    QMessageBox::information(this, window()->windowTitle(), QStringLiteral("Отчет успешно распечатан"));
    Controller().GoOn(this);
}
