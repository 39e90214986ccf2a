// Each job of the wizard driven end to end in its main window, page by page with "Далее >", on a
// fresh embedded register; then the register's tables and the FN's documents are checked. The
// test bench's FN page, opened in the same process, finds what the wizard made.
#include "modalhelper.h"
#include "testenv.h"
#include "wizardtest.h"

#include "pages/fn/fn.h"
#include "protocol/innrnm.h"
#include "pages/print/printertypes.h"
#include "shell/errorbox.h"
#include "vkkt/core/device.h"
#include "vkkt/fn/fn.h"
#include "vkkt/ofd/ofd.h"
#include "vkkt/core/registry.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/ofdtemplates.h"
#include "wizard/pages/searchdevice.h"
#include "wizard/search/comportutils.h"
#include "wizard/shell/mainform.h"
#include "wizard/shell/pagetable.h"
#include "zelmor/driversettings.h"
#include "protocol/ffd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace wizardtest;
namespace ffd = zelmor::ffd;

// A helper's failed check ends the test that called it.
#define STEP(call)                                                                                                                         \
    do {                                                                                                                                   \
        call;                                                                                                                              \
        if (QTest::currentTestFailed())                                                                                                    \
            return;                                                                                                                        \
    } while (false)

namespace {

// Factory number typed on the serial page. It is also fed into every MakeRNM call here, so the RNM
// the wizard sends, the tables and the document tags can only agree if the register keeps this
// number.
const QString Serial = QStringLiteral("0009876543");
// Ten-digit INN of the legal-entity case. The replacement test also expects it to stand in edtINN
// after the FN is changed.
const QString LegalINN = QStringLiteral("7707083893");
// Twelve-digit INN of the person case, used by person12 and the 1.2 re-registration row.
const QString PersonINN = QStringLiteral("500100732259");
// Typed into edtCashierINN only by person12; registration12 expects it back in tag 1203 of the
// first document.
const QString CashierINN = QStringLiteral("501234567802");
// Typed into edtINNOFD when no template is chosen; registration12 expects it in table 18, row 1,
// field 12.
const QString TypedOfdINN = QStringLiteral("7704211201");
// The form in which the Boxes helper records the box shown once the serial is written: caption,
// "|", then the text with its line break.
const QString WrittenSerialBox = QStringLiteral("Информация|Заводской номер успешно введен!\nПерезагрузите устройство");

// The rows of the job list.
enum Job { Registration, Reregistration, Replacement, CalculationReport, CloseFN };

// Resolves the embedded register from its data path on every call rather than keeping a pointer;
// the lease taken in initTestCase stays held for the whole run.
std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(zelmor::embeddedDataPath()); }

// What one registration enters.
struct RegData {
    // fillAndRun maps 2 to row 0 of cbbFFD and any other value to row 1. The same number is
    // expected in table 17, row 1, field 17 and in tag 1209.
    int ffd = 2; // 2: 1.05, 4: 1.2
    // True picks row 0 of lbClientType and the company user name; false picks row 1 and the
    // individual's name.
    bool yur = true;
    // Typed on TfmINN on a first registration; on a re-registration it is only compared with what
    // the page already shows.
    QString inn;
    // Sent as keystrokes; an empty string types nothing, so the document then carries no tag 1203.
    QString cashierINN;
    // True chooses the template entry in cbTemplate. False types every OFD field by hand, and at
    // ffd 4 the KM server and port as well.
    bool ofdTemplate = true;
    // Index of the single chkTax box to tick: tick gets 1 << taxBit, so 0 ticks chkTax0 and the FN
    // reports taxType 0x01.
    int taxBit = 0;
    // Bit n ticks chkWorkMode<n> and clears every other box; 0x08 ticks only chkWorkMode3.
    int workMode = 0; // bits of the work-mode boxes
    // Row set on cbTimeZone; a negative value leaves the combo as it is. registration12 expects
    // tag 1011 to hold row + 1, so row 6 gives "7".
    int timeZoneRow = 1;
};

// The value of a tag in the FN document, "" when it is not there.
QString tagText(const vkkt::FnDocument& doc, int tag)
{
    // A failed parse returns "<broken>" rather than "", so a broken document cannot pass a check
    // that expects a tag to be absent.
    const auto items = ffd::parse(doc.tlv);
    if (!items)
        return QStringLiteral("<broken>");
    // Looks the tag up among the parsed items; a missing tag yields the empty string.
    const ffd::Tlv* t = ffd::find(*items, tag);
    // Trimmed, so padded values from the FN compare equal to the text that was typed.
    return t ? ffd::valueText(*t).trimmed() : QString();
}

} // namespace

