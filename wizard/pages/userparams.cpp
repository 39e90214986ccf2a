/*
 * Builds the page for the organisation, operator, settlement address, payment place, sender's
 * e-mail and cashier's INN. OnShow fills the fields and Next checks them, then writes them into
 * the controller's RegParams and moves on. OnShow prefers values already in the record and reads
 * the device only for fields whose record value is empty, so values stored by an earlier Next are
 * still there when the user comes back. Next runs every check before it touches the record.
 */
#include "wizard/pages/userparams.h"
#include "protocol/innrnm.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/regdatarules.h"
#include "wizard/shell/guard.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfmUserParams::TfmUserParams(QWidget* parent) : TParamPage(QStringLiteral("Настройки места установки ККТ"), parent)
{
    setObjectName(QStringLiteral("fmUserParams"));
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(10);
    int row = 0;
    // Lengths follow the register's table of registration data.
    auto add = [&](const QString& text, const char* name, int maxLength) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setMaxLength(maxLength);
        auto* label = new QLabel(text, this);
        // name + 3 skips the three-character prefix, so "edtUser" gives the label "lblUser"; every
        // name passed to add starts with "edt". The buddy link ties each label to its edit.
        label->setObjectName(QStringLiteral("lbl") + QLatin1String(name + 3));
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
        return edit;
    };
    edtUser = add(QStringLiteral("Наименование организации:"), "edtUser", 256);
    edtOperator = add(QStringLiteral("Имя оператора:"), "edtOperator", 64);
    edtAddress = add(QStringLiteral("Адрес расчетов:"), "edtAddress", 256);
    edtPaymentPlace = add(QStringLiteral("Место расчетов:"), "edtPaymentPlace", 256);
    edtSenderEmail = add(QStringLiteral("E-mail отправителя:"), "edtSenderEmail", 64);
    edtCashierINN = add(QStringLiteral("ИНН кассира*:"), "edtCashierINN", 64);
    // The asterisk in the cashier INN caption points to this note.
    auto* note = new QLabel(QStringLiteral("* Если нет необходимости передавать ИНН кассира, поле можно оставить пустым"), this);
    note->setObjectName(QStringLiteral("lblCashierINNNote"));
    note->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 20, 40, 10);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addWidget(note);
    layout->addStretch(1);
}

void TfmUserParams::OnShow()
{
    const TRegParams& r = Controller().RegParams;
    // The record's values are what the user typed in this job; the device's are the start.
    edtSenderEmail->setText(r.SenderEmail);
    edtCashierINN->setText(r.CashierINN);
    TDisconnectGuard disconnect;
    TDriver& d = Driver();
    // The ternary evaluates only one branch, so the device is read only when the record's value is
    // empty. Device text is trimmed, while record text is shown as it is.
    auto fill = [](QLineEdit* edit, const QString& record, const auto& read) { edit->setText(record.isEmpty() ? read().trimmed() : record); };
    fill(edtUser, r.User, [&d] { return d.ReadTableStr(18, 1, 7); });
    fill(edtOperator, r.Cashier, [&d] { return d.ReadTableStr(18, 1, 8); });
    fill(edtAddress, r.Address, [&d] { return d.ReadTableStr(18, 1, 9); });
    fill(edtPaymentPlace, r.PayPlace, [&d] { return d.TryReadTableStr(18, 1, 14); });
    edtUser->setFocus();
}

void TfmUserParams::Next()
{
    TController& c = Controller();
    TRegParams& r = c.RegParams;
    // This is taken before any check. When the address and the payment place are both blank,
    // neither is required and the payment-place question below is skipped.
    const bool bothEmpty = edtAddress->text().trimmed().isEmpty() && edtPaymentPlace->text().trimmed().isEmpty();
    RequireText(edtUser, QStringLiteral("Наименование организации"));
    RequireText(edtOperator, QStringLiteral("Имя оператора"));
    if (!bothEmpty)
        RequireText(edtAddress, QStringLiteral("Адрес организации"));
    // By FFDText, codes above 1 are FFD 1.05 and later, and only these demand the sender's e-mail
    // and a valid address. If the payment place is blank, OK on the question lets it stay blank,
    // while Cancel falls through to RequireText on the still-blank field.
    if (r.FFD > 1) {
        if (!bothEmpty && edtPaymentPlace->text().trimmed().isEmpty()
            && !AskOkCancel(this, QStringLiteral("Внимание"), QStringLiteral("Не введено место расчета\r\nПродолжить?\r\n"), false))
            RequireText(edtPaymentPlace, QStringLiteral("Место расчетов"));
        RequireText(edtSenderEmail, QStringLiteral("E-mail отправителя"));
        if (!IsValidEmail(edtSenderEmail->text())) {
            edtSenderEmail->setFocus();
            RaiseError(QStringLiteral("Введен некорректный E-mail отправителя"));
        }
    }
    // An empty INN is allowed; a non-empty one must pass IsValidINN. It is trimmed once here and
    // stored as is below.
    const QString cashierINN = edtCashierINN->text().trimmed();
    if (!cashierINN.isEmpty() && !IsValidINN(cashierINN)) {
        edtCashierINN->setFocus();
        RaiseError(QStringLiteral("Введен невалидный \"ИНН кассира\"!"));
    }
    // Every field is stored trimmed, and only after all the checks above, so a refused step leaves
    // RegParams as it was.
    r.User = edtUser->text().trimmed();
    r.Cashier = edtOperator->text().trimmed();
    r.Address = edtAddress->text().trimmed();
    r.PayPlace = edtPaymentPlace->text().trimmed();
    r.SenderEmail = edtSenderEmail->text().trimmed();
    r.CashierINN = cashierINN;
    c.GoOn(this);
}
