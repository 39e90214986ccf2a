/*
 * Builds the fixed page table, where each entry pairs a page id with the page class's meta-object
 * and a factory that creates the page. WizardPageTable hands the factories to the main window in
 * table order, so a page's index there equals its id. WizardPageClass and WizardPageId translate
 * between ids and classes, and forward steps find pages by the class this table gives.
 */
#include "wizard/shell/pagetable.h"
#include "wizard/controller/flow.h"
#include "wizard/pages/connectdevice.h"
#include "wizard/pages/pending.h"
#include "wizard/pages/searchdevice.h"
#include "wizard/pages/selectporttype.h"
#include "wizard/pages/tcpparams.h"

namespace {
struct TPageEntry {
    TPageId Id;
    const QMetaObject* Class;
    TPageFactory Make;
};

template <class T>
TPageEntry page(TPageId id)
{
    // The factory returns a new page with no parent, and whoever calls it owns the page.
    return {id, &T::staticMetaObject, [] { return new T; }};
}

// In the order of the ids: the index of an entry is its id.
const QList<TPageEntry>& entries()
{
    using P = TPageId;
    // Built once on the first call and shared afterwards. The assertion checks that the table has
    // PageIdCount entries, because indexing by id relies on it.
    static const QList<TPageEntry> table{
        page<TfmConnectDevice>(P::ConnectDevice),
        page<TfmSearchDevice>(P::SearchDevice),
        page<TfmSelectWorkType>(P::SelectWorkType),
        page<TfmSelectClientType>(P::SelectClientType),
        page<TfmEnterSerial>(P::EnterSerial),
        page<TfmOFDParams>(P::OFDParams),
        page<TfmUserParams>(P::UserParams),
        page<TfmWorkMode>(P::WorkMode),
        page<TfmINN>(P::INN),
        page<TfmFiscalizationBefore>(P::FiscalizationBefore),
        page<TfmFiscalizationInfo>(P::FiscalizationInfo),
        page<TfmSelectNetType>(P::SelectNetType),
        page<TfmEthernetParams>(P::EthernetParams),
        page<TfmRNDISParams>(P::RNDISParams),
        page<TfmWiFiParams>(P::WiFiParams),
        page<TfmCheckRNDIS>(P::CheckRNDIS),
        page<TfmOFDExchangeState>(P::OFDExchangeState),
        page<TfmFinalMessage>(P::FinalMessage),
        page<TfmSelectPortType>(P::SelectPortType),
        page<TfmTCPParams>(P::TCPParams),
        page<TfmCheckEthernet>(P::CheckEthernet),
        page<TfmBeforeCloseFN>(P::BeforeCloseFN),
        page<TfmFFD>(P::FFD),
        page<TfmCloseFN>(P::CloseFN),
        page<TfmKKTParamsX5>(P::KKTParamsX5),
        page<TfmOpenRegParamsX5>(P::OpenRegParamsX5),
        page<TFmCheckStatusBeforeCloseFN>(P::CheckStatusBeforeCloseFN),
        page<TfmRegParamsX5>(P::RegParamsX5),
        page<TfmCalculationStateReport>(P::CalculationStateReport),
        page<TFmCheckStatusBeforeRegistration>(P::CheckStatusBeforeRegistration),
        page<TFmCheckStatusBeforeReRegistration>(P::CheckStatusBeforeReRegistration),
    };
    Q_ASSERT(table.size() == PageIdCount);
    return table;
}
} // namespace

QList<TPageFactory> WizardPageTable()
{
    QList<TPageFactory> factories;
    for (const TPageEntry& e : entries())
        factories << e.Make;
    return factories;
}

const QMetaObject* WizardPageClass(TPageId id)
{
    const QList<TPageEntry>& table = entries();
    const int index = int(id);
    // An id outside the table gives nullptr, which IndexByClass turns into -1.
    return index >= 0 && index < table.size() ? table.at(index).Class : nullptr;
}

std::optional<TPageId> WizardPageId(const QMetaObject* cls)
{
    // The most derived class the table knows: the two link check pages share a base.
    for (const QMetaObject* m = cls; m; m = m->superClass())
        for (const TPageEntry& e : entries())
            if (e.Class == m)
                return e.Id;
    return std::nullopt;
}
