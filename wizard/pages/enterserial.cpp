/*
 * Writes the register's factory number once, when the device has none. TSerialEdit filters typed
 * keys and, on Enter, replaces a scanner line with the number extracted from it. OnShow reads the
 * device's number; if one is set, it is shown and the field is locked. Next extracts and validates
 * the number, then reads the device again just before writing, and writes only if the number is
 * still unset. In both cases the resulting number goes to KKTSN.
 */
#include "wizard/pages/enterserial.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/labeltext.h"
#include "wizard/pages/regdatarules.h"
#include "wizard/shell/guard.h"
#include "wizard/shell/widgets.h"
#include "zelmor/zelmor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// A scanner line holds more than the number; the number itself is checked on "Далее".
constexpr int RawInputMaxLength = 256;
} // namespace

// Only Enter is taken over here; every other shortcut check goes through the normal handling.
bool TSerialEdit::event(QEvent* e)
{
    // Enter belongs to the field, not to the window's "Далее" shortcut.
    if (e->type() == QEvent::ShortcutOverride && isEnter(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    return QLineEdit::event(e);
}

void TSerialEdit::keyPressEvent(QKeyEvent* e)
{
    if (isEnter(e)) {
        // Replaces the raw scanner line with the extracted number and puts the cursor at the end
        // without a selection.
        setText(ExtractSerialNumber(text()));
        end(false);
        e->accept();
        return;
    }
    const QString t = e->text();
    // Only a single printable character typed without Ctrl or Alt is filtered. Backspace, arrows
    // and Ctrl+V pass, so pasted text is not filtered and is checked in Next instead.
    if (t.size() == 1 && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !SerialKeyAllowed(t.at(0))) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

TfmEnterSerial::TfmEnterSerial(QWidget* parent) : TParamPage(QStringLiteral("Введите заводской номер"), parent)
{
    setObjectName(QStringLiteral("fmEnterSerial"));
    auto* label = new QLabel(QStringLiteral("Заводской номер:"), this);
    label->setObjectName(QStringLiteral("lblSerial"));
    edtSerial = new TSerialEdit(this);
    edtSerial->setObjectName(QStringLiteral("edtSerial"));
    // The limit is for the raw scanner line; the number's own length is checked by
    // IsValidFactoryNumber.
    edtSerial->setMaxLength(RawInputMaxLength);
    edtSerial->setFixedWidth(220);
    label->setBuddy(edtSerial);
    lblSerialEntered = new QLabel(QStringLiteral("Заводской номер уже введен. Нажмите \"Далее\""), this);
    lblSerialEntered->setObjectName(QStringLiteral("lblSerialEntered"));
    lblSerialEntered->setAlignment(Qt::AlignCenter);
    lblSerialEntered->hide();

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(label);
    row->addSpacing(10);
    row->addWidget(edtSerial);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addSpacing(20);
    layout->addWidget(lblSerialEntered);
    layout->addStretch(2);
}

namespace {
// The device's factory number, and whether it is set.
bool readSerial(QString& serial)
{
    TDriver& d = Driver();
    Check(d.ReadSerialNumber());
    serial = d.SerialNumber().trimmed();
    return IsSerialNumberSet(serial);
}
} // namespace

void TfmEnterSerial::OnShow()
{
    // Until the device has answered nothing may be written.
    lblSerialEntered->hide();
    // Locked and emptied before the read. If the read throws, the field stays locked and empty.
    SetFieldEnabled(edtSerial, false);
    edtSerial->clear();
    TDisconnectGuard disconnect;
    QString serial;
    if (readSerial(serial)) {
        edtSerial->setText(serial);
        lblSerialEntered->show();
        return;
    }
    SetFieldEnabled(edtSerial, true);
    edtSerial->setFocus();
}

void TfmEnterSerial::Next()
{
    TController& c = Controller();
    const QString text = edtSerial->text().trimmed();
    // A locked field means the device already has a number. An empty field skips writing too, and
    // both cases go straight on.
    if (edtSerial->isEnabled() && !text.isEmpty()) {
        // Extracted again here, since the user may not have pressed Enter after scanning or
        // pasting.
        const QString number = ExtractSerialNumber(text);
        if (!IsValidFactoryNumber(number)) {
            edtSerial->setFocus();
            RaiseError(QStringLiteral("Некорректный заводской номер \"%1\".\nЗаводской номер состоит из цифр (не более %2) и не может "
                                      "состоять из одних нулей")
                           .arg(number)
                           .arg(FactoryNumberMaxLength));
        }
        TDisconnectGuard disconnect;
        QString serial;
        // Read again just before writing. A number set since the page was shown is kept, and the
        // typed one is dropped.
        if (readSerial(serial)) {
            // Somebody was quicker; the number on the device stays.
            QMessageBox::critical(this, QStringLiteral("Внимание"),
                                  LabelText(QStringLiteral("Заводской номер уже введен!\r\nЗаводской номер ККТ: %1").arg(serial)));
            c.KKTSN = serial;
        } else {
            TDriver& d = Driver();
            d.setSerialNumber(number);
            Check(d.SetSerialNumber());
            c.KKTSN = number;
            QMessageBox::information(this, QStringLiteral("Информация"),
                                     LabelText(QStringLiteral("Заводской номер успешно введен!\r\nПерезагрузите устройство")));
        }
    }
    c.GoOn(this);
}
