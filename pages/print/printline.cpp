/*
 * Prints raw dot lines through the driver in two ways. The upper group sends the hex text as line
 * data, together with a repeat count, the byte-swap flag and the ribbon, slip and delayed-print
 * choices. The lower group builds a line of 0xFF bytes and checks its length against the width the
 * driver reports. It then prints that line the given number of times, with whatever ribbon
 * settings the driver already holds.
 */
#include "pages/print/printline.h"

#include "driver/untdriver.h"
#include "pages/print/barcodeform.h"
#include "pages/print/printform.h"
#include "pages/receipt/receiptform.h"
#include "shell/operation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <stdexcept>

using namespace printform;
using namespace receiptform;
using namespace barcodeform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
} // namespace

TfmPrintLine::TfmPrintLine(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmPrintLine"));
    setWindowTitle(tr_("Линия"));

    auto* anyLine = named(new QGroupBox(tr_("Печать произвольной линии"), this), "gbLine");
    auto* ag = new QGridLayout(anyLine);
    // The default is twelve bytes of FF. The text goes to the driver as a hex string without being
    // parsed here.
    edtLineData = edit(this, "edtLineData", QStringLiteral("FF ").repeated(12), 4096, QStringLiteral("LineDataHex"));
    seLineNumber = spinBox(this, "seLineNumber", 1, 65535, 10);
    seLineNumber->setToolTip(QStringLiteral("LineNumber"));
    chbLineSwapBytes = barcodeform::checkBox(this, "chbLineSwapBytes", tr_("Переворачивать байты"), false, "LineSwapBytes");
    chbUseReceiptRibbon = barcodeform::checkBox(this, "chbUseReceiptRibbon", tr_("Чековая лента"), true, "UseReceiptRibbon");
    chbUseJournalRibbon = barcodeform::checkBox(this, "chbUseJournalRibbon", tr_("Контрольная лента"), true, "UseJournalRibbon");
    chbUseSlipDocument = barcodeform::checkBox(this, "chbUseSlipDocument", tr_("ПД"), true, "UseSlipDocument");
    chbDelayedPrint = barcodeform::checkBox(this, "chbDelayedPrint", tr_("Отложенная печать"), false, "DelayedPrint");
    chbUseSlipCheck = barcodeform::checkBox(this, "chbUseSlipCheck", tr_("Слип-чек"), false, "UseSlipCheck");
    QPushButton* btnPrintLine = button(this, "btnPrintLine", tr_("Печать линии"), QStringLiteral("PrintLine"));
    addRow(ag, 0, tr_("Данные, Hex:"), edtLineData);
    addRow(ag, 1, tr_("Количество, 0..65535:"), seLineNumber);
    auto* checks = new QGridLayout;
    checks->addWidget(chbLineSwapBytes, 0, 0);
    checks->addWidget(chbUseReceiptRibbon, 1, 0);
    checks->addWidget(chbUseJournalRibbon, 1, 1);
    checks->addWidget(chbUseSlipDocument, 1, 2);
    checks->addWidget(chbDelayedPrint, 2, 0);
    checks->addWidget(chbUseSlipCheck, 2, 1);
    ag->addLayout(checks, 2, 1);
    ag->addWidget(btnPrintLine, 3, 1, Qt::AlignLeft);
    ag->setColumnStretch(1, 1);

    auto* black = named(new QGroupBox(tr_("Печать черной линии"), this), "gbBlackLine");
    auto* bg = new QGridLayout(black);
    seLineCount = spinBox(this, "seLineCount", 1, 65535, 20);
    seLineCount->setToolTip(QStringLiteral("LineNumber"));
    seByteCount = spinBox(this, "seByteCount", 0, 65535, 0);
    QPushButton* btnPrintBlackLine = button(this, "btnPrintBlackLine", tr_("Печать линии"), QStringLiteral("PrintLine"));
    addRow(bg, 0, tr_("Количество линий:"), seLineCount);
    addRow(bg, 1, tr_("Длина линии, байт:"), seByteCount);
    bg->addWidget(btnPrintBlackLine, 2, 1, Qt::AlignLeft);
    bg->setColumnStretch(1, 1);

    auto* body = new QVBoxLayout;
    body->addWidget(anyLine);
    body->addWidget(black);
    body->addStretch(1);
    setBody(this, body);

    // All five ribbon and print flags are written before the data on every press, so the command
    // always uses the current state of every box.
    ConnectOperation(btnPrintLine, this, [this] {
        TDriver& D = Driver();
        D.setUseReceiptRibbon(chbUseReceiptRibbon->isChecked());
        D.setUseJournalRibbon(chbUseJournalRibbon->isChecked());
        D.setUseSlipDocument(chbUseSlipDocument->isChecked());
        D.setDelayedPrint(chbDelayedPrint->isChecked());
        D.setUseSlipCheck(chbUseSlipCheck->isChecked());
        D.setLineDataHex(edtLineData->text());
        D.setLineNumber(seLineNumber->value());
        D.setLineSwapBytes(chbLineSwapBytes->isChecked());
        D.PrintLine();
    });
    ConnectOperation(btnPrintBlackLine, this, [this] { PrintBlackLine(); });
}

void TfmPrintLine::PrintBlackLine()
{
    TDriver& D = Driver();
    // Font 1 is selected first, so the fallback metrics fetched below are queried with that font
    // type set.
    D.setFontType(1);
    int width = D.MaxLineWidth();
    // When the driver reports no maximum line width, the width comes from the font metrics as
    // PrintWidth divided by 8, so 384 gives 48 bytes; if GetFontMetrics returns nonzero, the
    // method returns without printing anything.
    if (width == 0) {
        if (D.GetFontMetrics() != 0)
            return;
        width = D.PrintWidth() / 8;
    }
    // A byte count above the width throws before any line data is set. A count of 0 passes the
    // check and sends an empty line.
    if (seByteCount->value() > width)
        throw std::runtime_error(tr_("Неверная длина линии").toStdString());
    // Every byte is 0xFF, so all eight dots of each byte are set across the requested length.
    D.setLineData(QByteArray(seByteCount->value(), char(0xFF)));
    D.setLineNumber(seLineCount->value());
    D.PrintLine();
}
