// The wizard's registration data pages against the embedded virtual register: the job list, the
// taxpayer kind, the factory number, the format version, the OFD parameters with their templates
// and the place of installation.
#include "modalhelper.h"
#include "testenv.h"
#include "wizardtest.h"

#include "protocol/innrnm.h"

#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/pending.h"
#include "wizard/pages/regdatarules.h"
#include "wizard/shell/mainform.h"
#include "zelmor/driversettings.h"
#include "protocol/resultcodes.h"
#include "zelmor/zelmor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <atomic>
#include <memory>

using namespace wizardtest;
using zelmor::MethodId;
using zelmor::PropId;

namespace {

// What model parameter 73 (the OFD table) answers; 0 is a register without one.
std::atomic<int> ofdTableParam{19};

// The virtual register behind the driver's embedded connection; both the helpers here and the
// pages' own connections reach this one device.
std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(zelmor::embeddedDataPath()); }

void setTable(int table, int field, const QVariant& value)
{
    // control runs the lambda on the device. A refused write records a failure through QCOMPARE,
    // and the value stays on the device into later cases.
    device()->control([&](vkkt::Device& d) { QCOMPARE(d.tables().setValue(table, 1, field, value), 0); });
}

QVariant tableValue(int table, int field)
{
    QVariant v;
    // Reads row 1 back the same way, to check what a page wrote.
    device()->control([&](vkkt::Device& d) { v = d.tables().value(table, 1, field); });
    return v;
}

void setDeviceSerial(const QString& serial)
{
    // Sets the factory number straight in the device's state, as if it had been entered earlier;
    // an empty string stands for none.
    device()->control([&](vkkt::Device& d) { d.state().serialNumber = serial; });
}

// The message of a refusal, "<abort>" for the silent abort, empty when the call went through.
template <class F>
QString outcome(F&& f)
{
    // EWizardError and EAbort are the two refusals this maps; any other exception goes out of the
    // case.
    try {
        f();
    } catch (const EWizardError& e) {
        return e.Message();
    } catch (const EAbort&) {
        return QStringLiteral("<abort>");
    }
    return {};
}

// Stands in for the pages before the work-type page.
class StartPage : public TParamPage {
    Q_OBJECT
public:
    StartPage() : TParamPage(QStringLiteral("Начало")) {}
    // Each window case sets it to the page Next should lead to. It is static, so it keeps its
    // value across cases until it is set again.
    static inline const QMetaObject* next = nullptr;
    // Next only names the next page class; the controller moves on by that name.
    void Next() override { Controller().NextPageClass = next; }
};

