// The taxpayer-number and work-mode pages of the wizard against the embedded virtual register.
#include "testenv.h"
#include "userdata.h"
#include "wizardtest.h"

#include "protocol/innrnm.h"
#include "pages/fn/reasoncodes.h"
#include "pages/fn/regcodes.h"
#include "shell/digitedit.h"
#include "vkkt/core/device.h"
#include "vkkt/fn/fn.h"
#include "vkkt/core/registry.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/innpages.h"
#include "wizard/pages/runpages.h"
#include "zelmor/driversettings.h"
#include "zelmor/zelmor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace wizardtest;

namespace {

// One valid 10-digit and one valid 12-digit INN, used wherever a test needs an INN that passes the
// check.
const QString ValidINN10 = QStringLiteral("7707083893");
const QString ValidINN12 = QStringLiteral("500100732259");
// Expected texts of two refusals raised by the work-mode page's Next.
const QString NoTaxText = QStringLiteral("Внимание!\nВыберите систему налогообложения");
const QString NoReasonText = QStringLiteral("Внимание!\nНе выбран ни один из расширенных кодов\nпричин изменения сведений о ККТ.\n"
                                            "Если причины нет в списке, укажите \"32. Иные причины\"");

// "ok", "abort" for the silent abort, or the refusal's text.
QString outcome(const std::function<void()>& f)
{
    // EAbort has its own handler ahead of std::exception, so a silent abort reads as "abort" while
    // other refusals yield their text for comparison.
    try {
        f();
        return QStringLiteral("ok");
    } catch (const EAbort&) {
        return QStringLiteral("abort");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// Answers every modal window that comes up while it lives and remembers what was asked.
struct Answerer {
    // The button clicked on each message box.
    QMessageBox::StandardButton button;
    std::function<void(QDialog*)> onDialog; // windows that are not message boxes
    QStringList asked;
    QStringList titles;
    // Starts true and turns false as soon as any box has a default other than Cancel; it stays
    // true if no box appeared.
    bool cancelWasDefault = true;
    // A modal window blocks the test inside its own event loop, but that loop still runs this
    // timer, which polls every 10 ms and answers whatever is active.
    QTimer timer;

    explicit Answerer(QMessageBox::StandardButton b = QMessageBox::Cancel) : button(b)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // Nothing is done while no modal window is active or it is not yet visible; the next
            // tick tries again.
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            // The text and title of each message box are recorded before it is answered, so a test
            // can compare every question it caused.
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                asked << box->text();
                titles << box->windowTitle();
                cancelWasDefault = cancelWasDefault && box->defaultButton() == box->button(QMessageBox::Cancel);
                box->button(button)->click();
            } else if (auto* dlg = qobject_cast<QDialog*>(w)) {
                // Other dialogs go to onDialog when a test sets one, and are rejected otherwise.
                if (onDialog)
                    onDialog(dlg);
                else
                    dlg->reject();
            }
        });
        timer.start();
    }
};

// Builds a mask from boxes named prefix + bit number that are checked; a missing box counts as 0.
// For example, checked boxes 0 and 2 give 0x05.
int checkedBits(const QWidget& page, const QString& prefix, int count)
{
    int bits = 0;
    for (int bit = 0; bit < count; ++bit)
        if (auto* c = page.findChild<QCheckBox*>(prefix + QString::number(bit)); c && c->isChecked())
            bits |= 1 << bit;
    return bits;
}

// Sets each box that exists from its bit in bits; bits without a box are skipped, so ticking 0xFF
// over eight names leaves absent boxes out.
void tick(const QWidget& page, const QString& prefix, int count, int bits)
{
    for (int bit = 0; bit < count; ++bit)
        if (auto* c = page.findChild<QCheckBox*>(prefix + QString::number(bit)))
            c->setChecked((bits >> bit) & 1);
}

} // namespace

class TestInnWorkMode : public QObject {
    Q_OBJECT

