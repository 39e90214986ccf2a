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

#include <memory>
#include <stdexcept>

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
    connect(btnFind, &QPushButton::clicked, this, [this] { FindDevice(); });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnFind);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(FMemo, 1);
    layout->addLayout(buttons);
}

void TfmFindDevice::FindDevice()
{
    // Every port at every speed takes a while: the search runs on a worker, the window stays
    // live (and busy: no other operation starts, the page is not closed under it).
    struct TFound {
        int Result = 0;
        int ComNumber = 0;
        int BaudRate = 0;
    };
    auto found = std::make_shared<TFound>();
    FMemo->clear();
    RunWorkerOperation(
        this,
        [found] {
            TDriver& d = Driver();
            found->Result = d.FindDevice();
            found->ComNumber = d.ComNumber();
            found->BaudRate = d.BaudRate();
        },
        [this, found](const QString& error) {
            if (!error.isEmpty())
                throw std::runtime_error(error.toStdString());
            if (found->Result != 0) {
                FMemo->appendPlainText(tr_("Устройство не найдено."));
                return;
            }
            FMemo->appendPlainText(tr_("Устройство найдено."));
            FMemo->appendPlainText(Format(tr_("Порт: COM%d, Скорость: %d"), {found->ComNumber, BaudRateOf(found->BaudRate)}));
        });
}
