/*
 * Drives a payment service through the driver, using fields for the sum, the payment IDs and a
 * cash-register link, eight buttons bound to page methods, a QR preview and a log memo. Each
 * method sets the driver properties it needs, calls the driver, checks the result, copies results
 * back into the fields and appends lines to the log. QrBitmap builds QR images locally with
 * libqrencode. DrawQR shows such an image and keeps its text in FQRCode, which PrintQR later sends
 * to the register as a 2D barcode. UpdatePage and UpdateObject move the cash-register link between
 * the driver and its field.
 */
#include "pages/connect/payman.h"
#include "shell/fieldcaption.h"
#include "pages/connect/controls.h"
#include "driver/untdriver.h"
#include "shell/controlparams.h"
#include "shell/errorbox.h"
#include "shell/operation.h"
#include "shell/resultmemo.h"
#include "shell/untutil.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <qrencode.h>

#include <stdexcept>

using namespace connectform;

// Returns a null image when qrencode fails, for example on text too long for any QR version;
// DrawQR turns that into an error.
QImage QrBitmap(const QString& Text)
{
    const QByteArray utf8 = Text.toUtf8();
    // Version 0 lets qrencode pick the smallest version that fits; the data is encoded as
    // case-sensitive 8-bit bytes at error-correction level M.
    QRcode* code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return {};
    // Adds a white border of q modules on every side: size = width + 2q, so a 21-module code with
    // q = 4 becomes 29×29 pixels.
    const int q = TfmPayMan::QuietModules;
    const int size = code->width + 2 * q;
    QImage img(size, size, QImage::Format_Mono);
    // Colour 0 is white and colour 1 is black, so fill(0) gives a white image and setPixel(..., 1)
    // paints a module black.
    img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    img.fill(0);
    // Bit 0 of each qrencode byte marks a dark module; the other bits carry qrencode's own flags
    // and are ignored.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                img.setPixel(x + q, y + q, 1);
    // The QRcode is freed before returning, since the image holds its own pixels.
    QRcode_free(code);
    return img;
}

TQrBox::TQrBox(QWidget* parent) : QWidget(parent) { setMinimumSize(160, 160); }

void TQrBox::SetBitmap(const QImage& Bitmap)
{
    FBitmap = Bitmap;
    // Schedules a repaint, so paintEvent draws the new code on the next paint.
    update();
}

void TQrBox::paintEvent(QPaintEvent*)
{
    // Nothing drawn yet: the box shows the form.
    if (FBitmap.isNull())
        return;
    QPainter p(this);
    // Paints the whole widget white first, so any area the square code does not cover shows as
    // white.
    p.fillRect(rect(), Qt::white);
    // One factor taken from the shorter side keeps the modules square: a 29-pixel code in the
    // 220×220 box gives about 7.59 and is drawn 220 pixels wide.
    const double factor = width() < height() ? double(width()) / FBitmap.width() : double(height()) / FBitmap.height();
    // Smoothing is off, so the enlarged modules keep hard edges and can still be scanned.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(0, 0, int(FBitmap.width() * factor), int(FBitmap.height() * factor)), FBitmap);
}

