// "Фискализация ФН": its fields and the masks behind its check boxes, the INN and ОСУ checks, and
// the registration, re-registration and result requests against the embedded register's FN.
#include "pages/fn/fnfiscalization.h"

#include "fntest.h"
#include "userdata.h"
#include "pages/fn/reasoncodes.h"
#include "pages/fn/regcodes.h"
#include "shell/controlparams.h"
#include "driver/binutils.h"
#include "shell/digitedit.h"
#include "vkkt/fn/fn.h"
#include "protocol/innrnm.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

using namespace fntest;

namespace {

// Expected separator line that follows the title in every memo: one space and then forty dashes.
const QString Sep = u' ' + QString(40, u'-');
// Builds an expected memo line by passing the label and value to nameValue with a width of 24. The
// page's own label/value lines are compared against this form.
QString L(const QString& label, const QString& value) { return nameValue(label, value, 24); }

// Number of the FN's table on the device. Field 21 holds the extended work modes, field 22 the
// reason mask and field 12 the OFD INN, as the tests below read and write them.
constexpr int FnTable = 18;

// Runs a read-only query on the embedded register's FiscalStorage module inside device()->control
// and returns the result. R must be default-constructible because the answer is assigned into a
// value made before the call.
template <class R>
R fn(const std::function<R(const vkkt::FiscalStorage&)>& f)
{
    R r{};
    device()->control([&](vkkt::Device& d) { r = f(*d.module<vkkt::FiscalStorage>()); });
    return r;
}

} // namespace

// Drives the fiscalization page against an embedded register held for the whole test case. Each
// test gets a new page on a factory-profile device and must end with no reported errors.
class TstFNFiscalization : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    // Collects every message passed to the error handler. cleanup fails the test if any are left,
    // so a test that expects an error must clear the list after checking it.
    QStringList errors;
    // Recreated in init for each test. cleanup destroys it before the error check.
    std::unique_ptr<TfmFNFiscalization> page;
    std::unique_ptr<TfmReasonCodes> reasonCodes;
    // Counts the PageNotifier changes with enabled == false, that is, how many times the page
    // disabled itself for an operation.
    int operations = 0; // operation brackets opened

    // Finds the page's named child of type T through child<T>; the three helpers below only fix
    // the type.
    template <class T = QWidget>
    T* w(const char* name) const
    {
        return child<T>(page.get(), name);
    }
    QCheckBox* box(const char* name) const { return w<QCheckBox>(name); }
    QLineEdit* edit(const char* name) const { return w<QLineEdit>(name); }
    QComboBox* combo(const char* name) const { return w<QComboBox>(name); }
    // Memo text split into lines, so whole memo contents can be compared as a list.
    QStringList memo() const { return lines(w<QPlainTextEdit>("Memo")); }
    // Puts a marker text in the memo so a test can tell whether a request cleared, replaced or
    // left the memo alone.
    void fillMemo() { w<QPlainTextEdit>("Memo")->setPlainText(QStringLiteral("старое")); }

    // Fields that the register accepts for a registration: the RNM's CRC is made for this INN and no
    // factory number.
    static QString validRnm() { return MakeRNM(QStringLiteral("1"), QStringLiteral("7700000009"), device()->serialNumber()); }
    // The defaults give a company INN of 10 digits (type index 1). The RNM is wrapped in spaces,
    // which the registration test later shows are trimmed before sending. Ticking chbTax0 gives a
    // tax mask of 1.
    void validRegistration(const QString& inn = QStringLiteral("7700000009"), int innType = 1)
    {
        combo("cbINNType")->setCurrentIndex(innType);
        edit("edtINN")->setText(inn);
        edit("edtKKTRegistrationNumber")->setText(u' ' + validRnm() + u' ');
        box("chbTax0")->setChecked(true);
    }
    // Makes the FN registered, with lifeState 3, for the re-registration and result tests. It then
    // empties the command log so sent() lists only the test's own commands.
    void registerKkt()
    {
        validRegistration();
        click(page.get(), "btnFNBuildRegistrationReport");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(fn<int>([](const vkkt::FiscalStorage& s) { return s.lifeState(); }), 3);
        device()->clearCommandLog();
    }

