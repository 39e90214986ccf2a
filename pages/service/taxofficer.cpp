/*
 * Covers the tax inspector's operations: fiscalization, reading a past fiscalization's parameters,
 * reading the range of session dates and numbers, fiscal reports by date or session range, and two
 * single-call reports. Each handler first calls ConfirmNI, which may put up a Yes/No before the
 * tax inspector's password is used. Declining throws EAbort and ends the operation before any
 * driver call. After a successful call the matching fields are filled from the driver. A failed
 * fiscalization or parameter read empties its output fields before Check.
 */
#include "pages/service/taxofficer.h"

#include "driver/abort.h"
#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/datetimetext.h"
#include "shell/digitedit.h"
#include "shell/format.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// Yes/No under "Внимание!" with No the default; anything but Yes ends the operation.
void AskYesNo(QWidget* Parent, const QString& Text)
{
    QMessageBox box(QMessageBox::Warning, tr_("Внимание!"), Text, QMessageBox::Yes | QMessageBox::No, Parent);
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        throw EAbort();
}

TDigitEdit* digitEdit(QWidget* Parent, const char* Name, const QString& Hint)
{
    auto* e = named(new TDigitEdit(QStringLiteral("0"), Parent), Name);
    e->SetTypingLimit(100);
    e->setToolTip(Hint);
    return e;
}

} // namespace

