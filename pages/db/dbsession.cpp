/*
 * Walks every document of one shift in the receipt database. Walk sets the shift number and the
 * shared inputs, starts the query, then calls a Next step once per document until it returns
 * nonzero or the long loop says stop. PrintTape feeds paper after each reprinted document and
 * finishes once at the end. ShowTotals writes four memo lines per sale or return. Both run inside
 * RunOperation, and btnStop is handed to a TStopButtonScope for the walk and disabled again
 * afterwards.
 */
#include "pages/db/dbsession.h"

#include "driver/abort.h"
#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "protocol/resultcodes.h"
#include "shell/busy.h"
#include "shell/datetimetext.h"
#include "shell/format.h"
#include "shell/memowriter.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace receiptform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
} // namespace

TfmDBSession::TfmDBSession(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmDBSession"));
    setWindowTitle(tr_("Контрольная лента"));

    auto* grid = new QGridLayout;
    FQuery = dbquery::addFields(this, grid, 0);
    edtSessionNumber = edit(this, "edtSessionNumber", QStringLiteral("1"), 0, QStringLiteral("SessionNumber"));
    addRow(grid, 2, tr_("Номер смены:"), edtSessionNumber);

    Memo = CreateResultMemo(this, QStringLiteral("Memo"));
    auto* btnPrint = button(this, "btnPrintTape", tr_("Распечатать контрольную ленту"), QStringLiteral("DBPrintNextDocument"));
    auto* btnTotals = button(this, "btnSessionTotals", tr_("Суммы чеков за смену"), QStringLiteral("DBGetNextDocument"));
    btnStop = button(this, "btnStop", tr_("Прервать"), QString());
    btnStop->setEnabled(false);
    connect(btnPrint, &QPushButton::clicked, this, [this] { PrintTape(); });
    connect(btnTotals, &QPushButton::clicked, this, [this] { ShowTotals(); });
    // Pressed while a walk runs, so outside the operation bracket.
    connect(btnStop, &QPushButton::clicked, this, [] { TShellBusy::Instance().RequestStop(); });

    auto* body = new QVBoxLayout;
    body->addLayout(dbquery::fieldsAndButtons(grid, {btnPrint, btnTotals, btnStop}));
    body->addWidget(dbquery::note(this));
    body->addWidget(Memo, 1);
    setBody(this, body);
}

int TfmDBSession::Walk(const std::function<int()>& Next, const std::function<void()>& Found, int& Count)
{
    TDriver& D = Driver();
    D.setSessionNumber(StrToInt(edtSessionNumber->text()));
    dbquery::setInputs(FQuery);
    // The query's code goes through Check before any document is read.
    Check(D.DBQueryDocumentsInSession());
    TStopButtonScope stop(btnStop);
    TLongLoop loop;
    // Count is reset here, so callers need not start it at 0.
    Count = 0;
    int rc = 0;
    // do-while, so Next runs at least once; an empty shift then returns E_NOMOREDOCS at once and
    // leaves Count at 0.
    do {
        rc = Next();
        if (rc == 0) {
            ++Count;
            Found();
        }
    } while (rc == 0 && loop.Step());
    // The end-of-shift code becomes success and the driver's result is cleared. For example, three
    // documents followed by E_NOMOREDOCS give Count 3 and rc 0, while any other code is returned
    // unchanged.
    if (rc == zelmor::E_NOMOREDOCS) {
        D.ClearResult();
        rc = 0;
    }
    return rc;
}

void TfmDBSession::PrintTape()
{
    RunOperation(this, [this] {
        TDriver& D = Driver();
        int count = 0;
        const int rc = Walk([&D] { return D.DBPrintNextDocument(); },
                            [this, &D] {
                                // Two lines of feed separate each reprinted document.
                                D.setStringQuantity(2);
                                // A feed that fails ends the walk with its own code.
                                Check(D.FeedDocument());
                            },
                            count);
        if (rc != 0)
            throw EAbort(); // the walk's own error stays on show, never a later success
        // The closing FinishDocument is sent only when at least one document was printed.
        if (count > 0)
            Check(D.FinishDocument());
        else
            QMessageBox::information(this, QCoreApplication::applicationName(), tr_("Нет найденных документов"));
    });
    btnStop->setEnabled(false); // the bracket enabled every button again
}

void TfmDBSession::ShowTotals()
{
    RunOperation(this, [this] {
        TDriver& D = Driver();
        Memo->clear();
        MemoWriter w(Memo);
        int count = 0;
        const int rc = Walk([&D] { return D.DBGetNextDocument(); },
                            [&D, &w] {
                                // Other document types still add to Count but write nothing, so
                                // the "none found" message appears only for a shift with no
                                // documents at all.
                                const int type = D.DBDocType();
                                if (type < 1 || type > 4)
                                    return;
                                w.AddDirect(Format(tr_("СМЕНА %d/ФД %d"), {D.SessionNumber(), D.DocumentNumber()}));
                                w.AddDirect(DateTimeText(D.Date(), D.Time()) + tr_("  КАССОВЫЙ ЧЕК/") + dbquery::DBDocTypeToStr(type));
                                // The sum is formatted with two decimals, for example 1234.5
                                // prints as "ИТОГ =1234.50".
                                w.AddDirect(Format(tr_("ИТОГ =%.2f"), {D.Summ1()}));
                                w.AddDirect(QString());
                            },
                            count);
        // Throwing EAbort keeps the walk's own error on show.
        if (rc != 0)
            throw EAbort();
        if (count == 0)
            QMessageBox::information(this, QCoreApplication::applicationName(), tr_("Нет найденных документов"));
    });
    // Disabled again after the bracket, as in PrintTape.
    btnStop->setEnabled(false);
}
