#pragma once
// "Введите заводской номер": the register's factory number, written once when the device has
// none yet. The number may be typed or come from a scanner as "a;b;NUMBER;…".
#include "wizard/shell/parampage.h"

#include <QLineEdit>

class QLabel;

// Lets through the characters a scanner sends; Enter leaves the extracted number in the field
// instead of going on, so nothing is written before the user looks at it.
class TSerialEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

class TfmEnterSerial : public TParamPage {
    Q_OBJECT
public:
    explicit TfmEnterSerial(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;

private:
    TSerialEdit* edtSerial;
    QLabel* lblSerialEntered;
};