// Each slot runs whole wizard jobs in a real TfmMain. init gives it a shipped-state register and a
// fresh window, and cleanup drops the window, the driver and the controller state, so no test sees
// another's pages.
class TestPaths : public QObject {
    Q_OBJECT

    std::unique_ptr<vkkt::DeviceLease> lease;
    // Rebuilt in every init from WizardPageTable() and started on the connect page.
    std::unique_ptr<TfmMain> window;
    // Collects the wizard's error messages; next() fails as soon as one appears after a click.
    std::unique_ptr<ErrorCatcher> errors;
    // Records the message boxes the wizard shows. Tests search or clear its seen list.
    std::unique_ptr<Boxes> boxes;
    // initTestCase points the OFD template folder at its Templates subfolder, and registration105
    // reads the expected OFD values back from a file there.
    QTemporaryDir templates;

    // Class name of the controller's current page; every page check compares this string.
    QString current() const { return QString::fromLatin1(Controller().CurrentPage->metaObject()->className()); }
    // The shell's own buttons ("btnNext" and others), found by object name on the main window.
    QPushButton* mainButton(const char* name) { return window->findChild<QPushButton*>(QLatin1String(name)); }
    template <class W>
    W* field(const char* name)
    {
        // Searches only the current page, so a name that lives on another page fails. qFatal stops
        // the whole process, not just the running test.
        W* w = Controller().CurrentPage->findChild<W*>(QLatin1String(name));
        if (!w)
            qFatal("no %s on %s", name, qPrintable(current()));
        return w;
    }
    // Sets box prefix+N from bit N of bits for N below count, so boxes whose bit is clear are
    // unticked and boxes that are missing are skipped. For example, count 8 with bits 0x20 leaves
    // only box 5 ticked.
    void tick(const QString& prefix, int count, int bits)
    {
        for (int bit = 0; bit < count; ++bit)
            if (auto* c = Controller().CurrentPage->findChild<QCheckBox*>(prefix + QString::number(bit)))
                c->setChecked((bits >> bit) & 1);
    }

    // Runs f on the FN module inside the device's control call and hands its result out of the
    // lambda.
    template <class R>
    R fn(const std::function<R(vkkt::FiscalStorage&)>& f)
    {
        // Value-initialised, so R{} comes back when f has not set it.
        R r{};
        device()->control([&](vkkt::Device& d) { r = f(*d.module<vkkt::FiscalStorage>()); });
        return r;
    }
    // Reads a register table cell as trimmed text, so padded cells compare with typed values.
    QString table(int table, int row, int field)
    {
        QString v;
        device()->control([&](vkkt::Device& d) { v = d.tables().value(table, row, field).toString().trimmed(); });
        return v;
    }
    // Copies the document out while still inside control. A missing number gives a default
    // FnDocument, whose type then fails the tests' type checks.
    vkkt::FnDocument document(quint32 number)
    {
        return fn<vkkt::FnDocument>([number](vkkt::FiscalStorage& s) {
            const vkkt::FnDocument* d = s.document(number);
            return d ? *d : vkkt::FnDocument{};
        });
    }
    // With no registration yet this returns a default record, which fillAndRun rejects through its
    // document > 0 check.
    vkkt::FnRegistration lastRegistration()
    {
        return fn<vkkt::FnRegistration>([](vkkt::FiscalStorage& s) {
            return s.registrations().isEmpty() ? vkkt::FnRegistration{} : s.registrations().last();
        });
    }

    // "Далее >" as the user clicks it: no error box, and this page follows.
    void next(const char* following)
    {
        // A click on a disabled button would do nothing and only show up later as a wrong page, so
        // this fails first and names the page.
        QVERIFY2(mainButton("btnNext")->isEnabled(), qPrintable(current()));
        // Taken before the click, so an error message is reported against the page that raised it.
        const QString from = current();
        mainButton("btnNext")->click();
        // Any error box raised by the click fails the step, with all collected messages joined.
        QVERIFY2(errors->messages.isEmpty(), qPrintable(from + QStringLiteral(": ") + errors->messages.join(u'\n')));
        QCOMPARE(current(), QString::fromLatin1(following));
    }

