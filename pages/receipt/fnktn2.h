#pragma once
// "КТ 2": marking codes of format 1.2: passing and recognising a code, its check in the FN and
// with the goods-tracking server, accepting or declining it, the marking-work status, and the
// sale notifications read block by block and confirmed.
#include "shell/page.h"

#include <QPlainTextEdit>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The code memo: the group separator (typed as Ctrl+] or pasted) shows as "<0x1D>". A paste
// changes only the text it inserts, never the clipboard.
class TBarcodeMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TBarcodeMemo(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
};

class TfmFNKTN2 : public TPage {
    Q_OBJECT
public:
    explicit TfmFNKTN2(QWidget* parent = nullptr);

    void UpdatePage() override;
    // The enabled states that follow the planned status and the fractional box.
    void UpdateState();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The memo's code into BarCode (ASCII, "<0x1D>" as 1Dh) or BarcodeHex.
    void SendCode();
    void AddResultBlock(const QString& ReasonLabel);
    void Add(const QString& Text);
    QString QuantityTlv();
    void ReadWholeNotification();

    TBarcodeMemo* memBarcode;
    QRadioButton* rbASCII;
    QRadioButton* rbHEX;
    QComboBox* cbItemStatus;
    QComboBox* cbMeasureUnit;
    QLineEdit* edtQuantity;
    QCheckBox* chkDivisionalQuantity;
    QLineEdit* edtNumerator;
    QLineEdit* edtDenominator;
    QCheckBox* chkOSUSign;
    QCheckBox* chkSeparateKT;
    QLineEdit* edtNotificationNumber;
    QLineEdit* edtCheckSum;
    QPlainTextEdit* memResult;
};
