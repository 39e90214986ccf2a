// The serial search: speed codes, port names and ids, the enumeration over a made-up /sys, the
// per-port searcher against the embedded register and a vkkt pseudo-terminal, and the page.
#include "testenv.h"
#include "wizardtest.h"

#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/pending.h"
#include "wizard/pages/searchdevice.h"
#include "wizard/search/baudrate.h"
#include "wizard/search/comportutils.h"
#include "wizard/search/zelmorsearchdevice.h"
#include "wizard/shell/mainform.h"
#include "zelmor/driversettings.h"
#include "protocol/resultcodes.h"
#include "zelmor/zelmor.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace wizardtest;

namespace {

// Creates any missing parent directories first, so the made-up /sys tree can be built one file at
// a time; returns true only when the file opened and every byte of data was written, which each
// caller checks with QVERIFY.
bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Runs one search on a port to its end.
TSearchState search(TZelmorSearchDevice& s, int com)
{
    // The parameters go in as the port, 0 and 300; Wait blocks until the searcher's work ends, so
    // GetState returns a final state rather than one read mid-search.
    s.SetParams(TSearchParamsRec{com, 0, 300});
    s.Search();
    s.Wait();
    return s.GetState();
}

// The order in which the searcher is expected to try speeds, compared whole against GetBaudrates.
// 2400 is absent, so a register set to code 0 (2400 in baudCodes) is never found. speedOrder also
// counts tried speeds by position here: 9600 is at index 7, so eight speeds are tried before it
// answers.
const QList<int> SpeedOrder{115200, 4800, 230400, 460800, 921600, 57600, 19200, 9600, 38400};

} // namespace

// Each private slot is one test; cleanup runs after every one of them, so no test sees another's
// injected results, register speed, port source or driver.
class TestSearch : public QObject {
    Q_OBJECT

