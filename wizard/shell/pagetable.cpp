#include "wizard/shell/pagetable.h"
#include "wizard/pages/connectdevice.h"
#include "wizard/pages/pending.h"
#include "wizard/pages/searchdevice.h"
#include "wizard/pages/selectporttype.h"
#include "wizard/pages/tcpparams.h"

namespace {
template <class T>
TPageFactory page()
{
    return [] { return new T; };
}
} // namespace

QList<TPageFactory> WizardPageTable()
{
    return {
        page<TfmConnectDevice>(),                   // 0
        page<TfmSearchDevice>(),                    // 1
        page<TfmSelectWorkType>(),                  // 2
        page<TfmSelectClientType>(),                // 3
        page<TfmEnterSerial>(),                     // 4
        page<TfmOFDParams>(),                       // 5
        page<TfmUserParams>(),                      // 6
        page<TfmWorkMode>(),                        // 7
        page<TfmINN>(),                             // 8
        page<TfmFiscalizationBefore>(),             // 9
        page<TfmFiscalizationInfo>(),               // 10
        page<TfmSelectNetType>(),                   // 11
        page<TfmEthernetParams>(),                  // 12
        page<TfmRNDISParams>(),                     // 13
        page<TfmWiFiParams>(),                      // 14
        page<TfmCheckRNDIS>(),                      // 15
        page<TfmOFDExchangeState>(),                // 16
        page<TfmFinalMessage>(),                    // 17
        page<TfmSelectPortType>(),                  // 18
        page<TfmTCPParams>(),                       // 19
        page<TfmCheckEthernet>(),                   // 20
        page<TfmBeforeCloseFN>(),                   // 21
        page<TfmFFD>(),                             // 22
        page<TfmCloseFN>(),                         // 23
        page<TfmKKTParamsX5>(),                     // 24
        page<TfmOpenRegParamsX5>(),                 // 25
        page<TFmCheckStatusBeforeCloseFN>(),        // 26
        page<TfmRegParamsX5>(),                     // 27
        page<TfmCalculationStateReport>(),          // 28
        page<TFmCheckStatusBeforeRegistration>(),   // 29
        page<TFmCheckStatusBeforeReRegistration>(), // 30
    };
}