    // From the connect page through the port choice and the search to the job list.
    void toWorkType()
    {
        // The search path only starts from the connect page: the state after init or after a
        // finished job.
        QCOMPARE(current(), QStringLiteral("TfmConnectDevice"));
        STEP(next("TfmSelectPortType"));
        // Row 0 is the serial port, and it must already be selected by default.
        QCOMPARE(field<QListWidget>("lbPortType")->currentRow(), 0); // serial port
        STEP(next("TfmSearchDevice"));
        // The search starts when its page is entered, so the label reads as searching right after
        // the click.
        QCOMPARE(field<QLabel>("lblStatus")->text(), QStringLiteral("Поиск устройств.."));
        // Waits up to 20 s for the search to end. The port source set in initTestCase limits it to
        // the embedded register's COM number.
        QTRY_COMPARE_WITH_TIMEOUT(field<QLabel>("lblStatus")->text(), QStringLiteral("Поиск завершен"), 20000);
        auto* found = field<QListWidget>("lvDevices");
        // Exactly one device must be found; otherwise the page's lblErrors text is printed.
        QVERIFY2(found->count() == 1, qPrintable(field<QLabel>("lblErrors")->text()));
        found->setCurrentRow(0);
        STEP(next("TfmSelectWorkType"));
    }
    void chooseJob(Job job, const char* following)
    {
        // The Job enum follows the row order of lbWorkType, so its value is the row.
        field<QListWidget>("lbWorkType")->setCurrentRow(int(job));
        STEP(next(following));
    }