    std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(zelmor::embeddedDataPath()); }
    // Port number of the embedded register, taken from its loaded settings; the tests use it both
    // to search and to pick out its row on the page.
    int embeddedCom() { return zelmor::loadEmbeddedSettings().comNumber; }
    // The register's own port speed (exchange table 11, field 1), written at whatever speed it has now.
    void setEmbeddedBaud(int code)
    {
        zelmor::Zelmor d;
        d.setComNumber(embeddedCom());
        d.setTableNumber(11);
        d.setRowNumber(1);
        d.setFieldNumber(1);
        d.setValueOfFieldInteger(code);
        // The register's current speed is not known here, so the loop tries every code from 0 to
        // BaudRateCount-1 and stops at the first WriteTable that returns 0; if no code works, the
        // test fails.
        for (int current = 0; current < zelmor::BaudRateCount; ++current) {
            d.setBaudRate(current);
            if (d.WriteTable() == 0)
                return;
        }
        QFAIL("the register's speed cannot be set");
    }
    QString expectedLine(int com, int rate)
    {
        // Line format for a found register: description, COM number, speed in bits per second,
        // then serial number. For example, port 5 at 115200 gives "<description>, COM5, 115200,
        // ЗН: <serial>".
        return QStringLiteral("%1, COM%2, %3, ЗН: %4").arg(device()->profile().description).arg(com).arg(rate).arg(device()->serialNumber());
    }

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }
    void cleanup()
    {
        device()->clearInjections();
        // Code 6 maps to 115200 (see baudCodes), the first speed in SpeedOrder, so the next test's
        // search finds the register on its first try.
        setEmbeddedBaud(6);
        // Clears the port source that searchPage installs, so later tests use the default
        // enumeration.
        TfmSearchDevice::SetPortSource({});
        FreeDriver();
        Controller().Reset();
    }

    void baudCodes_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("back");
        QTest::newRow("2400") << 2400 << 0 << 2400;
        QTest::newRow("115200") << 115200 << 6 << 115200;
        QTest::newRow("921600") << 921600 << 9 << 921600;
        // An unknown rate maps to code 6, and code 6 maps back to 115200, so a round trip from
        // 1200 does not return 1200.
        QTest::newRow("1200 unknown") << 1200 << 6 << 115200;
    }
    void baudCodes()
    {
        QFETCH(int, rate);
        QFETCH(int, code);
        QFETCH(int, back);
        QCOMPARE(TZelmorBaudrate::BaudrateToCode(rate), code);
        QCOMPARE(TZelmorBaudrate::CodeToBaudrate(code), back);
        // Codes outside the table, above or below it, also fall back to 115200.
        QCOMPARE(TZelmorBaudrate::CodeToBaudrate(12), 115200);
        QCOMPARE(TZelmorBaudrate::CodeToBaudrate(-1), 115200);
    }

    void friendlyNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("com");
        QTest::newRow("plain") << "USB-Serial CH340 (COM12)" << 12;
        QTest::newRow("only the number") << "(COM3)" << 3;
        QTest::newRow("parallel port") << "ECP Printer Port (LPT1)" << -1;
        // Only a "(COMn)" part with digits yields n. An LPT part anywhere in the name gives -1,
        // even when a COM part follows it.
        QTest::newRow("parallel and serial") << "Combo (LPT1) (COM4)" << -1;
        QTest::newRow("no COM") << "Modem" << -1;
        QTest::newRow("no bracket") << "Port (COM5" << -1;
        QTest::newRow("not a number") << "Port (COMx)" << -1;
        QTest::newRow("empty number") << "Port (COM)" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void friendlyNames()
    {
        QFETCH(QString, name);
        QFETCH(int, com);
        QCOMPARE(ComNumberFromFriendlyName(name), com);
    }

    void hardwareIds_data()
    {
        QTest::addColumn<QString>("hw");
        QTest::addColumn<int>("vid");
        QTest::addColumn<int>("pid");
        QTest::addColumn<bool>("excluded");
        QTest::newRow("upper case") << "USB\\VID_1A86&PID_7523" << 0x1A86 << 0x7523 << false;
        QTest::newRow("lower case") << "usb\\vid_0403&pid_6001&rev_0600" << 0x0403 << 0x6001 << false;
        // A port is excluded for vendor 0x0E8D whatever its product, and for product 0x2012 under
        // any other vendor.
        QTest::newRow("phone vendor") << "USB\\VID_0E8D&PID_0003" << 0x0E8D << 0x0003 << true;
        QTest::newRow("phone modem product") << "USB\\VID_1234&PID_2012" << 0x1234 << 0x2012 << true;
        // With no VID_ part the PID is not read either, so 2012 here gives 0 and is not excluded.
        // A VID that is not hex gives 0, while its PID still parses.
        QTest::newRow("pid without vid") << "USB\\PID_2012" << 0 << 0 << false;
        QTest::newRow("not hex") << "USB\\VID_ZZZZ&PID_7523" << 0 << 0x7523 << false;
        QTest::newRow("none") << "VKKT\\EMBEDDED" << 0 << 0 << false;
    }
    void hardwareIds()
    {
        QFETCH(QString, hw);
        QFETCH(int, vid);
        QFETCH(int, pid);
        QFETCH(bool, excluded);
        QCOMPARE(VendorIdOf(hw), vid);
        QCOMPARE(ProductIdOf(hw), pid);
        TSerialPortRec rec;
        rec.HWStr = hw;
        QCOMPARE(IsExcludedPort(rec), excluded);
    }

    // Names say what a port is; USB ids come from /sys; a legacy port without hardware is left out.
    void enumerationOverSys()
    {
        // Builds a temporary root shaped like /sys. ttyUSB0's class entry links into a USB device
        // directory holding idVendor, idProduct and product; ttyS0 links to a platform device that
        // has a driver directory; ttyS1 has a class entry but no device link.
        QTemporaryDir sys;
        const QString root = sys.path();
        const QString usb = root + QStringLiteral("/devices/pci0000:00/usb1/1-1");
        QVERIFY(writeFile(usb + QStringLiteral("/idVendor"), "1a86\n"));
        QVERIFY(writeFile(usb + QStringLiteral("/idProduct"), "7523\n"));
        QVERIFY(writeFile(usb + QStringLiteral("/product"), "USB Serial\n"));
        QVERIFY(QDir().mkpath(usb + QStringLiteral("/1-1:1.0/ttyUSB0")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/class/tty/ttyUSB0")));
        QVERIFY(QFile::link(usb + QStringLiteral("/1-1:1.0/ttyUSB0"), root + QStringLiteral("/class/tty/ttyUSB0/device")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/devices/platform/serial8250/tty/ttyS0/driver")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/class/tty/ttyS0")));
        QVERIFY(QFile::link(root + QStringLiteral("/devices/platform/serial8250/tty/ttyS0"), root + QStringLiteral("/class/tty/ttyS0/device")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/class/tty/ttyS1")));

        using E = zelmor::PortEntry;
        const QList<E> entries{
            {1, QStringLiteral("/dev/ttyS0"), E::Real, QStringLiteral("Последовательный порт")},
            {2, QStringLiteral("/dev/ttyS1"), E::Real, QStringLiteral("Последовательный порт")},
            {33, QStringLiteral("/dev/ttyUSB0"), E::Real, QStringLiteral("USB-Serial")},
            {65, QStringLiteral("/dev/ttyACM0"), E::Real, QStringLiteral("USB CDC")},
            {99, QString(), E::Virtual, QStringLiteral("Встроенная виртуальная ККТ")},
            {100, QStringLiteral("/dev/pts/7"), E::Pty, QStringLiteral("Виртуальная ККТ (vkkt)")},
        };
        TSerialPorts ports;
        // The temporary root is passed in place of the real /sys, so only these entries and files
        // shape the result.
        ports.Load(entries, root, false);
        QStringList got;
        for (const TSerialPortRec& r : ports.Items())
            got << QStringLiteral("%1|%2|%3|%4").arg(r.Name, r.FriendlyName, r.HWStr).arg(r.ComNumber);
        // ttyS1 is left out because it has no device link. ttyUSB0 takes its name from the product
        // file and its ids, upper-cased, from idVendor and idProduct. ttyACM0 has no /sys entry,
        // so it keeps its given name and gets a SERIAL id from its device name. The virtual and
        // pty entries get VKKT ids, and the pty's name carries its path.
        QCOMPARE(got, (QStringList{
                          QStringLiteral("COM1|Последовательный порт (COM1)|SERIAL\\TTYS0|1"),
                          QStringLiteral("COM33|USB Serial (COM33)|USB\\VID_1A86&PID_7523|33"),
                          QStringLiteral("COM65|USB CDC (COM65)|SERIAL\\TTYACM0|65"),
                          QStringLiteral("COM99|Встроенная виртуальная ККТ (COM99)|VKKT\\EMBEDDED|99"),
                          QStringLiteral("COM100|Виртуальная ККТ vkkt, псевдотерминал /dev/pts/7 (COM100)|VKKT\\PTY|100"),
                      }));
        // Indexes follow the loaded list, not COM numbers: COM33 is second, and COM2 was left out,
        // so it gives -1.
        QCOMPARE(ports.IndexOfComNumber(33), 1);
        QCOMPARE(ports.IndexOfComNumber(2), -1);
    }

    // On a fresh machine the list has the embedded register, saying it is virtual.
    void machineListsTheEmbeddedPort()
    {
        TSerialPorts ports;
        ports.Enumerate();
        const int i = ports.IndexOfComNumber(embeddedCom());
        QVERIFY(i >= 0);
        QVERIFY(ports.Item(i).FriendlyName.contains(QStringLiteral("виртуальная")));
    }

    void speedOrder_data()
    {
        QTest::addColumn<int>("deviceCode");
        QTest::addColumn<int>("found"); // 0: not found
        QTest::newRow("first speed") << 6 << 115200;
        QTest::newRow("9600 after seven others") << 2 << 9600;
        QTest::newRow("last speed") << 4 << 38400;
        QTest::newRow("2400 is never tried") << 0 << 0;
    }
    void speedOrder()
    {
        QFETCH(int, deviceCode);
        QFETCH(int, found);
        setEmbeddedBaud(deviceCode);
        TZelmorSearchDevice s;
        QCOMPARE(s.GetBaudrates(), SpeedOrder);
        const TSearchState st = search(s, embeddedCom());
        QVERIFY(st.Finished);
        QCOMPARE(st.Succeded, found != 0);
        // When the register is found, the tried list is SpeedOrder up to and including the found
        // speed; 38400 is at index 8, so all nine are tried. When it is not found, all nine are
        // tried as well.
        const int tried = found ? SpeedOrder.indexOf(found) + 1 : SpeedOrder.size();
        QCOMPARE(s.TriedBaudrates(), SpeedOrder.mid(0, tried));
        if (found) {
            QCOMPARE(st.Text, expectedLine(embeddedCom(), found));
            QCOMPARE(s.GetParams().Baudrate, found);
            QCOMPARE(s.GetName(), device()->profile().description);
            QCOMPARE(st.DeviceID, device()->profile().modelId);
        } else {
            QCOMPARE(st.Text, QStringLiteral("Не найдено"));
        }
    }

    // A positive code is the register's own error: it is there, and the line says what went wrong.
    void deviceErrorsStillFind()
    {
        // Two commands are made to answer with positive codes. The search still succeeds on the
        // first speed, and the line gains ": 51, " (0x33 in decimal) followed by the serial-number
        // code's description and then the other one.
        device()->injectResult(0x00FC, 0x33, -1);
        device()->injectResult(0x0012, 0x4F, -1);
        TZelmorSearchDevice s;
        const TSearchState st = search(s, embeddedCom());
        QVERIFY(st.Succeded);
        const QString metrics = zelmor::resultCodeDescription(0x33);
        const QString serial = zelmor::resultCodeDescription(0x4F);
        QVERIFY2(st.Text.endsWith(QStringLiteral(", COM%1, 115200, ЗН: %2: 51, %3").arg(embeddedCom()).arg(serial, metrics)), qPrintable(st.Text));
        QCOMPARE(s.TriedBaudrates(), QList<int>{115200});
    }

    void cancelRightAfterSearch()
    {
        TZelmorSearchDevice s;
        s.SetParams(TSearchParamsRec{embeddedCom(), 0, 300});
        s.Search();
        // Stop comes straight after Search, before Wait. The state ends finished but not
        // succeeded, shows the cancel text and lists no tried speed; a later search on the same
        // object still succeeds.
        s.Stop();
        s.Wait();
        const TSearchState st = s.GetState();
        QVERIFY(st.Finished && !st.Succeded);
        QCOMPARE(st.Text, QStringLiteral("Поиск отменен"));
        QCOMPARE(s.TriedBaudrates(), QList<int>());
        // The next search starts afresh.
        QVERIFY(search(s, embeddedCom()).Succeded);
    }

    // A port that another driver object holds: the reason shows instead of "Не найдено".
    void portHeldElsewhere()
    {
        zelmor::Zelmor holder;
        holder.setComNumber(embeddedCom());
        // Another driver object locks the port first. The searcher then goes through every speed,
        // none gets the port, and the text starts with E_PORTBUSY's number instead of the
        // not-found text.
        QCOMPARE(holder.LockPort(), 0);
        TZelmorSearchDevice s;
        const TSearchState st = search(s, embeddedCom());
        QVERIFY(!st.Succeded);
        QVERIFY2(st.Text.startsWith(QStringLiteral("%1, ").arg(zelmor::E_PORTBUSY)), qPrintable(st.Text));
        QCOMPARE(s.TriedBaudrates(), SpeedOrder);
        holder.UnlockPort();
    }

    // The page: two virtual ports at once, a refusal without a row, and the chosen register becomes
    // the wizard's connection; every way out of Next lets go of the port.
    void searchPage()
    {
        ErrorCatcher errors;
        VkktServer server;
        // The server opens a pseudo-terminal that enumeration lists as a VKKT port, so two virtual
        // registers are searched at once.
        QVERIFY(server.start(testenv::isolate().path() + QStringLiteral("/pty-server"), {QStringLiteral("--pty"), QStringLiteral("--no-announce")}));
        // The source keeps only ports whose hardware id starts with VKKT, so real serial ports on
        // the machine stay out of the search and the page gets exactly two searchers.
        TfmSearchDevice::SetPortSource([] {
            TSerialPorts all;
            all.Enumerate();
            QList<TSerialPortRec> virtualOnly;
            for (const TSerialPortRec& r : all.Items())
                if (r.HWStr.startsWith(QStringLiteral("VKKT")))
                    virtualOnly << r;
            return virtualOnly;
        });
        CreateDriver();
        // Search page at index 0 and work-type page at index 1, where a successful Next lands.
        TfmMain window({[] { return new TfmSearchDevice; }, [] { return new TfmSelectWorkType; }});
        window.Start();
        auto* page = qobject_cast<TfmSearchDevice*>(window.Pages().Item(0));
        auto* list = page->findChild<QListWidget*>(QStringLiteral("lvDevices"));
        auto* status = page->findChild<QLabel*>(QStringLiteral("lblStatus"));
        auto* next = window.findChild<QPushButton*>(QStringLiteral("btnNext"));
        QCOMPARE(page->Searchers().size(), std::size_t(2));
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Поиск завершен"), 20000);
        QCOMPARE(list->count(), 2);
        // Searchers can finish in either order, so the embedded row is found by the COM number
        // stored in its UserRole data.
        const int embeddedRow = list->item(0)->data(Qt::UserRole).toInt() == embeddedCom() ? 0 : 1;
        QCOMPARE(list->item(embeddedRow)->text(), expectedLine(embeddedCom(), 115200));
        const QString ptyLine = list->item(1 - embeddedRow)->text();
        QVERIFY2(ptyLine.contains(QStringLiteral(", COM%1, 115200, ЗН: ").arg(server.ptyCom)), qPrintable(ptyLine));
        QVERIFY(!next->isEnabled());

        // No row selected: refused.
        bool refused = false;
        // Calling Next directly gets past the disabled button and shows that the refusal is an
        // EWizardError with the select-a-device message.
        try {
            page->Next();
        } catch (const EWizardError& e) {
            refused = e.Message() == QStringLiteral("Выберите устройство в списке");
        }
        QVERIFY(refused);

        list->setCurrentRow(embeddedRow);
        QVERIFY(next->isEnabled());
        // The register refuses the status request: the step is refused and the port let go.
        device()->injectResult(0x0011, 0x50, 1);
        next->click();
        QCOMPARE(window.PageIndex(), 0);
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY(errors.messages.first().startsWith(QStringLiteral("Ошибка 80, ")));
        QVERIFY(!Driver().Connected());

        // The injection covered one call, so this click passes. The driver keeps the chosen
        // connection (type 0, the embedded port, code 6 for 115200) but is disconnected, and the
        // controller holds the name and serial number.
        next->click();
        QCOMPARE(window.PageIndex(), 1);
        QCOMPARE(errors.messages.size(), 1);
        zelmor::Zelmor& d = Driver();
        QCOMPARE(d.ConnectionType(), 0);
        QCOMPARE(d.ComNumber(), embeddedCom());
        QCOMPARE(d.BaudRate(), 6);
        QVERIFY(!d.Connected());
        QCOMPARE(Controller().KKTName, device()->profile().description);
        QCOMPARE(Controller().KKTSN, device()->serialNumber());

        // Back on the page a new search starts; Home stops it.
        Controller().Prev();
        // Going back clears the list as a new search starts; Home stops it, and once each searcher
        // has been waited for, the status reads finished.
        QCOMPARE(window.PageIndex(), 0);
        QCOMPARE(list->count(), 0);
        Controller().Home();
        for (const auto& s : page->Searchers())
            s->Wait();
        QTRY_COMPARE(status->text(), QStringLiteral("Поиск завершен"));
    }

    void firmwareDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("old");
        // Days before the first accepted day count as too old, and so does an invalid QDate.
        QTest::newRow("day before") << QDate(2018, 10, 23) << true;
        QTest::newRow("first accepted day") << QDate(2018, 10, 24) << false;
        QTest::newRow("newer") << QDate(2026, 9, 14) << false;
        QTest::newRow("no date") << QDate() << true;
    }
    void firmwareDate()
    {
        QFETCH(QDate, date);
        QFETCH(bool, old);
        QCOMPARE(FirmwareTooOld(date), old);
    }
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