TfmPayMan::TfmPayMan(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmPayMan"));
    setWindowTitle(QStringLiteral("Vov Eradodi"));

    edtSum = named(new QLineEdit(QStringLiteral("10.50"), this), "edtSum", "Summ1");
    edtServerPaymentID = named(new QLineEdit(this), "edtServerPaymentID", "PayManServerPaymentID");
    edtClientPaymentID = named(new QLineEdit(this), "edtClientPaymentID", "PayManClientPaymentID");
    edtCashRegisterCode = named(new QLineEdit(this), "edtCashRegisterCode", "PayManCashRegisterCode");
    edtCashRegisterCode->setProperty("tag", SkipSettingsTag); // the driver keeps it
    memResult = CreateResultMemo(this, QStringLiteral("memResult"));
    // The service's answers are JSON lines far wider than the page: wrapped, at any character.
    memResult->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memResult->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memResult->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pbQr = named(new TQrBox(this), "pbQr");

    // Each row holds the object name, the caption marked for translation, the driver method passed
    // to named (null for the one button that calls none), and the page method to run.
    struct Button {
        const char* name;
        const char* caption;
        const char* method;
        void (TfmPayMan::*run)();
    };
    const Button buttons[] = {
        {"btnCreatePayData", QT_TRANSLATE_NOOP("brentatest", "Создать оплату"), "PayManCreatePayData", &TfmPayMan::CreatePayData},
        {"btnCreatePayDataByCode", QT_TRANSLATE_NOOP("brentatest", "Создать оплату по ссылке"), "PayManCreatePayDataByCode",
         &TfmPayMan::CreatePayDataByCode},
        {"btnGetPayStatus", QT_TRANSLATE_NOOP("brentatest", "Проверить статус"), "PayManGetPayStatus", &TfmPayMan::GetPayStatus},
        {"btnCancel", QT_TRANSLATE_NOOP("brentatest", "Отмена операции"), "PayManCancel", &TfmPayMan::Cancel},
        {"btnRefund", QT_TRANSLATE_NOOP("brentatest", "Возврат"), "PayManRefund", &TfmPayMan::Refund},
        {"btnCreateCashRegisterCode", QT_TRANSLATE_NOOP("brentatest", "Создать кассовую ссылку"), "PayManCreateCashRegisterCode",
         &TfmPayMan::CreateCashRegisterCode},
        {"btnShowCashRegisterCode", QT_TRANSLATE_NOOP("brentatest", "Показать кассовую ссылку"), nullptr, &TfmPayMan::ShowCashRegisterCode},
        {"btnPrintQR", QT_TRANSLATE_NOOP("brentatest", "Распечатать QR на ККТ"), "LoadAndPrint2DBarcode", &TfmPayMan::PrintQR},
    };

    auto* fields = new QGridLayout;
    int row = 0;
    // The captions are literals marked with QT_TRANSLATE_NOOP, and tr_ translates them when each
    // label is made.
    for (auto [caption, edit] : {std::pair{QT_TRANSLATE_NOOP("brentatest", "Сумма, руб:"), edtSum},
                                 std::pair{QT_TRANSLATE_NOOP("brentatest", "ID платежа на сервере:"), edtServerPaymentID},
                                 std::pair{QT_TRANSLATE_NOOP("brentatest", "ID платежа Клиента:"), edtClientPaymentID},
                                 std::pair{QT_TRANSLATE_NOOP("brentatest", "Кассовая ссылка:"), edtCashRegisterCode}}) {
        auto* label = new QLabel(tr_(caption), this);
        label->setBuddy(edit);
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row++, 1);
    }
    fields->setColumnStretch(1, 1);
    auto* buttonGrid = new QGridLayout;
    int i = 0;
    for (const Button& b : buttons) {
        auto* button = named(new QPushButton(tr_(b.caption), this), b.name, b.method);
        // Lays the buttons out in two columns: button i goes to row i/2 and column i%2, so the
        // fifth (i = 4) sits at row 2, column 0.
        buttonGrid->addWidget(button, i / 2, i % 2);
        ++i;
        const auto run = b.run;
        if (run == &TfmPayMan::ShowCashRegisterCode || run == &TfmPayMan::PrintQR)
            // No bracket of their own here: showing calls no driver, printing decides itself.
            connect(button, &QPushButton::clicked, this, [this, run] { Guarded(this, [this, run] { (this->*run)(); }); });
        else
            ConnectOperation(button, this, [this, run] { (this->*run)(); });
    }
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(buttonGrid);
    left->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(pbQr, 0);
    // The box is fixed at 220×220, which in turn fixes the scale paintEvent computes.
    pbQr->setFixedSize(220, 220);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(memResult, 1);
}

