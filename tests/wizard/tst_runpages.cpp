// The wizard's check, run and report pages against the embedded virtual register: the state
// check before a job, the registration run and its report, the calculation-state report,
// closing the FN archive and the OFD exchange check.
#include "modalhelper.h"
#include "testenv.h"
#include "userdata.h"
#include "wizardtest.h"

#include "protocol/innrnm.h"
#include "vkkt/core/device.h"
#include "vkkt/fn/fn.h"
#include "vkkt/ofd/ofd.h"
#include "vkkt/core/registry.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/connectdevice.h"
#include "wizard/pages/pending.h"
#include "wizard/report/registrationslip.h"
#include "wizard/report/reportfiles.h"
#include "wizard/shell/mainform.h"
#include "wizard/shell/pagetable.h"
#include "zelmor/driversettings.h"
#include "zelmor/zelmor.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace wizardtest;

namespace {

// The INN registerDirectly and sampleRecord use; resultPage expects it trimmed back from the FN.
const QString INN10 = QStringLiteral("7728168971");
// init writes it both as the register's factory number and into table 18, row 1, field 1.
const QString Serial = QStringLiteral("0012345678");
// The cashier INN the run rows send as a separate tag.
const QString CashierINN = QStringLiteral("500100732259");
// Labels reporting a problem are expected in this colour, and those that allow going on in black.
const QColor Red(Qt::red);
const QColor Black(Qt::black);

// The command codes as the register's log shows them.
const QString BeginRegistration = QStringLiteral("FF 0A");
// The tag command; the run tests expect it only when a cashier INN is set, and only inside the
// open document.
const QString SendTag = QStringLiteral("FF 3F");
// The registration report; a run must send either this or the re-registration report, never both.
const QString BuildRegistration = QStringLiteral("FF 0F");
const QString BuildReregistration = QStringLiteral("FF 10");
// The cancel command; it appears only after a failure inside an open document.
const QString CancelDocument = QStringLiteral("FF 11");
// The table write; the run tests expect it before the document opens, except for the 1.2 reason
// mask.
const QString WriteTable = QStringLiteral("1E");

// Log lines read "<code> -> ..."; this keeps the part before the arrow, for example "FF 0A".
QString code(const QString& logLine) { return logLine.section(QStringLiteral(" -> "), 0, 0); }

} // namespace

// Drives single pages of a TfmMain directly: a page is put on screen with show<T>() and the
// register's log, tables and FN are then inspected. init gives every test a fresh register with
// Serial set.
class TestRunPages : public QObject {
    Q_OBJECT

    std::unique_ptr<TfmMain> window;

