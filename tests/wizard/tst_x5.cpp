// X5 mode: the chain's files (names, the three layouts byte for byte, the reader on good and
// bad files), its pages alone, and a registration and an FN closing driven in the wizard's
// window against the embedded register, with the files they write read back.
#include "modalhelper.h"
#include "testenv.h"
#include "wizardtest.h"

#include "protocol/codepages.h"
#include "protocol/innrnm.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/fn/fn.h"
#include "vkkt/ofd/ofd.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/pending.h"
#include "wizard/pages/searchdevice.h"
#include "wizard/search/comportutils.h"
#include "wizard/shell/mainform.h"
#include "wizard/shell/pagetable.h"
#include "wizard/x5/x5files.h"
#include "zelmor/driversettings.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace wizardtest;

// QVERIFY and QCOMPARE return only from the helper that fails, so STEP checks the failure flag and
// returns from the calling test as well, ending the scenario at its first failed step. The
// do/while(false) lets the macro act as a single statement.
#define STEP(call)                                                                                                                         \
    do {                                                                                                                                   \
        call;                                                                                                                              \
        if (QTest::currentTestFailed())                                                                                                    \
            return;                                                                                                                        \
    } while (false)

namespace {

// The serial is typed into the serial page and used to build the registration number. The same
// serial and INN are expected back in the register's tables and in every written file.
const QString Serial = QStringLiteral("0009876543");
const QString INN = QStringLiteral("7707083893");

std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(zelmor::embeddedDataPath()); }

// X5_FIXTURES is a path given at build time. A missing fixture yields a marker text instead of
// empty bytes, so a byte comparison against it fails and shows that text.
QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(X5_FIXTURES "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing fixture>");
}

// A registration data file as the chain writes it, before any change a case makes.
QStringList chainLines()
{
    // Values that later tests read back: tax system "1" becomes TaxSystem 0x02 (1 << 1); the
    // paying-agent flag gives Agent 0x04; automatic mode and the service flag give WorkMode 0x0C.
    // The readVariants rows fix the bits: turning automatic mode off leaves 0x08, and turning
    // autonomous mode on adds 0x02.
    return {
        QStringLiteral("Параметры регистрации"),
        QStringLiteral("наименование пользователя: ООО «Ромашка»"),
        QStringLiteral("Адрес: г. Москва, ул. Садовая, д. 1"),
        QStringLiteral("ИНН пользователя: ") + INN,
        QStringLiteral("рег. номер ККТ: ") + MakeRNM(QStringLiteral("1"), INN, Serial),
        QStringLiteral("системы налогообложения: 1"),
        QStringLiteral("Признак банковского агента: 0"),
        QStringLiteral("Признак банковского субагента: 0"),
        QStringLiteral("признак платежного агента: 1"),
        QStringLiteral("Признак платежного субагента: 0"),
        QStringLiteral("автономный режим: 0"),
        QStringLiteral("признак АС БСО: 0"),
        QStringLiteral("признак шифрования: 0"),
        QStringLiteral("автоматический режим: 1"),
        QStringLiteral("признак услуги: 1"),
        QStringLiteral("признак расчетов в интернете: 0"),
        QStringLiteral("признак лотереи: 0"),
        QStringLiteral("признак развозной торговли: 1"),
        QStringLiteral("признак продажи подакцизных товаров: 1"),
        QStringLiteral("признак проведения игр: 0"),
        QStringLiteral("признак платежный терминал: 0"),
        QStringLiteral("признак установки принтера в автомате: 1"),
        QStringLiteral("место расчетов: Магазин № 5"),
        QStringLiteral("наименование ОФД: ОФД Пример"),
        QStringLiteral("ИНН ОФД: 7704211201"),
        QStringLiteral("Сервер ОФД: 127.0.0.1"),
        QStringLiteral("Порт: 7779"),
    };
}

// The UTF-8 form of a chain file: the three BOM bytes, then the lines joined with a bare "\n". The
// other form, CP1251 with "\r\n", comes from UnicodeToCp1251.
QByteArray utf8Bom(const QStringList& lines) { return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\n")).toUtf8(); }

// "name: value" lines of a written file as a map (the first of a name wins).
QMap<QString, QString> fields(const QByteArray& data)
{
    QMap<QString, QString> m;
    for (const QString& line : X5DecodeLines(data)) {
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        if (colon > 0 && !m.contains(line.left(colon)))
            m.insert(line.left(colon), line.mid(colon + 2));
    }
    return m;
}

// Answers the next file dialog: the folder and the name (empty: the proposed one); tells the
// proposed name.
void answerFileDialog(const QString& folder, const QString& name, QString* proposed = nullptr, bool cancel = false)
{
    // The handler passed to onModal receives the dialog. It reads the proposed name from the
    // dialog's "fileNameEdit" field before changing anything, then either rejects or sets the
    // folder and name and accepts. Everything is captured by value, so the strings outlive this
    // call, but the proposed pointer must still point to a live string when the dialog appears.
    onModal([=](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        QVERIFY(dlg);
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (proposed)
            *proposed = edit->text();
        if (cancel) {
            dlg->reject();
            return;
        }
        const QString chosen = name.isEmpty() ? edit->text() : name;
        dlg->setDirectory(folder);
        edit->setText(chosen);
        static_cast<QDialog*>(dlg)->accept();
    });
}

} // namespace

// The device lease and the temporary folder last for the whole run. The window, the error catcher
// and the boxes are built anew by openWindow and released in cleanup.
class TestX5 : public QObject {
    Q_OBJECT

    std::unique_ptr<vkkt::DeviceLease> lease;
    std::unique_ptr<quillon::TfmMain> window;
    std::unique_ptr<ErrorCatcher> errors;
    std::unique_ptr<Boxes> boxes;
    QTemporaryDir files;

