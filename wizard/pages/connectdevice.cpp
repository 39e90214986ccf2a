/*
 * Opening page of the wizard. Each showing creates the driver object and compares the installed
 * driver's four-part version with the minimum. "Далее >" is enabled only when both succeed; a
 * missing driver also disables the settings.
 */
#include "wizard/pages/connectdevice.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/shell/guard.h"
#include "zelmor/zelmor.h"

#include <QLabel>
#include <QVBoxLayout>

#include <tuple>

namespace {
// Major, minor, release and build, in that order.
constexpr int MinVersion[4] = {4, 13, 0, 594};
}

bool DriverVersionSupported(int major, int minor, int release, int build)
{
    return std::tie(major, minor, release, build) >= std::tie(MinVersion[0], MinVersion[1], MinVersion[2], MinVersion[3]);
}

QString MinDriverVersionText()
{
    return QStringLiteral("%1.%2.%3.%4").arg(MinVersion[0]).arg(MinVersion[1]).arg(MinVersion[2]).arg(MinVersion[3]);
}

TfmConnectDevice::TfmConnectDevice(QWidget* parent) : TParamPage(QStringLiteral("Подключите устройство"), parent)
{
    setObjectName(QStringLiteral("fmConnectDevice"));
    auto* steps = new QLabel(QStringLiteral("1. Подключите устройство к  ПК\n"
                                            "2. Включите устройство, дождитесь звукового сигнала\n"
                                            "3. Нажмите \"Далее\""),
                             this);
    steps->setObjectName(QStringLiteral("lblSteps"));
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblInfo->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->addWidget(steps);
    layout->addSpacing(20);
    layout->addWidget(lblInfo);
    layout->addStretch(1);
}

void TfmConnectDevice::OnShow()
{
    TController& c = Controller();
    lblInfo->hide();
    try {
        // Any exception from CreateDriver is treated as a driver that is not installed.
        CreateDriver();
    } catch (...) {
        lblInfo->setText(QStringLiteral("Внимание! Не установлен драйвер ФР\nДля корректной работы установите драйвер версии не ниже %1 "
                                        "и перезапустите приложение")
                             .arg(MinDriverVersionText()));
        lblInfo->show();
        c.EnableNext(false);
        // Settings are disabled only when no driver object exists. An old version leaves them
        // available.
        c.EnableSettings(false);
        return;
    }
    TDriver& d = Driver();
    if (!DriverVersionSupported(d.DriverMajorVersion(), d.DriverMinorVersion(), d.DriverRelease(), d.DriverBuild())) {
        lblInfo->setText(QStringLiteral("Внимание! Установленная версия драйвера ФР меньше минимальной\nДля корректной работы необходима версия не ниже %1")
                             .arg(MinDriverVersionText()));
        lblInfo->show();
        c.EnableNext(false);
        return;
    }
    lblInfo->hide();
    c.EnableNext(true);
}

void TfmConnectDevice::Next()
{
    Driver(); // a page without a driver object goes nowhere
    Controller().GoOn(this);
}