namespace taxofficer {

QLineEdit* ReadOnlyEdit(QWidget* Parent, const char* Name, const QString& Hint)
{
    auto* e = edit(Parent, Name, QString(), 0, Hint);
    e->setReadOnly(true);
    return e;
}

// Fills the four out-parameters with new widgets on Parent: both dates are today, and both numbers
// are 1 within 0 to 65535.
void CreateRangeFields(QWidget* Parent, QDateEdit*& FirstDate, QDateEdit*& LastDate, QSpinBox*& FirstNumber, QSpinBox*& LastNumber)
{
    FirstDate = named(new QDateEdit(QDate::currentDate(), Parent), "dtpFirstSessionDate");
    LastDate = named(new QDateEdit(QDate::currentDate(), Parent), "dtpLastSessionDate");
    FirstDate->setToolTip(QStringLiteral("FirstSessionDate"));
    LastDate->setToolTip(QStringLiteral("LastSessionDate"));
    for (QDateEdit* e : {FirstDate, LastDate}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    FirstNumber = named(new QSpinBox(Parent), "seFirstSessionNumber");
    LastNumber = named(new QSpinBox(Parent), "seLastSessionNumber");
    FirstNumber->setToolTip(QStringLiteral("FirstSessionNumber"));
    LastNumber->setToolTip(QStringLiteral("LastSessionNumber"));
    for (QSpinBox* s : {FirstNumber, LastNumber}) {
        s->setRange(0, 65535);
        s->setValue(1);
    }
}

// Takes the range left by the last driver call, keeping only the date part of each date-time.
void ShowRange(QDateEdit* FirstDate, QDateEdit* LastDate, QSpinBox* FirstNumber, QSpinBox* LastNumber)
{
    TDriver& D = Driver();
    FirstNumber->setValue(D.FirstSessionNumber());
    LastNumber->setValue(D.LastSessionNumber());
    FirstDate->setDate(D.FirstSessionDate().date());
    LastDate->setDate(D.LastSessionDate().date());
}

} // namespace taxofficer

using namespace taxofficer;

// Nothing is asked when OnlyWithLock is set and CapTaxPasswordLock is false, or when
// EnteredTaxPassword already equals Password. Otherwise a No throws EAbort from AskYesNo. Every
// call on this page passes true.
void ConfirmNI(QWidget* Parent, bool OnlyWithLock)
{
    TDriver& D = Driver();
    if (OnlyWithLock && !D.CapTaxPasswordLock())
        return;
    if (D.EnteredTaxPassword() == D.Password())
        return;
    AskYesNo(Parent, Format(tr_("Будет введен пароль налогового инспектора (%d)"), {D.Password()}) + QStringLiteral("\r\n")
                         + tr_("В случае ошибки принтер будет заблокирован до ввода правильного пароля.") + QStringLiteral("\r\n")
                         + tr_("Продолжить?"));
}

TfmTaxOfficer::TfmTaxOfficer(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmTaxOfficer"));
    setWindowTitle(tr_("НИ"));

    edtNewPasswordTI = digitEdit(this, "edtNewPasswordTI", QStringLiteral("NewPasswordTI"));
    edtRNM = digitEdit(this, "edtRNM", QStringLiteral("RNM"));
    edtINN = digitEdit(this, "edtINN", QStringLiteral("INN"));
    // An RNM or INN the register does not hold leaves its field empty, with the hint in it.
    edtRNM->setPlaceholderText(GetRNM(QString()));
    edtINN->setPlaceholderText(GetINN(QString()));
    edtFreeRegistration = ReadOnlyEdit(this, "edtFreeRegistration", QStringLiteral("FreeRegistration"));
    edtSessionNumber = ReadOnlyEdit(this, "edtSessionNumber", QStringLiteral("SessionNumber"));
    edtDate = ReadOnlyEdit(this, "edtDate", QStringLiteral("Date"));
    seRegistrationNumber = named(new QSpinBox(this), "seRegistrationNumber");
    // Range 0 to 255. GetFiscalizationParameters sends this number to pick which fiscalization to
    // read.
    seRegistrationNumber->setRange(0, 255);
    seRegistrationNumber->setValue(1);
    seRegistrationNumber->setToolTip(QStringLiteral("RegistrationNumber"));

    CreateRangeFields(this, dtpFirstSessionDate, dtpLastSessionDate, seFirstSessionNumber, seLastSessionNumber);
    cbReportType = named(new QComboBox(this), "cbReportType");
    cbReportType->addItems({tr_("короткий"), tr_("длинный")});
    cbReportType->setToolTip(QStringLiteral("ReportType"));

    auto* btnFiscalization = button(this, "btnFiscalization", tr_("Фискализация"), QStringLiteral("Fiscalization"));
    auto* btnParams = button(this, "btnGetFiscalizationParameters", tr_("Параметры фискализации"), QStringLiteral("GetFiscalizationParameters"));
    auto* btnRange = button(this, "btnGetRangeDatesAndSessions", tr_("Получить диапазон дат и смен"), QStringLiteral("GetRangeDatesAndSessions"));
    auto* btnDates = button(this, "btnFiscalReportForDatesRange", tr_("Отчёт по диапазону дат"), QStringLiteral("FiscalReportForDatesRange"));
    auto* btnSessions =
        button(this, "btnFiscalReportForSessionRange", tr_("Отчёт по диапазону смен"), QStringLiteral("FiscalReportForSessionRange"));
    auto* btnInterrupt = button(this, "btnInterruptFullReport", tr_("Прервать полный отчёт"), QStringLiteral("InterruptFullReport"));
    auto* btnOperational =
        button(this, "btnPrintOperationalTaxReport", tr_("Оперативный отчет НИ"), QStringLiteral("PrintOperationalTaxReport"));
    // Each handler calls ConfirmNI before its driver call, so declining ends the bracket with
    // nothing sent.
    ConnectOperation(btnFiscalization, this, [this] { Fiscalization(); });
    ConnectOperation(btnParams, this, [this] { GetFiscalizationParameters(); });
    ConnectOperation(btnRange, this, [this] { GetRange(); });
    ConnectOperation(btnDates, this, [this] { ReportForDates(); });
    ConnectOperation(btnSessions, this, [this] { ReportForSessions(); });
    ConnectOperation(btnInterrupt, this, [this] {
        ConfirmNI(this, true);
        Check(Driver().InterruptFullReport());
    });
    ConnectOperation(btnOperational, this, [this] {
        ConfirmNI(this, true);
        Check(Driver().PrintOperationalTaxReport());
    });

    auto* fiscalBox = named(new QGroupBox(tr_("Фискализация"), this), "gbFiscalization");
    auto* g1 = new QGridLayout(fiscalBox);
    addRow(g1, 0, tr_("Новый пароль НИ:"), edtNewPasswordTI);
    addRow(g1, 1, tr_("РНМ:"), edtRNM);
    addRow(g1, 2, tr_("ИНН:"), edtINN);
    addRow(g1, 3, tr_("Номер фискализации:"), seRegistrationNumber);
    addRow(g1, 4, tr_("Количество оставшихся фискализаций:"), edtFreeRegistration);
    addRow(g1, 5, tr_("Номер смены перед фискализацией:"), edtSessionNumber);
    addRow(g1, 6, tr_("Дата фискализации:"), edtDate);
    g1->addWidget(btnFiscalization, 0, 2);
    g1->addWidget(btnParams, 1, 2);
    g1->setColumnStretch(1, 1);

    auto* reportBox = named(new QGroupBox(tr_("Фискальный отчет"), this), "gbFiscalReport");
    auto* g2 = new QGridLayout(reportBox);
    addRow(g2, 0, tr_("Начальная дата:"), dtpFirstSessionDate);
    addRow(g2, 1, tr_("Конечная дата:"), dtpLastSessionDate);
    addRow(g2, 2, tr_("Начальная смена:"), seFirstSessionNumber);
    addRow(g2, 3, tr_("Конечная смена:"), seLastSessionNumber);
    addRow(g2, 4, tr_("Тип отчета:"), cbReportType);
    g2->addWidget(btnRange, 0, 2);
    g2->addWidget(btnDates, 1, 2);
    g2->addWidget(btnSessions, 2, 2);
    g2->addWidget(btnInterrupt, 3, 2);
    g2->addWidget(btnOperational, 4, 2);
    g2->setColumnStretch(1, 1);

    auto* body = new QVBoxLayout;
    body->addWidget(fiscalBox);
    body->addWidget(reportBox);
    body->addStretch(1);
    setBody(this, body);
}

void TfmTaxOfficer::Fiscalization()
{
    // It cannot be undone: asked on every model, not only those that block on a wrong password.
    AskYesNo(this, tr_("Фискализацию аппарата нельзя отменить.") + QStringLiteral("\r\n") + tr_("Вы хотите продолжить?"));
    // The irreversibility question comes before the password question, so a No to it asks nothing
    // more.
    ConfirmNI(this, true);
    TDriver& D = Driver();
    D.setNewPasswordTI(StrToInt(CheckIntStr(edtNewPasswordTI->text(), tr_("Новый пароль НИ"))));
    D.setRNM(edtRNM->text());
    D.setINN(edtINN->text());
    const int rc = D.Fiscalization();
    // The three result fields are emptied before Check, so a failed fiscalization does not leave
    // an earlier one's values in them.
    if (rc != 0) {
        edtFreeRegistration->clear();
        edtSessionNumber->clear();
        edtDate->clear();
        Check(rc);
    }
    // The registration number the register returns replaces the spin box value.
    seRegistrationNumber->setValue(D.RegistrationNumber());
    edtFreeRegistration->setText(QString::number(D.FreeRegistration()));
    edtSessionNumber->setText(QString::number(D.SessionNumber()));
    edtDate->setText(DateText(D.Date()));
}

void TfmTaxOfficer::GetFiscalizationParameters()
{
    ConfirmNI(this, true);
    TDriver& D = Driver();
    D.setRegistrationNumber(seRegistrationNumber->value());
    const int rc = D.GetFiscalizationParameters();
    // Only the session number and date are cleared. This read never touches the
    // remaining-fiscalizations field.
    if (rc != 0) {
        edtSessionNumber->clear();
        edtDate->clear();
        Check(rc);
    }
    edtNewPasswordTI->setText(QString::number(D.NewPasswordTI()));
    // The values as they are: the next fiscalization sends what the fields hold.
    edtRNM->setText(D.RNM());
    edtINN->setText(D.INN());
    edtSessionNumber->setText(QString::number(D.SessionNumber()));
    edtDate->setText(DateText(D.Date()));
}

void TfmTaxOfficer::GetRange()
{
    ConfirmNI(this, true);
    Check(Driver().GetRangeDatesAndSessions());
    ShowRange(dtpFirstSessionDate, dtpLastSessionDate, seFirstSessionNumber, seLastSessionNumber);
}

void TfmTaxOfficer::ReportForDates()
{
    ConfirmNI(this, true);
    TDriver& D = Driver();
    // Index 1 ("длинный") sends true and index 0 sends false.
    D.setReportType(cbReportType->currentIndex() == 1);
    // Both dates are sent at midnight; no time is taken from the widgets.
    D.setFirstSessionDate(QDateTime(dtpFirstSessionDate->date(), QTime(0, 0)));
    D.setLastSessionDate(QDateTime(dtpLastSessionDate->date(), QTime(0, 0)));
    Check(D.FiscalReportForDatesRange());
    // Afterwards the fields show the range the driver reports, which can replace what was entered.
    ShowRange(dtpFirstSessionDate, dtpLastSessionDate, seFirstSessionNumber, seLastSessionNumber);
}

void TfmTaxOfficer::ReportForSessions()
{
    ConfirmNI(this, true);
    TDriver& D = Driver();
    D.setReportType(cbReportType->currentIndex() == 1);
    D.setFirstSessionNumber(seFirstSessionNumber->value());
    D.setLastSessionNumber(seLastSessionNumber->value());
    Check(D.FiscalReportForSessionRange());
    // As with the dates, the driver's range is written back over the entered session numbers and
    // dates.
    ShowRange(dtpFirstSessionDate, dtpLastSessionDate, seFirstSessionNumber, seLastSessionNumber);
}
