#include "pages/connect/finddevice.h"
#include "driver/untdriver.h"
#include "shell/format.h"
#include "shell/operation.h"
#include "shell/resultmemo.h"
#include "zelmor/driversettings.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// The speed of a BaudRate code; an unknown code reads as 4800.
int BaudRateOf(int code)
{
    const int bps = zelmor::baudRateOfCode(code);
    return bps > 0 ? bps : 4800;
}

} // namespace

TfmFindDevice::TfmFindDevice(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFindDevice"));
    setWindowTitle(tr_("Поиск устройства"));
    FMemo = CreateResultMemo(this, QStringLiteral("Memo"));
    auto* btnFind = new QPushButton(tr_("Поиск"), this);
    btnFind->setObjectName(QStringLiteral("btnFindDevice"));
    btnFind->setToolTip(QStringLiteral("FindDevice"));
    ConnectOperation(btnFind, this, [this] { FindDevice(); });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnFind);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(FMemo, 1);
    layout->addLayout(buttons);
}

void TfmFindDevice::FindDevice()
{
    FMemo->clear();
    if (Driver().FindDevice() != 0) {
        FMemo->appendPlainText(tr_("Устройство не найдено."));
        return;
    }
    FMemo->appendPlainText(tr_("Устройство найдено."));
    FMemo->appendPlainText(Format(tr_("Порт: COM%d, Скорость: %d"), {Driver().ComNumber(), BaudRateOf(Driver().BaudRate())}));
}