    // The class name of the controller's current page: the tests use it to check where navigation
    // landed.
    QString current() const { return QString::fromLatin1(Controller().CurrentPage->metaObject()->className()); }
    QPushButton* mainButton(const char* name) { return window->findChild<QPushButton*>(QLatin1String(name)); }
    template <class W>
    W* field(const char* name)
    {
        W* w = Controller().CurrentPage->findChild<W*>(QLatin1String(name));
        if (!w)
            qFatal("no %s on %s", name, qPrintable(current()));
        return w;
    }
    // The step passes only if Next was enabled, the click raised no error message, and the new
    // current page has the class `following`. A failure returns only from this helper, so callers
    // wrap it in STEP.
    void next(const char* following)
    {
        QVERIFY2(mainButton("btnNext")->isEnabled(), qPrintable(current()));
        const QString from = current();
        mainButton("btnNext")->click();
        QVERIFY2(errors->messages.isEmpty(), qPrintable(from + QStringLiteral(": ") + errors->messages.join(u'\n')));
        QCOMPARE(current(), QString::fromLatin1(following));
    }
    // X5Mode is set before Start, so the pages shown from the start already run in that mode. The
    // wait for the window to be exposed makes the later isVisible checks meaningful.
    void openWindow()
    {
        errors = std::make_unique<ErrorCatcher>();
        boxes = std::make_unique<Boxes>();
        window = std::make_unique<quillon::TfmMain>(WizardPageTable());
        Controller().X5Mode = true;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->Start();
    }
    // From the start page through port type and search to the job list. The search may take up to
    // 20 s. The port source set in initTestCase allows only the embedded register's COM port,
    // which is why exactly one device is expected.
    void toWorkType()
    {
        STEP(next("TfmSelectPortType"));
        STEP(next("TfmSearchDevice"));
        QTRY_COMPARE_WITH_TIMEOUT(field<QLabel>("lblStatus")->text(), QStringLiteral("Поиск завершен"), 20000);
        auto* found = field<QListWidget>("lvDevices");
        QCOMPARE(found->count(), 1);
        found->setCurrentRow(0);
        STEP(next("TfmSelectWorkType"));
    }
    template <class R>
    R fn(const std::function<R(vkkt::FiscalStorage&)>& f)
    {
        R r{};
        device()->control([&](vkkt::Device& d) { r = f(*d.module<vkkt::FiscalStorage>()); });
        return r;
    }
    // A table value read directly from the register, as trimmed text: the way to check what the
    // wizard wrote without going through the driver.
    QString table(int t, int row, int f)
    {
        QString v;
        device()->control([&](vkkt::Device& d) { v = d.tables().value(t, row, f).toString().trimmed(); });
        return v;
    }
    // Truncate makes a rewrite under the same name leave no tail of an older, longer file. An
    // empty return means the file could not be opened.
    QString writeChainFile(const QString& name, const QByteArray& data)
    {
        QFile f(files.filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(data);
        return f.fileName();
    }

private Q_SLOTS:
    // The port source keeps only the COM port whose number matches the embedded settings, so the
    // search page never lists other serial devices on the machine.
    void initTestCase()
    {
        testenv::isolate();
        QVERIFY(files.isValid());
        lease = vkkt::leaseDevice(zelmor::embeddedDataPath());
        QVERIFY(lease);
        const int embedded = zelmor::loadEmbeddedSettings().comNumber;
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
    // Before each function the register gets the "fn" profile and an empty serial number, so the
    // serial typed on the serial page is the one it takes. The OFD delay is zero, so no time is
    // spent waiting on the OFD.
    void init()
    {
        device()->setProfile(QStringLiteral("fn"));
        device()->control([](vkkt::Device& d) {
            d.state().serialNumber.clear();
            d.module<vkkt::OfdModel>()->setDelayMs(0);
        });
    }
    // The window goes first, then the catchers, the driver and the controller state. Injected
    // results are cleared, so a result injected in one function cannot hit the next.
    void cleanup()
    {
        window.reset();
        boxes.reset();
        errors.reset();
        FreeDriver();
        Controller().Reset();
        device()->clearInjections();
    }
    void cleanupTestCase()
    {
        TfmSearchDevice::SetPortSource({});
        lease.reset();
    }

    // ---- the files ----

    void fileName_data()
    {
        // The name is the date as yyyyMMdd, the type as two digits, the code and the serial,
        // joined by '_' and ending in ".txt". For example, 5 March 2025 with type 2 and code 77
        // gives 20250305_02_77_0012345678.txt; an empty code leaves two underscores in a row. The
        // time of day never appears.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("re-registration") << 2 << "0012345678" << "77" << "20250305_02_77_0012345678.txt";
        QTest::newRow("parameters") << 4 << "0012345678" << "" << "20250305_04__0012345678.txt";
        // The code is typed by the user: it must not lead the file out of the folder.
        QTest::newRow("path in the code") << 3 << "0012345678" << "../../etc/x" << "20250305_03_.._.._etc_x_0012345678.txt";
        // Each of ':', '*', '?', '"', '<', '>', '|', '\\', '/' and the tab becomes '_', while dots
        // stay, so "../../etc/x" cannot leave the folder.
        QTest::newRow("forbidden characters") << 1 << "00123\t45678" << "a:b*c?d\"e<f>g|h\\" << "20250305_01_a_b_c_d_e_f_g_h__00123_45678.txt";
    }
    void fileName()
    {
        QFETCH(int, type);
        QFETCH(QString, serial);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        const QString name = X5FileName(type, serial, code, QDateTime(QDate(2025, 3, 5), QTime(23, 1, 2)));
        QCOMPARE(name, expected);
        QVERIFY(!name.contains(u'/'));
    }

    // Each writer's lines, encoded by X5EncodeLines, must equal a stored fixture byte for byte, so
    // any change of order, spelling, line ending or encoding shows here.
    void writersByteExact()
    {
        TX5KKTParamsRec k;
        k.FactoryCode = QStringLiteral("77");
        k.KKTSerial = QStringLiteral("0012345678");
        k.KKTModel = QStringLiteral("ВИРТУАЛ-Ф");
        k.FNSerial = QStringLiteral("9999078900001234");
        k.FNModel = X5FNModel(1);
        k.KKTModelNumber = QStringLiteral("16");
        k.AutomatNumber = QStringLiteral("A-15");
        QCOMPARE(X5EncodeLines(X5KKTParamsLines(k)), fixture("kktparams.txt"));

        TRegParams p;
        p.FirstTime = false;
        p.User = QStringLiteral("ООО «Ромашка»");
        p.Address = QStringLiteral("г. Москва, ул. Садовая, д. 1");
        p.INN = QStringLiteral("7707083893");
        p.RNM = QStringLiteral("0000000001012345");
        p.KKTSerial = QStringLiteral("0012345678");
        p.TaxSystem = 0x05; // the lowest bit is written
        p.LotterySign = true;
        p.Agent = 0x0A;
        p.DeliveryTradeSign = true;
        p.ExciseSign = true;
        p.DocType = 2;
        p.WorkMode = 0x25;
        p.AutomatNumber = QStringLiteral("A-15");
        p.OFDINN = QStringLiteral("7704211201");
        p.ReasonCode = 4;
        p.PrinterInAutomat = true;
        p.PayPlace = QStringLiteral("Магазин № 5");
        p.TaxOfficeURL = QStringLiteral("www.nalog.gov.ru");
        p.SenderEmail = QStringLiteral("kassa@example.ru"); // as registered, not a fixed address
        p.OFDName = QStringLiteral("ОФД Пример");
        p.VersionKKT = QStringLiteral("001");
        p.FFD = 2;
        p.FNSerial = QStringLiteral("9999078900001234");
        p.DateTime = QDateTime(QDate(2025, 3, 5), QTime(9, 7, 3));
        p.DocNumber = 12;
        p.FiscalSign = QStringLiteral("3826541970");
        p.Cashier = QStringLiteral("Старший кассир Иванова А. Б.");
        QCOMPARE(X5EncodeLines(X5RegistrationReportLines(p)), fixture("reregistration.txt"));
        // A first registration has no reason line; no tax system, an empty value.
        p.FirstTime = true;
        p.TaxSystem = 0;
        const QStringList first = X5RegistrationReportLines(p);
        QCOMPARE(first.size(), X5DecodeLines(fixture("reregistration.txt")).size() - 1);
        QVERIFY(!first.join(u'\n').contains(QStringLiteral("Код причины")));
        QVERIFY(first.contains(QStringLiteral("системы налогообложения: ")));

        // The record for the FN-closing report, checked against its own fixture.
        TX5CloseFNRec c;
        c.UserName = QStringLiteral("ИП Пётр Васильев");
        c.Address = QStringLiteral("г. Тверь");
        c.PayPlace = QStringLiteral("Киоск");
        c.INN = QStringLiteral("500100732259");
        c.RNM = QStringLiteral("0000000001054321");
        c.KKTSerial = QStringLiteral("0012345678");
        c.FFD = 4;
        c.SessionNumber = 7;
        c.Cashier = QStringLiteral("Петров");
        c.FNSerial = QStringLiteral("9999078900001234");
        c.DateTime = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));
        c.DocNumber = 40;
        c.FiscalSign = QStringLiteral("0001234567");
        QCOMPARE(X5EncodeLines(X5CloseFNReportLines(c)), fixture("closefn.txt"));
    }

