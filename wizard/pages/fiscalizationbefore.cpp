/*
 * Shows the registration parameters as a slip before registering and, on forward, writes them to
 * the register's tables and makes the registration or re-registration report in the FN. For each
 * pass, the page remembers the FN document number and FN serial of the report it made. OnShow
 * forgets them unless ResumePass was called first, and Next compares them with what the FN now
 * reports, so one pass does not register twice. TTimeoutScope raises the driver's time-out only
 * while PerformRegistration runs.
 */
#include "wizard/pages/fiscalizationbefore.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/labeltext.h"
#include "wizard/report/registrationslip.h"
#include "wizard/shell/guard.h"
#include "zelmor/zelmor.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The driver's link time-out while the register prints a registration report.
constexpr int RegistrationTimeoutMs = 10000;

class TTimeoutScope {
public:
    // Saves the driver's current time-out before setting the new one, so the destructor can put it
    // back.
    explicit TTimeoutScope(int ms) : FSaved(Driver().Timeout()) { Driver().setTimeout(ms); }
    ~TTimeoutScope()
    {
        // The old time-out is restored only if a driver still exists when the scope ends.
        if (zelmor::Zelmor* d = DriverOrNull())
            d->setTimeout(FSaved);
    }
    TTimeoutScope(const TTimeoutScope&) = delete;
    TTimeoutScope& operator=(const TTimeoutScope&) = delete;

private:
    int FSaved;
};

} // namespace

void PerformRegistration(const TRegParams& p)
{
    TDriver& d = Driver();
    TTimeoutScope timeout(RegistrationTimeoutMs);
    // The layout decides which tables get the work-mode fields and whether the agent goes as a
    // table field or as a tag.
    const bool flag28 = UsesFlag28Layout();
    if (flag28)
        d.WriteTableNumber(10, 1, 32, 1);
    WriteFFDCode(p.FFD);

    d.WriteTableStr(18, 1, 7, p.User);
    d.WriteTableStr(18, 1, 8, p.Cashier);
    d.WriteTableStr(18, 1, 9, p.Address);
    d.WriteTableStr(18, 1, 10, p.OFDName);
    d.WriteTableStr(18, 1, 11, p.OFDUrl);
    d.WriteTableStr(18, 1, 12, p.OFDINN);
    d.WriteTableStr(18, 1, 13, p.TaxOfficeURL);
    d.WriteTableStr(18, 1, 14, p.PayPlace);
    d.WriteTableStr(18, 1, 15, p.SenderEmail);

    // Bit 0x04 of the work mode marks an automat: 0x05 has it and 0x03 does not; the automat
    // number is written only when the bit is set.
    const bool automat = (p.WorkMode & 0x04) != 0;
    if (!flag28) {
        // Code 2 is TfmFFD::FFD105; the agent field goes to table 18 only for that format in the
        // standard layout.
        if (p.FFD == 2)
            d.WriteTableNumber(18, 1, 16, p.Agent);
        d.WriteTableNumber(18, 1, 21, p.WorkModeEx);
        if (automat)
            d.WriteTableStr(24, 1, 1, p.AutomatNumber);
    } else {
        d.WriteTableNumber(13, 1, 21, p.WorkModeEx);
        if (automat)
            d.WriteTableStr(16, 1, 1, p.AutomatNumber);
    }

    // A register without an OFD table has nowhere to keep either server.
    if (p.OFDEnabled) {
        d.WriteTableStr(19, 1, 1, p.OFDServer);
        d.WriteTableNumber(19, 1, 2, p.OFDPort);
        // Code 4 is TfmFFD::FFD12; only that format gets the second server and its port.
        if (p.FFD == 4) {
            d.WriteTableStr(19, 1, 5, p.ServerKM);
            d.WriteTableNumber(19, 1, 6, p.PortKM);
        }
    }

    // Report type: a first registration gives 0, a re-registration with a new FN gives 1, and any
    // other re-registration gives 2.
    d.setReportTypeInt(p.FirstTime ? 0 : p.NewFN ? 1 : 2);
    // From here on a failure can leave an FN document open, so any exception cancels it before
    // going on.
    try {
        BeginRegistrationRetry();
        if (!p.CashierINN.isEmpty())
            SendTagStr(1203, p.CashierINN);
        // On the flag-28 layout, the agent of FFD 1.05 is sent here as tag 1057 instead of the
        // table 18 field.
        if (p.FFD == 2 && p.Agent != 0 && flag28)
            SendTagByte(1057, p.Agent);
        // Extended reason codes go only with a re-registration in a format above 1.05; the table
        // number passes through CorrectTableNumber first.
        if (!p.FirstTime && p.FFD > 2)
            d.WriteTableInt(d.CorrectTableNumber(flag28 ? 13 : 18), 1, 22, qint64(p.ReasonCodesEx));
        d.setINN(p.INN);
        d.setKKTRegistrationNumber(p.RNM);
        d.setTaxType(p.TaxSystem);
        d.setWorkMode(p.WorkMode);
        // A new FN always uses reason code 1, whatever ReasonCode holds.
        d.setRegistrationReasonCode(p.NewFN ? 1 : p.ReasonCode);
        d.WaitForPrinting();
        if (p.FirstTime)
            BuildRegistrationRetry();
        else if (!p.NewFN || flag28)
            BuildReregistrationRetry();
        else
            BuildRegistrationRetry(); // a new FN in a register of the standard layout starts as a registration
    } catch (...) {
        d.FNCancelDocument(); // the first error is the one to show
        throw;
    }
}