// Codes 1..9 map to status names; anything else, including 0 and negative codes, gives
// "Неизвестный".
QString TfmPayMan::StatusCodeToStr(int Code)
{
    switch (Code) {
    case 1: return QStringLiteral("новый");
    case 2: return QStringLiteral("создан в процессинге");
    case 3: return QStringLiteral("в процессе выполнения в процессинге");
    case 4: return QStringLiteral("успешно выполнен");
    case 5: return QStringLiteral("ошибка");
    case 6: return QStringLiteral("отменен");
    case 7: return QStringLiteral("частично возвращен");
    case 8: return QStringLiteral("возвращен полностью");
    case 9: return QStringLiteral("в процессе возврата");
    default: return QStringLiteral("Неизвестный");
    }
}

// UpdatePage pulls the link from the driver into the field, and UpdateObject below pushes the
// field back.
void TfmPayMan::UpdatePage() { edtCashRegisterCode->setText(Driver().PayManCashRegisterCode()); }

void TfmPayMan::UpdateObject() { Driver().setPayManCashRegisterCode(edtCashRegisterCode->text()); }

void TfmPayMan::AddLine(const QString& Line) { memResult->appendPlainText(Line); }

void TfmPayMan::AddStatus()
{
    const int status = Driver().PayManPayStatus();
    // Status 4, for example, prints "Pay status:4 [успешно выполнен]".
    AddLine(QStringLiteral("Pay status:%1 [%2]").arg(status).arg(StatusCodeToStr(status)));
}

void TfmPayMan::DrawQR(const QString& Text)
{
    // Empty text leaves both the picture and FQRCode unchanged.
    if (Text.isEmpty())
        return;
    const QImage bitmap = QrBitmap(Text);
    if (bitmap.isNull())
        throw std::runtime_error(QStringLiteral("Текст не помещается в QR-код (%1 символов)").arg(Text.size()).toStdString());
    // FQRCode is set only after a successful encode, so PrintQR prints exactly what the box shows.
    FQRCode = Text;
    pbQr->SetBitmap(bitmap);
}

void TfmPayMan::CreatePayData()
{
    AddLine(QStringLiteral("CREATE PAY DATA"));
    // The old IDs are cleared first, so after a failed call no earlier payment's IDs remain on
    // screen.
    edtServerPaymentID->clear();
    edtClientPaymentID->clear();
    Driver().setSumm1(GetSumm(edtSum->text(), FieldCaption(edtSum, QStringLiteral("Summ1"))));
    Check(Driver().PayManCreatePayData());
    edtServerPaymentID->setText(Driver().PayManServerPaymentID());
    edtClientPaymentID->setText(Driver().PayManClientPaymentID());
    // The picture comes from the driver's BarCode property after the call; an empty value leaves
    // the box as it was.
    DrawQR(Driver().BarCode());
    AddLine(QStringLiteral("Processing response: ") + Driver().PayManProcessingResponse());
}

void TfmPayMan::CreatePayDataByCode()
{
    AddLine(QStringLiteral("CREATE PAY DATA BY CODE"));
    edtServerPaymentID->clear();
    edtClientPaymentID->clear();
    Driver().setPayManCashRegisterCode(edtCashRegisterCode->text());
    // Here the QR is the link typed in the field, drawn before the driver call, so it shows even
    // if the call then fails.
    DrawQR(edtCashRegisterCode->text());
    Driver().setSumm1(GetSumm(edtSum->text(), FieldCaption(edtSum, QStringLiteral("Summ1"))));
    Check(Driver().PayManCreatePayDataByCode());
    edtServerPaymentID->setText(Driver().PayManServerPaymentID());
    edtClientPaymentID->setText(Driver().PayManClientPaymentID());
    AddLine(QStringLiteral("Processing response: ") + Driver().PayManProcessingResponse());
}

void TfmPayMan::GetPayStatus()
{
    AddLine(QStringLiteral("STATUS"));
    // The status, the final flag and the response are read only after Check accepts the call.
    Check(Driver().PayManGetPayStatus());
    AddStatus();
    AddLine(QStringLiteral("Is status final: ") + (Driver().PayManIsStatusFinal() ? QStringLiteral("True") : QStringLiteral("False")));
    AddLine(QStringLiteral("Processing response: ") + Driver().PayManProcessingResponse());
}

