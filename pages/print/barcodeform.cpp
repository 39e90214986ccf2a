#include "pages/print/barcodeform.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/format.h"
#include "shell/page.h"
#include "shell/untutil.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QThread>

#include <stdexcept>

namespace barcodeform {

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
} // namespace

void CutPaper(TPage* Page)
{
    TDriver& D = Driver();
    D.setUseJournalRibbon(false);
    D.setUseReceiptRibbon(true);
    D.setUseSlipDocument(false);
    D.setStringQuantity(10);
    Page->Check(D.FeedDocument());
    D.setCutType(true);
    Page->Check(D.CutCheck());
}

void PrintFullWidthLine(TPage* Page)
{
    TDriver& D = Driver();
    D.setFontType(1);
    Page->Check(D.GetFontMetrics());
    D.setLineNumber(10);
    D.setLineData(QByteArray(D.PrintWidth() / 8, char(0xFF)));
    Page->Check(D.PrintLine());
}

void PrintFullWidthGraphics(TPage* Page)
{
    TDriver& D = Driver();
    D.setLineData(QByteArray(80, char(0xFF)));
    for (int n = 1; n <= 10; ++n) {
        D.setLineNumber(n);
        Page->Check(D.LoadLineData());
    }
    D.setFirstLineNumber(1);
    D.setLastLineNumber(10);
    Page->Check(D.Draw());
}

QComboBox* AlignmentCombo(QWidget* Parent, bool Capitalised)
{
    auto* c = receiptform::named(new QComboBox(Parent), "cbBarcodeAlignment");
    if (Capitalised)
        c->addItems({tr_("По центру"), tr_("Влево"), tr_("Вправо")});
    else
        c->addItems({tr_("по центру"), tr_("влево"), tr_("вправо")});
    c->setCurrentIndex(0);
    c->setToolTip(QStringLiteral("BarcodeAlignment"));
    return c;
}

QByteArray ReadBarcodeFile(const QString& Path, int MaxBytes)
{
    QByteArray data = ReadFileData(Path);
    if (data.size() > MaxBytes)
        throw std::runtime_error(
            Format(tr_("Файл слишком велик: %d байт, не более %d байт"), {int(data.size()), MaxBytes}).toStdString());
    return data;
}

QString OpenedText(qsizetype Length)
{
    return Format(tr_("Файл открыт, длина %d байт"), {int(Length)});
}

void Pause(int Ms)
{
    QThread::msleep(static_cast<unsigned long>(Ms));
}

} // namespace barcodeform
