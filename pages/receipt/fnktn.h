#pragma once
// "КТ": a product code of format 1.05 of a chosen marking type, for the next item.
#include "shell/page.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class TfmFNKTN : public TPage {
    Q_OBJECT
public:
    explicit TfmFNKTN(QWidget* parent = nullptr);

    void UpdatePage() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void UpdateType();
    void SendItemCodeData();

    QComboBox* cbMarkingType;
    QLineEdit* edtGTIN;
    QPlainTextEdit* memBarcode;
    QLabel* lblBarcodeHint;
    QRadioButton* rbASCII;
    QRadioButton* rbHEX;
};