template <class T>
T* child(QWidget* w, const char* name)
{
    // A missing child ends the whole run with qFatal, since the cases go on to use the pointer.
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// A double-click as the user makes it: the view needs the first press on the same row.
void doubleClickRow(QListWidget* list, int row)
{
    // The row's centre in viewport coordinates, where both the click and the double-click land.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// An OFD INN that passes the page's check; ofdNextRefusals shows that changing only its last digit
// is refused.
const QString ValidOfdInn = QStringLiteral("7712345600");
// A 12-digit INN that passes the cashier INN check; userNext shows that changing its last digit is
// refused.
const QString ValidPersonInn = QStringLiteral("501234567802");

} // namespace

// All cases share one driver and the one embedded device. init and cleanup reset the controller,
// but table values written by one case stay on the device for the next.
class TestDataPages : public QObject {
    Q_OBJECT

    QTemporaryDir templates;
    // Only the window cases create it; cleanup destroys it before checking the connection.
    std::unique_ptr<TfmMain> window;

    void openWindow()
    {
        // Five pages in order: StartPage at 0, work type at 1, client type at 2, serial at 3 and
        // FFD at 4. The PageIndex values in the cases count from here.
        window = std::make_unique<TfmMain>(QList<TPageFactory>{
            [] { return static_cast<TParamPage*>(new StartPage); }, [] { return static_cast<TParamPage*>(new TfmSelectWorkType); },
            [] { return static_cast<TParamPage*>(new TfmSelectClientType); }, [] { return static_cast<TParamPage*>(new TfmEnterSerial); },
            [] { return static_cast<TParamPage*>(new TfmFFD); }});
        window->show();
        // Waits until the window is on screen, so mouse and key events reach its widgets.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->Start();
    }

    // An OFD page shown with the record as it stands, then filled with values that pass.
    void fillValidOfd(TfmOFDParams& page)
    {
        // Values that pass every check in Next; each refusal case then spoils one field.
        child<QLineEdit>(&page, "edtOFDServer")->setText(QStringLiteral("k-server.talvir.example"));
        child<QLineEdit>(&page, "edtOFDPort")->setText(QStringLiteral("7777"));
        child<QLineEdit>(&page, "edtOFDName")->setText(QStringLiteral("ТАЛВИР"));
        child<QLineEdit>(&page, "edtOFDUrl")->setText(QStringLiteral("www.talvir.example"));
        child<QLineEdit>(&page, "edtINNOFD")->setText(ValidOfdInn);
        // The default tax office URL, so the question about a different URL is not asked.
        child<QLineEdit>(&page, "edtTaxOfficeURL")->setText(DefaultTaxOfficeURL());
        child<QLineEdit>(&page, "edtServerKM")->setText(QStringLiteral("km.talvir.example"));
        child<QLineEdit>(&page, "edtPortKM")->setText(QStringLiteral("7790"));
        child<QLineEdit>(&page, "edtSenderEmail")->setText(QStringLiteral("shop@example.org"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        QVERIFY(templates.isValid());
        // The pages seed and list templates in the run's own temporary folder.
        SetOfdTemplateFolder(templates.path());
        // One driver for all cases; cleanup makes a new one if a case freed it.
        CreateDriver();
        // Model parameter 73 as the test wants it, the others as the profile has them: in the
        // listing the driver learns at connection (the pages connect anew each time) and in
        // the single question.
        device()->control([](vkkt::Device& d) {
            // Parameter 73 comes from ofdTableParam, read on each call so a case can change it
            // before a page connects. Every other number comes from the profile, and an unknown
            // number gives an invalid QVariant.
            auto valueOf = [&d](int number) {
                if (number == 73)
                    return QVariant(qlonglong(ofdTableParam.load()));
                const vkkt::ModelParam* p = d.modelProfile().param(number);
                return p ? p->value : QVariant();
            };
            // Replaces the single-parameter question: an unknown number is refused with
            // D_BADPARAM.
            d.addCommand(MethodId::ReadModelParamValue, vkkt::Access::Operator, [valueOf](vkkt::Context& c) {
                const QVariant v = valueOf(c.in.toInt(PropId::ModelParamNumber));
                if (!v.isValid())
                    return int(zelmor::D_BADPARAM);
                c.out.set(PropId::ModelParamValue, v);
                return 0;
            });
            // Replaces the listing by index. The index runs over the profile's parameters, an
            // index out of range is D_BADPARAM, and the value goes through valueOf so that
            // parameter 73 agrees with the single question.
            d.addCommand(MethodId::ReadModelParam, vkkt::Access::Operator, [&d, valueOf](vkkt::Context& c) {
                const int index = c.in.toInt(PropId::ModelParamIndex);
                const QVector<vkkt::ModelParam>& params = d.modelProfile().params;
                if (index < 0 || index >= params.size())
                    return int(zelmor::D_BADPARAM);
                c.out.set(PropId::ModelParamNumber, params[index].number);
                c.out.set(PropId::ModelParamDescription, params[index].description);
                c.out.set(PropId::ModelParamValue, valueOf(params[index].number));
                return 0;
            });
        });
    }
    void init()
    {
        Controller().Reset();
        // Each case starts with the OFD table present.
        ofdTableParam = 19;
        // The cases change a model parameter of the same register: the driver learns it anew.
        QFile::remove(zelmor::modelCachePath());
    }
    void cleanup()
    {
        // The window goes first, so its pages let go of the device before the connection is
        // checked.
        window.reset();
        // Results a case injected must not reach the next case.
        device()->clearInjections();
        // Every page must disconnect when done; a driver left connected fails the case that left
        // it.
        QVERIFY2(!DriverOrNull() || !Driver().Connected(), "a page kept the device connected");
        Controller().Reset();
        // If a case freed the driver, a new one is made for the next case.
        if (!DriverOrNull())
            CreateDriver();
    }
    void cleanupTestCase()
    {
        FreeDriver();
        SetOfdTemplateFolder({});
    }

    // ---- work type ----

    void workTypeJobs_data()
    {
        // With parameter 73 at 19 the list has a sixth job, for the OFD link; at 0 it has only the
        // five.
        QTest::addColumn<int>("ofdTable");
        QTest::addColumn<QStringList>("rows");
        const QStringList five{QStringLiteral("Регистрация новой ККТ"), QStringLiteral("Перерегистрация ККТ без замены ФН"),
                               QStringLiteral("Перерегистрация ККТ с заменой ФН"), QStringLiteral("Отчет о текущем состоянии расчетов"),
                               QStringLiteral("Закрытие архива ФН")};
        QTest::newRow("OFD table 19") << 19 << (QStringList(five) << QStringLiteral("Настройка связи с ОФД"));
        QTest::newRow("no OFD table") << 0 << five;
    }
    void workTypeJobs()
    {
        QFETCH(int, ofdTable);
        QFETCH(QStringList, rows);
        ofdTableParam = ofdTable;
        TController& c = Controller();
        c.KKTName = QStringLiteral("ВИРТУАЛЬНАЯ ККТ-Ф");
        c.KKTSN = QStringLiteral("0012345678");
        // OFDEnabled starts opposite to what the device reports, so the check below shows that
        // OnShow sets it from the device.
        c.RegParams.OFDEnabled = ofdTable == 0; // stale from another device
        // INN, KM server and KM port are set so the case can show that OnShow clears them.
        c.RegParams.INN = ValidOfdInn;
        c.RegParams.ServerKM = QStringLiteral("km.old.example");
        c.RegParams.PortKM = 1;
        TfmSelectWorkType page;
        page.OnShow();
        auto* list = child<QListWidget>(&page, "lbWorkType");
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        QCOMPARE(shown, rows);
        // The first job is selected when the page shows, and the page leaves the driver
        // disconnected.
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(c.RegParams.OFDEnabled, ofdTable > 0);
        QCOMPARE(child<QLabel>(&page, "lblDevice")->text(), QStringLiteral("ВИРТУАЛЬНАЯ ККТ-Ф, зав. номер 0012345678"));
        QVERIFY(c.RegParams.INN.isEmpty());
        QVERIFY(c.RegParams.ServerKM.isEmpty());
        QCOMPARE(c.RegParams.PortKM, 0);
        QVERIFY(!Driver().Connected());
    }

    void workTypeNext_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("ofdMode");
        QTest::newRow("registration") << 0 << "TFmCheckStatusBeforeRegistration" << false;
        QTest::newRow("re-registration") << 1 << "TFmCheckStatusBeforeReRegistration" << false;
        QTest::newRow("new FN") << 2 << "TFmCheckStatusBeforeReRegistration" << false;
        QTest::newRow("report") << 3 << "TfmCalculationStateReport" << false;
        QTest::newRow("close FN") << 4 << "TFmCheckStatusBeforeCloseFN" << false;
        QTest::newRow("OFD link") << 5 << "TfmOFDParams" << true;
    }
    void workTypeNext()
    {
        QFETCH(int, row);
        QFETCH(QString, page);
        QFETCH(bool, ofdMode);
        TfmSelectWorkType p;
        p.OnShow();
        // IsOFDSettingMode starts opposite to the expected value: only the OFD link row (5) sets
        // it, and every other row clears it.
        Controller().IsOFDSettingMode = !ofdMode;
        child<QListWidget>(&p, "lbWorkType")->setCurrentRow(row);
        // An empty outcome means Next neither refused nor aborted.
        QCOMPARE(outcome([&] { p.Next(); }), QString());
        QCOMPARE(QString::fromLatin1(Controller().NextPageClass->className()), page);
        QCOMPARE(Controller().IsOFDSettingMode, ofdMode);
    }

    // In X5 mode every job is offered, and each leads to a page of its own.
    void workTypeOffersEveryJobInX5()
    {
        Controller().X5Mode = true;
        TfmSelectWorkType page;
        page.OnShow();
        auto* list = child<QListWidget>(&page, "lbWorkType");
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        QStringList all;
        // WorkJobs(true) is the full list for X5 mode; the page must show exactly it, in order.
        for (TWorkJob job : WorkJobs(true))
            all << WorkJobText(job);
        QCOMPARE(shown, all);
        // In X5 mode row 1 leads to TfmKKTParamsX5, not to the re-registration check of the normal
        // list.
        list->setCurrentRow(1);
        QCOMPARE(outcome([&] { page.Next(); }), QString());
        QCOMPARE(Controller().NextPageClass, &TfmKKTParamsX5::staticMetaObject);
    }

    // A register that does not answer still leaves the five jobs, and lets go of the port.
    void workTypeDeviceError()
    {
        // The register lists no model at connection, and then fails the question.
        device()->injectResult(0x00F7, 0x50, 1);
        // Both injected results carry 0x50, which is 80 in decimal, the number the refusal message
        // starts with.
        device()->injectResult(0x00F6, 0x50, 1);
        // Set true so the check below shows that the failed question turns it off.
        Controller().RegParams.OFDEnabled = true;
        TfmSelectWorkType page;
        QVERIFY(outcome([&] { page.OnShow(); }).startsWith(QStringLiteral("Ошибка 80, ")));
        // The five base jobs stay listed even though the question failed.
        QCOMPARE(child<QListWidget>(&page, "lbWorkType")->count(), 5);
        QVERIFY(!Controller().RegParams.OFDEnabled);
        QVERIFY(!Driver().Connected());
    }

    // In the window: back leads to the start, a double-click goes forward with the row clicked.
    void workTypeInWindow()
    {
        // StartPage will lead to the work-type page, index 1 in this window.
        StartPage::next = &TfmSelectWorkType::staticMetaObject;
        openWindow();
        Controller().Next();
        QCOMPARE(window->PageIndex(), 1);
        // The page records where it came from, so back returns to StartPage.
        QCOMPARE(Controller().CurrentPage->PrevPage, window->Pages().Item(0));
        auto* jobs = child<QListWidget>(window.get(), "lbWorkType");
        QCOMPARE(jobs->currentRow(), 0);
        // A double-click on row 3 goes forward at once, without Далее.
        doubleClickRow(jobs, 3);
        QCOMPARE(Controller().NextPageClass, &TfmCalculationStateReport::staticMetaObject);
        QCOMPARE(window->PageIndex(), 0); // the report page is not in this window
        // Coming back to the page keeps the job chosen: "Далее" does not turn it into another.
        Controller().Next();
        QCOMPARE(window->PageIndex(), 1);
        // Row 3 is still selected on return, and Next leads to the report page again.
        QCOMPARE(jobs->currentRow(), 3);
        Controller().Next();
        QCOMPARE(Controller().NextPageClass, &TfmCalculationStateReport::staticMetaObject);
    }

    void clientTypeInWindow()
    {
        StartPage::next = &TfmSelectClientType::staticMetaObject;
        openWindow();
        // Yur is set true first, so choosing row 1 must clear it.
        Controller().Yur = true;
        Controller().Next();
        QCOMPARE(window->PageIndex(), 2);
        auto* kinds = child<QListWidget>(window.get(), "lbClientType");
        QCOMPARE(kinds->currentRow(), 0);
        // The double-click goes straight on to FFD at index 4, past the serial page at 3.
        doubleClickRow(kinds, 1);
        QCOMPARE(window->PageIndex(), 4); // TfmFFD
        QVERIFY(!Controller().Yur);
    }

    void clientType_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("yur");
        QTest::newRow("legal entity") << 0 << true;
        QTest::newRow("entrepreneur") << 1 << false;
    }
    void clientType()
    {
        QFETCH(int, row);
        QFETCH(bool, yur);
        TfmSelectClientType page;
        // Yur starts opposite to the expected value so each row's effect shows; row 0 gives Yur
        // true and row 1 gives false.
        Controller().Yur = !yur;
        page.OnShow();
        // OnShow selects row 0 whatever Yur held.
        QCOMPARE(child<QListWidget>(&page, "lbClientType")->currentRow(), 0);
        child<QListWidget>(&page, "lbClientType")->setCurrentRow(row);
        page.Next();
        QCOMPARE(Controller().Yur, yur);
        QCOMPARE(Controller().NextPageClass, &TfmFFD::staticMetaObject);
    }

    // ---- factory number ----

    void serialNumberSet_data()
    {
        // A number counts as set only if something other than zeros is left once blanks are
        // trimmed: " 000000 " is not set, "0000000001" is.
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("set");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("zeros") << "0000000000" << false;
        QTest::newRow("one zero") << "0" << false;
        QTest::newRow("zeros padded") << " 000000 " << false;
        QTest::newRow("number") << "0012345678" << true;
        QTest::newRow("last digit") << "0000000001" << true;
    }
    void serialNumberSet()
    {
        QFETCH(QString, serial);
        QFETCH(bool, set);
        QCOMPARE(IsSerialNumberSet(serial), set);
    }

    void serialExtraction_data()
    {
        // With three or more parts the third is the number, even when it is empty: "x;;777;y"
        // gives x, an empty part, 777, so 777. "a;b" has two parts and stays whole, and blanks
        // around a lone number are trimmed.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::newRow("four parts") << "AB;77;0012345678;X1" << "0012345678";
        QTest::newRow("three parts") << "a;b;42" << "42";
        QTest::newRow("plain number") << "0012345678" << "0012345678";
        QTest::newRow("two parts stay whole") << "a;b" << "a;b";
        QTest::newRow("empty part counts") << "x;;777;y" << "777";
        QTest::newRow("blanks split too") << "a b;777" << "777";
        QTest::newRow("blank before separator") << "a ;b ;99" << "99";
        QTest::newRow("third part empty") << "a;b;;c" << "";
        QTest::newRow("blanks around a number") << "  123  " << "123";
    }
    void serialExtraction()
    {
        QFETCH(QString, text);
        QFETCH(QString, number);
        QCOMPARE(ExtractSerialNumber(text), number);
    }

    void serialKeyFilter_data()
    {
        // Digits, Latin letters, '-', ';', the signs {|}~ and Latin-1 letters such as é are kept,
        // while Cyrillic letters, '+', '.' and blanks are dropped.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits and scanner signs") << "12-3;{|}~" << "12-3;{|}~";
        QTest::newRow("Latin letters") << "AbZ9" << "AbZ9";
        QTest::newRow("Cyrillic dropped") << "1жЖ2" << "12";
        QTest::newRow("signs dropped") << "1+2 3.4" << "1234";
        QTest::newRow("Latin-1 passes") << QStringLiteral("1é") << QStringLiteral("1é");
    }
    void serialKeyFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // No number on the device, so the field is enabled and takes input.
        setDeviceSerial({});
        TfmEnterSerial page;
        page.OnShow();
        auto* edit = child<QLineEdit>(&page, "edtSerial");
        for (QChar ch : typed) // keyClicks knows Latin-1 only
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QCOMPARE(edit->text(), kept);
        // Backspace still works after filtering and removes the last kept character.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), kept.chopped(1));
    }

    // Enter leaves the third part in the field, caret at the end, and does not go on.
    void serialEnterExtracts()
    {
        setDeviceSerial({});
        StartPage::next = &TfmEnterSerial::staticMetaObject;
        openWindow();
        Controller().Next();
        QCOMPARE(window->PageIndex(), 3);
        auto* edit = child<QLineEdit>(window.get(), "edtSerial");
        QVERIFY(edit->isEnabled());
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("AB;77;0012345678;X1"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), QStringLiteral("0012345678"));
        QCOMPARE(edit->cursorPosition(), 10);
        QCOMPARE(window->PageIndex(), 3);
        // Nothing is written to the device: Enter only edits the field.
        QCOMPARE(device()->serialNumber(), QString());
    }

    void serialShow_data()
    {
        // A number of all zeros counts as none, so the field stays open.
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("entered");
        QTest::newRow("no number") << "" << false;
        QTest::newRow("zeros") << "0000000000" << false;
        QTest::newRow("number") << "0012345678" << true;
    }
    void serialShow()
    {
        QFETCH(QString, serial);
        QFETCH(bool, entered);
        setDeviceSerial(serial);
        TfmEnterSerial page;
        auto* edit = child<QLineEdit>(&page, "edtSerial");
        // Text left over is replaced: with no number the field is emptied, with one it shows the
        // device's number.
        edit->setText(QStringLiteral("left over"));
        page.OnShow();
        QCOMPARE(edit->isEnabled(), !entered);
        QCOMPARE(!child<QLabel>(&page, "lblSerialEntered")->isHidden(), entered);
        QCOMPARE(edit->text(), entered ? serial : QString());
        // A locked field takes the button colour as its base colour; an open one keeps the normal
        // base.
        QCOMPARE(edit->palette().color(QPalette::Base),
                 QApplication::palette(edit).color(entered ? QPalette::Button : QPalette::Base));
    }

    void serialNext_data()
    {
        QTest::addColumn<QString>("before");   // the device's number when the page shows
        QTest::addColumn<QString>("meantime"); // set on the device before "Далее"; "-" none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("x5");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("after");
        // Box texts as Boxes records them, with the title and the text joined by '|'.
        const QString written = QStringLiteral("Информация|Заводской номер успешно введен!\nПерезагрузите устройство");
        // A scanned line is reduced to its third part before it is written.
        QTest::newRow("scanned number written") << "" << "-" << "AB;77;0012345678;X1" << false << "" << written << "0012345678";
        // Zeros on the device count as none, so the typed number is taken.
        QTest::newRow("zeros count as none") << "0000000000" << "-" << "987" << false << "" << written << "987";
        // An empty field writes nothing and shows no box, yet the page still goes on.
        QTest::newRow("empty field writes nothing") << "" << "-" << "" << false << "" << "" << "";
        // X5 mode goes on to TfmKKTParamsX5 without writing.
        QTest::newRow("X5 goes to the register file") << "" << "-" << "" << true << "" << "" << "";
        // The device got a number after the page showed, so the page says so and the device keeps
        // that number, not the typed one.
        QTest::newRow("already entered meanwhile") << "" << "0055555555" << "0012345678" << false << ""
                                                   << "Внимание|Заводской номер уже введен!\nЗаводской номер ККТ: 0055555555" << "0055555555";
        // A number present at show locks the field; Next goes on without writing or asking.
        QTest::newRow("entered before: field locked") << "0012345678" << "-" << "" << false << "" << "" << "0012345678";
        // One refusal text for letters, two parts, all zeros and more than 20 digits; exactly 20
        // digits still pass.
        const QString bad = QStringLiteral("Некорректный заводской номер \"%1\".\nЗаводской номер состоит из цифр (не более 20) и не может "
                                           "состоять из одних нулей");
        QTest::newRow("letters refused") << "" << "-" << "12A4" << false << bad.arg("12A4") << "" << "";
        QTest::newRow("two parts refused") << "" << "-" << "12;34" << false << bad.arg("12;34") << "" << "";
        QTest::newRow("zeros refused") << "" << "-" << "000" << false << bad.arg("000") << "" << "";
        QTest::newRow("21 digits refused") << "" << "-" << "123456789012345678901" << false << bad.arg("123456789012345678901") << ""
                                           << "";
        QTest::newRow("20 digits pass") << "" << "-" << "12345678901234567890" << false << "" << written << "12345678901234567890";
    }
    void serialNext()
    {
        QFETCH(QString, before);
        QFETCH(QString, meantime);
        QFETCH(QString, typed);
        QFETCH(bool, x5);
        QFETCH(QString, error);
        QFETCH(QString, box);
        QFETCH(QString, after);
        setDeviceSerial(before);
        Controller().X5Mode = x5;
        TfmEnterSerial page;
        page.OnShow();
        auto* edit = child<QLineEdit>(&page, "edtSerial");
        // Only an enabled field is typed into; a locked one keeps the device's number.
        if (edit->isEnabled())
            edit->setText(typed);
        // The number is set after OnShow and before Next, as another writer would set it.
        if (meantime != u"-")
            setDeviceSerial(meantime);
        Boxes boxes;
        QCOMPARE(outcome([&] { page.Next(); }), error);
        QCOMPARE(boxes.seen, box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(device()->serialNumber(), after);
        // After a successful Next, the next page depends only on X5 mode.
        if (error.isEmpty())
            QCOMPARE(Controller().NextPageClass, x5 ? &TfmKKTParamsX5::staticMetaObject : &TfmSelectClientType::staticMetaObject);
        // Whenever a box was shown, the controller's KKTSN ends equal to the device's number.
        if (!box.isEmpty())
            QCOMPARE(Controller().KKTSN, after);
    }

    // Once written, the register refuses a second number and the page says so.
    void serialWrittenOnce()
    {
        setDeviceSerial({});
        Boxes boxes;
        TfmEnterSerial page;
        page.OnShow();
        child<QLineEdit>(&page, "edtSerial")->setText(QStringLiteral("111"));
        QCOMPARE(outcome([&] { page.Next(); }), QString());
        auto& d = Driver();
        // A second number sent straight through the driver is refused, so SetSerialNumber returns
        // nonzero.
        d.setSerialNumber(QStringLiteral("222"));
        QVERIFY(d.SetSerialNumber() != 0);
        // Disconnected so that the next OnShow connects anew and reads the number back.
        DisconnectDriver();
        page.OnShow();
        // The page shows the first number, with the field locked.
        QVERIFY(!child<QLineEdit>(&page, "edtSerial")->isEnabled());
        QCOMPARE(child<QLineEdit>(&page, "edtSerial")->text(), QStringLiteral("111"));
    }

    // ---- format version ----

    void ffdFirmwareQuestion_data()
    {
        // In these rows only FFD code 4 with model 110 and flag 28 off can ask, and then only for
        // versions other than C.3, C.4, E.3 and the D family. C.40 and d.1 both ask, so the match
        // is exact and case-sensitive.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("flag28");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("ask");
        QTest::newRow("C.4") << 4 << 110 << false << "C.4" << false;
        QTest::newRow("C.3") << 4 << 110 << false << "C.3" << false;
        QTest::newRow("E.3") << 4 << 110 << false << "E.3" << false;
        QTest::newRow("D family") << 4 << 110 << false << "D.1" << false;
        QTest::newRow("C.1") << 4 << 110 << false << "C.1" << true;
        QTest::newRow("E.4") << 4 << 110 << false << "E.4" << true;
        QTest::newRow("C.40") << 4 << 110 << false << "C.40" << true;
        QTest::newRow("lower-case d") << 4 << 110 << false << "d.1" << true;
        QTest::newRow("FFD 1.05 never") << 2 << 110 << false << "C.1" << false;
        QTest::newRow("model 152") << 4 << 152 << false << "C.1" << false;
        QTest::newRow("flag 28") << 4 << 110 << true << "C.1" << false;
    }
    void ffdFirmwareQuestion()
    {
        QFETCH(int, code);
        QFETCH(int, model);
        QFETCH(bool, flag28);
        QFETCH(QString, version);
        QFETCH(bool, ask);
        QCOMPARE(AskFirmwareForFFD(code, model, flag28, version), ask);
    }

    void ffdShowSelectsDeviceCode_data()
    {
        // Field 17 of table 17 holds the device's FFD code. The list has code 2 at row 0 and code
        // 4 at row 1, and an unknown code such as 1 falls back to row 0.
        QTest::addColumn<int>("deviceCode");
        QTest::addColumn<int>("row");
        QTest::newRow("1.05") << 2 << 0;
        QTest::newRow("1.2") << 4 << 1;
        QTest::newRow("unknown code: first row") << 1 << 0;
    }
    void ffdShowSelectsDeviceCode()
    {
        QFETCH(int, deviceCode);
        QFETCH(int, row);
        setTable(17, 17, deviceCode);
        TfmFFD page;
        auto* list = child<QComboBox>(&page, "cbbFFD");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemData(0).toInt(), 2);
        QCOMPARE(list->itemData(1).toInt(), 4);
        // The other row is selected first, so OnShow has to move the selection.
        list->setCurrentIndex(1 - row);
        page.OnShow();
        QCOMPARE(list->currentIndex(), row);
        // Put back to 4, because the device keeps table values into later cases.
        setTable(17, 17, 4);
    }

    // The default virtual register's firmware has FFD 1.2; the "fn254" one runs "C.1", where
    // FFD 1.2 asks and 1.05 does not.
    void ffdNext_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("ffd");
        QTest::newRow("default, 1.2") << "fn" << 1 << int(QMessageBox::Cancel) << false << 4;
        QTest::newRow("1.05") << "fn254" << 0 << int(QMessageBox::Cancel) << false << 2;
        QTest::newRow("1.2 confirmed") << "fn254" << 1 << int(QMessageBox::Ok) << true << 4;
        // The cancelled row expects the silent abort, with RegParams.FFD left at 255.
        QTest::newRow("1.2 cancelled") << "fn254" << 1 << int(QMessageBox::Cancel) << true << 255;
    }
    void ffdNext()
    {
        QFETCH(QString, profile);
        QFETCH(int, row);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(int, ffd);
        device()->setProfile(profile);
        // The profile goes back to "fn" whatever the case's outcome.
        auto restore = qScopeGuard([this] { device()->setProfile(QStringLiteral("fn")); });
        TfmFFD page;
        page.OnShow();
        child<QComboBox>(&page, "cbbFFD")->setCurrentIndex(row);
        // Boxes answers the question with the row's button.
        Boxes boxes{QMessageBox::StandardButton(answer)};
        const QString result = outcome([&] { page.Next(); });
        QCOMPARE(result, ffd == 255 ? QStringLiteral("<abort>") : QString());
        const QString question = QStringLiteral("Внимание!|Установленная в ККТ версия прошивки\nскорее всего несовместима ФФД 1.2\n"
                                                "Вы уверены, что хотите продолжить?");
        QCOMPARE(boxes.seen, asked ? QStringList{question} : QStringList());
        QCOMPARE(Controller().RegParams.FFD, ffd);
        // Unless the page aborted, the next page is TfmOFDParams.
        if (ffd != 255)
            QCOMPARE(Controller().NextPageClass, &TfmOFDParams::staticMetaObject);
    }

    // ---- OFD templates ----

    void preferredTemplateFirst_data()
    {
        // The last path that contains the marker moves to the front and the rest keep their order;
        // the marker may also sit in the folder part. For example, {a, t, b, t2} becomes {t2, a,
        // t, b}.
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("ordered");
        const QString t = QStringLiteral("/t/ТАЛВИР (ОФД-Я).xml");
        const QString t2 = QStringLiteral("/t/ТАЛВИР (ОФД-Я) копия.xml");
        QTest::newRow("none") << QStringList{"/t/a.xml", "/t/b.xml"} << QStringList{"/t/a.xml", "/t/b.xml"};
        QTest::newRow("already first") << QStringList{t, "/t/a.xml"} << QStringList{t, "/t/a.xml"};
        QTest::newRow("last moves up") << QStringList{"/t/a.xml", "/t/b.xml", t} << QStringList{t, "/t/a.xml", "/t/b.xml"};
        QTest::newRow("the last of two") << QStringList{"/t/a.xml", t, "/t/b.xml", t2} << QStringList{t2, "/t/a.xml", t, "/t/b.xml"};
        QTest::newRow("first and a later one") << QStringList{t, "/t/a.xml", t2} << QStringList{t2, t, "/t/a.xml"};
        QTest::newRow("marker in the folder") << QStringList{"/t/a.xml", "/ТАЛВИР (ОФД-Я)/z.xml"} << QStringList{"/ТАЛВИР (ОФД-Я)/z.xml", "/t/a.xml"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }
    void preferredTemplateFirst()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, ordered);
        PutPreferredTemplateFirst(paths);
        QCOMPARE(paths, ordered);
    }

    // A fresh folder gets the examples; the page offers them with ТАЛВИР first.
    void templateFolderSeededAndListed()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("new/Templates"));
        // The folder does not exist yet; showing the page creates it and writes the example
        // templates into it.
        SetOfdTemplateFolder(folder);
        TfmOFDParams page;
        page.OnShow();
        // The setting goes back at once, since the page has already read the folder.
        SetOfdTemplateFolder(templates.path());
        QVERIFY(QFileInfo(folder).isDir());
        auto* list = child<QComboBox>(&page, "cbTemplate");
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->itemText(i);
        // Row 0 is the placeholder, and the preferred template comes right after it.
        QCOMPARE(rows, (QStringList{QStringLiteral("--Выбрать шаблон--"), QStringLiteral("ТАЛВИР (ОФД-Я)"), QStringLiteral("Корвела ОФД"),
                                    QStringLiteral("Энтарис ОФД")}));
        // Each row's data is an index into TemplateFiles, and each row's text is that file's name
        // without the extension.
        QCOMPARE(list->itemData(0).toInt(), TfmOFDParams::NoTemplate);
        for (int i = 1; i < list->count(); ++i) {
            const int index = list->itemData(i).toInt();
            QCOMPARE(QFileInfo(page.TemplateFiles().at(index)).completeBaseName(), list->itemText(i));
        }
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(list->maxVisibleItems(), 4);
        // Each example is a template that passes the page's own checks.
        for (const QString& path : page.TemplateFiles()) {
            const TOfdTemplate t = ReadOfdTemplate(path);
            QVERIFY2(IsValidINN(t.INNOFD), qPrintable(path));
            QVERIFY(IsValidEmail(t.SenderEmail));
            QCOMPARE(t.TaxOfficeURL, DefaultTaxOfficeURL());
            // Every seeded copy must be writable.
            QVERIFY(QFileInfo(path).isWritable());
        }
        // A folder with a template of the user's own gets nothing more.
        QTemporaryDir own;
        WriteOfdTemplate(own.filePath(QStringLiteral("mine.xml")), {});
        // SeedOfdTemplates returns how many files it wrote: 0 here, and the folder still holds
        // only mine.xml.
        QCOMPARE(SeedOfdTemplates(own.path()), 0);
        QCOMPARE(QDir(own.path()).entryList(QDir::Files), QStringList{QStringLiteral("mine.xml")});
    }

    void templateRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.xml"));
        // Quotes, '&', '<' and '>' in the name check that writing escapes them and reading gives
        // them back unchanged.
        const TOfdTemplate t{QStringLiteral("ofd.example"), QStringLiteral("7777"), QStringLiteral("ООО \"Ромашка & Co\" <ОФД>"),
                             QStringLiteral("www.ofd.example"), ValidOfdInn, DefaultTaxOfficeURL(), QStringLiteral("km.example"),
                             QStringLiteral("7790"), QStringLiteral("a@b.c")};
        WriteOfdTemplate(path, t);
        QCOMPARE(ReadOfdTemplate(path), t);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // The file starts with the XML declaration, the root and a four-space indent.
        QVERIFY(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OFDParams>\n    <OFDServer>")));
        QStringList order;
        // Each element's offset in the text; the list equals its sorted copy only if the nine are
        // written in this order, and no -1 means none is missing.
        for (const char* name : {"OFDServer", "OFDPort", "OFDName", "OFDUrl", "INNOFD", "TaxOfficeURL", "ServerKM", "PortKM", "SenderEmail"})
            order << QString::number(text.indexOf(QStringLiteral("<%1>").arg(QLatin1String(name))));
        QStringList sorted = order;
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        QCOMPARE(order, sorted);
        QVERIFY(!order.contains(QStringLiteral("-1")));
    }

    void templateRead_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("fields"); // the nine fields in file order
        QTest::addColumn<QString>("error");      // the start of the refusal
        QTest::newRow("missing children are empty")
            << QByteArray("<?xml version=\"1.0\"?><OFDParams><OFDName>X</OFDName><PortKM>9</PortKM></OFDParams>")
            << QStringList{"", "", "X", "", "", "", "", "9", ""} << "";
        QTest::newRow("any order, unknown skipped")
            << QByteArray("<OFDParams><Extra><OFDName>no</OFDName></Extra><SenderEmail>e@x</SenderEmail><OFDServer>s</OFDServer></OFDParams>")
            << QStringList{"s", "", "", "", "", "", "", "", "e@x"} << "";
        // Only a field's own text counts: in a<b>c</b>d the c inside the child element is dropped,
        // giving "ad".
        QTest::newRow("nested text kept, tags skipped")
            << QByteArray("<OFDParams><OFDUrl>a<b>c</b>d</OFDUrl></OFDParams>") << QStringList{"", "", "", "ad", "", "", "", "", ""} << "";
        QTest::newRow("empty root") << QByteArray("<OFDParams/>") << QStringList(9, QString()) << "";
        QTest::newRow("other root") << QByteArray("<Settings><OFDName>X</OFDName></Settings>") << QStringList()
                                    << "не является шаблоном ОФД: корневой элемент \"Settings\"";
        QTest::newRow("broken") << QByteArray("<OFDParams><OFDName>X</OFDParams>") << QStringList() << "Ошибка в шаблоне";
        QTest::newRow("empty file") << QByteArray() << QStringList() << "Ошибка в шаблоне";
        QTest::newRow("not XML") << QByteArray("OFDServer=x") << QStringList() << "Ошибка в шаблоне";
        // A DOCTYPE is refused whether or not it declares entities.
        QTest::newRow("entities declared")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE OFDParams [<!ENTITY a \"aaaaaaaaaa\">]><OFDParams><OFDName>&a;&a;</OFDName></OFDParams>")
            << QStringList() << "объявления в документе не допускаются";
        QTest::newRow("document type alone") << QByteArray("<!DOCTYPE OFDParams><OFDParams/>") << QStringList()
                                             << "объявления в документе не допускаются";
        // A value may be up to 512 characters; at 513 the refusal names the field.
        QTest::newRow("field too long") << QByteArray("<OFDParams><OFDName>" + QByteArray(513, 'x') + "</OFDName></OFDParams>")
                                        << QStringList() << "значение \"OFDName\" длиннее 512 символов";
        QTest::newRow("longest field") << QByteArray("<OFDParams><OFDName>" + QByteArray(512, 'x') + "</OFDName></OFDParams>")
                                       << QStringList{"", "", QString(512, u'x'), "", "", "", "", "", ""} << "";
        QByteArray attributes("<OFDParams><OFDName");
        // Attributes are added until the text reaches 15000 bytes, below the 16 KiB of padding the
        // next row refuses, and the read must still give X quickly.
        for (int i = 0; attributes.size() < 15000; ++i)
            attributes += " a" + QByteArray::number(i) + "=\"\"";
        QTest::newRow("many attributes, within the size") << attributes + ">X</OFDName></OFDParams>"
                                                          << QStringList{"", "", "X", "", "", "", "", "", ""} << "";
        QTest::newRow("larger than a template") << QByteArray("<OFDParams>" + QByteArray(16 * 1024, ' ') + "</OFDParams>")
                                                << QStringList() << "слишком большой";
    }
    void templateRead()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, fields);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.xml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml);
        f.close();
        TOfdTemplate t;
        QElapsedTimer took;
        took.start();
        // Every read must finish within 2 seconds, the many-attribute row included.
        const QString result = outcome([&] { t = ReadOfdTemplate(path); });
        QVERIFY2(took.elapsed() < 2000, qPrintable(QString::number(took.elapsed())));
        // A refusal must contain the expected text and the file's native path.
        if (!error.isEmpty()) {
            QVERIFY2(result.contains(error), qPrintable(result));
            QVERIFY(result.contains(QDir::toNativeSeparators(path)));
            return;
        }
        QCOMPARE(result, QString());
        QCOMPARE((QStringList{t.OFDServer, t.OFDPort, t.OFDName, t.OFDUrl, t.INNOFD, t.TaxOfficeURL, t.ServerKM, t.PortKM, t.SenderEmail}),
                 fields);
    }

    void templateFileErrors()
    {
        QTemporaryDir dir;
        // A missing file and a path that cannot be written each give a message with its own start.
        QVERIFY(outcome([&] { ReadOfdTemplate(dir.filePath(QStringLiteral("none.xml"))); }).startsWith(QStringLiteral("Не удалось открыть шаблон")));
        QVERIFY(outcome([&] { WriteOfdTemplate(dir.filePath(QStringLiteral("no/such/dir/t.xml")), {}); })
                    .startsWith(QStringLiteral("Не удалось сохранить шаблон")));
        // A name that leads to a FIFO would block on open: it is neither listed nor opened.
        const QString fifo = dir.filePath(QStringLiteral("pipe"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        // Links named .xml that lead to a FIFO and to /dev/zero: neither leads to a regular file.
        QVERIFY(QFile::link(fifo, dir.filePath(QStringLiteral("pipe.xml"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.xml"))));
        WriteOfdTemplate(dir.filePath(QStringLiteral("good.xml")), {});
        WriteOfdTemplate(dir.filePath(QStringLiteral(".hidden.xml")), {});
        QStringList skipped;
        // Only good.xml is returned; skipped gets each file that was left out, with the reason:
        // the hidden file and the two links that are not files.
        const QStringList listed = ListOfdTemplates(dir.path(), &skipped);
        QCOMPARE(listed, QStringList{dir.filePath(QStringLiteral("good.xml"))});
        QCOMPARE(skipped, (QStringList{QStringLiteral(".hidden.xml (скрытый файл)"), QStringLiteral("pipe.xml (не файл)"),
                                       QStringLiteral("zero.xml (не файл)")}));
        // Reading either link directly is refused too, with a message ending in "это не файл".
        QVERIFY(outcome([&] { ReadOfdTemplate(dir.filePath(QStringLiteral("pipe.xml"))); }).endsWith(QStringLiteral("это не файл")));
        QVERIFY(outcome([&] { ReadOfdTemplate(dir.filePath(QStringLiteral("zero.xml"))); }).endsWith(QStringLiteral("это не файл")));
    }

    // ---- OFD page ----

    void ofdShow_data()
    {
        // The rows vary whether the OFD table exists, the FFD code, and whether the record already
        // holds values.
        QTest::addColumn<bool>("ofdEnabled");
        QTest::addColumn<int>("ffd");
        QTest::addColumn<bool>("fromRecord");
        QTest::newRow("device values, FFD 1.2") << true << 4 << false;
        QTest::newRow("device values, FFD 1.05") << true << 2 << false;
        QTest::newRow("record values win") << true << 4 << true;
        QTest::newRow("no OFD table") << false << 4 << false;
    }
    void ofdShow()
    {
        QFETCH(bool, ofdEnabled);
        QFETCH(int, ffd);
        QFETCH(bool, fromRecord);
        ofdTableParam = ofdEnabled ? 19 : 0;
        // The expected list below pairs table 19 fields 1, 2, 5 and 6 with server, port, KM server
        // and KM port, and table 18 fields 10, 11, 12 and 15 with name, URL, INN and e-mail.
        setTable(19, 1, QStringLiteral("dev.server"));
        setTable(19, 2, 2101);
        setTable(19, 5, QStringLiteral("dev.km"));
        setTable(19, 6, 2102);
        setTable(18, 10, QStringLiteral("Девайс ОФД"));
        setTable(18, 11, QStringLiteral("dev.ofd"));
        setTable(18, 12, ValidOfdInn);
        setTable(18, 15, QStringLiteral("dev@mail"));
        TRegParams& r = Controller().RegParams;
        r.OFDEnabled = ofdEnabled;
        r.FFD = ffd;
        if (fromRecord) {
            r.OFDServer = QStringLiteral("rec.server");
            r.OFDPort = 3101;
            r.OFDName = QStringLiteral("Рек ОФД");
            r.OFDUrl = QStringLiteral("rec.ofd");
            r.OFDINN = QStringLiteral("7809876500");
            r.TaxOfficeURL = QStringLiteral("tax.rec");
            r.ServerKM = QStringLiteral("rec.km");
            r.PortKM = 3102;
            r.SenderEmail = QStringLiteral("rec@mail");
        }
        TfmOFDParams page;
        page.OnShow();
        // The KM fields apply only with the OFD table and FFD code 4; the FFD 1.05 row and the row
        // without the table show them empty and disabled.
        const bool km = ofdEnabled && ffd == 4;
        // Record values, when present, win for all nine fields. Otherwise server and port come
        // from table 19 only when the OFD table exists, and the tax office URL starts at the
        // default.
        const QStringList expected =
            fromRecord ? QStringList{"rec.server", "3101", "Рек ОФД", "rec.ofd", "7809876500", "tax.rec", "rec.km", "3102", "rec@mail"}
                       : QStringList{ofdEnabled ? "dev.server" : "", ofdEnabled ? "2101" : "", "Девайс ОФД", "dev.ofd", ValidOfdInn,
                                     DefaultTaxOfficeURL(), km ? "dev.km" : "", km ? "2102" : "", "dev@mail"};
        QStringList shown;
        for (const char* name : {"edtOFDServer", "edtOFDPort", "edtOFDName", "edtOFDUrl", "edtINNOFD", "edtTaxOfficeURL", "edtServerKM",
                                 "edtPortKM", "edtSenderEmail"})
            shown << child<QLineEdit>(&page, name)->text();
        QCOMPARE(shown, expected);
        QCOMPARE(child<QLineEdit>(&page, "edtOFDServer")->isEnabled(), ofdEnabled);
        QCOMPARE(child<QLineEdit>(&page, "edtOFDPort")->isEnabled(), ofdEnabled);
        QCOMPARE(child<QLineEdit>(&page, "edtServerKM")->isEnabled(), km);
        QCOMPARE(child<QLineEdit>(&page, "edtPortKM")->isEnabled(), km);
        QCOMPARE(child<QLabel>(&page, "lblServerKM")->isEnabled(), km);
        QCOMPARE(child<QLabel>(&page, "lblPortKM")->isEnabled(), km);
        // A disabled port field takes the button colour as its base colour.
        QCOMPARE(child<QLineEdit>(&page, "edtOFDPort")->palette().color(QPalette::Base),
                 QApplication::palette().color(ofdEnabled ? QPalette::Base : QPalette::Button));
    }

    // A register without the e-mail field (93) shows it empty.
    void ofdShowWithoutEmailField()
    {
        TRegParams& r = Controller().RegParams;
        r.OFDEnabled = true;
        r.OFDServer = QStringLiteral("s");
        r.OFDPort = 1;
        r.OFDName = QStringLiteral("n");
        r.OFDUrl = QStringLiteral("u");
        r.OFDINN = ValidOfdInn;
        setTable(18, 15, QStringLiteral("dev@mail"));
        device()->injectResult(0x001F, zelmor::D_NOTABLE, 1); // the only table read left
        TfmOFDParams page;
        // The refused read is not an error for the page, and the field shows empty.
        QCOMPARE(outcome([&] { page.OnShow(); }), QString());
        QCOMPARE(child<QLineEdit>(&page, "edtSenderEmail")->text(), QString());
        // The next show reads the field as usual and gets the device's e-mail.
        page.OnShow();
        QCOMPARE(child<QLineEdit>(&page, "edtSenderEmail")->text(), QStringLiteral("dev@mail"));
    }

    // Choosing a template fills all nine fields; the first row brings back what was shown.
    void ofdTemplateChoice()
    {
        setTable(18, 10, QStringLiteral("Девайс ОФД"));
        QTemporaryDir dir;
        SetOfdTemplateFolder(dir.path());
        TOfdTemplate b;
        b.OFDServer = QStringLiteral("b.server");
        b.OFDName = QStringLiteral("B");
        // b.xml gives only server and name, so choosing it empties the other seven fields.
        WriteOfdTemplate(dir.filePath(QStringLiteral("b.xml")), b);
        WriteOfdTemplate(dir.filePath(QStringLiteral("ТАЛВИР (ОФД-Я).xml")), {QStringLiteral("t.server"), QStringLiteral("1"),
                                                                              QStringLiteral("T"), QStringLiteral("t.url"), ValidOfdInn,
                                                                              QStringLiteral("tax"), QStringLiteral("t.km"), QStringLiteral("2"),
                                                                              QStringLiteral("t@x")});
        Controller().RegParams.OFDEnabled = true;
        // With FFD 2 the KM fields are disabled, yet a template still fills them.
        Controller().RegParams.FFD = 2;
        TfmOFDParams page;
        page.OnShow();
        SetOfdTemplateFolder(templates.path());
        auto* list = child<QComboBox>(&page, "cbTemplate");
        auto* name = child<QLineEdit>(&page, "edtOFDName");
        // The preferred file is row 1, ahead of b.xml.
        QCOMPARE(list->itemText(1), QStringLiteral("ТАЛВИР (ОФД-Я)"));
        QCOMPARE(name->text(), QStringLiteral("Девайс ОФД"));
        list->setCurrentIndex(1);
        QCOMPARE(name->text(), QStringLiteral("T"));
        QCOMPARE(child<QLineEdit>(&page, "edtServerKM")->text(), QStringLiteral("t.km")); // shown, though disabled
        list->setCurrentIndex(2);
        QCOMPARE(name->text(), QStringLiteral("B"));
        QCOMPARE(child<QLineEdit>(&page, "edtSenderEmail")->text(), QString());
        QCOMPARE(child<QLineEdit>(&page, "edtTaxOfficeURL")->text(), QString());
        // Row 0 brings back what the page showed: the device's name, the default tax URL and an
        // empty KM server.
        list->setCurrentIndex(0);
        QCOMPARE(name->text(), QStringLiteral("Девайс ОФД"));
        QCOMPARE(child<QLineEdit>(&page, "edtTaxOfficeURL")->text(), DefaultTaxOfficeURL());
        QCOMPARE(child<QLineEdit>(&page, "edtServerKM")->text(), QString());
        // A template that went bad since the list was made: the box says so, the fields stay and
        // the list goes back to the row they came from.
        ErrorCatcher errors;
        list->setCurrentIndex(2);
        // The file behind row 1 is overwritten with broken XML after the list was built.
        QFile f(page.TemplateFiles().at(0));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<OFDParams><OFDName>broken");
        f.close();
        list->setCurrentIndex(1);
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY(errors.messages.first().startsWith(QStringLiteral("Ошибка в шаблоне")));
        QCOMPARE(name->text(), QStringLiteral("B"));
        QCOMPARE(list->currentIndex(), 2);
        // With the file removed, the open failure is reported the same way and the fields and the
        // selection stay as before.
        QFile::remove(page.TemplateFiles().at(0));
        list->setCurrentIndex(1);
        QCOMPARE(errors.messages.size(), 2);
        QVERIFY(errors.messages.last().startsWith(QStringLiteral("Не удалось открыть шаблон")));
        QCOMPARE(name->text(), QStringLiteral("B"));
        QCOMPARE(list->currentIndex(), 2);
        // Files left out of the list are said once, not at every show.
        WriteOfdTemplate(dir.filePath(QStringLiteral(".hidden.xml")), {});
        SetOfdTemplateFolder(dir.path());
        errors.messages.clear();
        page.OnShow();
        page.OnShow();
        SetOfdTemplateFolder(templates.path());
        // Two shows, yet one message about the hidden file.
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY(errors.messages.first().contains(QStringLiteral(".hidden.xml (скрытый файл)")));
    }

    // The buttons go through the file dialogs; saving adds the extension.
    void ofdTemplateButtons()
    {
        QTemporaryDir dir;
        SetOfdTemplateFolder(dir.path());
        Controller().RegParams.OFDEnabled = true;
        TfmOFDParams page;
        page.OnShow();
        fillValidOfd(page);
        const QString saved = dir.filePath(QStringLiteral("мой шаблон"));
        QString folder;
        QStringList filters;
        // The step always closes the dialog; the checks come after.
        onModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog)
                { w->close(); return; }
            // The folder and the filters are recorded before the dialog is accepted.
            folder = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            // Typed without the extension: the dialog adds it.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(saved).fileName());
            static_cast<QDialog*>(dialog)->accept();
        });
        child<QPushButton>(&page, "btnSaveTemplate")->click();
        QCOMPARE(folder, QDir(dir.path()).absolutePath());
        // The dialog opens in the template folder, with *.xml as the first filter.
        QCOMPARE(filters, (QStringList{QStringLiteral("*.xml (*.xml)"), QStringLiteral("*.* (*)")}));
        // The file is saved under the typed name with .xml added.
        QVERIFY(QFile::exists(saved + QStringLiteral(".xml")));
        QCOMPARE(ReadOfdTemplate(saved + QStringLiteral(".xml")).OFDServer, QStringLiteral("k-server.talvir.example"));

        // Server and name are cleared, so the open below has to restore them from the file.
        child<QLineEdit>(&page, "edtOFDServer")->clear();
        child<QLineEdit>(&page, "edtOFDName")->clear();
        onModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog)
                { w->close(); return; }
            // Typed, as the file list fills in later.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(saved + QStringLiteral(".xml"));
            static_cast<QDialog*>(dialog)->accept();
        });
        child<QPushButton>(&page, "btnOpenTemplate")->click();
        SetOfdTemplateFolder(templates.path());
        QCOMPARE(child<QLineEdit>(&page, "edtOFDServer")->text(), QStringLiteral("k-server.talvir.example"));
        QCOMPARE(child<QLineEdit>(&page, "edtOFDName")->text(), QStringLiteral("ТАЛВИР"));
    }

    void ofdNextRefusals_data()
    {
        QTest::addColumn<bool>("ofdEnabled");
        QTest::addColumn<int>("ffd");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        // The text for an empty required field; for example, need("Имя ОФД") gives Введите
        // значение "Имя ОФД"!.
        auto need = [](const char* name) { return QStringLiteral("Введите значение \"%1\"!").arg(QString::fromUtf8(name)); };
        QTest::newRow("server") << true << 4 << "edtOFDServer" << "" << need("Сервер ОФД");
        // Blanks alone count as empty.
        QTest::newRow("server blanks") << true << 4 << "edtOFDServer" << "   " << need("Сервер ОФД");
        QTest::newRow("port") << true << 4 << "edtOFDPort" << "" << need("Порт сервера ОФД");
        QTest::newRow("name") << true << 4 << "edtOFDName" << "" << need("Имя ОФД");
        QTest::newRow("url") << true << 4 << "edtOFDUrl" << "" << need("URL ОФД");
        QTest::newRow("INN") << true << 4 << "edtINNOFD" << "" << need("ИНН ОФД");
        QTest::newRow("tax office") << true << 4 << "edtTaxOfficeURL" << "" << need("URL налог. органа");
        QTest::newRow("KM server") << true << 4 << "edtServerKM" << "" << need("Сервер KM");
        QTest::newRow("KM port") << true << 4 << "edtPortKM" << "" << need("Порт сервера KM");
        QTest::newRow("e-mail") << true << 4 << "edtSenderEmail" << "" << need("E-mail отправителя");
        QTest::newRow("e-mail without @") << true << 4 << "edtSenderEmail" << "shop.example" << "Введен некорректный E-mail отправителя";
        QTest::newRow("e-mail starts with @") << true << 4 << "edtSenderEmail" << "@example.org" << "Введен некорректный E-mail отправителя";
        QTest::newRow("e-mail ends with @") << true << 4 << "edtSenderEmail" << "shop@" << "Введен некорректный E-mail отправителя";
        // Same length with a wrong last digit fails the INN check, while a letter in place of a
        // digit gets a message of its own.
        QTest::newRow("INN control digit") << true << 4 << "edtINNOFD" << "7712345601" << "ИНН ОФД не валидный!";
        QTest::newRow("INN length") << true << 4 << "edtINNOFD" << "771234560" << "ИНН ОФД не валидный!";
        QTest::newRow("INN letter") << true << 4 << "edtINNOFD" << "77123456O0" << "Ошибка в ИНН ОФД";
        QTest::newRow("port not a number") << true << 4 << "edtOFDPort" << "77a" << "Некорректное значение в поле \"Порт сервера ОФД\"";
        QTest::newRow("port too large") << true << 4 << "edtOFDPort" << "70000" << "Некорректное значение в поле \"Порт сервера ОФД\"";
        // A port of 0 or 70000 is refused just like one that is not a number.
        QTest::newRow("port zero") << true << 4 << "edtOFDPort" << "0" << "Некорректное значение в поле \"Порт сервера ОФД\"";
        QTest::newRow("KM port zero") << true << 4 << "edtPortKM" << "0" << "Некорректное значение в поле \"Порт сервера KM\"";
        // Fields that are off for this device or format are not asked for.
        QTest::newRow("no OFD table: server") << false << 4 << "edtOFDServer" << "" << "";
        // Without the OFD table even a port that is not a number passes, and the record's port
        // stays 0.
        QTest::newRow("no OFD table: port") << false << 4 << "edtOFDPort" << "x" << "";
        QTest::newRow("no OFD table: KM") << false << 4 << "edtServerKM" << "" << "";
        QTest::newRow("FFD 1.05: KM server") << true << 2 << "edtServerKM" << "" << "";
        QTest::newRow("FFD 1.05: KM port") << true << 2 << "edtPortKM" << "" << "";
        // The INN is trimmed before it is checked.
        QTest::newRow("INN trimmed") << true << 4 << "edtINNOFD" << " 7712345600 " << "";
    }
    void ofdNextRefusals()
    {
        QFETCH(bool, ofdEnabled);
        QFETCH(int, ffd);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, error);
        ofdTableParam = ofdEnabled ? 19 : 0;
        TRegParams& r = Controller().RegParams;
        r.OFDEnabled = ofdEnabled;
        r.FFD = ffd;
        TfmOFDParams page;
        page.OnShow();
        fillValidOfd(page);
        child<QLineEdit>(&page, qPrintable(field))->setText(value);
        Boxes boxes;
        QCOMPARE(outcome([&] { page.Next(); }), error);
        // No row may ask a question, since the tax URL is the default.
        QCOMPARE(boxes.seen, QStringList());
        // A refusal leaves the record untouched, so OFDName, which every successful run sets,
        // stays empty.
        if (!error.isEmpty()) {
            QVERIFY(r.OFDName.isEmpty());
            return;
        }
        QCOMPARE(Controller().NextPageClass, &TfmUserParams::staticMetaObject);
        // Fields that are off for the device or the format are stored empty or 0, not as typed.
        QCOMPARE(r.OFDServer, ofdEnabled ? QStringLiteral("k-server.talvir.example") : QString());
        QCOMPARE(r.OFDPort, ofdEnabled ? 7777 : 0);
        const bool km = ofdEnabled && ffd == 4;
        QCOMPARE(r.ServerKM, km ? QStringLiteral("km.talvir.example") : QString());
        QCOMPARE(r.PortKM, km ? 7790 : 0);
        QCOMPARE(r.OFDName, QStringLiteral("ТАЛВИР"));
        QCOMPARE(r.OFDUrl, QStringLiteral("www.talvir.example"));
        QCOMPARE(r.OFDINN, ValidOfdInn);
        QCOMPARE(r.TaxOfficeURL, DefaultTaxOfficeURL());
        QCOMPARE(r.SenderEmail, QStringLiteral("shop@example.org"));
    }

    void ofdTaxOfficeQuestion_data()
    {
        // The default URL matches regardless of case and surrounding blanks. Any other URL asks,
        // and cancelling refuses Next.
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("error");
        QTest::newRow("default") << "www.nalog.gov.ru" << int(QMessageBox::Cancel) << false << "";
        QTest::newRow("default, other case and blanks") << " WWW.Nalog.Gov.Ru " << int(QMessageBox::Cancel) << false << "";
        QTest::newRow("other, continued") << "nalog.example" << int(QMessageBox::Ok) << true << "";
        QTest::newRow("other, cancelled") << "nalog.example" << int(QMessageBox::Cancel) << true << "Исправьте URL налогового органа";
    }
    void ofdTaxOfficeQuestion()
    {
        QFETCH(QString, url);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QString, error);
        Controller().RegParams.OFDEnabled = true;
        TfmOFDParams page;
        page.OnShow();
        fillValidOfd(page);
        child<QLineEdit>(&page, "edtTaxOfficeURL")->setText(url);
        Boxes boxes{QMessageBox::StandardButton(answer)};
        QCOMPARE(outcome([&] { page.Next(); }), error);
        const QString question = QStringLiteral("Внимание!|URL налогового органа отличается от \n\"www.nalog.gov.ru\"\nПродолжить?");
        QCOMPARE(boxes.seen, asked ? QStringList{question} : QStringList());
        // The record keeps the URL trimmed.
        if (error.isEmpty())
            QCOMPARE(Controller().RegParams.TaxOfficeURL, url.trimmed());
    }

    // Only the link set-up job writes the server and port, and only then goes to the network.
    void ofdLinkJobWritesTable19_data()
    {
        QTest::addColumn<bool>("ofdMode");
        QTest::newRow("registration") << false;
        QTest::newRow("OFD link set-up") << true;
    }
    void ofdLinkJobWritesTable19()
    {
        QFETCH(bool, ofdMode);
        // Old values on the device, so the case can tell whether Next wrote.
        setTable(19, 1, QStringLiteral("old.server"));
        setTable(19, 2, 1111);
        setTable(19, 5, QStringLiteral("old.km"));
        TController& c = Controller();
        c.IsOFDSettingMode = ofdMode;
        c.RegParams.OFDEnabled = true;
        TfmOFDParams page;
        page.OnShow();
        // The page shows the device's server before it is replaced.
        QCOMPARE(child<QLineEdit>(&page, "edtOFDServer")->text(), QStringLiteral("old.server"));
        fillValidOfd(page);
        QCOMPARE(outcome([&] { page.Next(); }), QString());
        QCOMPARE(tableValue(19, 1).toString(), ofdMode ? QStringLiteral("k-server.talvir.example") : QStringLiteral("old.server"));
        QCOMPARE(tableValue(19, 2).toInt(), ofdMode ? 7777 : 1111);
        // The KM server in field 5 is left as it was in both modes.
        QCOMPARE(tableValue(19, 5).toString(), QStringLiteral("old.km"));
        // Only the link job goes on to TfmSelectNetType; registration goes to TfmUserParams.
        QCOMPARE(c.NextPageClass, ofdMode ? &TfmSelectNetType::staticMetaObject : &TfmUserParams::staticMetaObject);
        QVERIFY(!Driver().Connected());
    }

    // A refused write leaves the record as it was and the page where it is.
    void ofdLinkJobWriteFails()
    {
        TController& c = Controller();
        c.IsOFDSettingMode = true;
        c.RegParams.OFDEnabled = true;
        TfmOFDParams page;
        page.OnShow();
        fillValidOfd(page);
        // The injected result carries 0x50, which the refusal reports as "Ошибка 80".
        device()->injectResult(0x001E, 0x50, -1);
        // Cleared so that a null afterwards proves Next chose no page.
        c.NextPageClass = nullptr;
        QVERIFY(outcome([&] { page.Next(); }).startsWith(QStringLiteral("Ошибка 80")));
        QVERIFY(c.RegParams.OFDServer.isEmpty());
        QCOMPARE(c.NextPageClass, nullptr);
    }

    // ---- place of installation ----

    void userShow()
    {
        // The expected list below pairs table 18 fields 7, 8, 9, 14 and 15 with user, operator,
        // address, place and e-mail.
        setTable(18, 7, QStringLiteral("ООО Ромашка"));
        setTable(18, 8, QStringLiteral("Иванов"));
        setTable(18, 9, QStringLiteral("Москва, ул. Ленина, 1"));
        setTable(18, 14, QStringLiteral("Магазин"));
        setTable(18, 15, QStringLiteral("dev@mail"));
        TRegParams& r = Controller().RegParams;
        r.Cashier = QStringLiteral("Петров");
        r.SenderEmail = QStringLiteral("rec@mail");
        r.CashierINN = ValidPersonInn;
        TfmUserParams page;
        // Stale text in the INN field is replaced on show.
        child<QLineEdit>(&page, "edtCashierINN")->setText(QStringLiteral("stale"));
        page.OnShow();
        QStringList shown;
        for (const char* name : {"edtUser", "edtOperator", "edtAddress", "edtPaymentPlace", "edtSenderEmail", "edtCashierINN"})
            shown << child<QLineEdit>(&page, name)->text();
        // Record values win where they are set (cashier, e-mail and cashier INN); the other fields
        // come from the device.
        QCOMPARE(shown, (QStringList{QStringLiteral("ООО Ромашка"), QStringLiteral("Петров"), QStringLiteral("Москва, ул. Ленина, 1"),
                                    QStringLiteral("Магазин"), QStringLiteral("rec@mail"), ValidPersonInn}));
        // A new job starts with an empty cashier INN, whatever the field held.
        ClearRegParams(r);
        page.OnShow();
        QCOMPARE(child<QLineEdit>(&page, "edtCashierINN")->text(), QString());
        QCOMPARE(child<QLineEdit>(&page, "edtOperator")->text(), QStringLiteral("Иванов"));
        // Once the record is cleared the e-mail is empty even though the device holds one, so this
        // page takes the e-mail only from the record.
        QCOMPARE(child<QLineEdit>(&page, "edtSenderEmail")->text(), QString());
    }

    void userNext_data()
    {
        QTest::addColumn<QStringList>("values"); // user, operator, address, place, e-mail, cashier INN
        QTest::addColumn<int>("ffd");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("error");
        const QString user = QStringLiteral("ООО Ромашка"), op = QStringLiteral("Иванов"), addr = QStringLiteral("Москва"),
                      place = QStringLiteral("Магазин"), mail = QStringLiteral("shop@example.org");
        const int ok = int(QMessageBox::Ok), cancel = int(QMessageBox::Cancel);
        auto need = [](const char* name) { return QStringLiteral("Введите значение \"%1\"!").arg(QString::fromUtf8(name)); };
        // An empty cashier INN is allowed.
        QTest::newRow("all given") << QStringList{user, op, addr, place, mail, ""} << 4 << cancel << false << "";
        QTest::newRow("no user") << QStringList{"", op, addr, place, mail, ""} << 4 << cancel << false << need("Наименование организации");
        QTest::newRow("no operator") << QStringList{user, " ", addr, place, mail, ""} << 4 << cancel << false << need("Имя оператора");
        // A place needs an address, but with neither given nothing is asked.
        QTest::newRow("place without address") << QStringList{user, op, "", place, mail, ""} << 4 << cancel << false
                                               << need("Адрес организации");
        QTest::newRow("neither address nor place") << QStringList{user, op, "", "", mail, ""} << 4 << cancel << false << "";
        // A missing place asks whether to go on: OK continues, while Cancel refuses and asks for
        // the place.
        QTest::newRow("no place, continued") << QStringList{user, op, addr, "", mail, ""} << 2 << ok << true << "";
        QTest::newRow("no place, cancelled") << QStringList{user, op, addr, "", mail, ""} << 4 << cancel << true << need("Место расчетов");
        QTest::newRow("no e-mail") << QStringList{user, op, addr, place, "", ""} << 4 << cancel << false << need("E-mail отправителя");
        QTest::newRow("bad e-mail") << QStringList{user, op, addr, place, "a@", ""} << 4 << cancel << false
                                    << "Введен некорректный E-mail отправителя";
        // With FFD 1 there is neither the place question nor the e-mail requirement.
        QTest::newRow("FFD 1.0 asks nothing more") << QStringList{user, op, addr, "", "", ""} << 1 << cancel << false << "";
        QTest::newRow("cashier INN") << QStringList{user, op, addr, place, mail, ValidPersonInn} << 4 << cancel << false << "";
        // One digit off from ValidPersonInn fails the check.
        QTest::newRow("cashier INN wrong digit") << QStringList{user, op, addr, place, mail, "501234567803"} << 4 << cancel << false
                                                 << "Введен невалидный \"ИНН кассира\"!";
        QTest::newRow("cashier INN letters") << QStringList{user, op, addr, place, mail, "ИНН"} << 4 << cancel << false
                                             << "Введен невалидный \"ИНН кассира\"!";
    }
    void userNext()
    {
        QFETCH(QStringList, values);
        QFETCH(int, ffd);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QString, error);
        TRegParams& r = Controller().RegParams;
        r.FFD = ffd;
        TfmUserParams page;
        page.OnShow();
        const char* names[] = {"edtUser", "edtOperator", "edtAddress", "edtPaymentPlace", "edtSenderEmail", "edtCashierINN"};
        for (int i = 0; i < 6; ++i)
            child<QLineEdit>(&page, names[i])->setText(values.at(i));
        Boxes boxes{QMessageBox::StandardButton(answer)};
        QCOMPARE(outcome([&] { page.Next(); }), error);
        QCOMPARE(boxes.seen, asked ? QStringList{QStringLiteral("Внимание|Не введено место расчета\nПродолжить?\n")} : QStringList());
        // A refusal stores nothing, so User stays empty.
        if (!error.isEmpty()) {
            QVERIFY(r.User.isEmpty());
            return;
        }
        // On success the six fields reach the record as typed, and the next page is TfmINN.
        QCOMPARE((QStringList{r.User, r.Cashier, r.Address, r.PayPlace, r.SenderEmail, r.CashierINN}), values);
        QCOMPARE(Controller().NextPageClass, &TfmINN::staticMetaObject);
    }
};

// A test main with a full application, since the cases show real widgets.
QTEST_MAIN(TestDataPages)
#include "tst_datapages.moc"
