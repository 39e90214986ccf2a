#include "wizard/controller/flow.h"

namespace {
using P = TPageId;
using J = TWorkJob;
using B = TBranch;

// A row applies when each condition it names holds; the first row that applies wins.
struct TFlowRow {
    P From;
    B Branch = B::On;
    std::optional<J> Job = {};
    std::optional<bool> X5 = {};
    std::optional<bool> OFDSetting = {};
    P To = P::ConnectDevice;
};

// Shorthand that keeps each row on one line.
TFlowRow row(P from, P to) { return {from, B::On, {}, {}, {}, to}; }
TFlowRow branch(P from, B b, P to) { return {from, b, {}, {}, {}, to}; }
TFlowRow job(J j, P to) { return {P::SelectWorkType, B::On, j, {}, {}, to}; }
TFlowRow job(J j, bool x5, P to) { return {P::SelectWorkType, B::On, j, x5, {}, to}; }

const QList<TFlowRow>& flow()
{
    static const QList<TFlowRow> rows{
        // Connecting: the port type decides between the serial search and the TCP address.
        row(P::ConnectDevice, P::SelectPortType),
        branch(P::SelectPortType, B::Serial, P::SearchDevice),
        branch(P::SelectPortType, B::TCP, P::TCPParams),
        row(P::SearchDevice, P::SelectWorkType),
        row(P::TCPParams, P::SelectWorkType),

        // The job.
        job(J::Registration, P::CheckStatusBeforeRegistration),
        job(J::ReRegistration, true, P::KKTParamsX5),
        job(J::ReRegistration, false, P::CheckStatusBeforeReRegistration),
        job(J::ReRegistrationNewFN, true, P::KKTParamsX5),
        job(J::ReRegistrationNewFN, false, P::CheckStatusBeforeReRegistration),
        job(J::CalculationStateReport, P::CalculationStateReport),
        job(J::CloseFN, P::CheckStatusBeforeCloseFN),
        job(J::OFDSetting, P::OFDParams),

        // Registration and re-registration.
        row(P::CheckStatusBeforeRegistration, P::EnterSerial),
        {P::EnterSerial, B::On, {}, true, {}, P::KKTParamsX5},
        {P::EnterSerial, B::On, {}, false, {}, P::SelectClientType},
        row(P::CheckStatusBeforeReRegistration, P::SelectClientType),
        row(P::SelectClientType, P::FFD),
        row(P::FFD, P::OFDParams),
        {P::OFDParams, B::On, {}, {}, true, P::SelectNetType},
        {P::OFDParams, B::On, {}, {}, false, P::UserParams},
        row(P::UserParams, P::INN),
        row(P::INN, P::WorkMode),
        row(P::WorkMode, P::FiscalizationBefore),
        row(P::FiscalizationBefore, P::FiscalizationInfo),
        row(P::FiscalizationInfo, P::FinalMessage),
        row(P::FinalMessage, P::ConnectDevice),

        // X5 mode's own pages.
        row(P::KKTParamsX5, P::OpenRegParamsX5),
        row(P::OpenRegParamsX5, P::RegParamsX5),
        row(P::RegParamsX5, P::FiscalizationBefore),

        // The calculation-state report and closing the FN archive end on the work-type page.
        row(P::CalculationStateReport, P::SelectWorkType),
        row(P::CheckStatusBeforeCloseFN, P::BeforeCloseFN),
        row(P::BeforeCloseFN, P::CloseFN),
        row(P::CloseFN, P::SelectWorkType),

        // The OFD link: the net type decides. WiFi has no check page of its own: the OFD
        // exchange check tells whether the link works.
        branch(P::SelectNetType, B::Ethernet, P::EthernetParams),
        branch(P::SelectNetType, B::WiFi, P::WiFiParams),
        branch(P::SelectNetType, B::RNDIS, P::RNDISParams),
        row(P::EthernetParams, P::CheckEthernet),
        row(P::RNDISParams, P::CheckRNDIS),
        row(P::WiFiParams, P::OFDExchangeState),
        row(P::CheckEthernet, P::OFDExchangeState),
        row(P::CheckRNDIS, P::OFDExchangeState),
        row(P::OFDExchangeState, P::FinalMessage),
    };
    return rows;
}
} // namespace

std::optional<TPageId> FlowNext(TPageId from, const TFlowState& state, TBranch b)
{
    for (const TFlowRow& r : flow()) {
        if (r.From != from || r.Branch != b)
            continue;
        if (r.Job && r.Job != state.Job)
            continue;
        if (r.X5 && *r.X5 != state.X5Mode)
            continue;
        if (r.OFDSetting && *r.OFDSetting != state.OFDSetting)
            continue;
        return r.To;
    }
    return std::nullopt;
}