private Q_SLOTS:
    // The device lease, error handler, operation counter and reason-codes dialog are set once for
    // the whole case. cleanupTestCase undoes them in reverse.
    void initTestCase()
    {
        lease = holdDevice();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
        PageNotifier().SetOnChange([this](TPageNotifier*, bool enabled) { operations += enabled ? 0 : 1; });
        reasonCodes = std::make_unique<TfmReasonCodes>();
        SetReasonCodesDialog(reasonCodes.get());
    }
    // Every test starts from the "fn" profile with user data filled in, an empty command log, a
    // zero operation count and a new page. Because of this, no test depends on another's table
    // writes or registration.
    void init()
    {
        freshState(errors);
        // A factory register: new FN, tables as shipped but for the user's data a registration wants.
        device()->setProfile(QStringLiteral("fn"));
        userdata::fill(*device());
        device()->clearCommandLog();
        operations = 0;
        page = std::make_unique<TfmFNFiscalization>();
    }
    // The page is reset before the check so errors raised while it is destroyed are still caught.
    void cleanup()
    {
        page.reset();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
    void cleanupTestCase()
    {
        // The dialog pointer is cleared before reasonCodes is destroyed with the test object.
        SetReasonCodesDialog(nullptr);
        PageNotifier().SetOnChange({});
        FreeDriver();
    }

    // Checks the initial state of the page: default texts and indexes, read-only masks, a disabled
    // automat number and the box captions.
    void defaults()
    {
        QCOMPARE(page->objectName(), QStringLiteral("fmFNFiscalization"));
        QCOMPARE(page->windowTitle(), QStringLiteral("Фискализация ФН"));
        QCOMPARE(combo("cbReportTypeInt")->currentIndex(), 0);
        QCOMPARE(combo("cbReportTypeInt")->itemText(1), QStringLiteral("Отчет об изменении параметров регистрации ККТ в связи с заменой ФН"));
        QCOMPARE(edit("edtINN")->text(), QStringLiteral("123456789012"));
        QCOMPARE(combo("cbINNType")->currentText(), QStringLiteral("ИП (12 цифр)"));
        // No time zone is chosen at start, out of 11 entries; an index of -1 means no zone will be
        // written.
        QCOMPARE(combo("cbTimeZone")->currentIndex(), -1);
        QCOMPARE(combo("cbTimeZone")->count(), 11);
        QCOMPARE(combo("cbReasonCode")->currentText(), QStringLiteral("2. Замена ОФД"));
        QCOMPARE(edit("edtReasonCodeEx")->text(), QStringLiteral("0"));
        QCOMPARE(edit("edtRegistrationNumber")->text(), QStringLiteral("1"));
        QCOMPARE(edit("edtTagNumber")->text(), QStringLiteral("0"));
        // The three masks are never typed. They are derived from the boxes, so all three start at
        // 0 and are read-only.
        for (const char* mask : {"edtTaxType", "edtWorkMode", "edtWorkModeEx"}) {
            QCOMPARE(edit(mask)->text(), QStringLiteral("0"));
            QVERIFY(edit(mask)->isReadOnly());
        }
        // Disabled until chbWorkMode2 (mask bit 2) is ticked, as masksFollowTheBoxes shows.
        QVERIFY(!edit("edtAutomatNumber")->isEnabled());
        QVERIFY(w<QPlainTextEdit>("Memo")->isReadOnly());
        // Captions from the registration vocabulary; the three ОСУ modes say what they need.
        QCOMPARE(box("chbTax5")->text(), QStringLiteral("ПСН"));
        QCOMPARE(box("chbWorkmode0")->text(), QStringLiteral("Шифрование"));
        QCOMPARE(box("chbWorkMode5")->text(), QStringLiteral("Применение в Интернет "));
        QCOMPARE(box("chkWorkModeEx3")->text(), QStringLiteral("Призн. устан. принтера в автомате"));
        const QString osu = QStringLiteral("* Требуется ФФД 1.2 и ФН с поддержкой ОСУ");
        for (const char* name : {"chbWorkMode6", "chbWorkMode7", "chkWorkModeEx7"})
            QCOMPARE(box(name)->toolTip(), osu);
        // There are 21 boxes in all, and tax bit 3 has none. That is why resultWritesBack can lose
        // that bit when the tax mask is recomputed from the boxes.
        QCOMPARE(page->findChildren<QCheckBox*>().size(), 21);
        QVERIFY(!page->findChild<QCheckBox*>(QStringLiteral("chbTax3")));
    }

    // Every caption and label readable in full at the page's smallest size.
    void textsFullyVisible()
    {
        // Lays the page out at its minimum size hint and shows it, so every width below is a real
        // laid-out width.
        page->resize(page->minimumSizeHint());
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        for (QWidget* c : page->findChildren<QWidget*>()) {
            // Hidden widgets are skipped, since their width is not laid out.
            if (!c->isVisibleTo(page.get()))
                continue;
            QString text;
            int needed = 0;
            if (auto* b = qobject_cast<QPushButton*>(c)) {
                // "..." is narrower than a push button's usual minimum on purpose.
                text = b->text();
                // A push button needs only its text's advance plus a 6-pixel margin, not its usual
                // minimum size.
                needed = b->fontMetrics().horizontalAdvance(text) + 6;
            } else if (auto* l = qobject_cast<QLabel*>(c)) {
                text = l->text();
                needed = l->minimumSizeHint().width();
            } else if (auto* x = qobject_cast<QCheckBox*>(c)) {
                text = x->text();
                needed = x->minimumSizeHint().width();
            } else {
                continue;
            }
            // The failure message gives the text, its actual width and the needed width.
            QVERIFY2(c->width() >= needed, qPrintable(QStringLiteral("%1: %2 < %3").arg(text).arg(c->width()).arg(needed)));
        }
    }

    // Each bit is 1 << n of the box number. For example, Tax0, Tax2 and Tax5 give 1 + 4 + 32 =
    // 0x25 = 37, and WorkMode2 with WorkMode4 gives 4 + 16 = 0x14. Only a row that ticks
    // chbWorkMode2 enables the automat number.
    void masksFollowTheBoxes_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<int>("taxType");
        QTest::addColumn<int>("workMode");
        QTest::addColumn<int>("workModeEx");
        QTest::addColumn<bool>("automat");
        QTest::newRow("taxes") << QStringList{"chbTax0", "chbTax2", "chbTax5"} << 0x25 << 0 << 0 << false;
        QTest::newRow("ЕСХН") << QStringList{"chbTax4"} << 0x10 << 0 << 0 << false;
        QTest::newRow("automatic") << QStringList{"chbWorkMode2"} << 0 << 0x04 << 0 << true;
        QTest::newRow("first and last modes") << QStringList{"chbWorkmode0", "chbWorkMode7"} << 0 << 0x81 << 0 << false;
        QTest::newRow("extended") << QStringList{"chkWorkModeEx0", "chkWorkModeEx7"} << 0 << 0 << 0x81 << false;
        QTest::newRow("all kinds") << QStringList{"chbTax1", "chbWorkMode2", "chbWorkMode4", "chkWorkModeEx3"} << 0x02 << 0x14 << 0x08 << true;
    }
    // Clicks each listed box once, then reads the three masks as decimal text, plus the enabled
    // state of the automat number.
    void masksFollowTheBoxes()
    {
        QFETCH(QStringList, ticked);
        QFETCH(int, taxType);
        QFETCH(int, workMode);
        QFETCH(int, workModeEx);
        QFETCH(bool, automat);
        for (const QString& name : ticked)
            box(name.toLatin1().constData())->click();
        QCOMPARE(edit("edtTaxType")->text(), QString::number(taxType));
        QCOMPARE(edit("edtWorkMode")->text(), QString::number(workMode));
        QCOMPARE(edit("edtWorkModeEx")->text(), QString::number(workModeEx));
        QCOMPARE(edit("edtAutomatNumber")->isEnabled(), automat);
    }

    // The zone is written only for the report it was chosen for: a mode click or showing the
    // page clears it. Its hint describes the chosen zone.
    void timeZoneIsForOneReport()
    {
        QComboBox* zone = combo("cbTimeZone");
        // Index 10 is the eleventh zone; its tooltip begins with that zone's description.
        zone->setCurrentIndex(10);
        QVERIFY(zone->toolTip().startsWith(QStringLiteral("11-я часовая зона (МСК+9, московское время плюс 9 часов, UTC+12):")));
        // A mode box change clears the zone and puts the generic hint back.
        box("chkWorkModeEx1")->setChecked(true);
        QCOMPARE(zone->currentIndex(), -1);
        QCOMPARE(zone->toolTip(), QStringLiteral("Выберите часовой пояс, если необходимо"));
        zone->setCurrentIndex(1);
        // Showing the page also clears a zone chosen before it was shown.
        page->show();
        QCOMPARE(zone->currentIndex(), -1);
    }

    // The INN's length limit applies to typing alone; no change of kind cuts an INN.
    void innTypeNeverCuts()
    {
        // The default INN is 12 digits. Switching to the 10-digit company kind must leave it
        // whole.
        auto* inn = w<TDigitEdit>("edtINN");
        QComboBox* type = combo("cbINNType");
        QCOMPARE(inn->text(), QStringLiteral("123456789012"));
        type->setCurrentIndex(1);
        QCOMPARE(inn->text(), QStringLiteral("123456789012"));
        inn->setFocus();
        inn->end(false);
        // The text is already longer than the 10-digit limit, so typed digits are refused while
        // deletions are allowed.
        QTest::keyClick(inn, Qt::Key_5);
        QCOMPARE(inn->text(), QStringLiteral("123456789012"));
        QTest::keyClick(inn, Qt::Key_Backspace);
        QTest::keyClick(inn, Qt::Key_Backspace);
        QCOMPARE(inn->text(), QStringLiteral("1234567890"));
        // At exactly 10 digits another digit is still refused.
        QTest::keyClick(inn, Qt::Key_7);
        QCOMPARE(inn->text(), QStringLiteral("1234567890"));
        // Typing over a selection makes room.
        inn->setSelection(0, 1);
        QTest::keyClick(inn, Qt::Key_9);
        QCOMPARE(inn->text(), QStringLiteral("9234567890"));
        // Back to the 12-digit kind: "x" is not a digit and is dropped. Only "12" of "12345" fits,
        // giving 10 + 2 = 12 digits.
        type->setCurrentIndex(0);
        inn->end(false);
        QTest::keyClicks(inn, QStringLiteral("x12345"));
        QCOMPARE(inn->text(), QStringLiteral("923456789012"));
        // Text set by code is not limited; 14 digits stay.
        inn->setText(QStringLiteral("12345678901234"));
        QCOMPARE(inn->text(), QStringLiteral("12345678901234"));
    }

    // innType 1 expects 10 digits and innType 0 expects 12. An empty INN fails the length check of
    // its kind.
    void innCheck_data()
    {
        QTest::addColumn<int>("innType");
        QTest::addColumn<QString>("inn");
        QTest::addColumn<QString>("error");
        QTest::newRow("10 digits, company") << 1 << "7700000009" << "";
        QTest::newRow("12 digits, entrepreneur") << 0 << "770000000123" << "";
        QTest::newRow("10 digits, entrepreneur") << 0 << "7700000009" << "Длина ИНН должна быть 12 символов";
        QTest::newRow("12 digits, company") << 1 << "770000000123" << "Длина ИНН должна быть 10 символов";
        QTest::newRow("empty") << 1 << "" << "Длина ИНН должна быть 10 символов";
    }
    // A wrong length is refused before anything is sent, without an operation starting.
    void innCheck()
    {
        // Both build buttons run the same check.
        QFETCH(int, innType);
        QFETCH(QString, inn);
        QFETCH(QString, error);
        validRegistration(inn, innType);
        for (const char* button : {"btnFNBuildRegistrationReport", "btnFNBuildReregistrationReport"}) {
            device()->clearCommandLog();
            operations = 0;
            click(page.get(), button);
            // A valid INN starts exactly one operation and sends at least one command.
            if (error.isEmpty()) {
                QCOMPARE(errors, QStringList());
                QCOMPARE(operations, 1);
                QVERIFY(!sent().isEmpty());
                continue;
            }
            // A wrong length gives exactly one error, sends nothing, starts no operation and
            // leaves the page fully enabled.
            QCOMPARE(errors, QStringList{error});
            errors.clear();
            QCOMPARE(sent(), QStringList());
            QCOMPARE(operations, 0);
            QVERIFY(allEnabled(page.get()));
        }
    }

    // 2147483649 is 0x80000001, so the dialog opens with bits 0 and 31 ticked. Adding bit 21 adds
    // 2097152, giving 2149580801.
    void reasonDialogRoundTrip()
    {
        QLineEdit* mask = edit("edtReasonCodeEx");
        mask->setText(QStringLiteral("2147483649"));
        QList<int> ticked;
        // The dialog's boxes carry their bit number in the "bit" property; the ticked ones are
        // collected before the change.
        onModal([&](QWidget* dlg) {
            QCOMPARE(dlg, static_cast<QWidget*>(reasonCodes.get()));
            for (QCheckBox* c : dlg->findChildren<QCheckBox*>())
                if (c->isChecked())
                    ticked << c->property("bit").toInt();
            // The user adds a reason.
            reasonCodes->Box(21)->setChecked(true);
            reasonCodes->accept();
        });
        click(page.get(), "btnReasonCodes");
        QCOMPARE(ticked, (QList<int>{0, 31}));
        QCOMPARE(mask->text(), QStringLiteral("2149580801"));

        // From 0, ticking bits 0 and 31 rebuilds 2147483649, showing the mask is taken from the
        // boxes and not added to the old text.
        mask->setText(QStringLiteral("0"));
        onModal([&](QWidget*) {
            reasonCodes->Box(0)->setChecked(true);
            reasonCodes->Box(31)->setChecked(true);
            reasonCodes->accept();
        });
        click(page.get(), "btnReasonCodes");
        QCOMPARE(mask->text(), QStringLiteral("2147483649"));

        // Closed without OK: the field keeps its text.
        onModal([&](QWidget*) {
            reasonCodes->Box(1)->setChecked(true);
            reasonCodes->reject();
        });
        click(page.get(), "btnReasonCodes");
        QCOMPARE(mask->text(), QStringLiteral("2147483649"));
        // Using the dialog talks to no device.
        QCOMPARE(sent(), QStringList());
    }

    void reasonMaskNotANumber()
    {
        // The text cannot be parsed as an integer, so the dialog must not open.
        edit("edtReasonCodeEx")->setText(QStringLiteral("7a"));
        bool shown = false;
        // A timer closes any modal that appears within 200 ms, and the 300 ms wait lets it run.
        // The test then fails if a dialog was shown, instead of blocking.
        QTimer::singleShot(200, [&] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                shown = true;
                m->close();
            }
        });
        click(page.get(), "btnReasonCodes");
        QTest::qWait(300);
        QVERIFY(!shown);
        QCOMPARE(errors, QStringList{QStringLiteral("\"7a\" не является целым числом")});
        errors.clear();

        // The registration reads it when the device keeps the mask: nothing more is sent then.
        validRegistration();
        // The registration stops on the same parse error before the report command is sent, and
        // the page is enabled again.
        click(page.get(), "btnFNBuildRegistrationReport");
        QCOMPARE(errors, QStringList{QStringLiteral("\"7a\" не является целым числом")});
        errors.clear();
        QVERIFY(!sent().contains(codeText(MethodId::FNBuildRegistrationReport)));
        QVERIFY(allEnabled(page.get()));
    }

    // Both long lists drop down at the width of their widest text.
    void dropDownWidth_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("report type") << QByteArray("cbReportTypeInt");
        QTest::newRow("reason") << QByteArray("cbReasonCode");
    }
    // Opens the popup and expects its view to be at least the widest item's advance plus 10. The
    // other combo is checked not to have been widened as well.
    void dropDownWidth()
    {
        QFETCH(QByteArray, name);
        page->show();
        QComboBox* c = combo(name.constData());
        int widest = 0;
        for (int i = 0; i < c->count(); ++i)
            widest = qMax(widest, c->view()->fontMetrics().horizontalAdvance(c->itemText(i)));
        c->showPopup();
        QCOMPARE(c->view()->minimumWidth(), widest + 10);
        c->hidePopup();
        QComboBox* other = combo(name == "cbReasonCode" ? "cbReportTypeInt" : "cbReasonCode");
        QVERIFY(other->view()->minimumWidth() < widest + 10);
    }

    // The result block puts the values back: the INN trimmed, the boxes from the masks. A tax
    // box that changes recomputes the number, so bit 3 (no box) is lost then, and only then.
    void resultWritesBack_data()
    {
        QTest::addColumn<bool>("osnTickedBefore");
        QTest::addColumn<int>("taxType");
        QTest::addColumn<QString>("taxField");
        QTest::newRow("box changes: ЕНВД dropped") << false << 0x09 << "1";
        QTest::newRow("no box changes: kept") << true << 0x09 << "9";
        QTest::newRow("ЕНВД alone, nothing changes") << false << 0x08 << "8";
    }
    void resultWritesBack()
    {
        QFETCH(bool, osnTickedBefore);
        QFETCH(int, taxType);
        QFETCH(QString, taxField);
        box("chbTax0")->setChecked(osnTickedBefore);
        // This box is ticked beforehand to prove that writing the result back clears boxes whose
        // bits are off.
        box("chbWorkMode3")->setChecked(true);
        TDriver& D = Driver();
        D.setINN(QStringLiteral("7700000009  "));
        D.setKKTRegistrationNumber(QStringLiteral("0000000001058655    "));
        D.setTaxType(taxType);
        D.setWorkMode(0x84);
        // The call's last argument becomes the extended mask: 0x21 = 33 ticks Ex0 and Ex5. Work
        // mode 0x84 = 132 has bits 2 and 7, both with boxes, so its field stays 132 and the
        // automat number is enabled.
        page->ShowFiscalizationResult(QStringLiteral("Запрос итогов фискализации ФН"), QString(), 0x21);
        QCOMPARE(edit("edtINN")->text(), QStringLiteral("7700000009"));
        QCOMPARE(edit("edtKKTRegistrationNumber")->text(), QStringLiteral("0000000001058655"));
        QCOMPARE(edit("edtTaxType")->text(), taxField);
        QCOMPARE(box("chbTax0")->isChecked(), BinUtils::TestBit(taxType, 0));
        QCOMPARE(edit("edtWorkMode")->text(), QStringLiteral("132"));
        QVERIFY(box("chbWorkMode2")->isChecked() && box("chbWorkMode7")->isChecked() && !box("chbWorkMode3")->isChecked());
        QCOMPARE(edit("edtWorkModeEx")->text(), QStringLiteral("33"));
        QVERIFY(box("chkWorkModeEx0")->isChecked() && box("chkWorkModeEx5")->isChecked());
        QVERIFY(edit("edtAutomatNumber")->isEnabled());
    }

    // Checks every memo line of a result with values near the edges of their types.
    void resultLines()
    {
        TDriver& D = Driver();
        D.setINN(QStringLiteral("770000000123"));
        D.setKKTRegistrationNumber(QStringLiteral("0000000001058655    "));
        D.setTaxType(0x21);
        D.setWorkMode(0xC0);
        D.setDate(QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
        // Only the time part of this value is shown; the date comes from setDate.
        D.setTime(QDateTime(QDate(1899, 12, 30), QTime(14, 7, 9)));
        D.setRegistrationReasonCode(4);
        D.setRegistrationReasonCodeEx(0x80000000LL);
        // This document number is above the signed 32-bit range, and a fiscal sign of -1 must
        // print as the unsigned 4294967295.
        D.setDocumentNumber(3000000000LL);
        D.setFiscalSign(-1);
        page->ShowFiscalizationResult(QStringLiteral("Запрос итогов фискализации ФН по номеру"), QStringLiteral("7704358518"), 0x80);
        // Each bit of a mask gets its own line, indented by two spaces, formatted to width 40 and
        // showing [да] or [нет].
        const auto flag = [](const QString& label, bool on) { return nameValue(QStringLiteral("  ") + label, on ? QStringLiteral("[да]") : QStringLiteral("[нет]"), 40); };
        // The INN is shown as given, and the RNM keeps its trailing spaces in the memo.
        QStringList expected{" Запрос итогов фискализации ФН по номеру", Sep, L("ИНН", "770000000123"), L("ИНН ОФД", "7704358518"),
                             L("Рег. номер ККТ", "0000000001058655    "), " Код сист. налогообложения: 33"};
        for (const TRegCodeBit& b : TaxSystemBits())
            expected << flag(b.Text, BinUtils::TestBit(0x21, b.Bit));
        expected << L("Режим работы", "192");
        for (const TRegCodeBit& b : WorkModeBits())
            expected << flag(b.Text, b.Bit >= 6);
        expected << " Расширенные признаки работы ККТ: 128";
        for (const TRegCodeBit& b : WorkModeExBits())
            expected << flag(b.Text, b.Bit == 7);
        expected << L("Дата", "05.03.2026") << L("Время", "14:07:09")
                 << L("Код причины перерегистрации", "4, Изменение настроек ККТ")
                 << " Код причины изменения сведений о ККТ: 2147483648" << flag("Иные причины", true)
                 << L("Номер ФД", "3000000000") << L("Фискальный признак", "4294967295");
        QCOMPARE(memo(), expected);
    }

    // Saves the page's controls to an INI file in a temporary directory and loads them into a
    // second page.
    void settingsRoundTrip()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
        // A 12-digit INN typed as an entrepreneur, then the kind changed: kept whole.
        edit("edtINN")->setText(QStringLiteral("770000000123"));
        combo("cbINNType")->setCurrentIndex(1);
        // Tax1 gives 2. WorkMode2 and WorkMode6 give 4 + 64 = 68, and Ex4 gives 16. The loaded
        // page must rebuild these masks from the restored boxes.
        for (const char* name : {"chbTax1", "chbWorkMode2", "chbWorkMode6", "chkWorkModeEx4"})
            box(name)->setChecked(true);
        combo("cbReasonCode")->setCurrentIndex(3);
        edit("edtReasonCodeEx")->setText(QStringLiteral("2147483649"));
        edit("edtAutomatNumber")->setText(QStringLiteral("A-17"));
        combo("cbTimeZone")->setCurrentIndex(3);
        SaveControlParams(QStringLiteral("p"), page.get(), settings);

        TfmFNFiscalization loaded;
        LoadControlParams(QStringLiteral("p"), &loaded, settings);
        loaded.show();
        QCOMPARE(child<QLineEdit>(&loaded, "edtINN")->text(), QStringLiteral("770000000123"));
        QCOMPARE(child<QComboBox>(&loaded, "cbINNType")->currentIndex(), 1);
        QCOMPARE(child<QLineEdit>(&loaded, "edtTaxType")->text(), QStringLiteral("2"));
        QCOMPARE(child<QLineEdit>(&loaded, "edtWorkMode")->text(), QStringLiteral("68"));
        QCOMPARE(child<QLineEdit>(&loaded, "edtWorkModeEx")->text(), QStringLiteral("16"));
        QCOMPARE(child<QComboBox>(&loaded, "cbReasonCode")->currentIndex(), 3);
        QCOMPARE(child<QLineEdit>(&loaded, "edtReasonCodeEx")->text(), QStringLiteral("2147483649"));
        QCOMPARE(child<QLineEdit>(&loaded, "edtAutomatNumber")->text(), QStringLiteral("A-17"));
        QVERIFY(child<QLineEdit>(&loaded, "edtAutomatNumber")->isEnabled());
        // The zone is not kept across save and load; the loaded page shows none.
        QCOMPARE(child<QComboBox>(&loaded, "cbTimeZone")->currentIndex(), -1);
    }

    // ---- against the embedded register ----

    // The order is the behaviour: the zone before the report, the automat number, then the
    // extended modes and (FFD above 1.05) the reason mask into the FN's table, then the report.
    void registrationSequence()
    {
        validRegistration();
        box("chbWorkMode2")->setChecked(true);
        edit("edtAutomatNumber")->setText(QStringLiteral("A-17"));
        box("chkWorkModeEx0")->setChecked(true);
        box("chkWorkModeEx3")->setChecked(true);
        edit("edtReasonCodeEx")->setText(QStringLiteral("2147483649"));
        // Last: every mode click clears the zone.
        combo("cbTimeZone")->setCurrentIndex(4);
        // The timeout must be the same after the report as before it.
        Driver().setTimeout(3000);
        click(page.get(), "btnFNBuildRegistrationReport");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(sent(), codes({MethodId::WriteTable, MethodId::WriteTable, MethodId::WriteTable, MethodId::ReadTable, MethodId::WriteTable,
                                MethodId::FNBuildRegistrationReport}));
        // Combo index 4 is written as 5.
        QCOMPARE(tableValue(17, 66).toInt(), 5);
        QCOMPARE(tableValue(24, 1).toString(), QStringLiteral("A-17"));
        QCOMPARE(tableValue(FnTable, 21).toLongLong(), 9);
        QCOMPARE(tableValue(FnTable, 22).toLongLong(), 2147483649LL);
        QCOMPARE(Driver().Timeout(), 3000);
        // The memo shows the title, the separator, document number 1 and the fiscal sign read back
        // from that FN document.
        QCOMPARE(memo(), (QStringList{" Сформировать отчет о регистрации ККТ", Sep, L("Номер ФД", "1"),
                                      L("Фискальный признак", QString::number(fn<quint32>([](const vkkt::FiscalStorage& s) {
                                            return s.document(1)->fiscalSign;
                                        })))}));
        // The FN got the INN, the trimmed RNM and the masks from the boxes.
        const auto registration = fn<vkkt::FnRegistration>([](const vkkt::FiscalStorage& s) { return s.registrations().value(0); });
        QCOMPARE(registration.inn, QStringLiteral("7700000009"));
        QCOMPARE(registration.rnm, validRnm());
        QCOMPARE(registration.taxType, 1);
        QCOMPARE(registration.workMode, 4);
        QCOMPARE(registration.workModeEx, 9u);
        QCOMPARE(fn<int>([](const vkkt::FiscalStorage& s) { return s.document(1)->type; }), 1);
        QVERIFY(allEnabled(page.get()));
    }

    // The value goes into table 17 field 17, which is the field read before the reason-mask write.
    // 2 is labelled 1.05 and 4 is labelled 1.2.
    void reasonMaskOnlyAboveFFD105_data()
    {
        QTest::addColumn<int>("ffd");
        QTest::addColumn<bool>("written");
        QTest::newRow("1.05") << 2 << false;
        QTest::newRow("1.2") << 4 << true;
    }
    // With no zone and no automat number, the only write before the read is the extended-mask
    // write. The mask write follows the read only for the higher value; otherwise field 22 keeps
    // 0.
    void reasonMaskOnlyAboveFFD105()
    {
        QFETCH(int, ffd);
        QFETCH(bool, written);
        setTableValue(17, 17, ffd);
        validRegistration();
        edit("edtReasonCodeEx")->setText(QStringLiteral("3"));
        click(page.get(), "btnFNBuildRegistrationReport");
        QCOMPARE(Driver().ResultCode(), 0);
        QStringList expected = codes({MethodId::WriteTable, MethodId::ReadTable});
        if (written)
            expected << codeText(MethodId::WriteTable);
        expected << codeText(MethodId::FNBuildRegistrationReport);
        QCOMPARE(sent(), expected);
        QCOMPARE(tableValue(FnTable, 22).toLongLong(), written ? 3 : 0);
    }

    // The floor holds for the report alone and is undone however the report ends.
    void timeoutRestored_data()
    {
        QTest::addColumn<int>("timeout");
        QTest::addColumn<int>("error");
        QTest::newRow("3000, refused") << 3000 << 0x02;
        QTest::newRow("20000, refused") << 20000 << 0x02;
        QTest::newRow("3000, made") << 3000 << 0;
    }
    void timeoutRestored()
    {
        QFETCH(int, timeout);
        QFETCH(int, error);
        validRegistration();
        // injectResult makes the report command fail with this code, using a count argument of 1.
        if (error)
            device()->injectResult(codeOf(MethodId::FNBuildRegistrationReport), error, 1);
        Driver().setTimeout(timeout);
        click(page.get(), "btnFNBuildRegistrationReport");
        QCOMPARE(Driver().ResultCode(), error);
        QCOMPARE(Driver().Timeout(), timeout);
        // A refused report leaves the title written before it.
        if (error)
            QCOMPARE(memo(), (QStringList{" Сформировать отчет о регистрации ККТ", Sep}));
        QVERIFY(allEnabled(page.get()));
    }

    // A refused table write ends the report inside the operation: the result line shows it.
    void timeZoneWriteRefused()
    {
        // The first table write (the zone) is refused with 0x33. Nothing after it is sent, one
        // operation still ran, and the old memo text is left untouched.
        validRegistration();
        fillMemo();
        combo("cbTimeZone")->setCurrentIndex(2);
        device()->injectResult(codeOf(MethodId::WriteTable), 0x33, 1);
        click(page.get(), "btnFNBuildRegistrationReport");
        QCOMPARE(operations, 1);
        QCOMPARE(Driver().ResultCode(), 0x33);
        QCOMPARE(sent(), codes({MethodId::WriteTable}));
        QCOMPARE(memo(), QStringList{QStringLiteral("старое")});
        QVERIFY(allEnabled(page.get()));
    }

    // Firmware without the ОСУ query asks one question, an FN status of 255 asks another, and
    // statuses 0 and 1 ask nothing. The modes used are the three ОСУ boxes.
    void osuQuestion_data()
    {
        QTest::addColumn<bool>("oldFirmware");
        QTest::addColumn<int>("osuStatus");
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("question");
        QTest::newRow("firmware without the query") << true << 0 << QByteArray("chbWorkMode6") << OSUFirmwareQuestion();
        QTest::newRow("FN without ОСУ") << false << 255 << QByteArray("chkWorkModeEx7") << OSUNotSupportedQuestion();
        QTest::newRow("ОСУ supported") << false << 0 << QByteArray("chbWorkMode7") << QString();
        QTest::newRow("ОСУ active") << false << 1 << QByteArray("chbWorkMode6") << QString();
    }
    // Cancel ends the report with only the query sent; OK (or no question) goes on.
    void osuQuestion()
    {
        QFETCH(bool, oldFirmware);
        QFETCH(int, osuStatus);
        QFETCH(QByteArray, mode);
        QFETCH(QString, question);
        // Sets the FN module's firmware flag and ОСУ status directly before the page queries them.
        device()->control([&](vkkt::Device& d) {
            d.module<vkkt::FiscalStorage>()->oldFirmware = oldFirmware;
            d.module<vkkt::FiscalStorage>()->osuStatus = osuStatus;
        });
        validRegistration();
        box(mode.constData())->setChecked(true);
        // With no question, the ОСУ status query is the first command sent and the report is the
        // last.
        if (question.isEmpty()) {
            click(page.get(), "btnFNBuildRegistrationReport");
            QCOMPARE(sent().first(), codeText(MethodId::FNGetOSUSupportStatus));
            QCOMPARE(sent().last(), codeText(MethodId::FNBuildRegistrationReport));
            return;
        }
        // Each of the three build and begin buttons asks the same warning with Cancel as default.
        // Cancel leaves only the query sent, the memo untouched and the page enabled.
        for (const char* button : {"btnFNBuildRegistrationReport", "btnFNBeginRegistrationReport", "btnFNBuildReregistrationReport"}) {
            device()->clearCommandLog();
            fillMemo();
            Question q;
            answerQuestion(q, QMessageBox::Cancel, page.get());
            click(page.get(), button);
            QVERIFY(q.asked);
            QCOMPARE(q.title, QStringLiteral("Внимание"));
            QCOMPARE(q.text, question);
            QCOMPARE(q.icon, QMessageBox::Warning);
            QCOMPARE(q.defaultButton, QMessageBox::Cancel);
            QCOMPARE(sent(), codes({MethodId::FNGetOSUSupportStatus}));
            QCOMPARE(memo(), QStringList{QStringLiteral("старое")});
            QVERIFY(allEnabled(page.get()));
        }
        device()->clearCommandLog();
        Question q;
        // OK lets the registration go on to a successful report.
        answerQuestion(q, QMessageBox::Ok, page.get());
        click(page.get(), "btnFNBuildRegistrationReport");
        QVERIFY(q.asked);
        QCOMPARE(sent().last(), codeText(MethodId::FNBuildRegistrationReport));
        QCOMPARE(Driver().ResultCode(), 0);
    }

    // Without a ticked ОСУ mode, neither button sends the ОСУ status query.
    void noOsuModeNoQuery()
    {
        validRegistration();
        for (const char* button : {"btnFNBeginRegistrationReport", "btnFNBuildRegistrationReport"})
            click(page.get(), button);
        QVERIFY(!sent().contains(codeText(MethodId::FNGetOSUSupportStatus)));
    }

    // Report-type index and prior registration map to the FN's open-document value. The
    // parameter-change report needs a registered FN.
    void beginRegistration_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<int>("reportType");
        QTest::addColumn<int>("openDocument");
        QTest::newRow("registration") << false << 0 << 0x01;
        QTest::newRow("FN replaced") << false << 1 << 0x12;
        QTest::newRow("parameters changed") << true << 2 << 0x13;
    }
    // Begin sends only its own command: no table writes and no ОСУ query.
    void beginRegistration()
    {
        QFETCH(bool, registered);
        QFETCH(int, reportType);
        QFETCH(int, openDocument);
        if (registered)
            registerKkt();
        combo("cbReportTypeInt")->setCurrentIndex(reportType);
        click(page.get(), "btnFNBeginRegistrationReport");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(sent(), codes({MethodId::FNBeginRegistrationReport}));
        QCOMPARE(fn<int>([](const vkkt::FiscalStorage& s) { return s.openDocument(); }), openDocument);
    }

    // Reason index 2 is stored as code 3. Ex1 gives an extended mask of 2. The zone is left
    // unchosen, so the sequence starts with the extended-mask write.
    void reregistrationSequence()
    {
        registerKkt();
        combo("cbReasonCode")->setCurrentIndex(2);
        edit("edtReasonCodeEx")->setText(QStringLiteral("2147483649"));
        box("chkWorkModeEx1")->setChecked(true);
        Driver().setTimeout(3000);
        click(page.get(), "btnFNBuildReregistrationReport");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(sent(), codes({MethodId::WriteTable, MethodId::ReadTable,
                                MethodId::WriteTable, MethodId::FNBuildReregistrationReport}));
        QCOMPARE(Driver().Timeout(), 3000);
        const auto r = fn<vkkt::FnRegistration>([](const vkkt::FiscalStorage& s) { return s.registrations().value(1); });
        QCOMPARE(r.reasonCode, 3);
        QCOMPARE(r.reasonCodeEx, 2147483649u);
        QCOMPARE(r.workModeEx, 2u);
        // The re-registration is FN document 2, with type 11.
        QCOMPARE(fn<int>([](const vkkt::FiscalStorage& s) { return s.document(2)->type; }), 11);
        QCOMPARE(memo().mid(0, 3), (QStringList{" Сформировать отчет о перерегистрации", Sep, L("Номер ФД", "2")}));
    }

    // A 10-digit INN comes back padded: both requests put it back trimmed, so the next report
    // as a company passes the INN check.
    void resultRequestsTrimTheINN_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("last") << QByteArray("btnFNGetFiscalizationResult") << " Запрос итогов фискализации ФН";
        QTest::newRow("by number") << QByteArray("btnFNGetFiscalizationResultByNumber") << " Запрос итогов фискализации ФН по номеру";
    }
    // After registration, the page is given a 12-digit INN, which fails for the company kind, and
    // chbTax0 is unticked. The request must put back the trimmed INN, the RNM and the tax box,
    // while the memo shows the INN padded.
    void resultRequestsTrimTheINN()
    {
        QFETCH(QByteArray, button);
        QFETCH(QString, title);
        registerKkt();
        edit("edtINN")->setText(QStringLiteral("111111111111"));
        box("chbTax0")->setChecked(false);
        click(page.get(), button.constData());
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(memo().value(0), title);
        QCOMPARE(memo().value(2), L("ИНН", "7700000009  "));
        QCOMPARE(edit("edtINN")->text(), QStringLiteral("7700000009"));
        QCOMPARE(edit("edtKKTRegistrationNumber")->text(), validRnm());
        QVERIFY(box("chbTax0")->isChecked());
        QCOMPARE(edit("edtTaxType")->text(), QStringLiteral("1"));
        // With the INN restored, a re-registration as a company passes the INN check without
        // errors.
        click(page.get(), "btnFNBuildReregistrationReport");
        QCOMPARE(errors, QStringList());
        QCOMPARE(Driver().ResultCode(), 0);
    }

    // An empty OFD INN and no extended modes in the result: the last result takes the FN table's
    // values, the one by number shows what the FN gave.
    void resultFallbacks_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("innOFD");
        QTest::addColumn<QString>("workModeEx");
        QTest::newRow("last") << QByteArray("btnFNGetFiscalizationResult") << "7704358518" << "5";
        QTest::newRow("by number") << QByteArray("btnFNGetFiscalizationResultByNumber") << "" << "0";
    }
    // The test stores the OFD INN and an extended mask of 5 (bits 0 and 2) in the FN's table. Only
    // the last-result request shows them and ticks chkWorkModeEx2; the request by number shows an
    // empty INN and 0.
    void resultFallbacks()
    {
        QFETCH(QByteArray, button);
        QFETCH(QString, innOFD);
        QFETCH(QString, workModeEx);
        registerKkt();
        setTableValue(FnTable, 12, QStringLiteral("7704358518"));
        setTableValue(FnTable, 21, 5);
        click(page.get(), button.constData());
        QCOMPARE(Driver().ResultCode(), 0);
        QVERIFY(memo().contains(L("ИНН ОФД", innOFD)));
        QVERIFY(memo().contains(" Расширенные признаки работы ККТ: " + workModeEx));
        QCOMPARE(edit("edtWorkModeEx")->text(), workModeEx);
        QCOMPARE(box("chkWorkModeEx2")->isChecked(), workModeEx == u"5");
    }

    // What the answer may lack is read from the FN's table before the request: the result line
    // shows the request's own exchange.
    void resultLineShowsTheRequest()
    {
        // Whatever is read from the table beforehand, the last command sent and the driver's
        // ECRInput both belong to the result request itself.
        registerKkt();
        device()->clearCommandLog();
        click(page.get(), "btnFNGetFiscalizationResult");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(sent().last(), codeText(MethodId::FNGetFiscalizationResult));
        QVERIFY2(Driver().ECRInput().startsWith(codeText(MethodId::FNGetFiscalizationResult) + u' '), qPrintable(Driver().ECRInput()));
    }

    void resultOfAnUnregisteredFN()
    {
        // On a never-registered FN the request fails, the memo is cleared of its old text and the
        // INN field is left as it was.
        fillMemo();
        click(page.get(), "btnFNGetFiscalizationResult");
        QVERIFY(Driver().ResultCode() != 0);
        QCOMPARE(memo(), QStringList());
        QCOMPARE(edit("edtINN")->text(), QStringLiteral("123456789012"));
    }

    // Neither request looks at the result: after a refusal the memo is empty, never the
    // document of the request before.
    void documentRequestsAfterFailure_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::newRow("document") << QByteArray("btnFNGetDocumentAsString");
        QTest::newRow("tag") << QByteArray("btnFNRequestRegistrationTLV");
    }
    // Both requests first succeed for document 1. The document text holds the RNM, and the TLV
    // answer for tag 1018 carries the INN. Then number 5, which does not exist, fails and must
    // leave an empty memo.
    void documentRequestsAfterFailure()
    {
        QFETCH(QByteArray, button);
        registerKkt();
        edit("edtTagNumber")->setText(QStringLiteral("1018"));
        click(page.get(), button.constData());
        QCOMPARE(Driver().ResultCode(), 0);
        const QString shown = w<QPlainTextEdit>("Memo")->toPlainText();
        if (button == "btnFNGetDocumentAsString")
            QVERIFY2(shown.contains(validRnm()), qPrintable(shown));
        else // tag 1018 (FA 03), its length, the INN's digits
            QVERIFY2(shown.startsWith(QStringLiteral("FA 03 ")) && shown.contains(QStringLiteral(" 37 37 30 30 30 30 30 30 30 39")),
                     qPrintable(shown));
        edit("edtRegistrationNumber")->setText(QStringLiteral("5"));
        click(page.get(), button.constData());
        QVERIFY(Driver().ResultCode() != 0);
        QCOMPARE(memo(), QStringList());
        QVERIFY(allEnabled(page.get()));
    }
};

// Creates the application and runs every private slot as a test. The moc include is needed because
// a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstFNFiscalization)
#include "tst_fnfiscalization.moc"
