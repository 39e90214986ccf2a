/*
 * Helpers for the barcode pages. It has printing sequences that set driver properties and run each
 * command through the page's Check. It has small factories for named spin boxes, check boxes and
 * the alignment combo. It also has the file group, which runs an open dialog as an operation, and
 * file reading with a size limit.
 */
#include "pages/print/barcodeform.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/controlparams.h"
#include "shell/format.h"
#include "shell/operation.h"
#include "shell/page.h"
#include "shell/untutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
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
    // The metrics call fills PrintWidth for font 1, so it must come before the line data is sized.
    // A width of 576 dots, for example, gives 72 bytes of 0xFF.
    Page->Check(D.GetFontMetrics());
    D.setLineNumber(10);
    D.setLineData(QByteArray(D.PrintWidth() / 8, char(0xFF)));
    Page->Check(D.PrintLine());
}

void PrintFullWidthGraphics(TPage* Page)
{
    TDriver& D = Driver();
    // All ten lines share the one buffer set once. Each LoadLineData stores it under the line
    // number set just before the call.
    D.setLineData(QByteArray(80, char(0xFF)));
    for (int n = 1; n <= 10; ++n) {
        D.setLineNumber(n);
        Page->Check(D.LoadLineData());
    }
    D.setFirstLineNumber(1);
    D.setLastLineNumber(10);
    Page->Check(D.Draw());
}

QSpinBox* spinBox(QWidget* Parent, const char* Name, int Min, int Max, int Value, const QString& Hint)
{
    auto* s = receiptform::named(new QSpinBox(Parent), Name);
    s->setRange(Min, Max);
    s->setValue(Value);
    s->setToolTip(Hint);
    return s;
}

QCheckBox* checkBox(QWidget* Parent, const char* Name, const QString& Caption, bool On, const QString& Hint)
{
    auto* c = receiptform::named(new QCheckBox(Caption, Parent), Name);
    c->setChecked(On);
    c->setToolTip(Hint);
    return c;
}

QComboBox* AlignmentCombo(QWidget* Parent, bool Capitalised)
{
    auto* c = receiptform::named(new QComboBox(Parent), "cbBarcodeAlignment");
    if (Capitalised)
        c->addItems({tr_("По центру"), tr_("Влево"), tr_("Вправо")});
    else
        c->addItems({tr_("по центру"), tr_("влево"), tr_("вправо")});
    // The item order fixes the index: 0 is centre, 1 is left and 2 is right.
    c->setCurrentIndex(0);
    c->setToolTip(QStringLiteral("BarcodeAlignment"));
    return c;
}

QGroupBox* FileGroup(TPage* Page, QLineEdit*& Status, const std::function<void(const QString&)>& Open)
{
    auto* group = receiptform::named(new QGroupBox(tr_("Файл"), Page), "gbFile");
    auto* grid = new QGridLayout(group);
    QPushButton* btnOpenFile = receiptform::button(Page, "btnOpenFile", tr_("Открыть файл"), QString());
    Status = receiptform::named(new QLineEdit(tr_("Файл не открыт"), Page), "edtFileStatus");
    Status->setReadOnly(true);
    Status->setProperty("tag", SkipSettingsTag); // the file's content is not kept either
    grid->addWidget(btnOpenFile, 0, 0);
    grid->addWidget(Status, 0, 1);
    grid->setColumnStretch(1, 1);
    ConnectOperation(btnOpenFile, Page, [Page, Open] {
        // An empty path means the dialog was cancelled, and Open is not called then.
        const QString path = QFileDialog::getOpenFileName(Page, tr_("Открыть файл"), QCoreApplication::applicationDirPath());
        if (!path.isEmpty())
            Open(path);
    });
    return group;
}

QByteArray ReadBarcodeFile(const QString& Path, int MaxBytes)
{
    QByteArray data = ReadFileData(Path);
    // The whole file is read before the size check, so MaxBytes limits what is passed on, not what
    // is read from disk. With MaxBlockFileBytes the limit is 16384 bytes.
    if (data.size() > MaxBytes)
        throw std::runtime_error(
            Format(tr_("Файл слишком велик: %d байт, не более %d байт"), {int(data.size()), MaxBytes}).toStdString());
    return data;
}

QString OpenedText(qsizetype Length)
{
    // The length is narrowed to int for Format's %d.
    return Format(tr_("Файл открыт, длина %d байт"), {int(Length)});
}

void Pause(int Ms)
{
    QThread::msleep(static_cast<unsigned long>(Ms));
}

} // namespace barcodeform