    std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(zelmor::embeddedDataPath()); }

    // Writes row 1 of a table in the virtual device through its control callback, bypassing the
    // driver; the device must answer 0.
    void setField(int table, int field, const QVariant& value)
    {
        int rc = -1;
        device()->control([&](vkkt::Device& d) { rc = d.tables().setValue(table, 1, field, value); });
        QCOMPARE(rc, 0);
    }
    // Reads row 1 of a table in the device directly, so the check does not depend on the driver's
    // link.
    qint64 intField(int table, int field)
    {
        qint64 v = 0;
        device()->control([&](vkkt::Device& d) { v = d.tables().intValue(table, 1, field); });
        return v;
    }
    void setOSUStatus(int status)
    {
        // Sets the FN module's ОСУ status, which osuQuestions uses as the FN's answer when the
        // query is not injected.
        device()->control([&](vkkt::Device& d) { d.module<vkkt::FiscalStorage>()->osuStatus = status; });
    }
    void newFN()
    {
        // Puts a fresh FN in the slot, the state a registration starts from.
        device()->control([](vkkt::Device& d) { d.module<vkkt::FiscalStorage>()->replace(true); });
    }
    // Registers the FN in the slot with these tax systems and work modes.
    void registerFN(int tax, int workMode)
    {
        // The FN is replaced first, so the registration report below applies to an unregistered FN
        // and must return 0.
        newFN();
        zelmor::Zelmor& d = Driver();
        d.setINN(ValidINN10);
        // The RNM is made from the INN and the device's serial number so that it is valid for this
        // device.
        d.setKKTRegistrationNumber(MakeRNM(QStringLiteral("1"), ValidINN10, device()->serialNumber()));
        d.setTaxType(tax);
        d.setWorkMode(workMode);
        userdata::fill(*device());
        QCOMPARE(d.FNBuildRegistrationReport(), 0);
    }
    // Opens the link, so that a page must close it.
    void connectNow()
    {
        // GetECRStatus leaves the driver connected; the tests then check that the page under test
        // closes the link again.
        QCOMPARE(Driver().GetECRStatus(), 0);
        QVERIFY(Driver().Connected());
    }
    // True when the command log has a line starting "FF 27 ", the command whose result
    // osuQuestions injects under 0xFF27.
    bool askedOSU()
    {
        for (const QString& line : device()->commandLog())
            if (line.startsWith(QStringLiteral("FF 27 ")))
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        CreateDriver();
        // MakeRNM and IsValidRNM take the device's serial number, so an empty one is filled before
        // any test runs.
        if (device()->serialNumber().isEmpty())
            device()->control([](vkkt::Device& d) { d.state().serialNumber = QStringLiteral("0012345678"); });
        QVERIFY(!device()->serialNumber().isEmpty());
    }
    void cleanup()
    {
        // Each row starts from a clean device and controller: no injected results, ОСУ status 0,
        // no link, and the controller's record reset.
        device()->clearInjections();
        setOSUStatus(0);
        DisconnectDriver();
        Controller().Reset();
    }
    void cleanupTestCase() { FreeDriver(); }

    // ---- the INN page ----

    void innShow_data()
    {
        QTest::addColumn<bool>("firstTime");
        QTest::addColumn<bool>("newFN");
        QTest::addColumn<bool>("yur");
        QTest::addColumn<QString>("deviceINN");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("inn");
        QTest::addColumn<QString>("rnm");
        QTest::addColumn<QString>("typed"); // what typing "12a3456789012345" leaves in an emptied INN edit

        // The device INN carries trailing blanks. Registration rows show empty edits, so nothing
        // is read from the device.
        QTest::newRow("registration, legal entity") << true << false << true << "7707083893  " << false << true << "" << "" << "1234567890";
        QTest::newRow("registration, person") << true << false << false << "7707083893  " << false << true << "" << "" << "123456789012";
        // For an FN replacement the page reads the device and trims both values: "7707083893  "
        // shows as ValidINN10, and the padded RNM shows without its blanks.
        QTest::newRow("FN replacement") << false << true << true << "7707083893  " << false << true << ValidINN10
                                        << "0000000001012345" << "1234567890";
        // A re-registration shows the warning and locks both edits, so no typing is tried and
        // typed stays empty.
        QTest::newRow("re-registration") << false << false << false << "7707083893  " << true << false << ValidINN10
                                         << "0000000001012345" << "";
        // A legal entity's limit must not cut a 12-digit INN read from the device.
        QTest::newRow("re-registration, 12 digits for a legal entity")
            << false << false << true << ValidINN12 << true << false << ValidINN12 << "0000000001012345" << "";
    }
    void innShow()
    {
        QFETCH(bool, firstTime);
        QFETCH(bool, newFN);
        QFETCH(bool, yur);
        QFETCH(QString, deviceINN);
        QFETCH(bool, warning);
        QFETCH(bool, editable);
        QFETCH(QString, inn);
        QFETCH(QString, rnm);
        QFETCH(QString, typed);
        // Padded values in table 18, fields 2 and 3, check that the page trims what it reads.
        setField(18, 2, deviceINN);
        setField(18, 3, QStringLiteral("  0000000001012345  "));
        TController& c = Controller();
        c.Yur = yur;
        c.RegParams.FirstTime = firstTime;
        c.RegParams.NewFN = newFN;
        // A record INN that differs from every expected text shows that the page does not fill the
        // edit from RegParams.
        c.RegParams.INN = QStringLiteral("1111111111"); // the record does not fill the page
        TfmINN page;
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto* edtINN = page.findChild<TDigitEdit*>(QStringLiteral("edtINN"));
        auto* edtRNM = page.findChild<TDigitEdit*>(QStringLiteral("edtRNM"));
        // Both edits hold "999" beforehand, so the expected empty text shows that the page clears
        // them.
        edtINN->setText(QStringLiteral("999"));
        edtRNM->setText(QStringLiteral("999"));
        // The link is opened before OnShow; afterwards it is still open only for a first
        // registration, since only the pages that read the device close it.
        connectNow();
        page.OnShow();
        QCOMPARE(Driver().Connected(), firstTime); // a registration reads nothing
        QCOMPARE(!page.findChild<QLabel*>(QStringLiteral("lblInfo"))->isHidden(), warning);
        QCOMPARE(edtINN->isEnabled(), editable);
        QCOMPARE(edtRNM->isEnabled(), editable);
        // An enabled edit uses the palette's Base colour and a locked one its Button colour.
        const QColor face = QApplication::palette().color(editable ? QPalette::Base : QPalette::Button);
        QCOMPARE(edtINN->palette().color(QPalette::Base), face);
        QCOMPARE(edtRNM->palette().color(QPalette::Base), face);
        QCOMPARE(edtINN->text(), inn);
        QCOMPARE(edtRNM->text(), rnm);
        if (editable) {
            QCOMPARE(QApplication::focusWidget(), edtINN);
            QCOMPARE(edtINN->cursorPosition(), 0);
            edtINN->clear();
            // Typing "12a3456789012345" drops the letter and keeps at most 10 digits for a legal
            // entity ("1234567890") or 12 for a person ("123456789012").
            QTest::keyClicks(edtINN, QStringLiteral("12a3456789012345"));
            QCOMPARE(edtINN->text(), typed);
        }
    }

    void innRefusals_data()
    {
        QTest::addColumn<QString>("inn");
        QTest::addColumn<QString>("rnm");
        QTest::addColumn<QString>("message");
        const QString badINN = QStringLiteral("Введен некорректный ИНН!");
        QTest::newRow("wrong 10th digit") << "7707083894" << "1" << badINN;
        QTest::newRow("11 digits") << "77070838931" << "1" << badINN;
        QTest::newRow("12 digits, wrong 11th") << "500100732202" << "1" << badINN;
        // The INN contains a capital letter O in place of a zero, as pasted text could.
        QTest::newRow("pasted letter") << "77O7083893" << "1" << badINN;
        QTest::newRow("no INN") << "" << "1" << badINN;
        QTest::newRow("no RNM") << ValidINN10 << "" << "Введите РНМ!";
        // An RNM of blanks only is refused like an empty one.
        QTest::newRow("blank RNM") << ValidINN12 << "   " << "Введите РНМ!";
        QTest::newRow("pasted RNM with letters") << ValidINN10 << "12AB" << "РНМ должен состоять только из цифр, не более 20!";
        // Twenty-one digits exceed the limit of 20 named in the message.
        QTest::newRow("pasted RNM too long") << ValidINN10 << "123456789012345678901" << "РНМ должен состоять только из цифр, не более 20!";
    }
    void innRefusals()
    {
        QFETCH(QString, inn);
        QFETCH(QString, rnm);
        QFETCH(QString, message);
        TController& c = Controller();
        c.RegParams.FirstTime = true;
        TfmINN page;
        page.OnShow();
        page.findChild<QLineEdit*>(QStringLiteral("edtINN"))->setText(inn);
        page.findChild<QLineEdit*>(QStringLiteral("edtRNM"))->setText(rnm);
        // Refusals come as exceptions with their text, not as message boxes, so nothing may be
        // asked.
        Answerer answers;
        QCOMPARE(outcome([&] { page.Next(); }), message);
        QVERIFY(answers.asked.isEmpty());
        // A refusal stores neither value and chooses no next page.
        QVERIFY(c.RegParams.INN.isEmpty());
        QVERIFY(c.RegParams.RNM.isEmpty());
        QCOMPARE(c.NextPageClass, nullptr);
    }

    void innRnmCheck_data()
    {
        QTest::addColumn<QString>("inn");
        QTest::addColumn<bool>("made"); // the RNM made from its number, the INN and the factory number
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("asked");
        QTest::newRow("wrong RNM, Cancel stays") << ValidINN10 << false << int(QMessageBox::Cancel) << "abort" << true;
        QTest::newRow("wrong RNM, OK goes on") << ValidINN12 << false << int(QMessageBox::Ok) << "ok" << true;
        QTest::newRow("made RNM, no question") << ValidINN10 << true << int(QMessageBox::Cancel) << "ok" << false;
        QTest::newRow("made RNM, 12-digit INN") << ValidINN12 << true << int(QMessageBox::Cancel) << "ok" << false;
    }
    void innRnmCheck()
    {
        QFETCH(QString, inn);
        QFETCH(bool, made);
        QFETCH(int, button);
        QFETCH(QString, result);
        QFETCH(bool, asked);
        // When not made, a fixed RNM is used, and the check below shows it is invalid for this INN
        // and device, so the question must come.
        const QString rnm = made ? MakeRNM(QStringLiteral("12345"), inn, device()->serialNumber()) : QStringLiteral("0000012345000000");
        QVERIFY(made || !IsValidRNM(rnm, inn, device()->serialNumber()));
        TController& c = Controller();
        c.RegParams.FirstTime = true;
        TfmINN page;
        page.OnShow();
        page.findChild<QLineEdit*>(QStringLiteral("edtINN"))->setText(inn);
        page.findChild<QLineEdit*>(QStringLiteral("edtRNM"))->setText(rnm);
        // The link is open before Next and must be closed afterwards in every outcome, including
        // the abort.
        connectNow();
        Answerer answers{QMessageBox::StandardButton(button)};
        QCOMPARE(outcome([&] { page.Next(); }), result);
        QVERIFY(!Driver().Connected());
        if (asked) {
            QCOMPARE(answers.asked, QStringList{QStringLiteral("Введен некорректный РНМ для данной ККТ\nВсе равно продолжить?")});
            QCOMPARE(answers.titles, QStringList{QStringLiteral("Внимание!")});
            // The question is asked once, under the title "Внимание!", with Cancel as the default
            // button.
            QVERIFY(answers.cancelWasDefault);
        } else {
            QVERIFY(answers.asked.isEmpty());
        }
        // Only when the page goes on are the INN and RNM stored and the work-mode page named next.
        const bool goesOn = result == u"ok";
        QCOMPARE(c.RegParams.INN, goesOn ? inn : QString());
        QCOMPARE(c.RegParams.RNM, goesOn ? rnm : QString());
        QCOMPARE(c.NextPageClass, goesOn ? &TfmWorkMode::staticMetaObject : nullptr);
    }

    // A failing device read on show still leaves the link closed.
    void innShowFailureDisconnects()
    {
        // With NewFN the page reads the device on show, as in the FN replacement row of innShow;
        // the injected result 80 for 0x001F makes that read fail.
        Controller().RegParams.NewFN = true;
        TfmINN page;
        connectNow();
        device()->injectResult(0x001F, 80, 1);
        QVERIFY(outcome([&] { page.OnShow(); }).startsWith(QStringLiteral("Ошибка 80, ")));
        QVERIFY(!Driver().Connected());
    }

    // ---- the work-mode page ----

    void workModeEnabling_data()
    {
        QTest::addColumn<int>("ffd");
        QTest::addColumn<bool>("firstTime");
        QTest::addColumn<bool>("newFN");
        QTest::addColumn<bool>("ffd12Boxes");
        QTest::addColumn<bool>("reasons");
        QTest::addColumn<bool>("agent");
        QTest::addColumn<bool>("reasonCodeShown");
        // Rows cover both format codes, 2 and 4, plus 255; as the expected columns show, 255
        // behaves like 4 for every control.
        QTest::newRow("registration 1.05") << 2 << true << false << false << false << true << false;
        QTest::newRow("registration 1.2") << 4 << true << false << true << false << false << false;
        QTest::newRow("FN replacement 1.2") << 4 << false << true << true << true << false << false;
        QTest::newRow("re-registration 1.05") << 2 << false << false << false << true << true << true;
        QTest::newRow("re-registration 1.2") << 4 << false << false << true << true << false << true;
        QTest::newRow("format not chosen") << 255 << false << false << true << true << false << true;
    }
    void workModeEnabling()
    {
        QFETCH(int, ffd);
        QFETCH(bool, firstTime);
        QFETCH(bool, newFN);
        QFETCH(bool, ffd12Boxes);
        QFETCH(bool, reasons);
        QFETCH(bool, agent);
        QFETCH(bool, reasonCodeShown);
        TRegParams& p = Controller().RegParams;
        p.FFD = ffd;
        p.FirstTime = firstTime;
        p.NewFN = newFN;
        TfmWorkMode page;
        connectNow();
        page.OnShow();
        QVERIFY(!Driver().Connected());
        // Work-mode boxes 0-5 and extended boxes 0-3 are always enabled; the higher ones only
        // where ffd12Boxes is set.
        for (int bit = 0; bit < 8; ++bit) {
            QCOMPARE(page.findChild<QCheckBox*>(QStringLiteral("chkWorkMode%1").arg(bit))->isEnabled(), bit < 6 || ffd12Boxes);
            QCOMPARE(page.findChild<QCheckBox*>(QStringLiteral("chkWorkModeEx%1").arg(bit))->isEnabled(), bit < 4 || ffd12Boxes);
        }
        // The reason controls are enabled only when this is not a first registration, so an FN
        // replacement enables them too.
        for (const char* name : {"cbReasonCode", "lblReasonCode", "edtReasonCodes", "lblReasonCodes", "btnReasonCodes"})
            QVERIFY2(page.findChild<QWidget*>(QLatin1String(name))->isEnabled() == reasons, name);
        // The agent label and its seven boxes are enabled only in the rows with format 2.
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("lblAgent"))->isEnabled(), agent);
        for (int bit = 0; bit < 7; ++bit)
            QCOMPARE(page.findChild<QCheckBox*>(QStringLiteral("chkAgent%1").arg(bit))->isEnabled(), agent);
        // The reason-code combo and its label are shown only for a re-registration without a new
        // FN.
        QCOMPARE(!page.findChild<QComboBox*>(QStringLiteral("cbReasonCode"))->isHidden(), reasonCodeShown);
        QCOMPARE(!page.findChild<QLabel*>(QStringLiteral("lblReasonCode"))->isHidden(), reasonCodeShown);
    }

    // A registration: the boxes come from the record; 255 clears them; the agent sign without a
    // record value comes from the device.
    void workModeBoxesFromRecord_data()
    {
        QTest::addColumn<int>("ffd");
        QTest::addColumn<int>("tax");
        QTest::addColumn<int>("workMode");
        QTest::addColumn<int>("workModeEx");
        QTest::addColumn<int>("agent");
        QTest::addColumn<int>("deviceAgent");
        QTest::addColumn<int>("taxBoxes");
        QTest::addColumn<int>("workModeBoxes");
        QTest::addColumn<int>("workModeExBoxes");
        QTest::addColumn<int>("agentBoxes");
        // Every box is ticked before the page shows.
        QTest::newRow("nothing chosen yet") << 4 << 255 << 255 << 255 << 255 << 0x24 << 0 << 0 << 0 << 0x24;
        // Under format 4, each record value loads into its boxes as it is.
        QTest::newRow("record, 1.2") << 4 << 0x21 << 0xC5 << 0xF3 << 5 << 0x24 << 0x21 << 0xC5 << 0xF3 << 5;
        // Bit 3 has no box; extended bits 4-7 load only from 1.2 on, so their boxes stay as they were.
        QTest::newRow("record, 1.05") << 2 << 0x0A << 0x02 << 0x01 << 0 << 0x24 << 0x02 << 0x02 << 0xF1 << 0;
    }
    void workModeBoxesFromRecord()
    {
        QFETCH(int, ffd);
        QFETCH(int, tax);
        QFETCH(int, workMode);
        QFETCH(int, workModeEx);
        QFETCH(int, agent);
        QFETCH(int, deviceAgent);
        // Table 18, field 16 holds the device's agent sign, used when the record's agent value is
        // 255.
        setField(18, 16, deviceAgent);
        TRegParams& p = Controller().RegParams;
        p.FirstTime = true;
        p.FFD = ffd;
        p.TaxSystem = quint8(tax);
        p.WorkMode = quint8(workMode);
        p.WorkModeEx = quint8(workModeEx);
        p.Agent = quint8(agent);
        TfmWorkMode page;
        // Every box is ticked first, so a box that OnShow does not rewrite shows up as still set.
        for (const char* prefix : {"chkTax", "chkWorkMode", "chkWorkModeEx", "chkAgent"})
            tick(page, QLatin1String(prefix), 8, 0xFF);
        page.OnShow();
        // There are six tax boxes and seven agent boxes, so fewer bits are read for those.
        QTEST(checkedBits(page, QStringLiteral("chkTax"), 6), "taxBoxes");
        QTEST(checkedBits(page, QStringLiteral("chkWorkMode"), 8), "workModeBoxes");
        QTEST(checkedBits(page, QStringLiteral("chkWorkModeEx"), 8), "workModeExBoxes");
        QTEST(checkedBits(page, QStringLiteral("chkAgent"), 7), "agentBoxes");
    }

    // A re-registration: automat number, extended modes and the registered modes come from the device.
    void workModeBoxesFromDevice_data()
    {
        QTest::addColumn<int>("ffd");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<bool>("ofd");
        QTest::addColumn<int>("tax");      // record
        QTest::addColumn<int>("workMode"); // record
        QTest::addColumn<int>("taxBoxes");
        QTest::addColumn<int>("workModeBoxes");
        QTest::addColumn<int>("workModeExBoxes");
        QTest::addColumn<QString>("automat");
        // Registered with tax 0x04 and modes 0x24; the device's extended modes are 0x91.
        QTest::newRow("from the device") << 4 << true << true << 255 << 255 << 0x04 << 0x24 << 0x91 << "AB-1234";
        // Without OFD the automat number stays empty, although the device holds "AB-1234".
        QTest::newRow("no OFD table: no automat number") << 4 << true << false << 255 << 255 << 0x04 << 0x24 << 0x91 << "";
        // Record values other than 255 take the place of the registered ones; the extended modes
        // still come from the device.
        QTest::newRow("the record wins") << 4 << true << true << 0x02 << 0x01 << 0x02 << 0x01 << 0x91 << "AB-1234";
        // Under format 2 only the low four bits of the device's 0x91 load, leaving 0x01 on a fresh
        // page.
        QTest::newRow("1.05: extended bits 4-7 not loaded") << 2 << true << true << 255 << 255 << 0x04 << 0x24 << 0x01 << "AB-1234";
        // An FN that was never registered gives no tax or modes, so those boxes stay clear.
        QTest::newRow("FN never registered") << 4 << false << true << 255 << 255 << 0 << 0 << 0x91 << "AB-1234";
    }
    void workModeBoxesFromDevice()
    {
        QFETCH(int, ffd);
        QFETCH(bool, registered);
        QFETCH(bool, ofd);
        QFETCH(int, tax);
        QFETCH(int, workMode);
        QFETCH(QString, automat);
        // The registration uses tax 0x04 and modes 0x24, the values the rows expect to read back.
        if (registered)
            registerFN(0x04, 0x24);
        else
            newFN();
        // The device's extended modes (table 18, field 21) and automat number (table 24, field 1)
        // are set after the registration.
        setField(18, 21, 0x91);
        setField(24, 1, QStringLiteral("AB-1234"));
        TRegParams& p = Controller().RegParams;
        p.FFD = ffd;
        p.OFDEnabled = ofd;
        p.TaxSystem = quint8(tax);
        p.WorkMode = quint8(workMode);
        TfmWorkMode page;
        auto* edtAutomatNumber = page.findChild<QLineEdit*>(QStringLiteral("edtAutomatNumber"));
        connectNow();
        QCOMPARE(outcome([&] { page.OnShow(); }), QStringLiteral("ok"));
        QVERIFY(!Driver().Connected());
        QTEST(checkedBits(page, QStringLiteral("chkTax"), 6), "taxBoxes");
        QTEST(checkedBits(page, QStringLiteral("chkWorkMode"), 8), "workModeBoxes");
        QTEST(checkedBits(page, QStringLiteral("chkWorkModeEx"), 8), "workModeExBoxes");
        QCOMPARE(edtAutomatNumber->text(), automat);
        // Automatic mode (bit 2) opens the automat number.
        QCOMPARE(edtAutomatNumber->isEnabled(), bool(checkedBits(page, QStringLiteral("chkWorkMode"), 8) & 0x04));
    }

    void automatModeAndTimeZone()
    {
        // A first registration on a fresh page: the automat number is locked and no zone is chosen
        // among the 12 rows.
        Controller().RegParams.FirstTime = true;
        TfmWorkMode page;
        page.OnShow();
        auto* automatic = page.findChild<QCheckBox*>(QStringLiteral("chkWorkMode2"));
        auto* edtAutomatNumber = page.findChild<QLineEdit*>(QStringLiteral("edtAutomatNumber"));
        auto* cbTimeZone = page.findChild<QComboBox*>(QStringLiteral("cbTimeZone"));
        QVERIFY(!edtAutomatNumber->isEnabled());
        QCOMPARE(cbTimeZone->currentIndex(), -1);
        QCOMPARE(cbTimeZone->count(), 12);
        cbTimeZone->setCurrentIndex(3);
        // Ticking the automatic mode unlocks the automat number and clears the zone chosen before,
        // putting the tooltip back to its prompt; unticking locks the edit again with the Button
        // colour.
        automatic->click();
        QVERIFY(edtAutomatNumber->isEnabled());
        QCOMPARE(edtAutomatNumber->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
        QCOMPARE(cbTimeZone->currentIndex(), -1);
        QCOMPARE(cbTimeZone->toolTip(), QStringLiteral("Выберите часовой пояс, если необходимо"));
        automatic->click();
        QVERIFY(!edtAutomatNumber->isEnabled());
        QCOMPARE(edtAutomatNumber->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
    }

    void timeZoneHint_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::newRow("first") << 0 << "1-я часовая зона (МСК-1, UTC+2)" << "1-я часовая зона (МСК-1, московское время минус 1 час, UTC+2):";
        QTest::newRow("Moscow") << 1 << "2-я часовая зона (МСК, UTC+3)" << "2-я часовая зона (МСК, московское время, UTC+3):";
        QTest::newRow("last") << 10 << "11-я часовая зона (МСК+9, UTC+12)" << "11-я часовая зона (МСК+9, московское время плюс 9 часов, UTC+12):";
        // The blank row has no caption, and its tooltip is the prompt alone.
        QTest::newRow("blank row") << int(TfmWorkMode::NoTimeZoneRow) << "" << "Выберите часовой пояс, если необходимо";
    }
    void timeZoneHint()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        TfmWorkMode page;
        auto* cbTimeZone = page.findChild<QComboBox*>(QStringLiteral("cbTimeZone"));
        cbTimeZone->setCurrentIndex(row);
        QCOMPARE(cbTimeZone->currentText(), caption);
        QVERIFY2(cbTimeZone->toolTip().startsWith(hint), qPrintable(cbTimeZone->toolTip()));
        // Only a zone row adds its regions after the hint, making the tooltip longer than the
        // expected start.
        QCOMPARE(cbTimeZone->toolTip().size() > hint.size(), !caption.isEmpty()); // the regions follow
    }

    void workModeRefusals_data()
    {
        QTest::addColumn<int>("ffd");
        QTest::addColumn<bool>("firstTime");
        QTest::addColumn<int>("tax");
        QTest::addColumn<QString>("reasons");
        QTest::addColumn<QString>("message");
        const QString badNumber = QStringLiteral("Расширенные коды причин изменения сведений о ККТ должны быть числом от 0 до 4294967295.\n"
                                                 "Выберите коды кнопкой \"Выбрать коды...\"");
        // Missing tax systems are refused in both a registration and a re-registration, whatever
        // the reasons field holds.
        QTest::newRow("no tax system") << 4 << true << 0 << "0" << NoTaxText;
        QTest::newRow("no tax system, re-registration") << 2 << false << 0 << "1" << NoTaxText;
        // Under format 4, a re-registration needs at least one extended reason; "0" and an empty
        // field count as none.
        QTest::newRow("1.2 re-registration without a reason") << 4 << false << 0x01 << "0" << NoReasonText;
        QTest::newRow("1.2 re-registration, empty reasons") << 4 << false << 0x01 << "" << NoReasonText;
        // A text that is not a number, 2^32 and a negative value all get the same message about
        // the 0..4294967295 range.
        QTest::newRow("reasons not a number") << 2 << false << 0x01 << "12x" << badNumber;
        QTest::newRow("reasons above 32 bits") << 4 << false << 0x01 << "4294967296" << badNumber;
        QTest::newRow("negative reasons") << 4 << false << 0x01 << "-1" << badNumber;
    }
    void workModeRefusals()
    {
        QFETCH(int, ffd);
        QFETCH(bool, firstTime);
        QFETCH(int, tax);
        QFETCH(QString, reasons);
        QFETCH(QString, message);
        newFN();
        // Table 17, field 66 starts at 3; after a refusal it must still hold 3, although zone row
        // 4 is chosen.
        setField(17, 66, 3);
        TController& c = Controller();
        c.RegParams.FFD = ffd;
        c.RegParams.FirstTime = firstTime;
        TfmWorkMode page;
        page.OnShow();
        tick(page, QStringLiteral("chkTax"), 6, tax);
        page.findChild<QLineEdit*>(QStringLiteral("edtReasonCodes"))->setText(reasons);
        page.findChild<QComboBox*>(QStringLiteral("cbTimeZone"))->setCurrentIndex(4);
        connectNow();
        QCOMPARE(outcome([&] { page.Next(); }), message);
        QVERIFY(!Driver().Connected());
        QCOMPARE(intField(17, 66), 3);
        // After a refusal TaxSystem still holds 255, as it did before Next; nothing from the boxes
        // is stored.
        QCOMPARE(c.RegParams.TaxSystem, quint8(255));
        QCOMPARE(c.NextPageClass, nullptr);
    }

    // Modes that need ОСУ ask whether the firmware or the FN lacks it; Cancel stays on the page.
    void osuQuestions_data()
    {
        QTest::addColumn<int>("ffd");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("injected"); // result of FNGetOSUSupportStatus; 0: the device answers
        QTest::addColumn<int>("status");   // the FN's ОСУ status
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("queried");
        // In each row the tax box 0 and one ОСУ-related box are ticked before Next.
        const int ok = QMessageBox::Ok;
        const int cancel = QMessageBox::Cancel;
        const QString firmware = OSUFirmwareQuestion();
        const QString fn = OSUNotSupportedQuestion();
        // Results 55 and 51 for the injected query lead to the firmware question; when nothing is
        // injected, FN status 255 leads to the FN question and status 1 to none.
        QTest::newRow("firmware without the query, Cancel") << 4 << "chkWorkMode6" << 55 << 0 << cancel << "abort" << firmware << true;
        QTest::newRow("firmware refuses the query, OK") << 4 << "chkWorkModeEx7" << 51 << 0 << ok << "ok" << firmware << true;
        QTest::newRow("FN without ОСУ, Cancel") << 4 << "chkWorkMode7" << 0 << 255 << cancel << "abort" << fn << true;
        QTest::newRow("FN without ОСУ, OK") << 4 << "chkWorkModeEx7" << 0 << 255 << ok << "ok" << fn << true;
        QTest::newRow("FN with ОСУ") << 4 << "chkWorkMode6" << 0 << 1 << cancel << "ok" << "" << true;
        // Another failure leaves the driver's status from before: no question.
        QTest::newRow("other failure") << 4 << "chkWorkMode6" << 2 << 255 << cancel << "ok" << "" << true;
        // Without an ОСУ box, or with the box locked under format 2, the query is never sent.
        QTest::newRow("no ОСУ mode") << 4 << "chkWorkMode5" << 55 << 255 << cancel << "ok" << "" << false;
        QTest::newRow("ОСУ box locked in 1.05") << 2 << "chkWorkMode6" << 55 << 255 << cancel << "ok" << "" << false;
    }
    void osuQuestions()
    {
        QFETCH(int, ffd);
        QFETCH(QString, box);
        QFETCH(int, injected);
        QFETCH(int, status);
        QFETCH(int, button);
        QFETCH(QString, result);
        QFETCH(QString, question);
        QFETCH(bool, queried);
        setField(17, 66, 3);
        setOSUStatus(status);
        // What an earlier answer left in the driver.
        Driver().setFNOSUSupportStatus(255);
        TController& c = Controller();
        c.RegParams.FFD = ffd;
        c.RegParams.FirstTime = true;
        TfmWorkMode page;
        page.OnShow();
        // Tax bit 0 is ticked so that the tax refusal does not stop Next before the ОСУ check.
        tick(page, QStringLiteral("chkTax"), 6, 0x01);
        page.findChild<QCheckBox*>(box)->setChecked(true);
        page.findChild<QComboBox*>(QStringLiteral("cbTimeZone"))->setCurrentIndex(6);
        // Zero means no injection: the device then answers from the FN status set above.
        if (injected)
            device()->injectResult(0xFF27, injected, 1);
        // The log is cleared so that askedOSU sees only the commands of this Next.
        device()->clearCommandLog();
        connectNow();
        Answerer answers{QMessageBox::StandardButton(button)};
        QCOMPARE(outcome([&] { page.Next(); }), result);
        QVERIFY(!Driver().Connected());
        QCOMPARE(askedOSU(), queried);
        QCOMPARE(answers.asked, question.isEmpty() ? QStringList() : QStringList{question});
        if (!question.isEmpty()) {
            QCOMPARE(answers.titles, QStringList{QStringLiteral("Внимание")});
            QVERIFY(answers.cancelWasDefault);
        }
        const bool goesOn = result == u"ok";
        // Going on writes zone row 6 as 7, one more than the row, as timeZoneWrite shows; an abort
        // leaves the 3.
        QCOMPARE(intField(17, 66), goesOn ? 7 : 3);
        QCOMPARE(c.NextPageClass, goesOn ? &TfmFiscalizationBefore::staticMetaObject : nullptr);
        QCOMPARE(c.RegParams.TaxSystem, quint8(goesOn ? 0x01 : 255));
    }

    // The zone goes to the device only when one is chosen.
    void timeZoneWrite_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("stored");
        // No choice (-1) and the blank row keep the stored 3. Row 0 stores 1 and row 10 stores 11,
        // one more than the row.
        QTest::newRow("none chosen") << -1 << 3;
        QTest::newRow("blank row") << int(TfmWorkMode::NoTimeZoneRow) << 3;
        QTest::newRow("first zone") << 0 << 1;
        QTest::newRow("last zone") << 10 << 11;
    }
    void timeZoneWrite()
    {
        QFETCH(int, row);
        QFETCH(int, stored);
        setField(17, 66, 3);
        Controller().RegParams.FirstTime = true;
        TfmWorkMode page;
        page.OnShow();
        tick(page, QStringLiteral("chkTax"), 6, 0x02);
        page.findChild<QComboBox*>(QStringLiteral("cbTimeZone"))->setCurrentIndex(row);
        device()->clearCommandLog();
        QCOMPARE(outcome([&] { page.Next(); }), QStringLiteral("ok"));
        QCOMPARE(intField(17, 66), qint64(stored));
        // A log line starting "1E " marks the write; it must appear only for rows 0 to
        // TimeZoneCount - 1.
        bool wrote = false;
        for (const QString& line : device()->commandLog())
            wrote = wrote || line.startsWith(QStringLiteral("1E "));
        QCOMPARE(wrote, row >= 0 && row < TimeZoneCount);
    }

    // What Next stores; the bits of locked boxes never reach the record.
    void workModeStores_data()
    {
        QTest::addColumn<int>("ffd");
        QTest::addColumn<bool>("firstTime");
        QTest::addColumn<int>("tax");
        QTest::addColumn<int>("workMode");
        QTest::addColumn<int>("workModeEx");
        QTest::addColumn<int>("agent");
        QTest::addColumn<int>("reasonRow");
        QTest::addColumn<QString>("reasons");
        QTest::addColumn<int>("storedWorkMode");
        QTest::addColumn<int>("storedWorkModeEx");
        QTest::addColumn<int>("storedAgent");
        QTest::addColumn<quint32>("storedReasons");
        // Under format 4 every mode bit is kept but the agent sign is not: 0x7F is stored as 0
        // (the agent boxes are locked there). Reasons "2147483648" store as 0x80000000.
        QTest::newRow("1.2 re-registration, other reasons (bit 31)")
            << 4 << false << 0x21 << 0x44 << 0xF1 << 0x7F << 2 << "2147483648" << 0x44 << 0xF1 << 0 << 0x80000000u;
        // 4294967295 is the largest reason value accepted and is stored as 0xFFFFFFFF.
        QTest::newRow("1.2 re-registration, every reason") << 4 << false << 0x01 << 0x00 << 0x00 << 0 << 0 << "4294967295" << 0 << 0 << 0
                                                           << 0xFFFFFFFFu;
        // Under format 2 the locked boxes drop out: modes 0xC1 store 0x01, extended modes 0xF3
        // store 0x03, and the agent 0x24 is kept.
        QTest::newRow("1.05 re-registration without reasons") << 2 << false << 0x10 << 0xC1 << 0xF3 << 0x24 << 1 << "0" << 0x01 << 0x03
                                                               << 0x24 << 0u;
        // A registration gives no reasons, whatever the locked field holds.
        QTest::newRow("1.05 registration") << 2 << true << 0x04 << 0x08 << 0x00 << 0x41 << 0 << "junk" << 0x08 << 0 << 0x41 << 0u;
    }
    void workModeStores()
    {
        QFETCH(int, ffd);
        QFETCH(bool, firstTime);
        QFETCH(int, tax);
        QFETCH(int, workMode);
        QFETCH(int, workModeEx);
        QFETCH(int, agent);
        QFETCH(int, reasonRow);
        QFETCH(QString, reasons);
        TController& c = Controller();
        c.RegParams.FFD = ffd;
        c.RegParams.FirstTime = firstTime;
        // The preset 12345 shows that Next overwrites the stored reasons in every row.
        c.RegParams.ReasonCodesEx = 12345;
        TfmWorkMode page;
        page.OnShow();
        tick(page, QStringLiteral("chkTax"), 6, tax);
        tick(page, QStringLiteral("chkWorkMode"), 8, workMode);
        tick(page, QStringLiteral("chkWorkModeEx"), 8, workModeEx);
        tick(page, QStringLiteral("chkAgent"), 7, agent);
        // The automat number is stored trimmed: " A-17 " becomes "A-17".
        page.findChild<QLineEdit*>(QStringLiteral("edtAutomatNumber"))->setText(QStringLiteral(" A-17 "));
        page.findChild<QComboBox*>(QStringLiteral("cbReasonCode"))->setCurrentIndex(reasonRow);
        page.findChild<QLineEdit*>(QStringLiteral("edtReasonCodes"))->setText(reasons);
        Answerer answers; // the FN has ОСУ: no question
        QCOMPARE(outcome([&] { page.Next(); }), QStringLiteral("ok"));
        QVERIFY(answers.asked.isEmpty());
        const TRegParams& p = c.RegParams;
        QCOMPARE(int(p.TaxSystem), tax);
        QTEST(int(p.WorkMode), "storedWorkMode");
        QTEST(int(p.WorkModeEx), "storedWorkModeEx");
        QTEST(int(p.Agent), "storedAgent");
        QTEST(p.ReasonCodesEx, "storedReasons");
        // The stored reason code is the combo row plus 2; row 0 stores 2.
        QCOMPARE(p.ReasonCode, reasonRow + 2);
        QCOMPARE(p.AutomatNumber, QStringLiteral("A-17"));
        QCOMPARE(c.NextPageClass, &TfmFiscalizationBefore::staticMetaObject);
    }

    void reasonCodesButton_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<quint64>("shown"); // the dialog's code when it opens
        QTest::addColumn<QString>("result");
        // Traced: 2147483649 is 0x80000001, which opens the dialog with that code; ticking box 5
        // adds 32, giving 2147483681.
        QTest::newRow("first and last box, one more ticked") << "2147483649" << true << quint64(0x80000001u) << "2147483681";
        // Only the low 32 bits of 4294967297 reach the dialog, giving 1; ticking box 5 adds 32,
        // giving 33.
        QTest::newRow("low 32 bits of a larger number") << "4294967297" << true << quint64(1) << "33";
        // An empty field opens the dialog at 0, so box 5 alone gives 32.
        QTest::newRow("empty field") << "" << true << quint64(0) << "32";
        // Without OK the field keeps its text, although box 5 was ticked.
        QTest::newRow("closed without OK") << "3" << false << quint64(3) << "3";
        // A text that is not a number never opens the dialog, so opened keeps its marker ~0; the
        // text stays, and one error is caught.
        QTest::newRow("not a number") << "abc" << true << quint64(~0ull) << "abc";
    }
    void reasonCodesButton()
    {
        QFETCH(QString, text);
        QFETCH(bool, accept);
        QFETCH(quint64, shown);
        QFETCH(QString, result);
        ErrorCatcher errors;
        Controller().RegParams.FirstTime = false;
        TfmWorkMode page;
        auto* edtReasonCodes = page.findChild<QLineEdit*>(QStringLiteral("edtReasonCodes"));
        edtReasonCodes->setText(text);
        TfmReasonCodes* dialog = page.ReasonCodesDialog();
        // The dialog still holds 0x00300000 from earlier use, so the code it opens with shows that
        // the button loads the field's value.
        dialog->SetCode(0x00300000); // left from an earlier use
        quint64 opened = ~0ull;
        Answerer answers;
        // The dialog must be the page's own reason-codes dialog; box 5 is ticked before it is
        // closed with OK or without.
        answers.onDialog = [&](QDialog* d) {
            QCOMPARE(d, static_cast<QDialog*>(dialog));
            opened = dialog->GetCode();
            dialog->Box(5)->setChecked(true);
            accept ? d->accept() : d->reject();
        };
        page.findChild<QPushButton*>(QStringLiteral("btnReasonCodes"))->click();
        QCOMPARE(opened, shown);
        QCOMPARE(edtReasonCodes->text(), result);
        // The catcher must hold one message for the row whose text is not a number, and none for
        // the others.
        QCOMPARE(errors.messages.size(), shown == ~0ull ? 1 : 0);
    }
};

// The pages are widgets, so the full application main is used.
QTEST_MAIN(TestInnWorkMode)
#include "tst_innworkmode.moc"