    // The pages shared by a registration and a re-registration, from the taxpayer kind to the
    // final page. Re-registrations keep what the register shows unless given.
    void fillAndRun(const RegData& r, bool firstTime, int reasonRow = -1, const QString& reasonMask = {})
    {
        // Row 0 is a legal entity, row 1 a person.
        field<QListWidget>("lbClientType")->setCurrentRow(r.yur ? 0 : 1);
        STEP(next("TfmFFD"));

        // 1.05 sits at index 0 and 1.2 at index 1.
        field<QComboBox>("cbbFFD")->setCurrentIndex(r.ffd == 2 ? 0 : 1);
        STEP(next("TfmOFDParams"));

        // A re-registration leaves the OFD page as the register filled it.
        if (firstTime) {
            if (r.ofdTemplate) {
                auto* list = field<QComboBox>("cbTemplate");
                // The template must be found at a row after the first one in the list.
                const int row = list->findText(QStringLiteral("ТАЛВИР (ОФД-Я)"));
                QVERIFY(row > 0);
                list->setCurrentIndex(row);
                // Choosing the template fills the server field itself; nothing is typed here.
                QVERIFY(!field<QLineEdit>("edtOFDServer")->text().isEmpty());
            } else {
                field<QLineEdit>("edtOFDServer")->setText(QStringLiteral("ofd.example.ru"));
                field<QLineEdit>("edtOFDPort")->setText(QStringLiteral("7779"));
                field<QLineEdit>("edtOFDName")->setText(QStringLiteral("ОФД Пример"));
                field<QLineEdit>("edtOFDUrl")->setText(QStringLiteral("www.ofd.example.ru"));
                field<QLineEdit>("edtINNOFD")->setText(TypedOfdINN);
                field<QLineEdit>("edtTaxOfficeURL")->setText(QStringLiteral("www.nalog.gov.ru"));
                // The KM server fields are filled only for format 1.2; registration12 finds them
                // in table 19, fields 5 and 6.
                if (r.ffd == 4) {
                    field<QLineEdit>("edtServerKM")->setText(QStringLiteral("km.example.ru"));
                    field<QLineEdit>("edtPortKM")->setText(QStringLiteral("7790"));
                }
                // This address goes to the OFD page's sender field; the user page below has its
                // own edtSenderEmail.
                field<QLineEdit>("edtSenderEmail")->setText(QStringLiteral("ofd@example.ru"));
            }
        }
        STEP(next("TfmUserParams"));

        if (firstTime) {
            // The name registration105 expects in table 18, row 1, field 7.
            field<QLineEdit>("edtUser")->setText(r.yur ? QStringLiteral("ООО Ромашка") : QStringLiteral("ИП Васильев"));
            field<QLineEdit>("edtOperator")->setText(QStringLiteral("Иванова А. Б."));
            field<QLineEdit>("edtAddress")->setText(QStringLiteral("г. Москва, ул. Садовая, 1"));
            field<QLineEdit>("edtPaymentPlace")->setText(QStringLiteral("Магазин"));
            field<QLineEdit>("edtSenderEmail")->setText(QStringLiteral("kassa@example.ru"));
            // Key clicks instead of setText, so any per-key handling on the field runs as it would
            // for a user.
            QTest::keyClicks(field<QLineEdit>("edtCashierINN"), r.cashierINN);
        }
        STEP(next("TfmINN"));

        // Found before the branch: both ways read or fill the same two fields.
        auto* inn = field<QLineEdit>("edtINN");
        auto* rnm = field<QLineEdit>("edtRNM");
        if (firstTime) {
            QVERIFY(inn->isEnabled());
            QTest::keyClicks(inn, r.inn);
            // The RNM is built from "1", the INN and Serial, the same formula the table and tag
            // checks use later.
            QTest::keyClicks(rnm, MakeRNM(QStringLiteral("1"), r.inn, Serial));
        } else {
            // Without a new FN the register's own numbers stay.
            QCOMPARE(inn->text(), r.inn);
            // On a re-registration the page shows the RNM the register already holds, so it must
            // match the first registration's value.
            QCOMPARE(rnm->text(), MakeRNM(QStringLiteral("1"), r.inn, Serial));
        }
        STEP(next("TfmWorkMode"));

        if (firstTime) {
            // Six tax boxes, with exactly the one at taxBit ticked.
            tick(QStringLiteral("chkTax"), 6, 1 << r.taxBit);
            // Eight work-mode boxes, set from the bits of workMode.
            tick(QStringLiteral("chkWorkMode"), 8, r.workMode);
        }
        // Set on re-registrations too, so the re-registered document carries the same zone.
        if (r.timeZoneRow >= 0)
            field<QComboBox>("cbTimeZone")->setCurrentIndex(r.timeZoneRow);
        // Only the re-registration rows pass a reason row; index r gives reason code r + 2 in the
        // FN.
        if (reasonRow >= 0)
            field<QComboBox>("cbReasonCode")->setCurrentIndex(reasonRow);
        // The field is cleared first, so the typed mask replaces whatever the page showed.
        if (!reasonMask.isEmpty()) {
            auto* mask = field<QLineEdit>("edtReasonCodes");
            mask->clear();
            QTest::keyClicks(mask, reasonMask);
        }
        STEP(next("TfmFiscalizationBefore"));

        // The confirmation page must list the parameters before the run starts.
        QVERIFY(!field<QPlainTextEdit>("memInfo")->toPlainText().isEmpty());
        // This click runs the fiscalization itself; a failure shows up as an error in next().
        STEP(next("TfmFiscalizationInfo"));

        // The report names the document the FN made and its fiscal sign.
        const vkkt::FnRegistration made = lastRegistration();
        QVERIFY(made.document > 0);
        QString docLine, signLine;
        // Scans the report for the document-number line and the fiscal-sign line.
        for (const QString& line : field<QPlainTextEdit>("memReport")->toPlainText().split(u'\n')) {
            if (line.startsWith(QStringLiteral("Номер ФД:")))
                docLine = line;
            if (line.startsWith(QStringLiteral("ФПД:")))
                signLine = line;
        }
        // The value sits after the last space of a padded line; for example "Номер ФД:" followed
        // by spaces and "1" yields "1".
        QCOMPARE(docLine.section(u' ', -1), QString::number(made.document));
        QCOMPARE(signLine.section(u' ', -1), QString::number(made.fiscalSign));
        // The final page leads back to the connect page at index 0, ready for another job.
        STEP(next("TfmFinalMessage"));
        STEP(next("TfmConnectDevice"));
        QCOMPARE(window->PageIndex(), 0);
    }

    // Runs a first registration from the connect page to the end, leaving the wizard on the
    // connect page.
    void registerViaWizard(const RegData& r)
    {
        STEP(toWorkType());
        // A registration starts with its own state-check page.
        STEP(chooseJob(Registration, "TFmCheckStatusBeforeRegistration"));
        STEP(next("TfmEnterSerial"));
        auto* serial = field<QLineEdit>("edtSerial");
        QVERIFY(serial->isEnabled());
        // init cleared the register's factory number, so the serial page is enabled and must be
        // filled.
        QTest::keyClicks(serial, Serial);
        STEP(next("TfmSelectClientType"));
        // Leaving the serial page writes the number; the recorded box confirms it.
        QVERIFY(boxes->seen.contains(WrittenSerialBox));
        // The register itself now reports Serial.
        QCOMPARE(device()->serialNumber(), Serial);
        // true: every field is typed, as for a register never registered.
        STEP(fillAndRun(r, true));
    }