    // Both encodings of the same lines must read the same. TaxSystem 0x02 is bit 1, from the value
    // "1"; Agent 0x04 comes from the paying-agent flag alone.
    void readGoodFile()
    {
        for (const QByteArray& data : {UnicodeToCp1251(chainLines().join(QStringLiteral("\r\n"))), utf8Bom(chainLines())}) {
            TRegParams p;
            QCOMPARE(X5ReadRegParams(data, p), QString());
            QCOMPARE(p.User, QStringLiteral("ООО «Ромашка»"));
            QCOMPARE(p.Address, QStringLiteral("г. Москва, ул. Садовая, д. 1"));
            QCOMPARE(p.INN, INN);
            QCOMPARE(p.TaxSystem, quint8(0x02));
            QCOMPARE(p.Agent, quint8(0x04));
            QCOMPARE(p.WorkMode, quint8(0x0C));
            QVERIFY(p.DeliveryTradeSign && p.ExciseSign && p.PrinterInAutomat && !p.LotterySign && !p.GameSign && !p.PayTerminalSign);
            QCOMPARE(p.PayPlace, QStringLiteral("Магазин № 5"));
            QCOMPARE(p.OFDName, QStringLiteral("ОФД Пример"));
            QCOMPARE(p.OFDINN, QStringLiteral("7704211201"));
            QCOMPARE(p.OFDServer, QStringLiteral("127.0.0.1"));
            QCOMPARE(p.OFDPort, 7779);
            // The extended mode from the signs (excise, printer in automat), not "everything on".
            QCOMPARE(p.WorkModeEx, quint8(0x09));
            QCOMPARE(p.ReasonCodesEx, 0u);
        }
    }

