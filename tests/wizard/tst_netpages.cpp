// The register's own link to the OFD: the link type, the settings pages' writes into tables 16,
// 21 and 22 of the virtual register, its restart with DHCP, and the check pages that reach it
// over TCP on loopback.
#include "modalhelper.h"
#include "testenv.h"
#include "wizardtest.h"

#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/ofd/network.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/pending.h"
#include "wizard/shell/mainform.h"
#include "wizard/shell/pagetable.h"
#include "wizard/tasks/checklantask.h"
#include "zelmor/driversettings.h"
#include "zelmor/zelmor.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTcpServer>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace wizardtest;

namespace {

// A table cell: (table, field) -> value, row 1.
using Cells = QMap<QPair<int, int>, QVariant>;

// Builds four consecutive fields of row 1 from the parts of an address. For example, octets(16, 3,
// {127, 0, 0, 5}) sets fields 3 to 6 of table 16 to 127, 0, 0 and 5 as qlonglong. The list must
// hold four entries, because values[i] is read for i up to 3.
Cells octets(int table, int first, const QList<int>& values)
{
    Cells c;
    for (int i = 0; i < 4; ++i)
        c[{table, first + i}] = qlonglong(values[i]);
    return c;
}

// Merges two cell maps. An entry in b replaces a's entry for the same (table, field), so in a
// chain of sums the rightmost term wins. a is taken by value, so each sum yields a new map.
Cells operator+(Cells a, const Cells& b)
{
    for (auto it = b.begin(); it != b.end(); ++it)
        a[it.key()] = it.value();
    return a;
}

} // namespace

// Drives the network pages on the register embedded in the process. Each test gets a fresh main
// window and factory network tables. A second register process, server, is started once and is
// reached over TCP by the RNDIS check.
class TestNetPages : public QObject {
    Q_OBJECT

    VkktServer server;
    // Made in init and destroyed in cleanup, so no page state carries from one test to the next.
    std::unique_ptr<TfmMain> window;