    // The closing job from the connect page or the job list, up to the job list again.
    void closeFNViaWizard(const QString& cashier)
    {
        // After registerViaWizard the wizard stands on the connect page and has to search again;
        // from the job list it can choose at once.
        if (current() == u"TfmConnectDevice")
            STEP(toWorkType());
        STEP(chooseJob(CloseFN, "TFmCheckStatusBeforeCloseFN"));
        STEP(next("TfmBeforeCloseFN"));
        // The name ends up in table 2, row 30, field 2, which closeFN checks.
        field<QLineEdit>("edtCashier")->setText(cashier);
        STEP(next("TfmCloseFN"));
        // Exact text, trailing space included; any error text would differ.
        QCOMPARE(field<QLabel>("lblStatus")->text(), QStringLiteral("Архив ФН успешно закрыт "));
        // Ends on the job list, so replacement can choose its next job straight away.
        STEP(next("TfmSelectWorkType"));
    }

    // The base case; re-registration and replacement reuse it.
    RegData legalEntity105() const
    {
        RegData r;
        r.ffd = 2;
        r.yur = true;
        r.inn = LegalINN;
        r.ofdTemplate = true;
        r.taxBit = 0;
        // Bit 3, so only chkWorkMode3 is ticked.
        r.workMode = 0x08; // services
        r.timeZoneRow = 1;
        return r;
    }
    // The format 1.2 case: a person, a cashier INN, OFD fields typed by hand.
    RegData person12() const
    {
        RegData r;
        r.ffd = 4;
        r.yur = false;
        r.inn = PersonINN;
        r.cashierINN = CashierINN;
        r.ofdTemplate = false;
        r.taxBit = 1;
        // Bit 5, so only chkWorkMode5 is ticked.
        r.workMode = 0x20; // internet
        // Tag 1011 is then expected to hold 7.
        r.timeZoneRow = 6;
        return r;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // testenv::isolate runs before anything touches the register or the settings.
        testenv::isolate();
        // The lease is held until cleanupTestCase; every device() call resolves to the register it
        // covers.
        lease = vkkt::leaseDevice(zelmor::embeddedDataPath());
        QVERIFY(lease);
        QVERIFY(templates.isValid());
        // The template folder is a subfolder of the temporary directory, not the user's.
        SetOfdTemplateFolder(templates.filePath(QStringLiteral("Templates")));
        // The search sees the embedded register only, not this machine's own ports.
        const int embedded = zelmor::loadEmbeddedSettings().comNumber;
        // Enumerates the real ports and keeps only the one whose number matches the embedded
        // register's settings, so the search lists exactly one device.
        TfmSearchDevice::SetPortSource([embedded] {
            TSerialPorts all;
            all.Enumerate();
            QList<TSerialPortRec> ports;
            for (const TSerialPortRec& r : all.Items())
                if (r.ComNumber == embedded)
                    ports << r;
            return ports;
        });
    }
    void init()
    {
        // A register as shipped: no factory number, a new FN, an OFD that confirms at once.
        device()->setProfile(QStringLiteral("fn"));
        // Clearing the factory number sends a registration through the serial page, and a zero OFD
        // delay lets documents be confirmed without waiting.
        device()->control([](vkkt::Device& d) {
            d.state().serialNumber.clear();
            d.module<vkkt::OfdModel>()->setDelayMs(0);
        });
        // The catchers exist before the window is built and started.
        errors = std::make_unique<ErrorCatcher>();
        boxes = std::make_unique<Boxes>();
        window = std::make_unique<TfmMain>(WizardPageTable());
        window->show();
        // The window must be exposed before Start, since the tests click its buttons.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Start shows the first page, the connect page that toWorkType expects.
        window->Start();
    }
    void cleanup()
    {
        // The window goes first, then the catchers, the driver and the controller state.
        window.reset();
        boxes.reset();
        errors.reset();
        FreeDriver();
        Controller().Reset();
        // Drops any injected command results, so none carries over into the next test.
        device()->clearInjections();
    }
    void cleanupTestCase()
    {
        // An empty source and an empty folder put the defaults back once the run ends.
        TfmSearchDevice::SetPortSource({});
        SetOfdTemplateFolder({});
        lease.reset();
    }

