#pragma once
// "Выберите тип подключения к ККТ": serial port or TCP, and the system administrator password.
#include "wizard/shell/parampage.h"

class QLineEdit;
class QListWidget;

class TfmSelectPortType : public TParamPage {
    Q_OBJECT
public:
    explicit TfmSelectPortType(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QListWidget* lbPortType;
    QLineEdit* edtSysAdminPassword;
};