TfmFiscalizationBefore::TfmFiscalizationBefore(QWidget* parent) : TParamPage(QStringLiteral("Регистрация ККТ"), parent)
{
    setObjectName(QStringLiteral("fmFiscalizationBefore"));
    lblHeading = new QLabel(this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setWordWrap(true);
    lblDone = new QLabel(this);
    lblDone->setObjectName(QStringLiteral("lblDone"));
    lblDone->setWordWrap(true);
    SetLabelColor(lblDone, QColor(0, 110, 0));
    lblDone->hide();
    memInfo = new QPlainTextEdit(this);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setReadOnly(true);
    memInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memInfo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    // The memo spans the page less twice its left margin.
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(lblHeading);
    layout->addWidget(memInfo, 1);
    layout->addWidget(lblDone);
}

void TfmFiscalizationBefore::OnShow()
{
    // Only a show that follows ResumePass keeps the pass's document and FN serial; every other
    // show starts a new pass.
    if (!FResumePass) {
        FPassDocument = 0;
        FPassFNSerial.clear();
    }
    // The flag lasts for one show only.
    FResumePass = false;
    TRegParams& p = Controller().RegParams;
    lblHeading->setText(p.FirstTime ? QStringLiteral("Будет произведена регистрация ККТ со следующими параметрами:")
                                    : QStringLiteral("Будет произведена перерегистрация ККТ со следующими параметрами:"));
    // When this pass already has a document, the page says the registration is done and that
    // forward shows its result.
    lblDone->setVisible(FPassDocument != 0);
    if (FPassDocument != 0)
        lblDone->setText(QStringLiteral("Регистрация уже выполнена (ФД № %1). Нажмите \"Далее\", чтобы увидеть ее результат.")
                             .arg(FPassDocument));
    memInfo->clear();
    FSlip.Clear();
    {
        TDisconnectGuard disconnect;
        TDriver& d = Driver();
        // Both serials are read on each show, so the slip names the devices now connected; Next
        // later keeps this FN serial as the pass's own.
        Check(d.ReadSerialNumber());
        p.KKTSerial = d.SerialNumber();
        Check(d.FNGetSerial());
        p.FNSerial = d.SerialNumber();
    }
    // The preview uses a fixed 80-column slip, not the printer's own width.
    FSlip.SetWidth(80);
    FSlip.SetWidth2(24);
    FSlip.SetRightAligned(false);
    BuildRegistrationSlip(FSlip, p, false);
    memInfo->setPlainText(FSlip.Lines().join(u'\n'));
}

bool TfmFiscalizationBefore::PassAlreadyRegistered()
{
    // No document in this pass means the registration still has to be made.
    if (FPassDocument == 0)
        return false;
    TDriver& d = Driver();
    Check(d.FNGetSerial());
    if (d.SerialNumber() != FPassFNSerial)
        return false; // another FN: what this pass made is not in it
    // With the same FN, the pass counts as registered only if the FN's last fiscalization report
    // is the one this pass made.
    Check(d.FNGetFiscalizationResult());
    return quint32(d.DocumentNumber()) == FPassDocument;
}

void TfmFiscalizationBefore::Next()
{
    TDisconnectGuard disconnect;
    const TRegParams& p = Controller().RegParams;
    if (!PassAlreadyRegistered()) {
        // Cleared before registering, so a failed attempt leaves no document and the next Next
        // tries again.
        FPassDocument = 0;
        PerformRegistration(p);
        // The number is taken from the driver right after the report, together with the FN serial
        // that OnShow read.
        FPassDocument = quint32(Driver().DocumentNumber());
        FPassFNSerial = p.FNSerial;
    }
    Controller().GoOn(this);
}
