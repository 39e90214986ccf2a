#pragma once
// "Vov Eradodi": the driver's fast-payment client. Creates a payment (or one by the static
// cash-register link), shows its QR code and prints it on the register, asks for its status,
// cancels and refunds it.
#include "shell/page.h"

#include <QImage>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

// A QR code as a bitmap of one pixel per module with a quiet zone of QuietModules, black on
// white; a null image when the text is too long for any QR code.
QImage QrBitmap(const QString& Text);

// The paint box of the QR code: draws the bitmap it was given, scaled by whole-box factor from
// the top-left corner, every time it is painted.
class TQrBox : public QWidget {
    Q_OBJECT
public:
    explicit TQrBox(QWidget* parent = nullptr);
    void SetBitmap(const QImage& Bitmap);
    QImage Bitmap() const { return FBitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FBitmap;
};

class TfmPayMan : public TPage {
    Q_OBJECT
public:
    explicit TfmPayMan(QWidget* parent = nullptr);

    void UpdatePage() override;
    void UpdateObject() override;

    static constexpr int QuietModules = 2;
    // The text of the QR code drawn last.
    QString QRCode() const { return FQRCode; }
    static QString StatusCodeToStr(int Code);

private:
    void CreatePayData();
    void CreatePayDataByCode();
    void GetPayStatus();
    void Cancel();
    void Refund();
    void CreateCashRegisterCode();
    void ShowCashRegisterCode();
    void PrintQR();
    void DrawQR(const QString& Text);
    void AddLine(const QString& Line);
    void AddStatus();
    int PrintWidth();

    QString FQRCode;
    QLineEdit* edtSum;
    QLineEdit* edtServerPaymentID;
    QLineEdit* edtClientPaymentID;
    QLineEdit* edtCashRegisterCode;
    QPlainTextEdit* memResult;
    TQrBox* pbQr;
};