    // Rows replace the chain line that starts with `replace`; an empty `with` drops it. From the
    // rows: the attribute name matches in any case but must start the line and be followed
    // directly by the colon; exactly one blank after the colon is removed, so "   Ёлка " reads as
    // "  Ёлка ". The tax system n from 0 to 5 becomes 1 << n (2 → 4, 5 → 32). A flag is on only
    // for 1, blanks around it are ignored, and 2 counts as off. A rejected long value is shown as
    // its first 64 characters followed by "...".
    void readVariants_data()
    {
        QTest::addColumn<QString>("replace"); // the line that starts so
        QTest::addColumn<QString>("with");    // "" removes it
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("tax");
        QTest::addColumn<int>("workMode");
        const QString user = QStringLiteral("наименование пользователя");
        const QString ok = QString();
        QTest::newRow("case of the name") << user << "НАИМЕНОВАНИЕ ПОЛЬЗОВАТЕЛЯ: Ёлка" << ok << "Ёлка" << 2 << 0x0C;
        QTest::newRow("one blank removed") << user << "наименование пользователя:   Ёлка " << ok << "  Ёлка " << 2 << 0x0C;
        QTest::newRow("no blank") << user << "наименование пользователя:Ёлка" << ok << "Ёлка" << 2 << 0x0C;
        QTest::newRow("blank before the colon") << user << "наименование пользователя : Ёлка" << "Не найден атрибут файла: наименование пользователя" << "" << 0 << 0;
        QTest::newRow("not at the start") << user << " наименование пользователя: Ёлка" << "Не найден атрибут файла: наименование пользователя" << "" << 0 << 0;
        QTest::newRow("missing") << QStringLiteral("Порт") << "" << "Не найден атрибут файла: Порт" << "" << 0 << 0;
        QTest::newRow("tax 2") << QStringLiteral("системы") << "системы налогообложения: 2" << ok << "ООО «Ромашка»" << 4 << 0x0C;
        QTest::newRow("tax 5 blanks") << QStringLiteral("системы") << "системы налогообложения:  5 " << ok << "ООО «Ромашка»" << 32 << 0x0C;
        QTest::newRow("tax 6") << QStringLiteral("системы") << "системы налогообложения: 6" << "Некорректная система налогообложения: 6" << "" << 0 << 0;
        QTest::newRow("tax -1") << QStringLiteral("системы") << "системы налогообложения: -1" << "Некорректная система налогообложения: -1" << "" << 0 << 0;
        QTest::newRow("tax text") << QStringLiteral("системы") << "системы налогообложения: УСН" << "Некорректное значение атрибута файла\"системы налогообложения\": УСН" << "" << 0 << 0;
        QTest::newRow("tax huge") << QStringLiteral("системы") << "системы налогообложения: 99999999999999999999" << "Некорректное значение атрибута файла\"системы налогообложения\": 99999999999999999999" << "" << 0 << 0;
        QTest::newRow("port text") << QStringLiteral("Порт") << "Порт: 7779a" << "Некорректное значение атрибута файла\"Порт\": 7779a" << "" << 0 << 0;
        QTest::newRow("port 0") << QStringLiteral("Порт") << "Порт: 0" << "Некорректное значение атрибута файла\"Порт\": 0" << "" << 0 << 0;
        QTest::newRow("port 65536") << QStringLiteral("Порт") << "Порт: 65536" << "Некорректное значение атрибута файла\"Порт\": 65536" << "" << 0 << 0;
        QTest::newRow("flag 1 in blanks") << QStringLiteral("автономный") << "автономный режим:  1 " << ok << "ООО «Ромашка»" << 2 << 0x0E;
        QTest::newRow("flag 2 is off") << QStringLiteral("автоматический") << "автоматический режим: 2" << ok << "ООО «Ромашка»" << 2 << 0x08;
        QTest::newRow("control character") << user << QStringLiteral("наименование пользователя: a") + QChar(0x01) << QStringLiteral("Некорректное значение атрибута файла\"наименование пользователя\": a") + QChar(0x01) << "" << 0 << 0;
        QTest::newRow("too long") << user << "наименование пользователя: " + QString(300, u'x') << "Некорректное значение атрибута файла\"наименование пользователя\": " + QString(64, u'x') + "..." << "" << 0 << 0;
    }
    // p starts with values the file would replace. On an error these must survive, which shows
    // that the reader applies nothing unless the whole file passes.
    void readVariants()
    {
        QFETCH(QString, replace);
        QFETCH(QString, with);
        QFETCH(QString, error);
        QFETCH(QString, user);
        QFETCH(int, tax);
        QFETCH(int, workMode);
        QStringList lines;
        for (const QString& line : chainLines()) {
            if (!line.startsWith(replace))
                lines << line;
            else if (!with.isEmpty())
                lines << with;
        }
        TRegParams p;
        p.User = QStringLiteral("before");
        p.Agent = 0x77;
        const TRegParams before = p;
        QCOMPARE(X5ReadRegParams(utf8Bom(lines), p), error);
        if (!error.isEmpty()) {
            // A file that fails changes nothing, not even what was read before the failure.
            QCOMPARE(p.User, before.User);
            QCOMPARE(p.Agent, before.Agent);
            QCOMPARE(p.TaxSystem, before.TaxSystem);
            return;
        }
        QCOMPARE(p.User, user);
        QCOMPARE(int(p.TaxSystem), tax);
        QCOMPARE(int(p.WorkMode), workMode);
    }

    // The inserted INN line comes before the original one, so reading 500100732259 proves that the
    // first occurrence wins.
    void readFirstLineWinsAndLineEnds()
    {
        QStringList lines = chainLines();
        lines.insert(2, QStringLiteral("ИНН пользователя: 500100732259"));
        // Mixed line ends, CP1251 and no end at the last line.
        QByteArray data;
        // The line endings cycle by i % 3 through "\r", "\n" and "\r\n", and the last line gets
        // none; the port on that last line must still be read.
        for (qsizetype i = 0; i < lines.size(); ++i)
            data += UnicodeToCp1251(lines[i]) + (i + 1 == lines.size() ? "" : i % 3 == 0 ? "\r" : i % 3 == 1 ? "\n" : "\r\n");
        TRegParams p;
        QCOMPARE(X5ReadRegParams(data, p), QString());
        QCOMPARE(p.INN, QStringLiteral("500100732259"));
        QCOMPARE(p.OFDPort, 7779);
    }

