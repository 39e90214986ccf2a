/*
 * Builds the authorization page: one key field and three buttons run through ConnectOperation.
 * Writing and rewriting share Write, which hands the typed text to the shared driver only for that
 * one call; resetting sends no key at all.
 */
#include "pages/service/authkey.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/controlparams.h"
#include "shell/operation.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace receiptform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
} // namespace

TfmAuthKey::TfmAuthKey(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmAuthKey"));
    setWindowTitle(tr_("Авторизация"));

    edtAuthKey = edit(this, "edtAuthKey", QString(), 0, QStringLiteral("AuthKey"));
    edtAuthKey->setProperty("tag", SkipSettingsTag); // a secret: not written to the settings
    auto* btnWrite = button(this, "btnWriteAuthKey", tr_("Записать ключ авторизации"), QStringLiteral("WriteAuthKey"));
    auto* btnRewrite = button(this, "btnRewriteAuthKey", tr_("Перезаписать ключ авторизации"), QStringLiteral("RewriteAuthKey"));
    auto* btnReset = button(this, "btnResetAuthKey", tr_("Сбросить ключ авторизации"), QStringLiteral("ResetAuthKey"));
    ConnectOperation(btnWrite, this, [this] { Write(&TDriver::WriteAuthKey); });
    ConnectOperation(btnRewrite, this, [this] { Write(&TDriver::RewriteAuthKey); });
    ConnectOperation(btnReset, this, [] { Driver().ResetAuthKey(); });

    auto* grid = new QGridLayout;
    addRow(grid, 0, tr_("Ключ авторизации (HEX, 16 байт):"), edtAuthKey);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnWrite, btnRewrite, btnReset})
        buttons->addWidget(b);
    auto* row = new QHBoxLayout;
    row->addLayout(buttons);
    row->addStretch(1);
    auto* body = new QVBoxLayout;
    body->addLayout(grid);
    body->addLayout(row);
    body->addStretch(1);
    setBody(this, body);
}

void TfmAuthKey::Write(int (TDriver::*Method)())
{
    TDriver& D = Driver();
    D.setAuthKey(edtAuthKey->text());
    // Write and rewrite differ only in this call, made through the member pointer on the shared
    // driver; its result code decides below whether the field is cleared.
    const int rc = (D.*Method)();
    // The driver keeps no copy of the key either.
    D.setAuthKey(QString());
    // Only a zero result clears the field; on any other code the typed key stays on screen for
    // another try.
    if (rc == 0)
        edtAuthKey->clear();
}
