/*
 * Builds the "НИ 2" page and runs its two driver requests. The constructor takes the range fields
 * from the shared taxofficer helpers and adds read-only result fields and three buttons. It wires
 * each button through ConnectOperation to ShortReport or ReadActivation and lays the widgets out
 * in two group boxes. Each request first goes through ConfirmNI, copies the page's inputs into
 * driver properties, calls the driver method and shows the driver's output properties. On a
 * nonzero result code the result fields are emptied before the code is handed to Check.
 */
#include "pages/service/taxofficer2.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "pages/service/taxofficer.h"
#include "shell/datetimetext.h"
#include "shell/operation.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace receiptform;

namespace {

// Translates in the "brentatest" context, the same one the programming page's tr_ uses.
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

} // namespace

TfmTaxOfficer2::TfmTaxOfficer2(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmTaxOfficer2"));
    setWindowTitle(tr_("НИ 2"));

    taxofficer::CreateRangeFields(this, dtpFirstSessionDate, dtpLastSessionDate, seFirstSessionNumber, seLastSessionNumber);
    edtSessionNumber = taxofficer::ReadOnlyEdit(this, "edtSessionNumber", QStringLiteral("SessionNumber"));
    edtDate = taxofficer::ReadOnlyEdit(this, "edtDate", QStringLiteral("Date"));
    edtEKLZNumber = taxofficer::ReadOnlyEdit(this, "edtEKLZNumber", QStringLiteral("EKLZNumber"));
    // The object names and driver hints Summ1 to Summ4 count from 1 while edtSumm counts from 0,
    // so edtSumm[0] shows Summ1.
    const char* const summNames[4] = {"edtSumm1", "edtSumm2", "edtSumm3", "edtSumm4"};
    for (int i = 0; i < 4; ++i)
        edtSumm[i] = taxofficer::ReadOnlyEdit(this, summNames[i], QStringLiteral("Summ%1").arg(i + 1));
    seRegistrationNumber = named(new QSpinBox(this), "seRegistrationNumber");
    // Accepts values 0..255 and starts at 1; ReadActivation sends this value as the driver's
    // RegistrationNumber.
    seRegistrationNumber->setRange(0, 255);
    seRegistrationNumber->setValue(1);
    seRegistrationNumber->setToolTip(QStringLiteral("RegistrationNumber"));

    auto* btnSessions = button(this, "btnGetShortReportInSessionRange", tr_("Запрос короткого отчета по диапазону смен"),
                               QStringLiteral("GetShortReportInSessionRange"));
    auto* btnDates = button(this, "btnGetShortReportInDatesRange", tr_("Запрос короткого отчета по диапазону дат"),
                            QStringLiteral("GetShortReportInDatesRange"));
    auto* btnActivation = button(this, "btnReadEKLZActivizationParams", tr_("Чтение параметров активизации ЭКЛЗ"),
                                 QStringLiteral("ReadEKLZActivizationParams"));
    // Both report buttons share ShortReport, and the flag picks the date range or the shift-number
    // range.
    ConnectOperation(btnSessions, this, [this] { ShortReport(false); });
    ConnectOperation(btnDates, this, [this] { ShortReport(true); });
    ConnectOperation(btnActivation, this, [this] { ReadActivation(); });

    auto* reportBox = named(new QGroupBox(tr_("Короткий отчет"), this), "gbShortReport");
    auto* g1 = new QGridLayout(reportBox);
    addRow(g1, 0, tr_("Начальная смена:"), seFirstSessionNumber);
    addRow(g1, 1, tr_("Конечная смена:"), seLastSessionNumber);
    addRow(g1, 2, tr_("Начальная дата:"), dtpFirstSessionDate);
    addRow(g1, 3, tr_("Конечная дата:"), dtpLastSessionDate);
    // The four sums go on the same rows 0–3 as the range fields, with 2 as the trailing argument;
    // the buttons below span all four columns, and columns 1 and 3 stretch.
    addRow(g1, 0, tr_("Продажа:"), edtSumm[0], 2);
    addRow(g1, 1, tr_("Покупка:"), edtSumm[1], 2);
    addRow(g1, 2, tr_("Возврат продаж:"), edtSumm[2], 2);
    addRow(g1, 3, tr_("Возврат покупок:"), edtSumm[3], 2);
    g1->addWidget(btnSessions, 4, 0, 1, 4);
    g1->addWidget(btnDates, 5, 0, 1, 4);
    g1->setColumnStretch(1, 1);
    g1->setColumnStretch(3, 1);

    auto* eklzBox = named(new QGroupBox(tr_("Активизация ЭКЛЗ"), this), "gbEKLZ");
    auto* g2 = new QGridLayout(eklzBox);
    addRow(g2, 0, tr_("№ активизации:"), seRegistrationNumber);
    addRow(g2, 1, tr_("Номер смены:"), edtSessionNumber);
    addRow(g2, 2, tr_("Дата:"), edtDate);
    addRow(g2, 3, tr_("Регистр. номер:"), edtEKLZNumber);
    g2->addWidget(btnActivation, 4, 0, 1, 2);
    g2->setColumnStretch(1, 1);

    auto* body = new QVBoxLayout;
    body->addWidget(reportBox);
    body->addWidget(eklzBox);
    body->addStretch(1);
    setBody(this, body);
}