    // Registration at format 1.05: a legal entity, the OFD from a template.
    void registration105()
    {
        // Format 1.05, a legal entity, the ТАЛВИР template, the services mode.
        const RegData r = legalEntity105();
        STEP(registerViaWizard(r));
        // Table 18, row 1 holds the INN in field 2, the RNM in field 3, the user in field 7 and
        // the address in field 9.
        QCOMPARE(table(18, 1, 2), LegalINN);
        QCOMPARE(table(18, 1, 3), MakeRNM(QStringLiteral("1"), LegalINN, Serial));
        QCOMPARE(table(18, 1, 7), QStringLiteral("ООО Ромашка"));
        QCOMPARE(table(18, 1, 9), QStringLiteral("г. Москва, ул. Садовая, 1"));
        // The expected OFD INN, server and port are read from the template file, not written into
        // the test.
        const TOfdTemplate t = ReadOfdTemplate(templates.filePath(QStringLiteral("Templates/ТАЛВИР (ОФД-Я).xml")));
        QCOMPARE(table(18, 1, 12), t.INNOFD);
        QCOMPARE(table(19, 1, 1), t.OFDServer);
        QCOMPARE(table(19, 1, 2), t.OFDPort);
        // Field 17 of table 17 holds the chosen format number, 2 for 1.05.
        QCOMPARE(table(17, 1, 17), QStringLiteral("2"));

        // The first document on a new FN is number 1.
        const vkkt::FnDocument doc = document(1);
        // Type 1 is the first registration; re-registrations below expect 11.
        QCOMPARE(doc.type, 1);
        QCOMPARE(tagText(doc, 1018), LegalINN);
        QCOMPARE(tagText(doc, 1037), MakeRNM(QStringLiteral("1"), LegalINN, Serial));
        QCOMPARE(tagText(doc, 1062), QStringLiteral("1"));
        QCOMPARE(tagText(doc, 1109), QStringLiteral("1")); // services
        // Tag 1056 must be absent from this document.
        QCOMPARE(tagText(doc, 1056), QString());
        QCOMPARE(tagText(doc, 1209), QStringLiteral("2"));
        const vkkt::FnRegistration reg = lastRegistration();
        // taxBit 0 gives 0x01, and workMode 0x08 comes back unchanged.
        QCOMPARE(reg.taxType, 0x01);
        QCOMPARE(reg.workMode, 0x08);
        QCOMPARE(reg.document, 1u);

        // The test bench's FN page finds the same document in the same register.
        QStringList benchErrors;
        // Messages from the bench page are collected instead of shown. The previous handler is
        // kept and put back once the page has been destroyed.
        const TErrorHandler previous = SetErrorHandler([&benchErrors](QWidget*, const QString& m) { benchErrors << m; });
        {
            // Scoped, so the bench page is gone before the handler is restored.
            TfmFN bench;
            auto* number = bench.findChild<QLineEdit*>(QStringLiteral("edtDocumentNumber"));
            QVERIFY(number);
            number->setText(QStringLiteral("1"));
            // Asks the bench page for document 1, the registration made above.
            bench.findChild<QPushButton*>(QStringLiteral("btnFNFindDocument"))->click();
            const QStringList memo = bench.findChild<QPlainTextEdit*>(QStringLiteral("Memo"))->toPlainText().split(u'\n');
            bool typeLine = false;
            // A line must start with the type label and end with ": 1, " and the name
            // FNFindDocumentTypeToStr gives type 1.
            for (const QString& line : memo)
                typeLine = typeLine || (line.trimmed().startsWith(QStringLiteral("Тип фиск. документа"))
                                        && line.endsWith(QStringLiteral(": 1, ") + FNFindDocumentTypeToStr(1)));
            QVERIFY2(typeLine, qPrintable(memo.join(u'\n')));
        }
        SetErrorHandler(previous);
        // The bench page raised no error while finding the document.
        QCOMPARE(benchErrors, QStringList());
    }

