/*
 * Lets the user pick the fiscal document format for the registration and stores its code in the
 * controller's registration parameters. On show, the box is set from the code read from the
 * register. On forward, the page checks the model and firmware over the driver and, where
 * AskFirmwareForFFD says so, asks the user before moving on.
 */
#include "wizard/pages/ffdversion.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/regdatarules.h"
#include "wizard/shell/guard.h"
#include "zelmor/zelmor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

bool AskFirmwareForFFD(int code, int model, bool flag28, const QString& softVersion)
{
    // Example: code 4 (FFD12) on a model other than 152, without flag 28, on firmware that
    // FirmwareMayLackFFD12 accepts, gives true; code 2 never asks.
    return code == TfmFFD::FFD12 && model != 152 && !flag28 && FirmwareMayLackFFD12(softVersion);
}

TfmFFD::TfmFFD(QWidget* parent) : TParamPage(QStringLiteral("Версия ФФД"), parent)
{
    setObjectName(QStringLiteral("fmFFD"));
    auto* label = new QLabel(QStringLiteral("Версия ФФД:"), this);
    label->setObjectName(QStringLiteral("lblFFD"));
    cbbFFD = new QComboBox(this);
    cbbFFD->setObjectName(QStringLiteral("cbbFFD"));
    cbbFFD->addItem(QStringLiteral("ФФД 1.05"), FFD105);
    cbbFFD->addItem(QStringLiteral("ФФД 1.2"), FFD12);
    cbbFFD->setFixedWidth(160);
    label->setBuddy(cbbFFD);
    auto* hint = new QLabel(QStringLiteral("Укажите нужные параметры и нажмите \"Далее\""), this);
    hint->setObjectName(QStringLiteral("lblHint"));

    auto* grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(3, 1);
    grid->addWidget(label, 0, 1);
    grid->addWidget(cbbFFD, 0, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(grid);
    layout->addSpacing(30);
    layout->addWidget(hint, 0, Qt::AlignHCenter);
    layout->addStretch(2);
}

void TfmFFD::OnShow()
{
    // Set before the guard and the read, so the box starts from the first entry whatever the read
    // gives.
    cbbFFD->setCurrentIndex(0);
    TDisconnectGuard disconnect;
    const int row = cbbFFD->findData(ReadFFDCode());
    // findData gives -1 for a code that no item carries; such a code falls back to row 0, FFD
    // 1.05.
    cbbFFD->setCurrentIndex(row < 0 ? 0 : row);
}

void TfmFFD::Next()
{
    const int code = cbbFFD->currentData().toInt();
    bool ask = false;
    {
        TDisconnectGuard disconnect;
        TDriver& d = Driver();
        Check(d.GetDeviceMetrics());
        const int model = d.UModel();
        // On model 152, IsModelFlag28 is not consulted and flag28 stays false.
        const bool flag28 = model != 152 && IsModelFlag28();
        if (model != 152 && !flag28) {
            // The status, and with it the firmware version, is read only when the question could
            // arise.
            Check(d.GetECRStatus());
            ask = AskFirmwareForFFD(code, model, flag28, d.ECRSoftVersion());
        }
    }
    // The port is free while the user thinks.
    if (ask && !AskOkCancel(this, QStringLiteral("Внимание!"),
                            QStringLiteral("Установленная в ККТ версия прошивки\r\nскорее всего несовместима ФФД 1.2\r\n"
                                           "Вы уверены, что хотите продолжить?"),
                            true))
        throw EAbort();
    TController& c = Controller();
    // The code is stored only once the question is passed; EAbort leaves RegParams.FFD as it was.
    c.RegParams.FFD = code;
    c.GoOn(this);
}
