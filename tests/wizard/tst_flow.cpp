// The wizard's flow as a table: every job's page sequence from the connect page on, and the page
// table's ids against its classes.
#include "wizard/controller/controller.h"
#include "wizard/shell/pagetable.h"

#include <QtTest>

namespace {
// Returns the class name that WizardPageClass gives for the id, or "?" when it gives none, so a
// page without a class shows up as "?" in every compared sequence.
QString name(TPageId id)
{
    const QMetaObject* cls = WizardPageClass(id);
    return cls ? QString::fromLatin1(cls->className()) : QStringLiteral("?");
}

// Walks the flow from the connect page as the pages decide: the port and net type pages take
// the given branches, the work-type page the job. Ends on the first page seen again, or where
// the flow names no following page ("-").
QStringList walk(TWorkJob job, bool x5, TBranch port, TBranch net)
{
    // Each walk uses a fresh controller, so no job or flow state carries over from one row to the
    // next; X5Mode is the only setting made before walking.
    TController c;
    c.X5Mode = x5;
    TPageId page = TPageId::ConnectDevice;
    QStringList seen{name(page)};
    // The walk stops at the first repeated page, so it lists at most PageIdCount + 1 names; the
    // bound of twice the page count only caps the loop.
    for (int step = 0; step < 2 * PageIdCount; ++step) {
        // Pages that offer no choice pass TBranch::On. The work-type page passes On too, but first
        // applies the job to the controller, so the FlowState read below already carries the job.
        TBranch branch = TBranch::On;
        if (page == TPageId::SelectPortType)
            branch = port;
        else if (page == TPageId::SelectNetType)
            branch = net;
        else if (page == TPageId::SelectWorkType)
            ApplyWorkJob(c, job);
        // FlowNext decides from the page, the controller's flow state and the branch; an empty
        // optional ends the walk with "-".
        const std::optional<TPageId> next = FlowNext(page, c.FlowState(), branch);
        if (!next) {
            seen << QStringLiteral("-");
            break;
        }
        // The repeat is checked before appending, so the repeated page is listed once more at the
        // end; for example, a run ends on "TfmConnectDevice" because the walk started there.
        const bool again = seen.contains(name(*next));
        seen << name(*next);
        if (again)
            break;
        page = *next;
    }
    return seen;
}

// Sequence pieces that the rows below join; the serial and TCP starts differ only in their third
// page.
const QStringList serialStart{"TfmConnectDevice", "TfmSelectPortType", "TfmSearchDevice", "TfmSelectWorkType"};
const QStringList tcpStart{"TfmConnectDevice", "TfmSelectPortType", "TfmTCPParams", "TfmSelectWorkType"};
const QStringList registrationData{"TfmSelectClientType", "TfmFFD", "TfmOFDParams", "TfmUserParams", "TfmINN", "TfmWorkMode"};
// A finished run goes back to the connect page, and the walk stops there as a repeat.
const QStringList run{"TfmFiscalizationBefore", "TfmFiscalizationInfo", "TfmFinalMessage", "TfmConnectDevice"};
const QStringList x5Pages{"TfmKKTParamsX5", "TfmOpenRegParamsX5", "TfmRegParamsX5"};
const QStringList ofdEnd{"TfmOFDExchangeState", "TfmFinalMessage", "TfmConnectDevice"};
} // namespace

class TestFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pageTable()
    {
        // Class names in TPageId order: entry i must be the class of TPageId(i).
        const QStringList classes{
            "TfmConnectDevice", "TfmSearchDevice", "TfmSelectWorkType", "TfmSelectClientType", "TfmEnterSerial",
            "TfmOFDParams", "TfmUserParams", "TfmWorkMode", "TfmINN", "TfmFiscalizationBefore", "TfmFiscalizationInfo",
            "TfmSelectNetType", "TfmEthernetParams", "TfmRNDISParams", "TfmWiFiParams", "TfmCheckRNDIS",
            "TfmOFDExchangeState", "TfmFinalMessage", "TfmSelectPortType", "TfmTCPParams", "TfmCheckEthernet",
            "TfmBeforeCloseFN", "TfmFFD", "TfmCloseFN", "TfmKKTParamsX5", "TfmOpenRegParamsX5",
            "TFmCheckStatusBeforeCloseFN", "TfmRegParamsX5", "TfmCalculationStateReport",
            "TFmCheckStatusBeforeRegistration", "TFmCheckStatusBeforeReRegistration"};
        QCOMPARE(PageIdCount, classes.size());
        QCOMPARE(WizardPageTable().size(), classes.size());
        for (int i = 0; i < PageIdCount; ++i) {
            const TPageId id = TPageId(i);
            QCOMPARE(name(id), classes.at(i));
            // A page finds its own id, also the two link checks that share a base.
            QCOMPARE(WizardPageId(WizardPageClass(id)), std::optional<TPageId>(id));
        }
        // A meta object that is no page of the table has no id.
        QCOMPARE(WizardPageId(&QObject::staticMetaObject), std::nullopt);
    }

    void jobSequences_data()
    {
        QTest::addColumn<int>("job");
        QTest::addColumn<bool>("x5");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("net");
        QTest::addColumn<QStringList>("pages");
        using J = TWorkJob;
        using B = TBranch;
        // Adds one row. The net branch defaults to On because only the OFD rows reach the net-type
        // page.
        const auto row = [](const char* tag, J job, bool x5, B port, QStringList pages, B net = B::On) {
            QTest::newRow(tag) << int(job) << x5 << int(port) << int(net) << pages;
        };
        // A registration differs from a re-registration by its own status check and the
        // serial-number page in front of the shared registration data.
        const QStringList registration = QStringList{"TFmCheckStatusBeforeRegistration", "TfmEnterSerial"} + registrationData + run;
        const QStringList reRegistration = QStringList{"TFmCheckStatusBeforeReRegistration"} + registrationData + run;
        row("registration, serial port", J::Registration, false, B::Serial, serialStart + registration);
        row("registration, TCP", J::Registration, false, B::TCP, tcpStart + registration);
        // In X5 mode a registration keeps its status check and serial page, but the X5 pages take
        // the place of the registration-data pages.
        row("registration X5", J::Registration, true, B::Serial,
            serialStart + QStringList{"TFmCheckStatusBeforeRegistration", "TfmEnterSerial"} + x5Pages + run);
        row("re-registration", J::ReRegistration, false, B::Serial, serialStart + reRegistration);
        row("re-registration, new FN", J::ReRegistrationNewFN, false, B::TCP, tcpStart + reRegistration);
        // An X5 re-registration, with or without a new FN, goes straight from the work type to the
        // X5 pages, without the re-registration status check.
        row("re-registration X5", J::ReRegistration, true, B::Serial, serialStart + x5Pages + run);
        row("re-registration X5, new FN", J::ReRegistrationNewFN, true, B::Serial, serialStart + x5Pages + run);
        // The report goes back to the work-type page, which ends the walk as a repeat in both
        // modes.
        const QStringList report = serialStart + QStringList{"TfmCalculationStateReport", "TfmSelectWorkType"};
        row("calculation-state report", J::CalculationStateReport, false, B::Serial, report);
        row("calculation-state report X5", J::CalculationStateReport, true, B::Serial, report);
        const QStringList closeFN =
            serialStart + QStringList{"TFmCheckStatusBeforeCloseFN", "TfmBeforeCloseFN", "TfmCloseFN", "TfmSelectWorkType"};
        row("closing the FN archive", J::CloseFN, false, B::Serial, closeFN);
        row("closing the FN archive X5", J::CloseFN, true, B::Serial, closeFN);
        const QStringList ofd = tcpStart + QStringList{"TfmOFDParams", "TfmSelectNetType"};
        row("OFD link, Ethernet", J::OFDSetting, false, B::TCP, ofd + QStringList{"TfmEthernetParams", "TfmCheckEthernet"} + ofdEnd, B::Ethernet);
        row("OFD link, RNDIS", J::OFDSetting, false, B::TCP, ofd + QStringList{"TfmRNDISParams", "TfmCheckRNDIS"} + ofdEnd, B::RNDIS);
        // WiFi has no check page: the OFD exchange check follows its settings.
        row("OFD link, WiFi", J::OFDSetting, false, B::TCP, ofd + QStringList{"TfmWiFiParams"} + ofdEnd, B::WiFi);
        row("OFD link X5", J::OFDSetting, true, B::TCP, ofd + QStringList{"TfmEthernetParams", "TfmCheckEthernet"} + ofdEnd, B::Ethernet);
    }
    void jobSequences()
    {
        QFETCH(int, job);
        QFETCH(bool, x5);
        QFETCH(int, port);
        QFETCH(int, net);
        QFETCH(QStringList, pages);
        // The columns hold plain ints, so they are cast back to the enum types for the walk.
        QCOMPARE(walk(TWorkJob(job), x5, TBranch(port), TBranch(net)), pages);
    }

    // Every page lies on some job's way, and a page that chooses goes nowhere on a branch it does
    // not offer (the shell then shows page 0 rather than a wrong page).
    void everyPageOnAWay()
    {
        QSet<QString> reached;
        // For each job in WorkJobs(true), all 12 combinations of mode, port and net branch are
        // walked. No walk may end on "-", and together they must reach every page class.
        for (TWorkJob job : WorkJobs(true))
            for (bool x5 : {false, true})
                for (TBranch port : {TBranch::Serial, TBranch::TCP})
                    for (TBranch net : {TBranch::Ethernet, TBranch::WiFi, TBranch::RNDIS}) {
                        const QStringList pages = walk(job, x5, port, net);
                        // On failure the message shows the whole walk joined with " > ".
                        QVERIFY2(!pages.contains(QStringLiteral("-")), qPrintable(pages.join(QStringLiteral(" > "))));
                        for (const QString& page : pages)
                            reached.insert(page);
                    }
        for (int i = 0; i < PageIdCount; ++i)
            QVERIFY2(reached.contains(name(TPageId(i))), qPrintable(name(TPageId(i))));
        // Branches a chooser page does not offer give no next page; the work-type page gives none
        // while no job is chosen.
        QCOMPARE(FlowNext(TPageId::SelectPortType, {}, TBranch::On), std::nullopt);
        QCOMPARE(FlowNext(TPageId::SelectNetType, {}, TBranch::TCP), std::nullopt);
        QCOMPARE(FlowNext(TPageId::SelectWorkType, {}, TBranch::On), std::nullopt); // no job chosen
    }

    // An object that is no page of the table leaves no stale page behind.
    void goOnNamesTheClass()
    {
        // GoOn with an object whose class is not in the table must clear NextPageClass rather than
        // keep the value set before.
        TController c;
        QObject notAPage;
        c.NextPageClass = &QObject::staticMetaObject;
        c.GoOn(&notAPage);
        QCOMPARE(c.NextPageClass, nullptr);
    }
};

// No widget is shown, so the guiless main is enough.
QTEST_GUILESS_MAIN(TestFlow)
#include "tst_flow.moc"