void TfmPayMan::Cancel()
{
    AddLine(QStringLiteral("CANCEL"));
    Check(Driver().PayManCancel());
    AddStatus();
    AddLine(QStringLiteral("Processing respnose: ") + Driver().PayManProcessingResponse());
}

void TfmPayMan::Refund()
{
    AddLine(QStringLiteral("REFUND"));
    // Refund takes the server ID from the field, so it can target a payment whose ID was typed by
    // hand.
    Driver().setPayManServerPaymentID(edtServerPaymentID->text());
    Driver().setSumm1(GetSumm(edtSum->text(), FieldCaption(edtSum, QStringLiteral("Summ1"))));
    Check(Driver().PayManRefund());
    AddStatus();
    AddLine(QStringLiteral("Processing response: ") + Driver().PayManProcessingResponse());
}

void TfmPayMan::CreateCashRegisterCode()
{
    edtCashRegisterCode->clear();
    Check(Driver().PayManCreateCashRegisterCode());
    DrawQR(Driver().PayManCashRegisterCode());
    edtCashRegisterCode->setText(Driver().PayManCashRegisterCode());
    // SaveParams stores the new link with the driver's settings; the page's own settings skip this
    // field, because of SkipSettingsTag.
    Driver().SaveParams();
    AddLine(QStringLiteral("Processing response: ") + Driver().PayManProcessingResponse());
}

void TfmPayMan::ShowCashRegisterCode() { DrawQR(edtCashRegisterCode->text()); }

// Gives characters per line for font 1 as print width divided by character width, for example 576
// / 12 = 48. It falls back to 40 when the metrics call fails or reports zero width, which also
// avoids a division by zero.
int TfmPayMan::PrintWidth()
{
    Driver().setFontType(1);
    if (Driver().GetFontMetrics() != 0 || Driver().CharWidth() == 0)
        return 40;
    return Driver().PrintWidth() / Driver().CharWidth();
}

void TfmPayMan::PrintQR()
{
    // The empty check happens before the bracket, so pressing the button with no QR drawn does
    // nothing at all.
    if (FQRCode.isEmpty())
        return;
    RunOperation(this, [this] {
        TDriver& D = Driver();
        // The destructor puts the driver's earlier BarCode back even when a Check throws, so the
        // QR text does not stay in that property.
        struct Restore {
            TDriver& D;
            QString BarCode;
            ~Restore() { D.setBarCode(BarCode); }
        } restore{D, D.BarCode()};
        D.setBarCode(FQRCode);
        D.setBarcodeType(3);
        D.setBarcodeStartBlockNumber(0);
        D.setBarcodeParameter1(0);
        D.setBarcodeParameter2(0);
        D.setBarcodeParameter3(7);
        D.setBarcodeParameter4(0);
        D.setBarcodeParameter5(1);
        D.setBarcodeAlignment(0);
        Check(D.LoadAndPrint2DBarcode());
        Check(D.WaitForPrinting());
        // A single space line is printed between the code and the sum line.
        D.setStringForPrinting(QStringLiteral(" "));
        Check(D.PrintString());
        Check(D.WaitForPrinting());
        QString line = QStringLiteral("Сумма к оплате: ") + edtSum->text() + QStringLiteral("руб.");
        const int width = PrintWidth();
        // Centres the line by left padding: a 30-character line on a 48-character width gets 9
        // spaces, and a line wider than the paper is printed as it is.
        if (width >= line.size())
            line = QString((width - line.size()) / 2, u' ') + line;
        D.setStringForPrinting(line);
        Check(D.PrintString());
        Check(D.WaitForPrinting());
        // Feeds 14 lines after the sum line.
        D.setStringQuantity(14);
        Check(D.FeedDocument());
    });
}