    // Registration at format 1.2: a person, the cashier's INN, the KM server, the time zone.
    void registration12()
    {
        // Format 1.2, a person, a cashier INN, OFD and KM servers typed by hand, time zone row 6.
        const RegData r = person12();
        STEP(registerViaWizard(r));
        // The default register's firmware knows FFD 1.2: no question about it.
        QVERIFY2(!boxes->seen.join(u'\n').contains(QStringLiteral("несовместима ФФД 1.2")), qPrintable(boxes->seen.join(u'\n')));
        // The typed OFD values, not a template's, are expected in tables 18 and 19.
        QCOMPARE(table(18, 1, 2), PersonINN);
        QCOMPARE(table(18, 1, 12), TypedOfdINN);
        QCOMPARE(table(19, 1, 1), QStringLiteral("ofd.example.ru"));
        QCOMPARE(table(19, 1, 2), QStringLiteral("7779"));
        QCOMPARE(table(19, 1, 5), QStringLiteral("km.example.ru"));
        QCOMPARE(table(19, 1, 6), QStringLiteral("7790"));
        // Format 1.2 is stored as 4.
        QCOMPARE(table(17, 1, 17), QStringLiteral("4"));

        const vkkt::FnDocument doc = document(1);
        QCOMPARE(doc.type, 1);
        QCOMPARE(tagText(doc, 1018), PersonINN);
        QCOMPARE(tagText(doc, 1203), CashierINN);
        QCOMPARE(tagText(doc, 1209), QStringLiteral("4"));
        // Row 6 gives 7.
        QCOMPARE(tagText(doc, 1011), QString::number(r.timeZoneRow + 1));
        QCOMPARE(tagText(doc, 1062), QStringLiteral("2"));
        QCOMPARE(tagText(doc, 1108), QStringLiteral("1")); // internet
        // The mode the FN recorded is the one ticked: bit 5 only.
        QCOMPARE(lastRegistration().workMode, 0x20);
    }

    // Re-registration without a new FN: the reason code, and at 1.2 the mask with bit 31.
    void reregistration_data()
    {
        // ffd selects legalEntity105 (2) or person12 (4); reasonRow is the cbReasonCode index;
        // mask is typed into edtReasonCodes when not empty.
        QTest::addColumn<int>("ffd");
        QTest::addColumn<int>("reasonRow");
        QTest::addColumn<QString>("mask");
        QTest::newRow("1.05, changed details") << 2 << 1 << QString();
        // 2147483652 is 2^31 + 4, that is 0x80000004: bit 31 and bit 2.
        QTest::newRow("1.2, mask with bit 31") << 4 << 2 << QStringLiteral("2147483652");
    }
    void reregistration()
    {
        QFETCH(int, ffd);
        QFETCH(int, reasonRow);
        QFETCH(QString, mask);
        // The re-registration repeats the registration data, so the pages must show the same INN
        // and RNM.
        const RegData r = ffd == 2 ? legalEntity105() : person12();
        // A first registration through the wizard comes first; the wizard then stands on the
        // connect page.
        STEP(registerViaWizard(r));
        STEP(toWorkType());
        STEP(chooseJob(Reregistration, "TFmCheckStatusBeforeReRegistration"));
        // The re-registration check passes, since the OFD delay is zero.
        STEP(next("TfmSelectClientType"));
        STEP(fillAndRun(r, false, reasonRow, mask));

        const vkkt::FnRegistration reg = lastRegistration();
        // The second registration on the same FN.
        QCOMPARE(reg.number, 2);
        QCOMPARE(fn<int>([](vkkt::FiscalStorage& s) { return s.registrationsDone(); }), 2);
        const vkkt::FnDocument doc = document(reg.document);
        // A re-registration document is type 11.
        QCOMPARE(doc.type, 11);
        // Row 1 gives reason code 3 and row 2 gives 4.
        QCOMPARE(reg.reasonCode, reasonRow + 2);
        QCOMPARE(tagText(doc, 1018), r.inn);
        QCOMPARE(tagText(doc, 1209), QString::number(ffd));
        if (ffd == 2) {
            // At 1.05 the reason code appears as tag 1101.
            QCOMPARE(tagText(doc, 1101), QString::number(reasonRow + 2));
        } else {
            // At 1.2 the typed decimal mask is stored whole, bit 31 included, and comes back in
            // tag 1205.
            QCOMPARE(reg.reasonCodeEx, 0x80000004u);
            QCOMPARE(tagText(doc, 1205), QString::number(0x80000004u));
        }
    }

