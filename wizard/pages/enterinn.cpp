/*
 * Collects the INN and the RNM. OnShow reads both from the device unless this is a first
 * registration, and allows editing only for a first registration or a new FN. Next checks the INN
 * with CheckINN, and the RNM for emptiness, digits and length. It then reads the factory number,
 * so IsValidRNM can test the RNM against the INN and that number. A failed RNM test only asks for
 * confirmation; a bad INN stops the page. The values reach RegParams only after every check.
 */
#include "wizard/pages/enterinn.h"
#include "protocol/innrnm.h"
#include "shell/digitedit.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/shell/guard.h"
#include "wizard/shell/widgets.h"
#include "zelmor/zelmor.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Accepts ASCII digits only. An empty text passes here, but Next rejects an empty RNM before
// calling this.
bool digitsOnly(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

TfmINN::TfmINN(QWidget* parent) : TParamPage(QStringLiteral("Введите ИНН и РНМ ККТ"), parent)
{
    setObjectName(QStringLiteral("fmINN"));
    edtINN = new TDigitEdit(this);
    edtINN->setObjectName(QStringLiteral("edtINN"));
    // The longer person's limit is only the starting value; OnShow sets the limit from the client
    // type.
    edtINN->SetTypingLimit(INNLengthPerson);
    edtINN->setFixedWidth(220);
    edtRNM = new TDigitEdit(this);
    edtRNM->setObjectName(QStringLiteral("edtRNM"));
    edtRNM->SetTypingLimit(RNMLength);
    edtRNM->setFixedWidth(220);
    auto* lblINN = new QLabel(QStringLiteral("ИНН:"), this);
    lblINN->setObjectName(QStringLiteral("lblINN"));
    lblINN->setBuddy(edtINN);
    auto* lblRNM = new QLabel(QStringLiteral("РНМ:"), this);
    lblRNM->setObjectName(QStringLiteral("lblRNM"));
    lblRNM->setBuddy(edtRNM);
    auto* lblNext = new QLabel(QStringLiteral("Нажмите \"Далее\" для продолжения"), this);
    lblNext->setObjectName(QStringLiteral("lblNext"));
    lblInfo = new QLabel(QStringLiteral("Внимание! Менять ИНН и РНМ при перерегистрации без замены ФН нельзя!"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignCenter);
    QPalette pal = lblInfo->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    lblInfo->setPalette(pal);
    QFont bold = lblInfo->font();
    bold.setBold(true);
    lblInfo->setFont(bold);
    lblInfo->hide();

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    grid->addWidget(lblINN, 0, 0, Qt::AlignRight);
    grid->addWidget(edtINN, 0, 1);
    grid->addWidget(lblRNM, 1, 0, Qt::AlignRight);
    grid->addWidget(edtRNM, 1, 1);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addLayout(grid);
    centred->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->addStretch(2);
    layout->addLayout(centred);
    layout->addSpacing(24);
    layout->addWidget(lblNext, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(lblInfo);
    layout->addStretch(3);
}

void TfmINN::OnShow()
{
    const TController& c = Controller();
    const TRegParams& p = c.RegParams;
    // Without a new FN a re-registration keeps the registered taxpayer and number.
    lblInfo->setVisible(!p.FirstTime && !p.NewFN);
    // For example, FirstTime false and NewFN true makes the fields editable and hides the warning.
    // FirstTime false and NewFN false locks the fields and shows it.
    const bool editable = p.FirstTime || p.NewFN;
    SetFieldEnabled(edtINN, editable);
    SetFieldEnabled(edtRNM, editable);
    // Cleared before the device is read, so a read that throws leaves the fields empty rather than
    // holding the previous values.
    edtINN->clear();
    edtRNM->clear();
    // Only typing is limited: an INN read from the device stays whole whatever the client type.
    edtINN->SetTypingLimit(c.Yur ? INNLengthYur : INNLengthPerson);
    if (!p.FirstTime) {
        // Both reads share one guard; a first registration starts with empty fields.
        TDisconnectGuard disconnect;
        edtINN->setText(Driver().ReadTableStr(18, 1, 2).trimmed());
        edtRNM->setText(Driver().ReadTableStr(18, 1, 3).trimmed());
    }
    if (editable) {
        edtINN->setFocus();
        edtINN->setCursorPosition(0);
    }
}

void TfmINN::Next()
{
    TController& c = Controller();
    const QString inn = edtINN->text().trimmed();
    // A pasted text may hold anything; every failure gets the page's own message.
    if (CheckINN(inn) != TInnCheck::Valid)
        RaiseError(QStringLiteral("Введен некорректный ИНН!"));
    const QString rnm = edtRNM->text().trimmed();
    if (rnm.isEmpty())
        RaiseError(QStringLiteral("Введите РНМ!"));
    // An RNM longer than 20 characters, or one with any non-digit, is rejected here. Shorter
    // all-digit numbers go on to IsValidRNM.
    if (!digitsOnly(rnm) || rnm.size() > RNMLength)
        RaiseError(QStringLiteral("РНМ должен состоять только из цифр, не более %1!").arg(RNMLength));
    QString serial;
    {
        // The guard's scope ends before the confirmation dialog, so the link is not held while the
        // user answers.
        TDisconnectGuard disconnect;
        TDriver& d = Driver();
        Check(d.ReadSerialNumber());
        serial = d.SerialNumber();
    }
    if (!IsValidRNM(rnm, inn, serial))
        ConfirmOrAbort(this, QStringLiteral("Внимание!"), QStringLiteral("Введен некорректный РНМ для данной ККТ\nВсе равно продолжить?"));
    c.RegParams.INN = inn;
    c.RegParams.RNM = rnm;
    c.GoOn(this);
}
