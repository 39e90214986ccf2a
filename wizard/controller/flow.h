#pragma once
// The wizard's flow: which page follows which. A page's Next only says what it decided (a
// branch); the job chosen on the work-type page, X5 mode and the OFD link set-up pick the rows.
// The whole flow is the table in flow.cpp.
#include <QList>
#include <optional>

struct QMetaObject;
class QString;

// The pages, numbered as the page table creates them (the number is the page's index).
enum class TPageId {
    ConnectDevice,                   // 0
    SearchDevice,                    // 1
    SelectWorkType,                  // 2
    SelectClientType,                // 3
    EnterSerial,                     // 4
    OFDParams,                       // 5
    UserParams,                      // 6
    WorkMode,                        // 7
    INN,                             // 8
    FiscalizationBefore,             // 9
    FiscalizationInfo,               // 10
    SelectNetType,                   // 11
    EthernetParams,                  // 12
    RNDISParams,                     // 13
    WiFiParams,                      // 14
    CheckRNDIS,                      // 15
    OFDExchangeState,                // 16
    FinalMessage,                    // 17
    SelectPortType,                  // 18
    TCPParams,                       // 19
    CheckEthernet,                   // 20
    BeforeCloseFN,                   // 21
    FFD,                             // 22
    CloseFN,                         // 23
    KKTParamsX5,                     // 24
    OpenRegParamsX5,                 // 25
    CheckStatusBeforeCloseFN,        // 26
    RegParamsX5,                     // 27
    CalculationStateReport,          // 28
    CheckStatusBeforeRegistration,   // 29
    CheckStatusBeforeReRegistration, // 30
};
constexpr int PageIdCount = int(TPageId::CheckStatusBeforeReRegistration) + 1;

// The jobs of the work-type page, in its order; "Настройка связи с ОФД" only when the device
// has an OFD parameters table.
enum class TWorkJob { Registration, ReRegistration, ReRegistrationNewFN, CalculationStateReport, CloseFN, OFDSetting };

// What a page decided on leaving. Most pages have one way on; the port and net type pages choose.
enum class TBranch { On, Serial, TCP, Ethernet, WiFi, RNDIS };

// What the rows of the flow look at besides the page and its branch.
struct TFlowState {
    std::optional<TWorkJob> Job; // none before the work-type page was left
    bool X5Mode = false;
    bool OFDSetting = false;
};

// The page that follows `from` when it decided `branch`; none when the flow has no such step.
std::optional<TPageId> FlowNext(TPageId from, const TFlowState& state, TBranch branch = TBranch::On);

// The page classes of the ids; given by the page table (wizard/shell/pagetable.cpp).
const QMetaObject* WizardPageClass(TPageId id);
// The id of a page class or of a class derived from it; none for a class the table lacks.
std::optional<TPageId> WizardPageId(const QMetaObject* cls);