void TfmTaxOfficer2::ShortReport(bool ByDates)
{
    // With false, the question is not limited to the models that block on a wrong password.
    ConfirmNI(this, false);
    TDriver& D = Driver();
    int rc;
    if (ByDates) {
        // Only the dates reach the driver in this branch, each as midnight of the picked day; the
        // shift numbers are sent only in the other branch.
        D.setFirstSessionDate(QDateTime(dtpFirstSessionDate->date(), QTime(0, 0)));
        D.setLastSessionDate(QDateTime(dtpLastSessionDate->date(), QTime(0, 0)));
        rc = D.GetShortReportInDatesRange();
    } else {
        D.setFirstSessionNumber(seFirstSessionNumber->value());
        D.setLastSessionNumber(seLastSessionNumber->value());
        rc = D.GetShortReportInSessionRange();
    }
    // The sums are cleared before Check, so no totals from an earlier report stay on screen next
    // to an error.
    if (rc != 0) {
        for (QLineEdit* e : edtSumm)
            e->clear();
        Check(rc);
    }
    // Writes the range from the driver's last answer back into all four fields, whichever branch
    // ran.
    taxofficer::ShowRange(dtpFirstSessionDate, dtpLastSessionDate, seFirstSessionNumber, seLastSessionNumber);
    // Summ1 to Summ4 go to edtSumm[0..3] in order, matching the labels sale, purchase, sale return
    // and purchase return.
    const zelmor::Currency sums[4] = {D.Summ1(), D.Summ2(), D.Summ3(), D.Summ4()};
    for (int i = 0; i < 4; ++i)
        edtSumm[i]->setText(D.AmountToStr(sums[i]));
}

void TfmTaxOfficer2::ReadActivation()
{
    ConfirmNI(this, false);
    TDriver& D = Driver();
    // The spin's value is the only input this request sends.
    D.setRegistrationNumber(seRegistrationNumber->value());
    const int rc = D.ReadEKLZActivizationParams();
    // The three result fields are emptied before Check, so no values from an earlier read remain
    // beside an error.
    if (rc != 0) {
        edtSessionNumber->clear();
        edtDate->clear();
        edtEKLZNumber->clear();
        Check(rc);
    }
    // Date is formatted by DateText, SessionNumber as a decimal number, and EKLZNumber is shown as
    // the driver's text.
    edtDate->setText(DateText(D.Date()));
    edtSessionNumber->setText(QString::number(D.SessionNumber()));
    edtEKLZNumber->setText(D.EKLZNumber());
}
