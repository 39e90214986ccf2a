/*
 * Holds the wizard's single controller. The controller forwards navigation to the main window when
 * one is set, keeps the connected register's identity and registration record, and turns a page's
 * decision into the next page class through the flow table. The work-type helpers list the jobs,
 * give their captions and store the chosen job with the flags the flow reads.
 */
#include "wizard/controller/controller.h"

#include <QObject>

// Strings are emptied, the choice fields go back to 255 and OFDPort to 0. FirstTime, OFDEnabled,
// NewFN and the fields from X5FactoryCode to ReasonCodesEx are left as they are.
void ClearRegParams(TRegParams& p)
{
    p.INN.clear();
    p.RNM.clear();
    p.User.clear();
    p.Cashier.clear();
    p.Address.clear();
    p.AutomatNumber.clear();
    p.TaxOfficeURL.clear();
    p.SenderEmail.clear();
    p.PayPlace.clear();
    p.OFDName.clear();
    p.OFDUrl.clear();
    p.OFDINN.clear();
    p.OFDServer.clear();
    p.CashierINN.clear();
    p.TaxSystem = 255;
    p.Agent = 255;
    p.WorkMode = 255;
    p.WorkModeEx = 255;
    p.ReasonCode = 255;
    p.FFD = 255;
    p.OFDPort = 0;
    // A marking-code server from an earlier job or another device must not be registered again.
    p.ServerKM.clear();
    p.PortKM = 0;
}

void TController::SetDevice(const QString& name, const QString& serial)
{
    // A different name or serial replaces the whole record with a default one, job flags and
    // results included, which ClearRegParams does not do; reconnecting with the same name and
    // serial keeps everything entered.
    if (name != KKTName || serial != KKTSN)
        RegParams = TRegParams();
    KKTName = name;
    KKTSN = serial;
}

TController& Controller()
{
    static TController* c = new TController; // never freed: pages may ask while they are torn down
    return *c;
}

void TController::Next()
{
    // Each forwarding method here does nothing while no shell is set.
    if (FShell)
        FShell->Next();
}

void TController::Prev()
{
    if (FShell)
        FShell->Prev();
}

void TController::Home()
{
    if (FShell)
        FShell->Home();
}

void TController::EnableNext(bool enable)
{
    if (FShell)
        FShell->EnableNext(enable);
}

void TController::EnablePrev(bool enable)
{
    if (FShell)
        FShell->EnablePrev(enable);
}

void TController::EnableHome(bool enable)
{
    if (FShell)
        FShell->EnableHome(enable);
}

void TController::EnableSettings(bool enable)
{
    if (FShell)
        FShell->EnableSettings(enable);
}

void TController::ClearRegParams() { ::ClearRegParams(RegParams); }

void TController::GoOn(const QObject* page, TBranch branch)
{
    // A null page, or a class missing from the page table, gives no id and so a null
    // NextPageClass. Example: SelectPortType deciding TCP yields the class of TCPParams.
    const std::optional<TPageId> from = page ? WizardPageId(page->metaObject()) : std::nullopt;
    const std::optional<TPageId> to = from ? FlowNext(*from, FlowState(), branch) : std::nullopt;
    NextPageClass = to ? WizardPageClass(*to) : nullptr; // no step there: the shell goes to page 0
}

TParamPage* TController::FindPageByClass(const QMetaObject* cls) const { return FShell ? FShell->FindPageByClass(cls) : nullptr; }

void TController::Reset()
{
    // Assigning a fresh controller would also clear the shell link, so the link is saved first and
    // put back afterwards.
    IWizardShell* shell = FShell;
    *this = TController();
    FShell = shell;
}

QList<TWorkJob> WorkJobs(bool ofdEnabled)
{
    QList<TWorkJob> jobs{TWorkJob::Registration, TWorkJob::ReRegistration, TWorkJob::ReRegistrationNewFN,
                         TWorkJob::CalculationStateReport, TWorkJob::CloseFN};
    // The OFD job is appended last, so the other five jobs keep their positions either way.
    if (ofdEnabled)
        jobs << TWorkJob::OFDSetting;
    return jobs;
}

QString WorkJobText(TWorkJob job)
{
    switch (job) {
    case TWorkJob::Registration: return QStringLiteral("Регистрация новой ККТ");
    case TWorkJob::ReRegistration: return QStringLiteral("Перерегистрация ККТ без замены ФН");
    case TWorkJob::ReRegistrationNewFN: return QStringLiteral("Перерегистрация ККТ с заменой ФН");
    case TWorkJob::CalculationStateReport: return QStringLiteral("Отчет о текущем состоянии расчетов");
    case TWorkJob::CloseFN: return QStringLiteral("Закрытие архива ФН");
    case TWorkJob::OFDSetting: return QStringLiteral("Настройка связи с ОФД");
    }
    return {};
}

void ApplyWorkJob(TController& c, TWorkJob job)
{
    c.Job = job;
    // This flag is the OFDSetting the flow checks on leaving OFDParams: true leads to
    // SelectNetType, false to UserParams.
    c.IsOFDSettingMode = job == TWorkJob::OFDSetting;
    switch (job) {
    // Only Registration and the two re-registration jobs touch RegParams; Registration leaves
    // NewFN as it was.
    case TWorkJob::Registration:
        c.RegParams.FirstTime = true;
        break;
    case TWorkJob::ReRegistration:
    case TWorkJob::ReRegistrationNewFN:
        c.RegParams.FirstTime = false;
        c.RegParams.NewFN = job == TWorkJob::ReRegistrationNewFN;
        break;
    case TWorkJob::CalculationStateReport:
    case TWorkJob::CloseFN:
    case TWorkJob::OFDSetting:
        break;
    }
}