    // Looks the embedded register up by its data path on each call instead of keeping a pointer in
    // the test.
    std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(zelmor::embeddedDataPath()); }
    template <class T>
    T* page()
    {
        // Finds the page by its class in the window's page table. qobject_cast yields null if the
        // page found is not a T.
        return qobject_cast<T*>(window->FindPageByClass(&T::staticMetaObject));
    }
    template <class T>
    T* show()
    {
        T* p = page<T>();
        // Sets the controller's current page as well, because the tests read
        // Controller().CurrentPage after a click to see where navigation went.
        Controller().CurrentPage = p;
        window->ShowPage(window->Pages().IndexOf(p));
        return p;
    }
    template <class W = QWidget>
    W* child(QWidget* p, const char* name)
    {
        // A missing child aborts the run at once with the widget's name, instead of failing later
        // on a null pointer.
        W* w = p->findChild<W*>(QLatin1String(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    QAbstractButton* mainButton(const char* name) { return window->findChild<QAbstractButton*>(QLatin1String(name)); }
    // True only while a driver exists and reports a connection. DriverOrNull is checked first so
    // that Driver() is never reached when no driver exists.
    bool connected() { return DriverOrNull() && Driver().Connected(); }
    QVariant cell(int table, int field)
    {
        QVariant v;
        // Reads row 1 inside the device's control callback and hands the value out through the
        // captured variant.
        device()->control([&](vkkt::Device& d) { v = d.tables().value(table, 1, field); });
        return v;
    }
    void setCells(const Cells& cells)
    {
        device()->control([&](vkkt::Device& d) {
            for (auto it = cells.begin(); it != cells.end(); ++it)
                QCOMPARE(d.tables().setValue(it.key().first, 1, it.key().second, it.value()), 0);
        });
    }
    void restart()
    {
        // Restarts the register's network model. The DHCP tests use this to make it ask for an
        // address again.
        device()->control([](vkkt::Device& d) { d.module<vkkt::NetworkModel>()->restart(d); });
    }
    // Fills a settings page's fields.
    void fill(QWidget* p, bool dhcp, const QStringList& addresses, const QString& port)
    {
        // The DHCP box is optional. When the page has no such box, findChild returns null and only
        // the edits are filled.
        if (auto* box = p->findChild<QCheckBox*>(QStringLiteral("chkDHCP")))
            box->setChecked(dhcp);
        const char* names[] = {"ipStatic", "ipMask", "ipGateway", "ipDNS"};
        for (int i = 0; i < 4; ++i)
            child<QLineEdit>(p, names[i])->setText(addresses.value(i));
        child<QLineEdit>(p, "edtTCPPort")->setText(port);
    }
    // Waits for the check page's task to end.
    bool checkEnds(TCheckLanPage* p, int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        // Polls every 5 ms while letting events run, so the task's work and its signals proceed
        // during the wait.
        while (p->Task()->Started() && t.elapsed() < ms)
            QTest::qWait(5);
        // True only if the task stopped before ms passed. A timeout returns false, which the
        // callers' QVERIFY turns into a failure.
        return !p->Task()->Started();
    }

    // The factory state of the network tables, written back before each test.
    Cells factory()
    {
        // Each pair is (table, field) in row 1. From the expected rows below, 16/1 is 0 for DHCP
        // and 1 for static. 16/3, 16/7, 16/11 and 16/15 start the address, gateway, mask and DNS
        // octets. 21/4 is the port, and 22/1 to 22/5 are WiFi's mode and address strings.
        return Cells{{{16, 1}, 0LL}, {{16, 2}, 10LL}, {{21, 4}, 7779LL}, {{21, 6}, 0LL}, {{21, 9}, 0LL}, {{22, 1}, 0LL},
                     {{21, 7}, QString()}, {{21, 8}, QString()}}
               + octets(16, 3, {127, 0, 0, 1}) + octets(16, 7, {0, 0, 0, 0}) + octets(16, 11, {255, 0, 0, 0})
               + octets(16, 15, {0, 0, 0, 0}) + Cells{{{22, 2}, QString()}, {{22, 3}, QString()}, {{22, 4}, QString()}, {{22, 5}, QString()}};
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString root = testenv::isolate().path();
        // The second register runs in its own directory under the isolated root, started with
        // --no-announce.
        QVERIFY(server.start(root + QStringLiteral("/server"), {QStringLiteral("--no-announce")}));
    }
    void init()
    {
        // The tables are reset and the DHCP setting is put back to zero delay with false before
        // the window starts. Start is then expected to create the driver, which the QVERIFY after
        // it requires.
        setCells(factory());
        device()->control([](vkkt::Device& d) { d.module<vkkt::NetworkModel>()->setDhcp(0, false); });
        window = std::make_unique<TfmMain>(WizardPageTable());
        window->Start();
        QVERIFY(DriverOrNull());
    }
    void cleanup()
    {
        // The window goes first, then the driver, then the controller's state, so no page pointer
        // or connection reaches the next test.
        window.reset();
        FreeDriver();
        Controller().Reset();
    }

    void linkType_data()
    {
        // Each row gives the list row to pick, the page class expected after Next, and the IsRNDIS
        // value the page must set.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("following");
        QTest::addColumn<bool>("rndis");
        QTest::newRow("Ethernet") << 0 << "TfmEthernetParams" << false;
        QTest::newRow("WiFi") << 1 << "TfmWiFiParams" << false;
        QTest::newRow("RNDIS") << 2 << "TfmRNDISParams" << true;
    }
    void linkType()
    {
        QFETCH(int, row);
        QFETCH(QString, following);
        QFETCH(bool, rndis);
        // Starts from the opposite of the expected value, so the compare after Next proves the
        // page set IsRNDIS rather than leaving it.
        Controller().IsRNDIS = !rndis;
        auto* p = show<TfmSelectNetType>();
        QCOMPARE(p->Caption(), QStringLiteral("Выберите тип подключения к ОФД"));
        auto* list = child<QListWidget>(p, "lbNetType");
        // The list opens on row 0, Ethernet, whatever an earlier test chose.
        QCOMPARE(list->currentRow(), 0);
        list->setCurrentRow(row);
        // Held across the click so that any message box the click raises goes through it.
        Boxes boxes;
        mainButton("btnNext")->click();
        QCOMPARE(QString::fromLatin1(Controller().CurrentPage->metaObject()->className()), following);
        QCOMPARE(Controller().NetType, row);
        QCOMPARE(Controller().IsRNDIS, rndis);
    }

    // What each settings page writes, against the register's tables.
    void settingsWritten_data()
    {
        QTest::addColumn<int>("kind"); // 0 Ethernet, 1 RNDIS, 2 WiFi
        QTest::addColumn<bool>("dhcp");
        QTest::addColumn<Cells>("expected");
        QTest::addColumn<QString>("message");
        // 21/3 set to 1 and port 8123 are expected from every page, whatever the mode.
        const Cells common{{{21, 3}, 1LL}, {{21, 4}, 8123LL}};
        QTest::newRow("Ethernet, static")
            << 0 << false
            << common + Cells{{{21, 6}, 0LL}, {{21, 9}, 0LL}, {{16, 1}, 1LL}} + octets(16, 3, {127, 0, 0, 5}) + octets(16, 11, {255, 255, 255, 0})
                   + octets(16, 7, {127, 0, 0, 254}) + octets(16, 15, {127, 0, 0, 53})
            << "Настройки Ethernet успешно записаны.\nПерезагрузите устройство и нажмите \"ОК\"";
        // DHCP: no address field is written.
        QTest::newRow("Ethernet, DHCP") << 0 << true
                                        << common + Cells{{{21, 6}, 0LL}, {{21, 9}, 0LL}, {{16, 1}, 0LL}} + octets(16, 3, {127, 0, 0, 1})
                                               + octets(16, 15, {0, 0, 0, 0})
                                        << "Настройки Ethernet успешно записаны.\nПерезагрузите устройство и нажмите \"ОК\"";
        // Differs from the static Ethernet row only in 21/9, which RNDIS sets to 1.
        QTest::newRow("RNDIS") << 1 << false
                               << common + Cells{{{21, 6}, 0LL}, {{21, 9}, 1LL}, {{16, 1}, 1LL}} + octets(16, 3, {127, 0, 0, 5})
                                      + octets(16, 11, {255, 255, 255, 0}) + octets(16, 7, {127, 0, 0, 254}) + octets(16, 15, {127, 0, 0, 53})
                               << "Настройки RNDIS успешно записаны.\nПерезагрузите устройство и нажмите \"ОК\"";
        // WiFi writes its addresses as strings into table 22 rather than octets into table 16,
        // with 22/1 at 1 for static. It also sets 21/6 to 1 and stores the SSID and password in
        // 21/7 and 21/8.
        QTest::newRow("WiFi, static") << 2 << false
                                      << common
                                             + Cells{{{21, 6}, 1LL},
                                                     {{21, 9}, 0LL},
                                                     {{21, 7}, QStringLiteral("Магазин")},
                                                     {{21, 8}, QStringLiteral("пароль 1")},
                                                     {{22, 1}, 1LL},
                                                     {{22, 2}, QStringLiteral("127.0.0.5")},
                                                     {{22, 3}, QStringLiteral("255.255.255.0")},
                                                     {{22, 4}, QStringLiteral("127.0.0.254")},
                                                     {{22, 5}, QStringLiteral("127.0.0.53")}}
                                      << "Настройки WiFi успешно записаны.\nПерезагрузите устройство и нажмите \"ОК\"";
        // With DHCP, 22/1 is 0 and the address and DNS strings stay empty although the edits were
        // filled.
        QTest::newRow("WiFi, DHCP") << 2 << true
                                    << common
                                           + Cells{{{21, 6}, 1LL},
                                                   {{21, 7}, QStringLiteral("Магазин")},
                                                   {{22, 1}, 0LL},
                                                   {{22, 2}, QString()},
                                                   {{22, 5}, QString()}}
                                    << "Настройки WiFi успешно записаны.\nПерезагрузите устройство и нажмите \"ОК\"";
    }
    void settingsWritten()
    {
        QFETCH(int, kind);
        QFETCH(bool, dhcp);
        QFETCH(Cells, expected);
        QFETCH(QString, message);
        // A value the page would never produce, so the end of the test can tell whether the page
        // overwrote the controller's IP.
        Controller().IP = QStringLiteral("old");
        // kind picks the page, and all three are handled through their common TParamPage base.
        TParamPage* p = kind == 0   ? static_cast<TParamPage*>(show<TfmEthernetParams>())
                        : kind == 1 ? static_cast<TParamPage*>(show<TfmRNDISParams>())
                                    : static_cast<TParamPage*>(show<TfmWiFiParams>());
        // Showing a settings page must not leave the driver connected.
        QVERIFY(!connected());
        // The page shows what the register holds.
        QCOMPARE(child<QLineEdit>(p, "edtTCPPort")->text(), QStringLiteral("7779"));
        if (kind != 2)
            QCOMPARE(child<QLineEdit>(p, "ipStatic")->text(), QStringLiteral("127.0.0.1"));
        QVERIFY(child<QLineEdit>(p, "ipStatic")->isVisibleTo(p)); // WiFi too: its value is written
        fill(p, dhcp, {QStringLiteral("127.0.0.005"), QStringLiteral("255.255.255.0"), QStringLiteral("127.0.0.254"), QStringLiteral("127.0.0.53")},
             QStringLiteral("8123"));
        if (kind == 2) {
            child<QLineEdit>(p, "edtWiFiSSID")->setText(QStringLiteral("Магазин"));
            child<QLineEdit>(p, "edtWiFiPass")->setText(QStringLiteral("пароль 1"));
        }
        ErrorCatcher errors;
        Boxes boxes;
        mainButton("btnNext")->click();
        QCOMPARE(errors.messages, QStringList());
        // Exactly one information box is shown, in the form title|text, with the row's message.
        QCOMPARE(boxes.seen, QStringList{QStringLiteral("Информация|") + message});
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(cell(it.key().first, it.key().second) == it.value(),
                     qPrintable(QStringLiteral("%1/%2: %3").arg(it.key().first).arg(it.key().second).arg(cell(it.key().first, it.key().second).toString())));
        // The check page that follows starts its task at once, and that task reads the
        // register's tables through the wizard's driver before it lets go of it again.
        QTRY_VERIFY(!connected());
        // Next leads to the check page matching the link, or to TfmOFDExchangeState for WiFi.
        const QString following = kind == 0 ? QStringLiteral("TfmCheckEthernet") : kind == 1 ? QStringLiteral("TfmCheckRNDIS") : QStringLiteral("TfmOFDExchangeState");
        QCOMPARE(QString::fromLatin1(Controller().CurrentPage->metaObject()->className()), following);
        // Only the Ethernet page is checked for passing its DHCP choice to the controller.
        if (kind == 0)
            QCOMPARE(Controller().DHCP, dhcp);
        // Only static Ethernet and RNDIS hand the address and port to the controller. WiFi and
        // DHCP leave the "old" IP in place.
        if (kind == 2 || dhcp) {
            QCOMPARE(Controller().IP, QStringLiteral("old"));
        } else {
            QCOMPARE(Controller().IP, QStringLiteral("127.0.0.5"));
            QCOMPARE(Controller().TCPPort, 8123);
        }
    }

    // A field in error is said and nothing is written.
    void badFieldsWriteNothing_data()
    {
        // kind 0, 1 or 2 selects the Ethernet, RNDIS or WiFi page, as in settingsWritten.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("message");
        // The port is refused when empty, 0 or 65536. The address is refused with three parts or
        // with an octet of 256.
        QTest::newRow("empty port") << 0 << "" << "127.0.0.5" << "Некорректное значение в поле\n\"Порт\"";
        QTest::newRow("port 0") << 1 << "0" << "127.0.0.5" << "Некорректное значение в поле\n\"Порт\"";
        QTest::newRow("port too large") << 2 << "65536" << "127.0.0.5" << "Некорректное значение в поле\n\"Порт\"";
        QTest::newRow("address") << 0 << "7000" << "127.0.0" << "Некорректное значение в поле\n\"IP адрес\"";
        QTest::newRow("octet") << 2 << "7000" << "127.0.0.256" << "Некорректное значение в поле\n\"IP адрес\"";
    }
    void badFieldsWriteNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, port);
        QFETCH(QString, ip);
        QFETCH(QString, message);
        TParamPage* p = kind == 0   ? static_cast<TParamPage*>(show<TfmEthernetParams>())
                        : kind == 1 ? static_cast<TParamPage*>(show<TfmRNDISParams>())
                                    : static_cast<TParamPage*>(show<TfmWiFiParams>());
        // The mask, gateway and DNS are valid, so the only fault is the row's port or address.
        fill(p, false, {ip, QStringLiteral("255.0.0.0"), QStringLiteral("0.0.0.0"), QStringLiteral("0.0.0.0")}, port);
        // Cleared so that the log checked after the click holds only this click's commands.
        device()->clearCommandLog();
        ErrorCatcher errors;
        mainButton("btnNext")->click();
        QCOMPARE(errors.messages, QStringList{message});
        // The wizard stays on the same page after the error.
        QCOMPARE(Controller().CurrentPage, p);
        // No line in the command log may contain the "1E ->" text after the refused click.
        QVERIFY(!device()->commandLog().join(u'\n').contains(QStringLiteral("1E ->")));
        QVERIFY(!connected());
    }

    // The address edits follow the DHCP box, as the register's mode says on show.
    void dhcpBoxFromTheRegister_data()
    {
        // mode is written to the mode field: 0 must show the box checked and 1 unchecked.
        QTest::addColumn<bool>("wifi");
        QTest::addColumn<int>("mode");
        QTest::newRow("Ethernet, DHCP") << false << 0;
        QTest::newRow("Ethernet, static") << false << 1;
        QTest::newRow("WiFi, DHCP") << true << 0;
        QTest::newRow("WiFi, static") << true << 1;
    }
    void dhcpBoxFromTheRegister()
    {
        QFETCH(bool, wifi);
        QFETCH(int, mode);
        // Writes only the mode field, 22/1 for WiFi and 16/1 for Ethernet, before the page is
        // shown so the page reads it on show.
        setCells({{{wifi ? 22 : 16, 1}, qlonglong(mode)}});
        TParamPage* p = wifi ? static_cast<TParamPage*>(show<TfmWiFiParams>()) : static_cast<TParamPage*>(show<TfmEthernetParams>());
        auto* box = child<QCheckBox>(p, "chkDHCP");
        // The four edits are enabled exactly when the box is unchecked.
        QCOMPARE(box->isChecked(), mode == 0);
        for (const char* name : {"ipStatic", "ipMask", "ipGateway", "ipDNS"})
            QCOMPARE(child<QLineEdit>(p, name)->isEnabled(), mode != 0);
        // A click on the box flips the enabled state of all four edits.
        box->click();
        for (const char* name : {"ipStatic", "ipMask", "ipGateway", "ipDNS"})
            QCOMPARE(child<QLineEdit>(p, name)->isEnabled(), mode == 0);
    }

    // The whole branch on the register built into the process: a static address, the register
    // restarts while the page asks for it, and the check reaches that register over TCP at the
    // address and port it was given.
    void staticCheckedOnTheEmbeddedRegister_data()
    {
        QTest::addColumn<bool>("rndis");
        QTest::addColumn<QString>("address");
        QTest::newRow("Ethernet") << false << "127.0.0.8";
        QTest::newRow("RNDIS") << true << "127.0.0.12";
    }
    void staticCheckedOnTheEmbeddedRegister()
    {
        QFETCH(bool, rndis);
        QFETCH(QString, address);
        // A free port is found by letting a probe listen on port 0 at the address. The probe
        // closes at the end of the block, so the register can take that port itself.
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress(address), 0));
            port = probe.serverPort();
        }
        Controller().IsRNDIS = rndis;
        QWidget* p = rndis ? static_cast<QWidget*>(show<TfmRNDISParams>()) : static_cast<QWidget*>(show<TfmEthernetParams>());
        fill(p, false, {address, QStringLiteral("255.0.0.0"), QStringLiteral("0.0.0.0"), QStringLiteral("0.0.0.0")}, QString::number(port));
        device()->clearCommandLog();
        QString told;
        // Runs when the modal box appears. It keeps the box's text and restarts the register while
        // the box is still open, then accepts it, so the check page starts only against the
        // restarted register.
        onModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            told = box->text();
            restart();
            box->accept();
        });
        mainButton("btnNext")->click();
        QVERIFY2(told.startsWith(QStringLiteral("Настройки")), qPrintable(told));
        // The check page is picked by link type and must be current once the box is accepted.
        auto* check = rndis ? static_cast<TCheckLanPage*>(page<TfmCheckRNDIS>()) : static_cast<TCheckLanPage*>(page<TfmCheckEthernet>());
        QCOMPARE(Controller().CurrentPage, check);
        // While it runs the way out and the driver settings are closed.
        QVERIFY(!mainButton("btnNext")->isEnabled());
        QVERIFY(!mainButton("btnMenu")->isEnabled());
        // Fails if the check task is still running after the default 20 s.
        QVERIFY(checkEnds(check));
        auto* status = child<QLabel>(check, "lblStatus");
        // The status names the address and the probed port the check reached.
        QCOMPARE(status->text(), QStringLiteral("Связь успешно установлена: %1:%2\nНажмите \"Далее\"").arg(address).arg(port));
        // The register's command log must hold a TCP line for that address and port.
        QVERIFY(device()->commandLog().contains(QStringLiteral("TCP %1:%2").arg(address).arg(port)));
        QVERIFY(mainButton("btnNext")->isEnabled());
        QVERIFY(mainButton("btnPrev")->isEnabled());
        QVERIFY(mainButton("btnMenu")->isEnabled());
        // After the check the driver is no longer connected, and Next leads on to
        // TfmOFDExchangeState.
        QVERIFY(!connected());
        mainButton("btnNext")->click();
        QCOMPARE(QString::fromLatin1(Controller().CurrentPage->metaObject()->className()), QStringLiteral("TfmOFDExchangeState"));
    }

    // A register on the network: the wizard talks to it over its serial port, gives it another address,
    // the register is restarted (from its console) while the page asks for it, and the check
    // reaches it at the new address.
    void ethernetStaticAtANewAddress()
    {
        VkktServer reg;
        // A separate register process, started with --pty, which the wizard reaches through its
        // serial line ptyCom.
        QVERIFY(reg.start(testenv::isolate().path() + QStringLiteral("/moving"), {QStringLiteral("--no-announce"), QStringLiteral("--pty")}));
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress(QStringLiteral("127.0.0.6")), 0));
            port = probe.serverPort();
        }
        // The driver is disconnected before its connection settings change, then pointed at the
        // process's pty as a serial port.
        zelmor::Zelmor& d = Driver();
        d.Disconnect();
        d.setConnectionType(0);
        d.setComNumber(reg.ptyCom);
        d.setBaudRate(6); // 115200
        auto* p = show<TfmEthernetParams>();
        fill(p, false, {QStringLiteral("127.0.0.6"), QStringLiteral("255.0.0.0"), QStringLiteral("0.0.0.0"), QStringLiteral("0.0.0.0")},
             QString::number(port));
        QString told, moved;
        onModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            told = box->text();
            reg.proc.write("reboot\n");
            QElapsedTimer t;
            t.start();
            while (!moved.contains(QStringLiteral("127.0.0.6")) && t.elapsed() < 5000) {
                reg.proc.waitForReadyRead(100);
                moved += QString::fromUtf8(reg.proc.readAllStandardOutput());
            }
            box->accept();
        });
        mainButton("btnNext")->click();
        QVERIFY2(told.startsWith(QStringLiteral("Настройки")), qPrintable(told));
        // The console output must show the register listening at the new address and the probed
        // port.
        QVERIFY2(moved.contains(QStringLiteral("vkkt: TCP 127.0.0.6:%1").arg(port)), qPrintable(moved));
        auto* check = page<TfmCheckEthernet>();
        QCOMPARE(Controller().CurrentPage, check);
        QVERIFY(checkEnds(check));
        QCOMPARE(child<QLabel>(check, "lblStatus")->text(),
                 QStringLiteral("Связь успешно установлена: 127.0.0.6:%1\nНажмите \"Далее\"").arg(port));
    }

    // DHCP after a restart: an address that comes after a while is waited for; one that never
    // comes ends in a clear failure, and "Повторить" works once the network gives one.
    void ethernetDhcp()
    {
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
            port = probe.serverPort();
        }
        // The probed port is written to 21/4, and the DHCP setting is set to zero delay with true.
        setCells({{{21, 4}, qlonglong(port)}});
        device()->control([](vkkt::Device& d) { d.module<vkkt::NetworkModel>()->setDhcp(0, true); });
        auto* p = show<TfmEthernetParams>();
        child<QCheckBox>(p, "chkDHCP")->setChecked(true);
        auto* check = page<TfmCheckEthernet>();
        // The check page's sleeps go to this clock, which counts them and can run FOnSleep on
        // each, so waits are driven by the test.
        ManualClock clock;
        check->SetClock(&clock);
        Boxes boxes;
        mainButton("btnNext")->click();
        QCOMPARE(Controller().CurrentPage, check);
        // Before a restart the register keeps the address it had; restarted, it asks and gets none.
        QVERIFY(checkEnds(check));
        restart();
        // After the restart, field 16/2 reads the model's DhcpRequesting value.
        QCOMPARE(cell(16, 2).toLongLong(), qlonglong(vkkt::NetworkModel::DhcpRequesting));
        auto* repeat = child<QPushButton>(check, "btnRepeat");
        repeat->click();
        QVERIFY(checkEnds(check));
        auto* status = child<QLabel>(check, "lblStatus");
        // With no lease, the retry ends in this status, and Next and Repeat both stay enabled.
        QCOMPARE(status->text(), QStringLiteral("Не удается получить IP по DHCP 1"));
        QVERIFY(mainButton("btnNext")->isEnabled());
        QVERIFY(repeat->isEnabled());
        // The network answers after two seconds of register time: the wait sees it come.
        device()->control([](vkkt::Device& d) { d.module<vkkt::NetworkModel>()->setDhcp(2000, false); });
        restart();
        // Each sleep of the check page moves the register's clock 50 ms ahead of the saved offset.
        // The 2000 ms answer is due after 2000 / 50 = 40 sleeps, hence Sleeps() >= 40 below.
        const qint64 offset = device()->clockOffset();
        clock.FOnSleep = [this, &clock, offset] { device()->setClockOffset(offset + clock.Sleeps() * 50); };
        repeat->click();
        QVERIFY(checkEnds(check));
        // The lease's address answers: the register built into the process listens there.
        QCOMPARE(status->text(), QStringLiteral("Связь успешно установлена: 127.0.0.1:%1\nНажмите \"Далее\"").arg(port));
        QVERIFY(clock.Sleeps() >= 40);
        // Once the lease arrives, 16/2 goes back to its factory 10.
        QCOMPARE(cell(16, 2).toLongLong(), 10LL);
        // Puts the register's clock back to its own time for later tests.
        device()->setClockOffset(offset);
        QVERIFY(!connected());
    }

    // RNDIS: the check goes to the address typed, reading no table.
    void rndisChecked()
    {
        // The RNDIS check is aimed at the separate server process's TCP port on 127.0.0.1.
        auto* p = show<TfmRNDISParams>();
        fill(p, false, {QStringLiteral("127.0.0.1"), QStringLiteral("255.0.0.0"), QStringLiteral("0.0.0.0"), QStringLiteral("0.0.0.0")},
             QString::number(server.tcpPort));
        Boxes boxes;
        mainButton("btnNext")->click();
        auto* check = page<TfmCheckRNDIS>();
        QCOMPARE(Controller().CurrentPage, check);
        QVERIFY(checkEnds(check));
        QCOMPARE(child<QLabel>(check, "lblStatus")->text(),
                 QStringLiteral("Связь успешно установлена: 127.0.0.1:%1\nНажмите \"Далее\"").arg(server.tcpPort));
    }

    // The register's restart is a command too, and the console's.
    void restartCommand()
    {
        // DHCP mode in 16/1, with the DHCP setting at zero delay and true, before the register is
        // told to restart.
        setCells({{{16, 1}, 0LL}});
        device()->control([](vkkt::Device& d) { d.module<vkkt::NetworkModel>()->setDhcp(0, true); });
        // The driver's restart command must return 0, and the driver is then disconnected.
        QCOMPARE(Driver().RebootKKT(), 0);
        Driver().Disconnect();
        // Waits up to 10 s until the register reports awayMs as 0.
        QTRY_COMPARE_WITH_TIMEOUT(device()->awayMs(), 0, 10000);
        // Right after the restart, 16/2 reads 1.
        QCOMPARE(cell(16, 2).toLongLong(), 1LL);
        device()->control([](vkkt::Device& d) { d.module<vkkt::NetworkModel>()->setDhcp(0, false); });
        // With the DHCP setting back to false, 16/2 read through the driver gives 10, and the
        // driver is released.
        QCOMPARE(Driver().ReadTableInt(16, 1, 2), 10);
        DisconnectDriver();
    }
};

// QtTest's main creates the application and runs the private slots, calling each test once per
// data row with init and cleanup around it.
QTEST_MAIN(TestNetPages)
#include "tst_netpages.moc"
