/*
 * Builds the boot loader page. One button reads the loader version through the driver and shows it
 * in a read-only field beside it, in a two-column grid above a stretch.
 */
#include "pages/device/loader.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/operation.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace receiptform;

TfmLoader::TfmLoader(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmLoader"));
    setWindowTitle(QCoreApplication::translate("brentatest", "Загрузчик"));
    edtLoaderVersion = edit(this, "edtLoaderVersion", QString(), 100, QStringLiteral("LoaderVersion"));
    edtLoaderVersion->setReadOnly(true);
    auto* btn = button(this, "btnReadLoaderVersion", QCoreApplication::translate("brentatest", "Прочитать версию загрузчика"),
                       QStringLiteral("ReadLoaderVersion"));
    // The field is filled from LoaderVersion only after Check has been given the result of
    // ReadLoaderVersion.
    ConnectOperation(btn, this, [this] {
        Check(Driver().ReadLoaderVersion());
        edtLoaderVersion->setText(Driver().LoaderVersion());
    });
    auto* grid = new QGridLayout;
    grid->addWidget(btn, 0, 0);
    grid->addWidget(edtLoaderVersion, 0, 1);
    grid->setColumnStretch(1, 1);
    auto* body = new QVBoxLayout;
    body->addLayout(grid);
    body->addStretch(1);
    setBody(this, body);
}