    // An empty file fails on the first attribute looked for, the user's name. A 300 KiB file is
    // refused by size before it is parsed.
    void readHostileFiles()
    {
        TRegParams p;
        QCOMPARE(X5ReadRegParams(QByteArray(), p), QStringLiteral("Не найден атрибут файла: наименование пользователя"));
        QCOMPARE(X5ReadRegParams(QByteArray(300 * 1024, 'a'), p).left(20), QStringLiteral("Файл слишком большой"));
        // Every byte value, lines of any length: a message, never a crash.
        QByteArray noise;
        // 131 is odd, so (i * 131) & 0xFF runs through all 256 byte values in every 256 steps.
        for (int i = 0; i < 100000; ++i)
            noise += char((i * 131) & 0xFF);
        QVERIFY(!X5ReadRegParams(noise, p).isEmpty());
        QVERIFY(!X5ReadRegParams(QByteArray("\xEF\xBB\xBF\xFF\xFE\x00:", 7), p).isEmpty());
        // A broken UTF-8 sequence after the BOM still reads.
        QStringList lines = chainLines();
        QByteArray bad = utf8Bom(lines);
        // 0xC3 starts a two-byte UTF-8 sequence, but 0x28 is not a continuation byte. The reader
        // must accept the file anyway, with no error.
        bad.replace("Ромашка", "Ром\xC3\x28ашка");
        QCOMPARE(X5ReadRegParams(bad, p), QString());
    }

    // ---- the pages alone ----