    // The FN closed through the wizard, a new one put in, and the replacement job registers it.
    void replacement()
    {
        // Registers at 1.05, closes the FN through the wizard, swaps it for a new one and
        // re-registers on the new FN.
        const RegData r = legalEntity105();
        STEP(registerViaWizard(r));
        STEP(closeFNViaWizard(QStringLiteral("Петров П. П., администратор")));
        // The old FN's serial, read before the swap.
        const QString oldFN = fn<QString>([](vkkt::FiscalStorage& s) { return s.serial(); });
        // replace(true) puts a fresh FN into the register.
        device()->control([](vkkt::Device& d) { d.module<vkkt::FiscalStorage>()->replace(true); });
        const QString newFN = fn<QString>([](vkkt::FiscalStorage& s) { return s.serial(); });
        QVERIFY(newFN != oldFN);

        // The replacement job passes through the same check page as a re-registration; the wizard
        // is on the job list after closeFNViaWizard.
        STEP(chooseJob(Replacement, "TFmCheckStatusBeforeReRegistration"));
        STEP(next("TfmSelectClientType"));
        field<QListWidget>("lbClientType")->setCurrentRow(0);
        STEP(next("TfmFFD"));
        // Index 0 is format 1.05.
        field<QComboBox>("cbbFFD")->setCurrentIndex(0);
        STEP(next("TfmOFDParams"));
        // The OFD and user pages keep what the register shows.
        STEP(next("TfmUserParams"));
        STEP(next("TfmINN"));
        // A new FN lets the numbers be typed again; the register's stand in the fields.
        QVERIFY(field<QLineEdit>("edtINN")->isEnabled());
        // The field holds the register's INN from the old registration.
        QCOMPARE(field<QLineEdit>("edtINN")->text(), LegalINN);
        STEP(next("TfmWorkMode"));
        // A new FN has no registration to show the modes from: they are ticked again.
        tick(QStringLiteral("chkTax"), 6, 1 << r.taxBit);
        // The same mode bits as the first registration.
        tick(QStringLiteral("chkWorkMode"), 8, r.workMode);
        STEP(next("TfmFiscalizationBefore"));
        STEP(next("TfmFiscalizationInfo"));
        STEP(next("TfmFinalMessage"));
        STEP(next("TfmConnectDevice"));

        // Numbering starts again on the new FN: its first document is the type 11 re-registration
        // with reason 1.
        const vkkt::FnDocument doc = document(1);
        QCOMPARE(doc.type, 11);
        QCOMPARE(tagText(doc, 1101), QStringLiteral("1"));
        // Tag 1041 carries the new FN's serial.
        QCOMPARE(tagText(doc, 1041), newFN);
        const vkkt::FnRegistration reg = lastRegistration();
        // The first registration recorded on the new FN.
        QCOMPARE(reg.number, 1);
        QCOMPARE(reg.reasonCode, 1);
        QCOMPARE(reg.taxType, 1 << r.taxBit);
        QCOMPARE(reg.workMode, r.workMode);
        // The RNM survives the swap, since it depends only on the INN and the factory number.
        QCOMPARE(reg.rnm, MakeRNM(QStringLiteral("1"), LegalINN, Serial));
        // Table 18, row 1, field 4 now holds the new FN's serial.
        QCOMPARE(table(18, 1, 4), newFN);
    }

    void calculationStateReport()
    {
        STEP(registerViaWizard(legalEntity105()));
        STEP(toWorkType());
        STEP(chooseJob(CalculationReport, "TfmCalculationStateReport"));
        // Cleared, so only the report's own box is counted.
        boxes->seen.clear();
        // The report is printed on leaving the page, and the wizard returns to the job list.
        STEP(next("TfmSelectWorkType"));
        QCOMPARE(boxes->seen.size(), 1);
        QVERIFY2(boxes->seen.first().endsWith(QStringLiteral("|Отчет успешно распечатан")), qPrintable(boxes->seen.first()));
        // The report is the FN's newest document, of type 21.
        const quint32 last = fn<quint32>([](vkkt::FiscalStorage& s) { return s.lastDocumentNumber(); });
        QCOMPARE(document(last).type, 21);
    }

    void closeFN()
    {
        STEP(registerViaWizard(legalEntity105()));
        // The cashier name typed on the closing page; it must reach the register's table.
        const QString name = QStringLiteral("Сидоров С. С., старший кассир");
        STEP(closeFNViaWizard(name));
        const quint32 last = fn<quint32>([](vkkt::FiscalStorage& s) { return s.lastDocumentNumber(); });
        // Closing the archive leaves a type 6 document as the newest.
        QCOMPARE(document(last).type, 6);
        const int life = fn<int>([](vkkt::FiscalStorage& s) { return s.lifeState(); });
        // Both 0x07 and 0x0F are accepted; the runpages checks treat both as a closed fiscal mode.
        QVERIFY2(life == 0x07 || life == 0x0F, qPrintable(QString::number(life, 16)));
        // The cashier name typed on the closing page is in table 2, row 30, field 2.
        QCOMPARE(table(2, 30, 2), name);
    }
};

// QTEST_MAIN builds the application object the widgets need and runs every private slot.
QTEST_MAIN(TestPaths)
#include "tst_paths.moc"
