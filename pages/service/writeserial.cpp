/*
 * Builds the "Программирование" page from three group boxes, each holding input fields and one
 * button. Each button's ConnectOperation handler reads its fields afresh on every click, sets the
 * matching driver properties and only then calls the driver method. No state is kept between
 * clicks.
 */
#include "pages/service/writeserial.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace receiptform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
} // namespace

TfmWriteSerial::TfmWriteSerial(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmWriteSerial"));
    setWindowTitle(tr_("Программирование"));

    edtSerialNumber = edit(this, "edtSerialNumber", QStringLiteral("0"), 16, QStringLiteral("SerialNumber"));
    cbPointPosition = named(new QComboBox(this), "cbPointPosition");
    // Only 0 and 2 decimals are offered, with 2 preselected by index 1.
    cbPointPosition->addItems({QStringLiteral("0"), QStringLiteral("2")});
    cbPointPosition->setCurrentIndex(1);
    cbPointPosition->setToolTip(QStringLiteral("PointPosition"));
    edtSCPassword = edit(this, "edtSCPassword", QStringLiteral("0"), 100, QStringLiteral("SCPassword"));
    edtNewSCPassword = edit(this, "edtNewSCPassword", QStringLiteral("0"), 100, QStringLiteral("NewSCPassword"));

    auto* btnSerial = button(this, "btnSetSerialNumber", tr_("Записать"), QStringLiteral("SetSerialNumber"));
    auto* btnPoint = button(this, "btnSetPointPosition", tr_("Установить положение точки"), QStringLiteral("SetPointPosition"));
    auto* btnSC = button(this, "btnSetSCPassword", tr_("Установить пароль ЦТО"), QStringLiteral("SetSCPassword"));
    ConnectOperation(btnSerial, this, [this] {
        // The serial number is sent as the text typed, not converted to a number.
        Driver().setSerialNumber(edtSerialNumber->text());
        Driver().SetSerialNumber();
    });
    ConnectOperation(btnPoint, this, [this] {
        // The driver gets a flag that is true only when "2" is chosen, so index 0 ("0") sends
        // false.
        Driver().setPointPosition(cbPointPosition->currentText() == u"2");
        Driver().SetPointPosition();
    });
    ConnectOperation(btnSC, this, [this] {
        // Both texts are numbers before anything is sent.
        const int old = StrToInt(edtSCPassword->text());
        const int next = StrToInt(edtNewSCPassword->text());
        // Both setters run before SetSCPassword, so the method call sees the old and the new
        // password together.
        Driver().setSCPassword(old);
        Driver().setNewSCPassword(next);
        Driver().SetSCPassword();
    });

    auto* serialBox = named(new QGroupBox(tr_("Заводской номер"), this), "gbSerialNumber");
    auto* g1 = new QGridLayout(serialBox);
    addRow(g1, 0, tr_("Зав. номер:"), edtSerialNumber);
    g1->addWidget(btnSerial, 0, 2);
    g1->setColumnStretch(1, 1);
    auto* pointBox = named(new QGroupBox(tr_("Десятичная точка"), this), "gbPointPosition");
    auto* g2 = new QGridLayout(pointBox);
    addRow(g2, 0, tr_("Количество знаков:"), cbPointPosition);
    g2->addWidget(btnPoint, 0, 2);
    g2->setColumnStretch(1, 1);
    auto* scBox = named(new QGroupBox(tr_("Пароль ЦТО"), this), "gbSCPassword");
    auto* g3 = new QGridLayout(scBox);
    addRow(g3, 0, tr_("Пароль ЦТО:"), edtSCPassword);
    addRow(g3, 1, tr_("Новый пароль ЦТО:"), edtNewSCPassword);
    // The eight-character limit appears only in this label; the handler sends whatever StrToInt
    // returns.
    g3->addWidget(new QLabel(tr_("Установка нового пароля ЦТО длиной до 8 символов"), scBox), 2, 0, 1, 2);
    // The button sits in column 2 of the new-password row, beside the two fields it sends.
    g3->addWidget(btnSC, 1, 2);
    g3->setColumnStretch(1, 1);

    auto* body = new QVBoxLayout;
    body->addWidget(serialBox);
    body->addWidget(pointBox);
    body->addWidget(scBox);
    body->addStretch(1);
    setBody(this, body);
}
