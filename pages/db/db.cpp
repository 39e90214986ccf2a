/*
 * Looks up one document in the driver's receipt database by its FD number. Rows 0 and 1 of the
 * grid come from dbquery, the number field sits in row 2, and four read-only result fields and a
 * text memo follow. Find and Print clear the results, push the number and then the shared inputs
 * into the driver, and copy the driver's properties into the fields only when the call returns 0.
 * ReadFromFN passes only the database folder and reports how many documents were added.
 */
#include "pages/db/db.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/datetimetext.h"
#include "shell/format.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace receiptform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// An empty edit the user cannot type in, for a value returned by the driver.
QLineEdit* result(QWidget* page, const char* name)
{
    QLineEdit* e = edit(page, name, QString());
    e->setReadOnly(true);
    return e;
}
} // namespace

TfmDB::TfmDB(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmDB"));
    setWindowTitle(tr_("БД чеков"));

    auto* grid = new QGridLayout;
    // addFields fills rows 0 and 1, which is why the document number goes in row 2.
    FQuery = dbquery::addFields(this, grid, 0);
    edtDocumentNumber = edit(this, "edtDocumentNumber", QStringLiteral("0"), 0, QStringLiteral("DocumentNumber"));
    addRow(grid, 2, tr_("Номер ФД:"), edtDocumentNumber);
    edtFiscalSign = result(this, "edtFiscalSign");
    edtDateTime = result(this, "edtDateTime");
    edtSessionNumber = result(this, "edtSessionNumber");
    edtSumm = result(this, "edtSumm");
    addRow(grid, 3, tr_("ФП документа:"), edtFiscalSign);
    addRow(grid, 4, tr_("Дата и время ФД:"), edtDateTime);
    addRow(grid, 5, tr_("Номер смены:"), edtSessionNumber);
    addRow(grid, 6, tr_("Сумма чека:"), edtSumm);

    memDocument = CreateResultMemo(this, QStringLiteral("memDocument"));
    auto* lblText = new QLabel(tr_("Текст документа:"), this);
    lblText->setBuddy(memDocument);

    auto* btnFind = button(this, "btnFindDocument", tr_("Найти документ"), QStringLiteral("DBFindDocument"));
    auto* btnPrint = button(this, "btnPrintDocument", tr_("Найти и распечатать документ"), QStringLiteral("DBPrintDocument"));
    auto* btnRead = button(this, "btnReadDocumentsFromFN", tr_("Дополнить БД из ФН"), QStringLiteral("DBReadDocumentsFromFN"));
    ConnectOperation(btnFind, this, [this] { FindDocument(); });
    ConnectOperation(btnPrint, this, [this] { PrintDocument(); });
    ConnectOperation(btnRead, this, [this] { ReadFromFN(); });

    auto* body = new QVBoxLayout;
    body->addLayout(dbquery::fieldsAndButtons(grid, {btnFind, btnPrint, btnRead}));
    body->addWidget(dbquery::note(this));
    body->addWidget(lblText);
    body->addWidget(memDocument, 1);
    setBody(this, body);
}

void TfmDB::ClearResults()
{
    // Called first by every action, so a failed call never leaves an earlier document's values
    // showing.
    for (QLineEdit* e : {edtFiscalSign, edtDateTime, edtSessionNumber, edtSumm})
        e->clear();
    memDocument->clear();
}

void TfmDB::SetQuery()
{
    // The document number goes in before setInputs, matching the order dbquery expects.
    Driver().setDocumentNumber(StrToInt64(edtDocumentNumber->text()));
    dbquery::setInputs(FQuery);
}

void TfmDB::FindDocument()
{
    ClearResults();
    SetQuery();
    TDriver& D = Driver();
    // Any nonzero code stops here with every result field and the memo left empty.
    if (D.DBFindDocument() != 0)
        return;
    edtFiscalSign->setText(D.FiscalSignAsString());
    edtDateTime->setText(DateTimeText(D.Date(), D.Time()));
    edtSessionNumber->setText(QString::number(D.SessionNumber()));
    edtSumm->setText(D.AmountToStr(D.Summ1()));
    memDocument->setPlainText(D.StringForPrinting());
}

void TfmDB::PrintDocument()
{
    ClearResults();
    SetQuery();
    TDriver& D = Driver();
    // Printing fills only the fiscal sign and the date; the session, sum and text stay blank.
    if (D.DBPrintDocument() != 0)
        return;
    edtFiscalSign->setText(D.FiscalSignAsString());
    edtDateTime->setText(DateTimeText(D.Date(), D.Time()));
}

void TfmDB::ReadFromFN()
{
    ClearResults();
    TDriver& D = Driver();
    // Only the folder is handed over; the serial number field is not passed for this call.
    D.setDBFilePath(FQuery.edtDBFilePath->text());
    if (D.DBReadDocumentsFromFN() != 0)
        return;
    memDocument->setPlainText(Format(tr_("ФН %s: добавлено документов: %d"), {D.SerialNumber(), D.DocumentCount()}));
}
