#pragma once
// "Теги ОФД": one tag of any type into the open document or bound to the last item, and the
// driver's description of a tag number.
#include "shell/page.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

class TfmFNTag : public TPage {
    Q_OBJECT
public:
    explicit TfmFNTag(QWidget* parent = nullptr);

    void UpdatePage() override;

    // The tag number, the type and the values of the fields the type uses. Without a type
    // nothing is set and the operation ends with a message.
    void UpdateDrvObject();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void GetTagDescription();
    void UpdateEnabled();

    QLineEdit* edtTagNumber;
    QComboBox* cbTagType;
    QLineEdit* edtTagValueInt;
    QLineEdit* edtTagValueStr;
    QLineEdit* edtTagVAlueFVLN;
    QLineEdit* edtTagValueBin;
    QLineEdit* edtTagValueLength;
    QDateEdit* dtPickerDate;
    QTimeEdit* dtPickerTime;
    QLineEdit* edtTagDescription;
};