    std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(zelmor::embeddedDataPath()); }
    // The FN module of a device; it is only called inside control lambdas.
    vkkt::FiscalStorage* fn(vkkt::Device& d) { return d.module<vkkt::FiscalStorage>(); }

    template <class T>
    T* page()
    {
        // The page of class T inside the window; qobject_cast gives null if the class is not a T.
        return qobject_cast<T*>(window->FindPageByClass(&T::staticMetaObject));
    }
    // Brings the page on screen as a forward step would.
    template <class T>
    T* show()
    {
        // The controller's current page is set before ShowPage, so the page's show logic, and any
        // checks it runs, see itself as current.
        T* p = page<T>();
        Controller().CurrentPage = p;
        window->ShowPage(window->Pages().IndexOf(p));
        return p;
    }
    QString current() const { return QString::fromLatin1(Controller().CurrentPage->metaObject()->className()); }
    QPushButton* mainButton(const char* name) { return window->findChild<QPushButton*>(QLatin1String(name)); }
    // Most checks here are judged by whether the shell's "Далее >" is enabled.
    bool nextEnabled() { return mainButton("btnNext")->isEnabled(); }
    template <class W = QPushButton>
    W* child(QWidget* p, const char* name)
    {
        // qFatal ends the whole process when the widget is missing.
        W* w = p->findChild<W*>(QLatin1String(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    // Short-circuits, so having no driver object counts as not connected. Most tests require the
    // link to be closed once a page is done.
    bool connected() { return DriverOrNull() && Driver().Connected(); }

    // The register's command log reduced to the codes, in the order sent.
    QStringList log()
    {
        QStringList codes;
        for (const QString& line : device()->commandLog())
            codes << code(line);
        return codes;
    }
    // Registrations done on the current FN; after an FN swap the count starts again.
    int registrations()
    {
        int n = 0;
        device()->control([&](vkkt::Device& d) { n = fn(d)->registrationsDone(); });
        return n;
    }
    // The FN's unconfirmed count; unsent exposes it.
    int unsent()
    {
        int n = 0;
        device()->control([&](vkkt::Device& d) { n = fn(d)->unconfirmedCount(); });
        return n;
    }
    // Confirms up to the last document number. The "all sent" rows then expect no unsent
    // documents.
    void confirmAll()
    {
        device()->control([this](vkkt::Device& d) { fn(d)->confirm(fn(d)->lastDocumentNumber()); });
    }
    // Not trimmed, unlike the other file's helper, so callers trim when they need to.
    QString tableStr(int table, int row, int field)
    {
        QString v;
        device()->control([&](vkkt::Device& d) { v = d.tables().value(table, row, field).toString(); });
        return v;
    }

    // A registration straight through the driver (the state the check pages meet).
    void registerDirectly()
    {
        // Registers through the driver, bypassing the wizard, so the check pages meet a registered
        // register with unsent documents.
        zelmor::Zelmor& d = Driver();
        d.GetShortECRStatus(); // connected: the register's factory number is the one it has now
        d.setINN(INN10);
        d.setKKTRegistrationNumber(MakeRNM(QStringLiteral("1"), INN10, device()->serialNumber())); // the FN checks it against the factory number
        // Tax type 1 and work mode 0.
        d.setTaxType(1);
        d.setWorkMode(0);
        // userdata::fill writes the remaining user tables before the report.
        userdata::fill(*device());
        // Zero is success; anything else fails the calling test.
        QCOMPARE(d.FNBuildRegistrationReport(), 0);
        // Leaves the link closed, the state the pages are expected to start from.
        d.Disconnect();
    }

    // sampleRecord builds the wizard's parameter record from these four values.
    TRegParams record(bool firstTime, bool newFN) { return sampleRecord(firstTime, newFN, INN10, Serial); }

private Q_SLOTS:
    // Run once, before any device call.
    void initTestCase() { testenv::isolate(); }

    void init()
    {
        device()->setProfile(QStringLiteral("fn")); // a fresh register: new FN, factory tables, clock on time
        // The register gets Serial both in its state and in table 18, so RNMs built from Serial
        // agree with the FN's checks.
        device()->control([this](vkkt::Device& d) {
            d.state().serialNumber = Serial;
            d.tables().setValue(18, 1, 1, Serial);
            d.module<vkkt::OfdModel>()->setDelayMs(0);
        });
        // The log and tape start empty, so indexOf checks see only this test's commands.
        device()->clearCommandLog();
        device()->clearPrintTape();
        window = std::make_unique<TfmMain>(WizardPageTable());
        // Start shows the connect page, which creates the driver object the tests use.
        window->Start(); // the connect page makes the driver object
        QVERIFY(DriverOrNull());
    }
    void cleanup()
    {
        // Each test ends with no window, no driver, controller state reset, no injected results
        // and the printer not busy.
        window.reset();
        FreeDriver();
        Controller().Reset();
        device()->clearInjections();
        device()->setBusy(0, 0);
    }

    // ---- the state check ----

    void checkPageStates_data()
    {
        // Setup: whether a shift is opened, then closed, and whether all documents are then
        // confirmed.
        QTest::addColumn<bool>("openShift");
        QTest::addColumn<bool>("closeShift");
        QTest::addColumn<bool>("sendAll");
        // Expected: Next enabled, skip button visible, refresh enabled, the status text, and the
        // link still open.
        QTest::addColumn<bool>("next");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("keepsLink");
        // Registration and open-shift documents confirmed, but an open shift blocks: Next
        // disabled, no refresh.
        QTest::newRow("shift open, all sent") << true << false << true << false << false << false
                                              << "Внимание! Смена не закрыта.\nПродолжение невозможно" << false;
        // The registration and shift-open documents are the 2 unsent; refresh stays enabled and
        // the link stays open.
        QTest::newRow("shift open, 2 unsent") << true << false << false << false << false << true
                                              << "Внимание! Смена не закрыта.\nПродолжение невозможно" << true;
        // Opening and closing the shift leave 3 unsent documents: registration, open and close.
        // Skipping is offered.
        QTest::newRow("shift closed, 3 unsent") << true << true << false << false << true << true
                                                << "Внимание! Есть неотправленные сообщения для ОФД (3 шт.)\nПродолжение невозможно" << true;
        // The only state in which Next is enabled and the label is black.
        QTest::newRow("shift closed, all sent") << false << false << true << true << false << false
                                                << "Смена закрыта. Все сообщения отправлены в ОФД.\nНажмите \"Далее\" для продолжения" << false;
    }
    void checkPageStates()
    {
        QFETCH(bool, openShift);
        QFETCH(bool, closeShift);
        QFETCH(bool, sendAll);
        QFETCH(bool, next);
        QFETCH(bool, skip);
        QFETCH(bool, refresh);
        QFETCH(QString, status);
        QFETCH(bool, keepsLink);
        // Every row starts from a registered register.
        registerDirectly();
        if (openShift)
            QCOMPARE(Driver().OpenSession(), 0);
        if (closeShift)
            QCOMPARE(Driver().PrintReportWithCleaning(), 0);
        if (sendAll)
            confirmAll();
        // Disconnects, so the page opens its own link.
        Driver().Disconnect();
        ErrorCatcher errors;
        auto* p = show<TFmCheckStatusBeforeReRegistration>();
        QCOMPARE(errors.messages, QStringList());
        // The rows' expectations are compared one by one against the page.
        QCOMPARE(nextEnabled(), next);
        QCOMPARE(child(p, "btnSkipCheck")->isVisibleTo(p), skip);
        QCOMPARE(child(p, "btnRefresh")->isEnabled(), refresh);
        // The close-shift button is enabled only while a shift is open.
        QCOMPARE(child(p, "btnCloseSession")->isEnabled(), openShift && !closeShift);
        auto* label = child<QLabel>(p, "lblOFDStatus");
        QCOMPARE(label->text(), status);
        // Black when Next is enabled, red otherwise.
        QCOMPARE(label->palette().color(QPalette::WindowText), next ? Black : Red);
        // Documents still waiting keep the link open, and the driver may pass them on.
        QCOMPARE(connected(), keepsLink);
        // While the page stands, the OFD exchange is not suspended.
        QVERIFY(!Driver().OFDExchangeSuspended());
        // Leaving the page closes the link in every case.
        Controller().Home();
        QVERIFY(!connected());
        // After leaving, the link is closed and the exchange suspended.
        QVERIFY(Driver().OFDExchangeSuspended());
    }

    // The shell enables "Далее >" before a page shows; a check that fails must take it back.
    void failedCheckKeepsNextDisabled_data()
    {
        // The command code given an injected error.
        QTest::addColumn<int>("command");
        // 0x0011 fails the status read.
        QTest::newRow("status") << 0x0011;
        // 0xFF21 fails the exchange status read.
        QTest::newRow("exchange status") << 0xFF21;
    }
    void failedCheckKeepsNextDisabled()
    {
        QFETCH(int, command);
        // Error 0x50 (decimal 80) is injected, with count -1, until clearInjections runs.
        device()->injectResult(std::uint16_t(command), 0x50, -1);
        ErrorCatcher errors;
        auto* p = show<TFmCheckStatusBeforeReRegistration>();
        // One error box, reported as "Ошибка 80, ...", the decimal form of 0x50.
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY2(errors.messages[0].startsWith(QStringLiteral("Ошибка 80, ")), qPrintable(errors.messages[0]));
        QVERIFY(!nextEnabled());
        // Refresh stays enabled after the failure.
        QVERIFY(child(p, "btnRefresh")->isEnabled()); // the way to try again
        // The failure does not leave the link open.
        QVERIFY(!connected());
        // Once the register answers, a refresh lets the wizard on.
        device()->clearInjections();
        child(p, "btnRefresh")->click();
        // No new error after the refresh, and Next is enabled.
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY(nextEnabled());
    }

    void clockDifference_data()
    {
        // Seconds the register's clock runs ahead (negative: behind), and the expected text and
        // colour of lblTimeDiff.
        QTest::addColumn<int>("offsetSeconds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        // Equal clocks show green (0, 128, 0).
        QTest::newRow("same") << 0 << "время совпадает" << QColor(0, 128, 0);
        // Under a minute the text shows seconds only, with a leading space.
        QTest::newRow("59 s ahead") << 59 << " 59 сек." << Red;
        // From 60 s on, minutes and seconds appear: 60 gives "1 мин. 0 сек.".
        QTest::newRow("60 s ahead") << 60 << "1 мин. 0 сек." << Red;
        // Behind shows the magnitude only: -125 s gives 2 min 5 s, with no sign.
        QTest::newRow("2 min 5 s behind") << -125 << "2 мин. 5 сек." << Red;
    }
    void clockDifference()
    {
        QFETCH(int, offsetSeconds);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        // The offset is in milliseconds.
        device()->setClockOffset(qint64(offsetSeconds) * 1000);
        auto* p = show<TFmCheckStatusBeforeRegistration>();
        auto* kkt = child<QLabel>(p, "lblTimeKKT");
        auto* pc = child<QLabel>(p, "lblTimePC");
        auto* diff = child<QLabel>(p, "lblTimeDiff");
        // The two clocks are read a moment apart: when a second boundary falls between the reads,
        // look again.
        bool seen = false;
        // At most 5 reads; a second boundary falling between the two clock reads makes the shown
        // difference one off.
        for (int attempt = 0; attempt < 5 && !seen; ++attempt) {
            // Both labels must parse as dd.MM.yyyy hh:mm:ss.
            const auto parse = [](QLabel* l) { return QDateTime::fromString(l->text(), QStringLiteral("dd.MM.yyyy hh:mm:ss")); };
            QVERIFY(parse(kkt).isValid());
            QVERIFY(parse(pc).isValid());
            // The label text is judged only when the two shown times differ by exactly the offset.
            if (parse(pc).secsTo(parse(kkt)) == offsetSeconds) {
                seen = true;
                QCOMPARE(diff->text(), text);
                QCOMPARE(diff->palette().color(QPalette::WindowText), color);
            } else {
                // Reads both clocks again.
                p->UpdateState();
            }
        }
        // Fails if no read out of 5 showed the exact offset.
        QVERIFY(seen);
    }

    // "Закрыть смену": an open receipt is cancelled first, then the shift is closed and checked again.
    void closeShift_data()
    {
        // The receipt-open row puts the register in mode 8 before the page opens.
        QTest::addColumn<bool>("receiptOpen");
        QTest::newRow("shift open") << false;
        QTest::newRow("receipt open") << true;
    }
    void closeShift()
    {
        QFETCH(bool, receiptOpen);
        // Registered, a shift open and all documents confirmed, so the close-shift button is the
        // only way on.
        registerDirectly();
        QCOMPARE(Driver().OpenSession(), 0);
        confirmAll();
        // An OFD server: the virtual OFD confirms the closing report at once (no delay here).
        device()->control([](vkkt::Device& d) {
            // An OFD server and port in table 19, so the zero-delay virtual OFD confirms the
            // closing report.
            d.tables().setValue(19, 1, 1, QStringLiteral("ofd.example.ru"));
            d.tables().setValue(19, 1, 2, 7777);
        });
        Driver().Disconnect();
        // Mode 8 for the row named "receipt open".
        if (receiptOpen)
            device()->setMode(8);
        auto* p = show<TFmCheckStatusBeforeCloseFN>();
        // With the shift open, Next starts disabled.
        QVERIFY(!nextEnabled());
        // Cleared, so the log holds only what the click sends.
        device()->clearCommandLog();
        child(p, "btnCloseSession")->click();
        const QStringList codes = log();
        // "FE 50" is taken as the cancel and "41" as the shift close, the order the comment above
        // the test names.
        const int cancel = int(codes.indexOf(QStringLiteral("FE 50")));
        const int z = int(codes.indexOf(QStringLiteral("41")));
        QVERIFY(z >= 0);
        // The cancel appears only in the receipt-open row, and it comes before the close.
        QCOMPARE(cancel >= 0, receiptOpen);
        if (receiptOpen)
            QVERIFY(cancel < z);
        // After closing, the page checks again: the button is disabled, Next enabled and the label
        // says all is sent.
        QVERIFY(!child(p, "btnCloseSession")->isEnabled());
        QVERIFY(nextEnabled());
        QCOMPARE(child<QLabel>(p, "lblOFDStatus")->text(), QStringLiteral("Смена закрыта. Все сообщения отправлены в ОФД.\nНажмите \"Далее\" для продолжения"));
        // The click does not leave the link open.
        QVERIFY(!connected());
    }

    void syncClock()
    {
        // 3600 s ahead, so the label reads "60 " minutes first.
        device()->setClockOffset(3600 * 1000);
        auto* p = show<TFmCheckStatusBeforeRegistration>();
        QCOMPARE(child<QLabel>(p, "lblTimeDiff")->text().left(3), QStringLiteral("60 "));
        device()->clearCommandLog();
        ErrorCatcher errors;
        child(p, "btnSyncTime")->click();
        QCOMPARE(errors.messages, QStringList());
        const QStringList codes = log();
        // Commands 22, 23 and 21 must be sent in that order.
        QVERIFY(codes.indexOf(QStringLiteral("22")) >= 0);
        QVERIFY(codes.indexOf(QStringLiteral("22")) < codes.indexOf(QStringLiteral("23")));
        QVERIFY(codes.indexOf(QStringLiteral("23")) < codes.indexOf(QStringLiteral("21")));
        // Afterwards the register is within 2 s of the PC.
        QVERIFY2(qAbs(device()->clockOffset()) < 2000, qPrintable(QString::number(device()->clockOffset())));
        const QString diff = child<QLabel>(p, "lblTimeDiff")->text();
        // Either equal, or 1 s off when a second boundary fell between the reads.
        QVERIFY2(diff == QStringLiteral("время совпадает") || diff == QStringLiteral(" 1 сек."), qPrintable(diff));
        QVERIFY(!connected());
    }

    void syncClockRefusedWithShiftOpen()
    {
        // With a shift open, the register is expected to refuse setting the clock.
        registerDirectly();
        QCOMPARE(Driver().OpenSession(), 0);
        Driver().Disconnect();
        device()->setClockOffset(600 * 1000);
        auto* p = show<TFmCheckStatusBeforeReRegistration>();
        ErrorCatcher errors;
        child(p, "btnSyncTime")->click();
        // The refusal shows up as one error box starting with "Ошибка ".
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY(errors.messages[0].startsWith(QStringLiteral("Ошибка ")));
        // The offset stays at 600 s, give or take 10 ms.
        QVERIFY(qAbs(device()->clockOffset() - 600 * 1000) < 10);
        QVERIFY(!connected());
    }

    // "Пропустить проверку..." goes on although documents wait for the OFD.
    void skipCheck()
    {
        // The registration document is still unsent, so the check blocks and offers skipping.
        registerDirectly();
        auto* p = show<TFmCheckStatusBeforeReRegistration>();
        QVERIFY(!nextEnabled());
        QVERIFY(child(p, "btnSkipCheck")->isVisibleTo(p));
        child(p, "btnSkipCheck")->click();
        // Skipping goes straight to the client-type page, with the check page as its PrevPage for
        // going back.
        QCOMPARE(current(), QStringLiteral("TfmSelectClientType"));
        QCOMPARE(Controller().CurrentPage->PrevPage, p);
        // Skipping suspends the OFD exchange.
        QVERIFY(Driver().OFDExchangeSuspended());
    }

    // A first registration stops at the check, before any table is written, when the FN is
    // registered already or not in the phase for it.
    void registrationStateOfFN_data()
    {
        // The FN life phase, and the start of the problem text, empty when registration may go on.
        QTest::addColumn<int>("lifeState");
        QTest::addColumn<QString>("problem");
        // Phase 1 is the only one that allows a first registration.
        QTest::newRow("ready") << 1 << "";
        QTest::newRow("not set up") << 0 << "ФН не готов к регистрации (фаза жизни 0).\r\nЗамените ФН";
        QTest::newRow("registered") << 3 << "ККТ уже зарегистрирована.";
        QTest::newRow("archive closed") << 7 << "Фискальный режим ФН закрыт";
        // Phases 7 and 15 give the same closed-archive text.
        QTest::newRow("closed, data sent") << 15 << "Фискальный режим ФН закрыт";
    }
    void registrationStateOfFN()
    {
        QFETCH(int, lifeState);
        QFETCH(QString, problem);
        // Tested as a pure function; no register is involved.
        const QString text = RegistrationFNStateProblem(lifeState);
        // An empty expectation demands empty text; otherwise only the start is compared.
        QVERIFY2(problem.isEmpty() ? text.isEmpty() : text.startsWith(problem), qPrintable(text));
    }
    void registeredRegisterIsNotRegisteredAgain()
    {
        // Registered, with all documents confirmed, so only the registered state can block.
        registerDirectly();
        confirmAll();
        device()->clearCommandLog();
        ErrorCatcher errors;
        // No error box: the state is reported on the label instead.
        auto* p = show<TFmCheckStatusBeforeRegistration>();
        QCOMPARE(errors.messages, QStringList());
        QVERIFY(!nextEnabled());
        auto* label = child<QLabel>(p, "lblOFDStatus");
        QVERIFY2(label->text().startsWith(QStringLiteral("ККТ уже зарегистрирована.")), qPrintable(label->text()));
        QCOMPARE(label->palette().color(QPalette::WindowText), Red);
        QVERIFY(!connected());
        // Nor by a way around the disabled button.
        QString refusal;
        try {
            // Next() is called directly; it refuses by throwing EWizardError with the same text.
            p->Next();
        } catch (const EWizardError& e) {
            refusal = e.Message();
        }
        QVERIFY2(refusal.startsWith(QStringLiteral("ККТ уже зарегистрирована.")), qPrintable(refusal));
        // No table was written, either by the check or by the refused Next().
        QVERIFY(!log().contains(QStringLiteral("1E")));
        QVERIFY(!connected());
    }

    void checkVariantsGoOn_data()
    {
        // 0 is the registration check, 1 the re-registration check, 2 the closing check.
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("following");
        QTest::newRow("before registration") << 0 << "TfmEnterSerial";
        QTest::newRow("before re-registration") << 1 << "TfmSelectClientType";
        QTest::newRow("before closing the FN") << 2 << "TfmBeforeCloseFN";
    }
    void checkVariantsGoOn()
    {
        QFETCH(int, variant);
        QFETCH(QString, following);
        // Variants 1 and 2 need a registered FN; variant 0 needs one that is not yet registered.
        if (variant != 0) // a first registration wants an FN that is not registered yet
            registerDirectly();
        // With all documents confirmed, each variant's check passes.
        confirmAll();
        // Each variant is shown as a TParamPage, so Caption() and Next() are called the same way
        // on each.
        TParamPage* p = variant == 0   ? static_cast<TParamPage*>(show<TFmCheckStatusBeforeRegistration>())
                        : variant == 1 ? static_cast<TParamPage*>(show<TFmCheckStatusBeforeReRegistration>())
                                       : static_cast<TParamPage*>(show<TFmCheckStatusBeforeCloseFN>());
        // All three share the caption "Проверка состояния".
        QCOMPARE(p->Caption(), QStringLiteral("Проверка состояния"));
        QVERIFY(nextEnabled());
        // Next() records the following page class in the controller rather than switching pages.
        p->Next();
        QCOMPARE(QString::fromLatin1(Controller().NextPageClass->className()), following);
        // The check leaves the link closed in every variant.
        QVERIFY(!connected());
    }

    // ---- the run ----

    // The order of the steps as the register sees them.
    void registrationRun_data()
    {
        // firstTime and newFN pick the record and the setup; cashierINN is sent as a tag when not
        // empty; build is the report command expected.
        QTest::addColumn<bool>("firstTime");
        QTest::addColumn<bool>("newFN");
        QTest::addColumn<QString>("cashierINN");
        QTest::addColumn<QString>("build");
        QTest::newRow("registration") << true << false << "" << BuildRegistration;
        QTest::newRow("registration with a cashier INN") << true << false << CashierINN << BuildRegistration;
        QTest::newRow("re-registration") << false << false << "" << BuildReregistration;
        // A new FN in a register of the standard layout begins with a registration report.
        QTest::newRow("FN replacement") << false << true << "" << BuildRegistration;
    }
    void registrationRun()
    {
        QFETCH(bool, firstTime);
        QFETCH(bool, newFN);
        QFETCH(QString, cashierINN);
        QFETCH(QString, build);
        // Re-registration rows need an existing registration; the FN row then swaps in a fresh FN.
        if (!firstTime) {
            registerDirectly();
            if (newFN)
                device()->control([this](vkkt::Device& d) { fn(d)->replace(true); });
        }
        // The count before the run, compared after it.
        const int before = registrations();
        TRegParams p = record(firstTime, newFN);
        p.CashierINN = cashierINN;
        device()->clearCommandLog();
        // The run must leave the driver's timeout as it found it.
        const int timeout = Driver().Timeout();
        // Runs the run pages' registration directly, not through the page.
        PerformRegistration(p);
        QCOMPARE(Driver().Timeout(), timeout);
        // Disconnects, so the log and table reads below see the finished state.
        DisconnectDriver();
        const QStringList codes = log();
        // The document open must come first, and the chosen report after it.
        const int begin = int(codes.indexOf(BeginRegistration));
        const int built = int(codes.indexOf(build));
        QVERIFY2(begin >= 0 && built > begin, qPrintable(codes.join(u',')));
        // The other report command never appears.
        QCOMPARE(codes.indexOf(build == BuildRegistration ? BuildReregistration : BuildRegistration), -1);
        // The tables are written before the document opens (no reasons to write at format 1.05).
        QVERIFY(codes.mid(0, begin).contains(WriteTable));
        QVERIFY(!codes.mid(begin, built - begin).contains(WriteTable));
        // The tag is sent only when a cashier INN is set, and only between the open and the
        // report.
        const int tag = int(codes.indexOf(SendTag));
        QCOMPARE(tag >= 0, !cashierINN.isEmpty());
        if (tag >= 0)
            QVERIFY(begin < tag && tag < built);
        // A successful run never cancels.
        QCOMPARE(codes.indexOf(CancelDocument), -1);
        // A fresh FN counts from 1; otherwise the count grows by one.
        QCOMPARE(registrations(), newFN ? 1 : before + 1);
        QCOMPARE(tableStr(18, 1, 7), p.User);
        QCOMPARE(tableStr(18, 1, 9), p.Address);
        QCOMPARE(tableStr(18, 1, 14), p.PayPlace);
        QCOMPARE(tableStr(19, 1, 1), p.OFDServer);
        // The FN pads the INN in table 18, hence the trim here.
        QCOMPARE(tableStr(18, 1, 2).trimmed(), INN10);
    }

    // The reasons go into the register while the document is open; bit 31 survives the signed
    // table value.
    void reasonMaskReachesTheRegister()
    {
        // A re-registration at format 1.2 with only the extended mask set.
        registerDirectly();
        TRegParams p = record(false, false);
        p.FFD = 4;
        p.ReasonCode = 0;
        // 0x80000004: bit 31 and bit 2.
        p.ReasonCodesEx = 0x80000004u;
        p.ServerKM = QStringLiteral("km.example.ru");
        p.PortKM = 7790;
        device()->clearCommandLog();
        PerformRegistration(p);
        DisconnectDriver();
        const QStringList codes = log();
        const int begin = int(codes.indexOf(BeginRegistration));
        // The reason mask is written to a table after the document opens.
        QVERIFY(codes.mid(begin).contains(WriteTable));
        quint32 mask = 0;
        // The table keeps the mask as a signed value; 0x80000004 reads as -2147483644, and the
        // cast back to quint32 restores 0x80000004.
        device()->control([&](vkkt::Device& d) { mask = quint32(d.tables().intValue(18, 1, 22)); });
        QCOMPARE(mask, 0x80000004u);
        // The KM server reaches table 19, field 5.
        QCOMPARE(tableStr(19, 1, 5), p.ServerKM);
        // The first registration plus this one.
        QCOMPARE(registrations(), 2);
    }

    // A failure once the document is open cancels it; the tables keep what was written.
    void failedRunCancelsTheDocument_data()
    {
        // The command given the error, the error, and whether a cashier INN tag is sent.
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("withTag");
        // 0x33 (decimal 51) on the report.
        QTest::newRow("the report") << 0xFF0F << 0x33 << false;
        // 0x02 on the open itself.
        QTest::newRow("the begin") << 0xFF0A << 0x02 << false;
        // The tag command fails only when a cashier INN makes the run send it.
        QTest::newRow("the cashier's INN") << 0xFF3F << 0x33 << true;
    }
    void failedRunCancelsTheDocument()
    {
        QFETCH(int, command);
        QFETCH(int, error);
        QFETCH(bool, withTag);
        // The page is shown before the parameters are set, so OnShow runs again below to read
        // them.
        auto* p = show<TfmFiscalizationBefore>();
        Controller().RegParams = record(true, false);
        if (withTag)
            Controller().RegParams.CashierINN = CashierINN;
        p->OnShow();
        // Count 1: only the next such command fails, which is why the second click below succeeds.
        device()->injectResult(std::uint16_t(command), error, 1);
        device()->clearCommandLog();
        ErrorCatcher errors;
        mainButton("btnNext")->click();
        QCOMPARE(errors.messages.size(), 1);
        // The message gives the error in decimal: 0x33 becomes "Ошибка 51, ".
        QVERIFY2(errors.messages[0].startsWith(QStringLiteral("Ошибка %1, ").arg(error)), qPrintable(errors.messages[0]));
        // The page stays after a failure.
        QCOMPARE(Controller().CurrentPage, p);
        const QStringList codes = log();
        // The last cancel comes after the last failing command; asprintf turns 0xFF0F into "FF
        // 0F".
        QVERIFY(codes.lastIndexOf(CancelDocument) > codes.lastIndexOf(QString::asprintf("%02X %02X", command >> 8, command & 0xFF)));
        int open = -1;
        device()->control([&](vkkt::Device& d) { open = fn(d)->openDocument(); });
        // No document is left open in the FN.
        QCOMPARE(open, int(vkkt::OpenNone));
        QCOMPARE(registrations(), 0);
        // Tables written before the failure keep their values; the user name from the record
        // stays.
        QCOMPARE(tableStr(18, 1, 7), QStringLiteral("ООО Ромашка"));
        // The link is closed even after a failure.
        QVERIFY(!connected());
        // The register answers again: the same step registers.
        mainButton("btnNext")->click();
        // The retry adds no error and reaches the result page with one registration.
        QCOMPARE(errors.messages.size(), 1);
        QCOMPARE(current(), QStringLiteral("TfmFiscalizationInfo"));
        QCOMPARE(registrations(), 1);
    }

    void confirmationPage()
    {
        // A re-registration record with no factory number; the page is expected to fill one in.
        Controller().RegParams = record(false, false);
        Controller().RegParams.KKTSerial.clear();
        auto* p = show<TfmFiscalizationBefore>();
        QCOMPARE(child<QLabel>(p, "lblHeading")->text(), QStringLiteral("Будет произведена перерегистрация ККТ со следующими параметрами:"));
        // Showing the page reads the factory number from the register into the record.
        QCOMPARE(Controller().RegParams.KKTSerial, Serial);
        QString fnSerial;
        device()->control([&](vkkt::Device& d) { fnSerial = fn(d)->serial(); });
        // The FN serial is read in the same way.
        QCOMPARE(Controller().RegParams.FNSerial, fnSerial);
        // The confirmation slip is 80 characters wide.
        QCOMPARE(p->Slip().Width(), 80);
        const QStringList lines = child<QPlainTextEdit>(p, "memInfo")->toPlainText().split(u'\n');
        // The memo shows exactly the slip's lines.
        QCOMPARE(lines, p->Slip().Lines());
        // Labels are padded to one column, then ": " and the value; the RNM line comes first.
        QCOMPARE(lines.first(), QStringLiteral("РНМ ККТ:                : %1").arg(Controller().RegParams.RNM));
        QVERIFY(lines.contains(QStringLiteral("ЗН ФН:                  : %1").arg(fnSerial)));
        // The re-registration reason line names the changed details.
        QVERIFY(lines.contains(QStringLiteral("Причина перерегистр.:   : Изменение реквизитов")));
        // lblDone stays hidden until a run has been made on this pass.
        QVERIFY(!child<QLabel>(p, "lblDone")->isVisibleTo(p));
        // Showing the page does not leave the link open.
        QVERIFY(!connected());
        Controller().RegParams.FirstTime = true;
        // With FirstTime set, the heading switches to registration.
        p->OnShow();
        QCOMPARE(child<QLabel>(p, "lblHeading")->text(), QStringLiteral("Будет произведена регистрация ККТ со следующими параметрами:"));
    }

    // Back from the result page and forward again shows the same result: one pass, one report.
    void onePassRegistersOnce()
    {
        // One registration exists, so this run makes the second.
        registerDirectly();
        Controller().RegParams = record(false, false);
        auto* before = show<TfmFiscalizationBefore>();
        mainButton("btnNext")->click();
        QCOMPARE(current(), QStringLiteral("TfmFiscalizationInfo"));
        QCOMPARE(registrations(), 2);
        // The document the page's run produced on this pass.
        const quint32 doc = before->PassDocument();
        QVERIFY(doc > 0);
        QCOMPARE(Controller().RegParams.DocNumber, int(doc));

        // Back to the confirmation page without leaving the pass.
        mainButton("btnPrev")->click();
        QCOMPARE(current(), QStringLiteral("TfmFiscalizationBefore"));
        // lblDone marks that this pass has already registered.
        QVERIFY(child<QLabel>(before, "lblDone")->isVisibleTo(before));
        device()->clearCommandLog();
        ErrorCatcher errors;
        mainButton("btnNext")->click();
        // Forward again on the same pass: no error, no new registration, no document opened, and
        // the same document number.
        QCOMPARE(errors.messages, QStringList());
        QCOMPARE(current(), QStringLiteral("TfmFiscalizationInfo"));
        QCOMPARE(registrations(), 2);
        QCOMPARE(log().indexOf(BeginRegistration), -1);
        QCOMPARE(Controller().RegParams.DocNumber, int(doc));

        // A new pass (the page reached forward again) registers anew.
        show<TfmFiscalizationBefore>();
        // A forward arrival starts a new pass: lblDone is hidden again.
        QVERIFY(!child<QLabel>(before, "lblDone")->isVisibleTo(before));
        mainButton("btnNext")->click();
        // The new pass registers again, with a later document number.
        QCOMPARE(registrations(), 3);
        QVERIFY(before->PassDocument() > doc);
    }

    // ---- the result ----

    void resultPage()
    {
        // A first registration run through the page.
        Controller().RegParams = record(true, false);
        show<TfmFiscalizationBefore>();
        mainButton("btnNext")->click();
        auto* p = page<TfmFiscalizationInfo>();
        QCOMPARE(Controller().CurrentPage, p);
        // The result page closes the link after reading.
        QVERIFY(!connected());
        const TRegParams& r = Controller().RegParams;
        vkkt::FnRegistration copy;
        // The FN's own record, compared field by field with the page's parameters.
        device()->control([&](vkkt::Device& d) { copy = fn(d)->registrations().last(); });
        QCOMPARE(r.DocNumber, int(copy.document));
        QCOMPARE(r.FiscalSign, QString::number(copy.fiscalSign));
        QCOMPARE(r.INN, INN10); // the FN pads it; the page trims
        QCOMPARE(r.RNM, MakeRNM(QStringLiteral("1"), INN10, Serial));
        // Compared as report text, so precision below what the report shows is not at stake.
        QCOMPARE(ReportDateTimeText(r.DateTime), ReportDateTimeText(copy.time));
        QCOMPARE(r.KKTSerial, Serial);
        QCOMPARE(r.User, QStringLiteral("ООО Ромашка"));
        QCOMPARE(r.OFDINN, QStringLiteral("7704211201"));
        QCOMPARE(r.VersionKKT, QStringLiteral("001"));
        QCOMPARE(r.DocType, 1);
        QCOMPARE(child<QLabel>(p, "lblHeading")->text(), QStringLiteral("Произведена фискализация ККТ со следующими параметрами:"));
        // The X5 save button is hidden on this page.
        QVERIFY(!child(p, "btnSaveX5")->isVisibleTo(p));

        // The printer's font 1 holds 576 / 12 = 48 characters.
        QCOMPARE(p->Slip().Width(), 48);
        // The slip's width follows the printer font: 576 / 12 = 48.
        const QStringList lines = child<QPlainTextEdit>(p, "memReport")->toPlainText().split(u'\n');
        QCOMPARE(lines, p->Slip().Lines());
        // The title is 19 characters, centred in 48: (48 - 19) / 2 rounds down to 14 spaces.
        QCOMPARE(lines.first(), QString(14, u' ') + QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ"));
        // Right-aligned: "Номер ФД:" is 9 characters, so document 1 gets 48 - 9 - 1 = 38 spaces.
        QVERIFY(lines.contains(QStringLiteral("Номер ФД:") + QString(48 - 9 - QString::number(copy.document).size(), u' ') + QString::number(copy.document)));
        // 17 label characters and a 10-digit INN leave 21 spaces.
        QVERIFY(lines.contains(QStringLiteral("ИНН пользователя:") + QString(48 - 17 - 10, u' ') + INN10));
        // No line may exceed the slip's 48 characters.
        for (const QString& line : lines)
            QVERIFY2(line.size() <= 48, qPrintable(line));
        // The report is read-only.
        QVERIFY(child<QPlainTextEdit>(p, "memReport")->isReadOnly());

        // The tape: the report's lines, a feed, a cut.
        device()->clearPrintTape();
        // The test expects no error and a single information box after printing.
        ErrorCatcher errors;
        Boxes boxes;
        child(p, "btnPrint")->click();
        QCOMPARE(errors.messages, QStringList());
        QCOMPARE(boxes.seen, QStringList{QStringLiteral("Информация|Чек для регистрации в ЛК ОФД напечатан.")});
        const QStringList tape = device()->printTape();
        // At least the lines, 8 feed lines and the cut.
        QVERIFY2(tape.size() >= lines.size() + 8 + 1, qPrintable(tape.join(u'\n')));
        QCOMPARE(tape.mid(0, lines.size()), lines);
        // Eight empty lines follow the report, and the tape ends in the "----" cut.
        QCOMPARE(tape.mid(lines.size(), 8), QStringList(8, QString()));
        QCOMPARE(tape.last(), QStringLiteral("----"));
        QVERIFY(!connected());
    }

    // A busy printer gets the same line again; a line it refuses is reported, the rest printed.
    void printRetries_data()
    {
        // busy is how often command 0x0017 answers 80; refused is how often it answers 0x33;
        // message is the expected error, with %1 for the line count.
        QTest::addColumn<int>("busy");
        QTest::addColumn<int>("refused");
        QTest::addColumn<QString>("message");
        // Two or four busy answers are retried, and every line prints.
        QTest::newRow("busy twice") << 2 << 0 << "";
        QTest::newRow("busy four times") << 4 << 0 << "";
        QTest::newRow("one line refused") << 0 << 1 << "Не напечатано строк отчета: 1 из %1";
        // After five busy answers the line is given up, like a refused one.
        QTest::newRow("busy five times: the line is given up") << 5 << 0 << "Не напечатано строк отчета: 1 из %1";
    }
    void printRetries()
    {
        QFETCH(int, busy);
        QFETCH(int, refused);
        QFETCH(QString, message);
        // A first registration to reach the result page.
        Controller().RegParams = record(true, false);
        show<TfmFiscalizationBefore>();
        mainButton("btnNext")->click();
        auto* p = page<TfmFiscalizationInfo>();
        const QStringList lines = p->Slip().Lines();
        device()->clearPrintTape();
        // The injection hits the first printed line.
        if (busy)
            device()->injectResult(0x0017, 80, busy);
        if (refused)
            device()->injectResult(0x0017, 0x33, refused);
        ErrorCatcher errors;
        Boxes boxes;
        child(p, "btnPrint")->click();
        // The message counts the lost lines against the total, for example "1 из 30" for a 30-line
        // slip.
        QCOMPARE(errors.messages, message.isEmpty() ? QStringList() : QStringList{message.arg(lines.size())});
        // The success box appears only when every line printed.
        QCOMPARE(boxes.seen.size(), message.isEmpty() ? 1 : 0); // success only when all was printed
        const QStringList tape = device()->printTape();
        // With a line lost, the tape holds every line except the first.
        QCOMPARE(tape.mid(0, lines.size() - (message.isEmpty() ? 0 : 1)), message.isEmpty() ? lines : lines.mid(1));
        // The cut follows even after a lost line.
        QCOMPARE(tape.last(), QStringLiteral("----"));
    }

    void saveReport()
    {
        Controller().RegParams = record(true, false);
        show<TfmFiscalizationBefore>();
        mainButton("btnNext")->click();
        auto* p = page<TfmFiscalizationInfo>();
        // The report is saved into this temporary directory.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("отчет"));
        // The directory first, then the typed name: selectFile() with a whole path moves the
        // dialog's folder asynchronously, and the name could land in the old one.
        // The dialog opens in the user's documents folder.
        QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
        QCOMPARE(ReportFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QString opened;
        // Runs on the modal file dialog: records the folder it opened in, then moves it to the
        // temporary directory and accepts a typed name.
        onModal([&dir, &opened](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            QVERIFY(dlg);
            opened = dlg->directory().absolutePath();
            dlg->setDirectory(dir.path());
            dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("отчет"));
            static_cast<QDialog*>(dlg)->accept();
        });
        child(p, "btnSave")->click();
        // The dialog opened in ReportFolder().
        QCOMPARE(opened, QDir(ReportFolder()).absolutePath());
        // The page appends ".txt" to the typed name.
        QFile f(path + QStringLiteral(".txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file is the slip's lines, each ended by a newline.
        QCOMPARE(QString::fromUtf8(f.readAll()), p->Slip().Lines().join(u'\n') + u'\n');
    }

    // ---- the other jobs ----

    void calculationStateReport()
    {
        // Not registered yet, so the first click must fail.
        auto* p = show<TfmCalculationStateReport>();
        // A register that is not registered yet refuses; the page stays.
        ErrorCatcher errors;
        mainButton("btnNext")->click();
        QCOMPARE(errors.messages.size(), 1);
        // The refusal is error 2.
        QVERIFY(errors.messages[0].startsWith(QStringLiteral("Ошибка 2, ")));
        // The page stays after the refusal, with the link closed.
        QCOMPARE(Controller().CurrentPage, p);
        QVERIFY(!connected());

        // After registering, the same click prints.
        registerDirectly();
        device()->clearPrintTape();
        QString told;
        // Records the text of the success box and accepts it.
        onModal([&told](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            told = box->text();
            box->accept();
        });
        mainButton("btnNext")->click();
        QCOMPARE(told, QStringLiteral("Отчет успешно распечатан"));
        // Success returns to the job list.
        QCOMPARE(current(), QStringLiteral("TfmSelectWorkType"));
        // The printed tape contains the report title.
        QVERIFY(device()->printTape().join(u'\n').contains(QStringLiteral("ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ")));
        // No further error.
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY(!connected());
    }

    // A name of blanks is no name: nothing is written.
    void beforeCloseFNWantsAName()
    {
        // The table value before the test, expected unchanged.
        const QString admin = tableStr(2, 30, 2);
        auto* p = show<TfmBeforeCloseFN>();
        auto* edit = child<QLineEdit>(p, "edtCashier");
        // At most 64 characters.
        QCOMPARE(edit->maxLength(), 64);
        ErrorCatcher errors;
        edit->setText(QStringLiteral("   "));
        mainButton("btnNext")->click();
        // Blanks count as empty: the request for a name appears and nothing is written.
        QCOMPARE(errors.messages, QStringList{QStringLiteral("Введите имя и должность кассира")});
        QCOMPARE(Controller().CurrentPage, p);
        QCOMPARE(tableStr(2, 30, 2), admin);
    }

    void closeFN_data()
    {
        // registered picks the setup; status is the expected start of lblStatus; color its
        // expected colour.
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("color");
        QTest::newRow("registered FN") << true << "Архив ФН успешно закрыт " << Black;
        // An unregistered FN refuses with error 2.
        QTest::newRow("FN not registered") << false << "Ошибка при закрытии архива ФН: 2, " << Red;
    }
    void closeFN()
    {
        QFETCH(bool, registered);
        QFETCH(QString, status);
        QFETCH(QColor, color);
        // Only the registered row has an archive that can be closed.
        if (registered)
            registerDirectly();
        auto* before = show<TfmBeforeCloseFN>();
        ErrorCatcher errors;
        mainButton("btnNext")->click();
        // An empty name is refused first.
        QCOMPARE(errors.messages, QStringList{QStringLiteral("Введите имя и должность кассира")});
        QCOMPARE(Controller().CurrentPage, before);
        child<QLineEdit>(before, "edtCashier")->setText(QStringLiteral("Петров П. П., администратор"));
        mainButton("btnNext")->click();
        // The closing result goes to the label, not to an error box, so the count stays at one.
        QCOMPARE(errors.messages.size(), 1);
        // The name is written to table 2, row 30, field 2 before the close.
        QCOMPARE(tableStr(2, 30, 2), QStringLiteral("Петров П. П., администратор"));
        auto* p = page<TfmCloseFN>();
        QCOMPARE(Controller().CurrentPage, p);
        auto* label = child<QLabel>(p, "lblStatus");
        QVERIFY2(label->text().startsWith(status), qPrintable(label->text()));
        // After the error number comes the description.
        if (!registered)
            QVERIFY(label->text().size() > status.size()); // the description follows
        else
            QCOMPARE(label->text(), status);
        QCOMPARE(label->palette().color(QPalette::WindowText), color);
        bool closed = false;
        device()->control([&](vkkt::Device& d) { closed = fn(d)->closed(); });
        // The FN is closed only in the registered row.
        QCOMPARE(closed, registered);
        // The X5 panel stays hidden.
        QVERIFY(!child<QWidget>(p, "pnlX5")->isVisibleTo(p));
        QVERIFY(!connected());
        // Back and "Далее" again do not close the FN a second time.
        if (registered) {
            device()->clearCommandLog();
            mainButton("btnPrev")->click();
            QCOMPARE(Controller().CurrentPage, before);
            mainButton("btnNext")->click();
            QCOMPARE(Controller().CurrentPage, p);
            // "FF 14", taken as the close command, is not sent again.
            QVERIFY(!log().contains(QStringLiteral("FF 14")));
            // The label keeps the first result.
            QCOMPARE(label->text(), status);
            QVERIFY(!connected());
        }
        // Next on the result page leads back to the job list.
        mainButton("btnNext")->click();
        QCOMPARE(current(), QStringLiteral("TfmSelectWorkType"));
    }

    void ofdExchangeState()
    {
        // Registered and a shift open, nothing confirmed.
        registerDirectly();
        QCOMPARE(Driver().OpenSession(), 0);
        Driver().Disconnect();
        auto* p = show<TfmOFDExchangeState>();
        auto* label = child<QLabel>(p, "lblStatus");
        // The registration and shift-open documents make 2 unsent.
        QCOMPARE(label->text(), QStringLiteral("Кол-во неотправленных документов в ОФД: 2\nПроверьте настройки соединения с Интернет"));
        QVERIFY(!connected());
        // Next stays enabled with documents unsent; this page only reports.
        QVERIFY(nextEnabled());
        confirmAll();
        // After confirming, a refresh shows everything sent.
        child(p, "btnRefresh")->click();
        QCOMPARE(label->text(), QStringLiteral("Все документы успешно отправлены в ОФД\nНажмите \"Далее\""));
        QVERIFY(!connected());
        // The page leads to the final page, which returns to the connect page at index 0.
        mainButton("btnNext")->click();
        QCOMPARE(current(), QStringLiteral("TfmFinalMessage"));
        mainButton("btnNext")->click();
        QCOMPARE(current(), QStringLiteral("TfmConnectDevice"));
        QCOMPARE(window->PageIndex(), 0);
    }
};

// QTEST_MAIN builds the application object the widgets need and runs every private slot.
QTEST_MAIN(TestRunPages)
#include "tst_runpages.moc"