    void regParamsChecks_data()
    {
        // A name of only a blank counts as missing. The INN row ending in 0 fails its check while
        // the one ending in 9 passes, and an empty INN is allowed.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("inn");
        QTest::addColumn<QString>("error");
        QTest::newRow("no name") << " " << "Кассир" << "" << "Введите ФИО кассира!";
        QTest::newRow("no position") << "Иванова" << "" << "" << "Введите должность кассира!";
        QTest::newRow("bad INN") << "Иванова" << "Кассир" << "500100732250" << "Некорректный ИНН кассира!";
        QTest::newRow("good") << "Иванова" << "Кассир" << "500100732259" << "";
        QTest::newRow("no INN") << "Иванова" << "Кассир" << "" << "";
    }
    // Next reports a bad field by throwing EWizardError, whose message is compared. On success the
    // cashier is stored as position, a blank and name ("Кассир Иванова"), the tax office address
    // gets its fixed value, and the next page is TfmFiscalizationBefore.
    void regParamsChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, position);
        QFETCH(QString, inn);
        QFETCH(QString, error);
        ErrorCatcher caught;
        TfmRegParamsX5 page;
        Controller().RegParams.FirstTime = true;
        page.OnShow();
        page.findChild<QLineEdit*>(QStringLiteral("edtCashierName"))->setText(name);
        page.findChild<QLineEdit*>(QStringLiteral("edtCashierPosition"))->setText(position);
        page.findChild<QLineEdit*>(QStringLiteral("edtCashierINN"))->setText(inn);
        QString message;
        try {
            page.Next();
        } catch (const EWizardError& e) {
            message = e.Message();
        }
        QCOMPARE(message, error);
        if (error.isEmpty()) {
            const TRegParams& p = Controller().RegParams;
            QCOMPARE(p.Cashier, QStringLiteral("Кассир Иванова"));
            QCOMPARE(p.CashierINN, inn);
            QCOMPARE(p.TaxOfficeURL, QStringLiteral("www.nalog.gov.ru"));
            QCOMPARE(Controller().NextPageClass, &TfmFiscalizationBefore::staticMetaObject);
        }
    }

    // The FFD rows by their text; the reason row + 2; the reason only without a new FN.
    void regParamsRows()
    {
        // The page is shown so that isVisible reports the visibility the page sets. The combo's
        // default row reads "1.0", and `codes` maps each row's text to the FFD value stored by
        // Next.
        TfmRegParamsX5 page;
        page.show();
        auto* ffd = page.findChild<QComboBox*>(QStringLiteral("cbbFFD"));
        auto* reason = page.findChild<QComboBox*>(QStringLiteral("cbbReasonCode"));
        page.findChild<QLineEdit*>(QStringLiteral("edtCashierName"))->setText(QStringLiteral("Иванова"));
        page.findChild<QLineEdit*>(QStringLiteral("edtCashierPosition"))->setText(QStringLiteral("Кассир"));
        const QMap<QString, int> codes{{"1.0 beta", 0}, {"1.0", 1}, {"1.05", 2}, {"1.1", 3}};
        QCOMPARE(ffd->count(), 4);
        QCOMPARE(ffd->currentText(), QStringLiteral("1.0"));
        for (int row = 0; row < ffd->count(); ++row) {
            ffd->setCurrentIndex(row);
            // Reason index i is stored as ReasonCode i + 2, so the rows 0, 1, 2, 0 give 2, 3, 4,
            // 2.
            reason->setCurrentIndex(row % 3);
            page.Next();
            QCOMPARE(Controller().RegParams.FFD, codes.value(ffd->currentText(), -1));
            QCOMPARE(Controller().RegParams.ReasonCode, row % 3 + 2);
        }
        // The reason combo and its label show only for a re-registration without a new FN: not
        // first time and not NewFN.
        for (const auto& [firstTime, newFN, shown] : {std::tuple{true, false, false}, {false, true, false}, {false, false, true}}) {
            Controller().RegParams.FirstTime = firstTime;
            Controller().RegParams.NewFN = newFN;
            page.OnShow();
            QCOMPARE(reason->isVisible(), shown);
            QCOMPARE(page.findChild<QLabel*>(QStringLiteral("lblReasonCode"))->isVisible(), shown);
        }
    }

    // ---- in the window, against the register ----

    // A registration from a chain file: the parameters file, the chain's file read, the run,
    // the report file; then the FN closed and its report file. Each file is read back.
    void registrationAndClosing()
    {
        STEP(openWindow());
        STEP(toWorkType());
        // Row 0 of the job list leads through the status check and the serial page to the X5
        // parameters page.
        field<QListWidget>("lbWorkType")->setCurrentRow(0);
        STEP(next("TFmCheckStatusBeforeRegistration"));
        STEP(next("TfmEnterSerial"));
        QTest::keyClicks(field<QLineEdit>("edtSerial"), Serial);
        STEP(next("TfmKKTParamsX5"));

        // Cancel of the save dialog: nothing written, the page stays, the way back still works.
        field<QLineEdit>("edtFactoryCode")->setText(QStringLiteral("77/1"));
        field<QLineEdit>("edtAutomatNumber")->setText(QStringLiteral("A-15"));
        field<QComboBox>("cbbModelFN")->setCurrentIndex(1);
        QString proposed;
        // A cancelled save dialog keeps the page: next() expects the same class again. The
        // proposed name is still captured, and PrevPage is still the serial page.
        answerFileDialog({}, {}, &proposed, true);
        STEP(next("TfmKKTParamsX5"));
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        QCOMPARE(proposed, today + QStringLiteral("_04_77_1_") + Serial + QStringLiteral(".txt"));
        QCOMPARE(Controller().CurrentPage->PrevPage->metaObject()->className(), "TfmEnterSerial");

        // Accepted this time with the proposed name in the temporary folder. The written
        // parameters file is then read back, and its FN serial must equal the one the register's
        // storage reports.
        answerFileDialog(files.path(), {});
        STEP(next("TfmOpenRegParamsX5"));
        const QMap<QString, QString> params = fields(fixtureFile(files.filePath(proposed)));
        QCOMPARE(params.value(QStringLiteral("зав. номер ККТ")), Serial);
        QCOMPARE(params.value(QStringLiteral("Код завода")), QStringLiteral("77/1"));
        QCOMPARE(params.value(QStringLiteral("Номер автомата")), QStringLiteral("A-15"));
        QVERIFY(params.value(QStringLiteral("Модель ФН")).endsWith(QStringLiteral("ФН-1.05")));
        QCOMPARE(params.value(QStringLiteral("зав. номер ФН")), fn<QString>([](vkkt::FiscalStorage& s) { return s.serial(); }));
        QVERIFY(!params.value(QStringLiteral("Модель ККТ")).isEmpty());

        // A broken chain file: the message names the attribute, the page stays.
        QStringList broken = chainLines();
        broken.removeLast();
        writeChainFile(QStringLiteral("broken.txt"), utf8Bom(broken));
        answerFileDialog(files.path(), QStringLiteral("broken.txt"));
        mainButton("btnNext")->click();
        QCOMPARE(errors->messages, QStringList{QStringLiteral("Не найден атрибут файла: Порт")});
        errors->messages.clear();
        QCOMPARE(current(), QStringLiteral("TfmOpenRegParamsX5"));
        QCOMPARE(Controller().RegParams.OFDPort, 0);

        writeChainFile(QStringLiteral("chain.txt"), UnicodeToCp1251(chainLines().join(QStringLiteral("\r\n"))));
        answerFileDialog(files.path(), QStringLiteral("chain.txt"));
        STEP(next("TfmRegParamsX5"));
        // The reason combo is hidden for a first registration.
        QVERIFY(!field<QComboBox>("cbbReasonCode")->isVisible());
        field<QLineEdit>("edtCashierName")->setText(QStringLiteral("Иванова А. Б."));
        field<QLineEdit>("edtCashierPosition")->setText(QStringLiteral("Кассир"));
        field<QLineEdit>("edtSenderEmail")->setText(QStringLiteral("kassa@example.ru"));
        field<QComboBox>("cbbFFD")->setCurrentText(QStringLiteral("1.05"));
        STEP(next("TfmFiscalizationBefore"));
        STEP(next("TfmFiscalizationInfo"));

        // What the register registered.
        const vkkt::FnRegistration reg = fn<vkkt::FnRegistration>([](vkkt::FiscalStorage& s) { return s.registrations().last(); });
        QCOMPARE(reg.taxType, 0x02);
        QCOMPARE(reg.workMode, 0x0C);
        QCOMPARE(table(18, 1, 2), INN);
        QCOMPARE(table(18, 1, 7), QStringLiteral("ООО «Ромашка»"));
        QCOMPARE(table(18, 1, 8), QStringLiteral("Кассир Иванова А. Б."));
        QCOMPARE(table(18, 1, 15), QStringLiteral("kassa@example.ru"));
        QCOMPARE(table(18, 1, 21), QStringLiteral("9")); // excise and printer in automat only

        // A cancelled save writes nothing and raises no message. The second save accepts the
        // proposed name, and that file is read back.
        auto* save = field<QPushButton>("btnSaveX5");
        QVERIFY(save->isVisible());
        answerFileDialog({}, {}, &proposed, true);
        save->click();
        QVERIFY(errors->messages.isEmpty());
        answerFileDialog(files.path(), {}, &proposed);
        save->click();
        QVERIFY2(errors->messages.isEmpty(), qPrintable(errors->messages.join(u'\n')));
        const QByteArray reportBytes = fixtureFile(files.filePath(proposed));
        // The report uses "\r\n" line ends and has no UTF-8 BOM.
        QVERIFY(reportBytes.endsWith("\r\n"));
        QVERIFY(!reportBytes.startsWith("\xEF\xBB\xBF"));
        const QMap<QString, QString> report = fields(reportBytes);
        const vkkt::FnDocument doc = fn<vkkt::FnDocument>([&reg](vkkt::FiscalStorage& s) { return *s.document(reg.document); });
        // Type 01, the code "77_1" and the date of the registration document make up the name.
        QCOMPARE(proposed, doc.time.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_01_77_1_") + Serial + QStringLiteral(".txt"));
        // The report writes the tax system as "1", the index of bit 0x02, the reverse of the
        // reader's 1 << n. The FFD row "1.05" is written as "2".
        const QMap<QString, QString> expected{
            {QStringLiteral("наименование пользователя"), QStringLiteral("ООО «Ромашка»")},
            {QStringLiteral("адрес"), QStringLiteral("г. Москва, ул. Садовая, д. 1")},
            {QStringLiteral("ИНН пользователя"), INN},
            {QStringLiteral("рег. номер ККТ"), MakeRNM(QStringLiteral("1"), INN, Serial)},
            {QStringLiteral("зав. номер ККТ"), Serial},
            {QStringLiteral("системы налогообложения"), QStringLiteral("1")},
            {QStringLiteral("признак платежного агента"), QStringLiteral("1")},
            {QStringLiteral("признак банковского агента"), QStringLiteral("0")},
            {QStringLiteral("признак развозной торговли"), QStringLiteral("1")},
            {QStringLiteral("признак продажи подакцизных товаров"), QStringLiteral("1")},
            {QStringLiteral("Тип документа"), QStringLiteral("1")},
            {QStringLiteral("автоматический режим"), QStringLiteral("1")},
            {QStringLiteral("признак услуги"), QStringLiteral("1")},
            {QStringLiteral("автономный режим"), QStringLiteral("0")},
            {QStringLiteral("номер автомата"), QStringLiteral("A-15")},
            {QStringLiteral("ИНН ОФД"), QStringLiteral("7704211201")},
            {QStringLiteral("признак установки принтера в автомате"), QStringLiteral("1")},
            {QStringLiteral("место расчетов"), QStringLiteral("Магазин № 5")},
            {QStringLiteral("адрес сайта ФНС"), QStringLiteral("www.nalog.gov.ru")},
            {QStringLiteral("адрес электронной почты отправителя чека"), QStringLiteral("kassa@example.ru")},
            {QStringLiteral("наименование ОФД"), QStringLiteral("ОФД Пример")},
            {QStringLiteral("версия ФФД"), QStringLiteral("2")},
            {QStringLiteral("зав. номер ФН"), params.value(QStringLiteral("зав. номер ФН"))},
            {QStringLiteral("дата, время"), doc.time.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))},
            {QStringLiteral("порядковый номер ФД"), QString::number(reg.document)},
            {QStringLiteral("кассир"), QStringLiteral("Кассир Иванова А. Б.")},
        };
        // QVERIFY2 in a loop names the failing key and the value found for it.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(report.value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(": ") + report.value(it.key())));
        // The fiscal sign is compared as a number, so leading zeros in the file do not matter.
        QCOMPARE(report.value(QStringLiteral("ФП документа")).toULongLong(), quint64(reg.fiscalSign));
        QVERIFY(!report.contains(QStringLiteral("Код причины перерегистрации")));

        STEP(next("TfmFinalMessage"));
        STEP(next("TfmConnectDevice"));

        // A re-registration from a changed chain file: straight to the X5 pages, the reason
        // chosen on the registration page, and its report file says so.
        STEP(toWorkType());
        field<QListWidget>("lbWorkType")->setCurrentRow(1);
        STEP(next("TfmKKTParamsX5"));
        field<QLineEdit>("edtFactoryCode")->setText(QStringLiteral("77"));
        answerFileDialog(files.path(), {});
        STEP(next("TfmOpenRegParamsX5"));
        QStringList changed = chainLines();
        // The chain's address line starts with a capital letter, this one with a lower-case one.
        // The new address must reach the register's table 18 all the same, as names match in any
        // case.
        changed[2] = QStringLiteral("адрес: г. Тверь, ул. Новая, д. 2");
        writeChainFile(QStringLiteral("changed.txt"), utf8Bom(changed));
        answerFileDialog(files.path(), QStringLiteral("changed.txt"));
        STEP(next("TfmRegParamsX5"));
        QVERIFY(field<QComboBox>("cbbReasonCode")->isVisible());
        field<QLineEdit>("edtCashierName")->setText(QStringLiteral("Иванова А. Б."));
        field<QLineEdit>("edtCashierPosition")->setText(QStringLiteral("Кассир"));
        field<QComboBox>("cbbFFD")->setCurrentText(QStringLiteral("1.05"));
        // Index 1 is stored as ReasonCode 3 (index + 2), the value the report file must show.
        field<QComboBox>("cbbReasonCode")->setCurrentIndex(1); // "Изменение реквизитов"
        STEP(next("TfmFiscalizationBefore"));
        STEP(next("TfmFiscalizationInfo"));
        QCOMPARE(table(18, 1, 9), QStringLiteral("г. Тверь, ул. Новая, д. 2"));
        answerFileDialog(files.path(), {}, &proposed);
        field<QPushButton>("btnSaveX5")->click();
        QVERIFY2(errors->messages.isEmpty(), qPrintable(errors->messages.join(u'\n')));
        // Type 02 marks the re-registration in the name, and its document number must come after
        // the first registration's.
        QVERIFY2(proposed.contains(QStringLiteral("_02_77_") + Serial), qPrintable(proposed));
        const QMap<QString, QString> again = fields(fixtureFile(files.filePath(proposed)));
        QCOMPARE(again.value(QStringLiteral("Тип документа")), QStringLiteral("2"));
        QCOMPARE(again.value(QStringLiteral("Код причины перерегистрации")), QStringLiteral("3"));
        QCOMPARE(again.value(QStringLiteral("адрес")), QStringLiteral("г. Тверь, ул. Новая, д. 2"));
        const vkkt::FnRegistration second = fn<vkkt::FnRegistration>([](vkkt::FiscalStorage& s) { return s.registrations().last(); });
        QCOMPARE(again.value(QStringLiteral("порядковый номер ФД")), QString::number(second.document));
        QVERIFY(second.document > reg.document);
        STEP(next("TfmFinalMessage"));
        STEP(next("TfmConnectDevice"));

        // The FN closed in X5 mode: its report file.
        STEP(toWorkType());
        // Row 4 leads to the FN-closing pages.
        field<QListWidget>("lbWorkType")->setCurrentRow(4);
        STEP(next("TFmCheckStatusBeforeCloseFN"));
        STEP(next("TfmBeforeCloseFN"));
        field<QLineEdit>("edtCashier")->setText(QStringLiteral("Петров"));
        // A read that fails right after the closing: the FN is closed, the error shown; back and
        // "Далее" again reads what the file needs, and the FN is not closed a second time.
        device()->injectResult(0x001F, 0x50, 1);
        mainButton("btnNext")->click();
        QCOMPARE(errors->messages.size(), 1);
        QVERIFY2(errors->messages[0].startsWith(QStringLiteral("Ошибка 80")), qPrintable(errors->messages[0]));
        errors->messages.clear();
        // After the failure the page is TfmCloseFN. Going back and pressing Next again must only
        // read: the status shows success and the FN is not closed a second time.
        QCOMPARE(current(), QStringLiteral("TfmCloseFN"));
        mainButton("btnPrev")->click();
        STEP(next("TfmCloseFN"));
        QCOMPARE(field<QLabel>("lblStatus")->text(), QStringLiteral("Архив ФН успешно закрыт "));
        QVERIFY(field<QWidget>("pnlX5")->isVisible());
        // The code typed last for this register is proposed.
        QCOMPARE(field<QLineEdit>("edtX5FactoryCode")->text(), QStringLiteral("77"));
        // The code typed here, 78, goes into the name with type 03.
        field<QLineEdit>("edtX5FactoryCode")->setText(QStringLiteral("78"));
        answerFileDialog(files.path(), {}, &proposed);
        field<QPushButton>("btnSaveX5")->click();
        QVERIFY2(errors->messages.isEmpty(), qPrintable(errors->messages.join(u'\n')));
        // The register's last document is the closing one, and its type must be 6.
        const quint32 last = fn<quint32>([](vkkt::FiscalStorage& s) { return s.lastDocumentNumber(); });
        const vkkt::FnDocument closing = fn<vkkt::FnDocument>([last](vkkt::FiscalStorage& s) { return *s.document(last); });
        QCOMPARE(closing.type, 6);
        QCOMPARE(proposed, closing.time.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_03_78_") + Serial + QStringLiteral(".txt"));
        const QByteArray closeBytes = fixtureFile(files.filePath(proposed));
        // The decoded file's second line is a rule of 37 '=' characters.
        QCOMPARE(X5DecodeLines(closeBytes).value(1), QString(37, u'='));
        const QMap<QString, QString> closed = fields(closeBytes);
        // The closing report carries the re-registered address and the FN serial from the
        // parameters file, and its document type is "3".
        QCOMPARE(closed.value(QStringLiteral("Тип документа")), QStringLiteral("3"));
        QCOMPARE(closed.value(QStringLiteral("наименование пользователя")), QStringLiteral("ООО «Ромашка»"));
        QCOMPARE(closed.value(QStringLiteral("адрес")), QStringLiteral("г. Тверь, ул. Новая, д. 2"));
        QCOMPARE(closed.value(QStringLiteral("ИНН пользователя")), INN);
        QCOMPARE(closed.value(QStringLiteral("зав. номер ККТ")), Serial);
        QCOMPARE(closed.value(QStringLiteral("место расчетов")), QStringLiteral("Магазин № 5"));
        QCOMPARE(closed.value(QStringLiteral("порядковый номер ФД")), QString::number(last));
        QCOMPARE(closed.value(QStringLiteral("ФП документа")).toULongLong(), quint64(closing.fiscalSign));
        QCOMPARE(closed.value(QStringLiteral("дата, время")), closing.time.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
        QCOMPARE(closed.value(QStringLiteral("зав. номер ФН")), params.value(QStringLiteral("зав. номер ФН")));
        QCOMPARE(closed.value(QStringLiteral("версия ФФД")), QStringLiteral("2"));
        QVERIFY(closed.contains(QStringLiteral("номер смены")));
    }

    // Both re-registrations go from the job list straight to the X5 pages; the reason list
    // shows only without a new FN.
    void reregistrationOrder()
    {
        // Prev from the X5 parameters page returns to the job list, because the re-registration
        // skips the pages in between.
        STEP(openWindow());
        STEP(toWorkType());
        field<QListWidget>("lbWorkType")->setCurrentRow(1);
        STEP(next("TfmKKTParamsX5"));
        QCOMPARE(Controller().CurrentPage->PrevPage->metaObject()->className(), "TfmSelectWorkType");
    }

private:
    // An empty result for an unreadable file gives an empty map in fields(), so the comparisons
    // that follow fail and show the empty values.
    static QByteArray fixtureFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QTEST_MAIN(TestX5)
#include "tst_x5.moc"
