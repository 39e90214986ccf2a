/*
 * Drives the register's document framing commands: a title with name and number, the cliché, the
 * trailer and the document end. The title command reports the through number of the opened
 * document, which is copied into a read-only field on success and cleared on failure. A hidden
 * second title button prints a fixed title repeatedly, waiting for printing between calls.
 */
#include "pages/print/printheader.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/operation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

using namespace receiptform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
// The hidden repeat prints the title this many times at most.
constexpr int TitleRepeats = 10;
} // namespace

TfmPrintHeader::TfmPrintHeader(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmPrintHeader"));
    setWindowTitle(tr_("Клише"));

    edtDocumentName = edit(this, "edtDocumentName", tr_("Заголовок документа"), 4096, QStringLiteral("DocumentName"));
    seDocumentNumber = named(new QSpinBox(this), "seDocumentNumber");
    // Any number goes to the register, which refuses what it cannot print.
    seDocumentNumber->setRange(INT_MIN, INT_MAX);
    seDocumentNumber->setValue(0);
    seDocumentNumber->setToolTip(QStringLiteral("DocumentNumber"));
    // Output only: PrintDocumentTitle fills it from OpenDocumentNumber.
    edtOpenDocumentNumber = edit(this, "edtOpenDocumentNumber", QString(), 0, QStringLiteral("OpenDocumentNumber"));
    edtOpenDocumentNumber->setReadOnly(true);
    chkFinishDocumentMode = named(new QCheckBox(tr_("С рекламным текстом"), this), "chkFinishDocumentMode");
    chkFinishDocumentMode->setChecked(true);
    chkFinishDocumentMode->setToolTip(QStringLiteral("FinishDocumentMode"));

    QPushButton* btnTitle = button(this, "btnPrintDocumentTitle", tr_("Печать заголовка"), QStringLiteral("PrintDocumentTitle"));
    QPushButton* btnCliche = button(this, "btnPrintCliche", tr_("Печать клише"), QStringLiteral("PrintCliche"));
    QPushButton* btnTrailer = button(this, "btnPrintTrailer", tr_("Печать рекламного текста"), QString());
    QPushButton* btnFinish = button(this, "btnFinishDocument", tr_("Конец документа"), QStringLiteral("FinishDocument"));
    QPushButton* btnTitle2 = button(this, "btnPrintDocumentTitle2", tr_("Печать заголовка 2"), QStringLiteral("PrintDocumentTitle"));
    // It is laid out and connected, but hidden, so the user cannot reach it from this page.
    btnTitle2->setVisible(false);

    auto* grid = new QGridLayout;
    addRow(grid, 0, tr_("Заголовок:"), edtDocumentName);
    addRow(grid, 1, tr_("Номер документа:"), seDocumentNumber);
    addRow(grid, 2, tr_("Сквозной номер:"), edtOpenDocumentNumber);
    grid->addWidget(chkFinishDocumentMode, 3, 1);
    auto* buttons = new QGridLayout;
    buttons->addWidget(btnTitle, 0, 0);
    buttons->addWidget(btnCliche, 0, 1);
    buttons->addWidget(btnTrailer, 1, 0);
    buttons->addWidget(btnFinish, 1, 1);
    buttons->addWidget(btnTitle2, 2, 0);
    grid->addLayout(buttons, 4, 1);
    grid->setColumnStretch(1, 1);
    auto* body = new QVBoxLayout;
    body->addLayout(grid);
    body->addStretch(1);
    setBody(this, body);

    ConnectOperation(btnTitle, this, [this] { PrintDocumentTitle(); });
    ConnectOperation(btnCliche, this, [] { Driver().PrintCliche(); });
    ConnectOperation(btnTrailer, this, [] { Driver().PrintTrailer(); });
    ConnectOperation(btnFinish, this, [this] {
        // The check box is turned into 1 or 0 right before FinishDocument, so the mode sent is the
        // one shown at the moment of the click.
        Driver().setFinishDocumentMode(chkFinishDocumentMode->isChecked() ? 1 : 0);
        Driver().FinishDocument();
    });
    ConnectOperation(btnTitle2, this, [this] { PrintDocumentTitle2(); });
}

void TfmPrintHeader::PrintDocumentTitle()
{
    TDriver& D = Driver();
    D.setDocumentNumber(seDocumentNumber->value());
    D.setDocumentName(edtDocumentName->text());
    // A nonzero result clears the field, so a through number from an earlier title is not left
    // showing after a failed one.
    if (D.PrintDocumentTitle() == 0)
        edtOpenDocumentNumber->setText(QString::number(D.OpenDocumentNumber()));
    else
        edtOpenDocumentNumber->clear();
}

void TfmPrintHeader::PrintDocumentTitle2()
{
    TDriver& D = Driver();
    // Fixed values, independent of the fields on the page.
    D.setDocumentNumber(123);
    D.setDocumentName(QStringLiteral("Doc"));
    // Each round prints one title and waits for printing to end; the first nonzero result from
    // either call ends the loop, so at most TitleRepeats titles are printed.
    for (int i = 0; i < TitleRepeats; ++i)
        if (D.PrintDocumentTitle() != 0 || D.WaitForPrinting() != 0)
            break;
}
