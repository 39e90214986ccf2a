// The network side of the search: the UDP announcement parser on untrusted datagrams, the
// listener's list, and the TCP page against a vkkt server on loopback.
#include "testenv.h"
#include "wizardtest.h"

#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/pending.h"
#include "wizard/pages/tcpparams.h"
#include "wizard/search/tcpdevicesearch.h"
#include "wizard/shell/mainform.h"
#include "zelmor/zelmor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTreeWidget>
#include <QUdpSocket>
#include <QtTest>

using namespace wizardtest;

namespace {

// Binds the search's default UDP port on loopback with a probe socket, which closes when the
// function returns. True means nothing held the port at that moment. The tests use it both to skip
// when another process has the port and to confirm that the page's listener gave the port back.
bool udpPortFree()
{
    QUdpSocket probe;
    return probe.bind(QHostAddress::LocalHost, TTCPDeviceSearch::DefaultPort);
}

// Listening on port 0 makes the system pick a free port, and the server closes when it goes out of
// scope. The returned port was free a moment ago, so a connection to it will most likely be
// refused; the check uses it as an endpoint that never answers.
int freeTcpPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

} // namespace

// Each test function builds its own window, driver and servers, and cleanup undoes the shared
// parts, so no address, serial or current page carries over to the next function.
class TestTcp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }
    // Runs after every test function, including failed ones, so each starts with no driver and a
    // freshly reset controller.
    void cleanup()
    {
        FreeDriver();
        Controller().Reset();
    }

    void parser_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QString>("serial"); // empty: ignored
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("port");
        QTest::newRow("vkkt's form") << QByteArray("SN:0012345678;IP:127.0.0.1; port:7778") << "0012345678" << "127.0.0.1" << 7778;
        QTest::newRow("blank after each") << QByteArray("SN:0012345678; IP:127.0.0.1; port:7778") << "0012345678" << "127.0.0.1" << 7778;
        QTest::newRow("plain separators") << QByteArray("SN:0012345678;IP:127.0.0.1;port:7778") << "0012345678" << "127.0.0.1" << 7778;
        QTest::newRow("blanks around the port") << QByteArray("SN:42;IP:127.0.0.1; port: 7779 \r\n") << "42" << "127.0.0.1" << 7779;
        QTest::newRow("leading zeros in the address") << QByteArray("SN:7;IP:127.000.000.001; port:1") << "7" << "127.0.0.1" << 1;
        QTest::newRow("leading zeros are decimal") << QByteArray("SN:7;IP:192.168.001.010; port:1") << "7" << "192.168.1.10" << 1;
        QTest::newRow("shorthand address") << QByteArray("SN:7;IP:127.1; port:1") << "" << "" << 0;
        QTest::newRow("one number address") << QByteArray("SN:7;IP:2130706433; port:1") << "" << "" << 0;
        QTest::newRow("hex octet") << QByteArray("SN:7;IP:0x7f.0.0.1; port:1") << "" << "" << 0;
        QTest::newRow("no port") << QByteArray("SN:1;IP:127.0.0.1;") << "" << "" << 0;
        QTest::newRow("port not a number") << QByteArray("SN:1;IP:127.0.0.1; port:abc") << "" << "" << 0;
        QTest::newRow("port too large") << QByteArray("SN:1;IP:127.0.0.1; port:70000") << "" << "" << 0;
        QTest::newRow("port zero") << QByteArray("SN:1;IP:127.0.0.1; port:0") << "" << "" << 0;
        QTest::newRow("no separators") << QByteArray("SN:1 IP:127.0.0.1 port:7778") << "" << "" << 0;
        QTest::newRow("no separator after the address") << QByteArray("SN:1;IP:127.0.0.1 port:7778") << "" << "" << 0;
        QTest::newRow("address not an address") << QByteArray("SN:1;IP:999.1.1.1; port:7778") << "" << "" << 0;
        QTest::newRow("empty serial") << QByteArray("SN:;IP:127.0.0.1; port:7778") << "" << "127.0.0.1" << 7778;
        QTest::newRow("serial too long") << QByteArray("SN:" + QByteArray(65, '1') + ";IP:127.0.0.1; port:7778") << "" << "" << 0;
        QTest::newRow("truncated after SN") << QByteArray("SN") << "" << "" << 0;
        QTest::newRow("truncated after IP") << QByteArray("SN:1;IP") << "" << "" << 0;
        QTest::newRow("ends at port") << QByteArray("SN:1;IP:127.0.0.1;port") << "" << "" << 0;
        QTest::newRow("empty") << QByteArray() << "" << "" << 0;
        // Subtracting one from sizeof leaves out the NUL that ends the literal but keeps the zero
        // bytes inside it, because QByteArray copies exactly that many bytes.
        static const char binary[] = "\xff\x00SN\x00;IP\xfe;port\x01";
        QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1) << "" << "" << 0;
        // 65507 bytes is the largest IPv4 UDP payload: 65535 minus the 20-byte IP header and the
        // 8-byte UDP header.
        QTest::newRow("largest datagram") << QByteArray(65507, ';') << "" << "" << 0;
        // Repeating the three-byte marker 21835 times gives 65505 bytes, just under the largest
        // payload, so the datagram holds nothing but markers.
        QTest::newRow("largest of markers") << QByteArray("SN:").repeated(21835) << "" << "" << 0;
    }
    // The has_value check alone asserts a rejection for every row whose port column is 0.
    void parser()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(QString, serial);
        QFETCH(QString, ip);
        QFETCH(int, port);
        const auto a = ParseAnnouncement(datagram);
        QCOMPARE(a.has_value(), port != 0);
        if (a) {
            QCOMPARE(a->Serial, serial);
            QCOMPARE(a->IP, ip);
            QCOMPARE(a->Port, port);
        }
    }

    // Found fires only for a new entry. An identical repeat, and the same serial from another
    // port, add nothing, and the first port seen (7778) is kept. Garbage is dropped without a
    // signal, and Stop empties the list.
    void listenerListsEachDeviceOnce()
    {
        TTCPDeviceSearch search;
        QSignalSpy found(&search, &TTCPDeviceSearch::Found);
        search.ProcessDatagram("SN:1;IP:127.0.0.1; port:7778");
        search.ProcessDatagram("SN:1;IP:127.0.0.1; port:7778");
        search.ProcessDatagram("SN:1;IP:127.0.0.1; port:9999"); // the same serial again
        search.ProcessDatagram("garbage");
        search.ProcessDatagram("SN:2;IP:127.0.0.1;port:7779");
        QCOMPARE(found.count(), 2);
        QCOMPARE(search.Items().Count(), 2);
        QCOMPARE(search.Items().FindBySerial(QStringLiteral("1"))->Port(), 7778);
        QCOMPARE(search.Items().FindBySerial(QStringLiteral("2"))->Port(), 7779);
        search.Stop();
        QCOMPARE(search.Items().Count(), 0);
        // A flood of distinct serials does not grow the list without end, and never hides a
        // register heard after it, nor one that keeps announcing itself.
        QSignalSpy forgotten(&search, &TTCPDeviceSearch::Forgotten);
        // One register announces first, then 1000 distinct serials follow, and the first register
        // announces again when i is 0, 100, …, 900, ten times in all. 1001 distinct serials meet a
        // list capped at MaxItems, so exactly 1001 − MaxItems are forgotten, one Forgotten signal
        // each. The newest serial, "999", sits in the last slot, and the register that kept
        // announcing survives the flood.
        search.ProcessDatagram("SN:real;IP:127.0.0.1; port:7778");
        for (int i = 0; i < 1000; ++i) {
            search.ProcessDatagram(QStringLiteral("SN:%1;IP:127.0.0.1; port:7778").arg(i).toLatin1());
            if (i % 100 == 0)
                search.ProcessDatagram("SN:real;IP:127.0.0.1; port:7778");
        }
        QCOMPARE(search.Items().Count(), TTCPDeviceSearch::MaxItems);
        QVERIFY(search.Items().FindBySerial(QStringLiteral("real")));
        QCOMPARE(search.Items().Item(TTCPDeviceSearch::MaxItems - 1)->Serial(), QStringLiteral("999"));
        QCOMPARE(forgotten.count(), 1001 - TTCPDeviceSearch::MaxItems);
        // A serial heard after the flood still gets a place in the full list.
        search.ProcessDatagram("SN:late;IP:127.0.0.1; port:7779");
        QVERIFY(search.Items().FindBySerial(QStringLiteral("late")));
        // Registers without a factory number are told apart by where they answer.
        search.Stop();
        // With an empty serial, the address and port tell entries apart: ports 7778 and 7779 give
        // two entries, and the repeat on 7778 matches the first one.
        search.ProcessDatagram("SN:;IP:127.0.0.1; port:7778");
        search.ProcessDatagram("SN:;IP:127.0.0.1; port:7779");
        search.ProcessDatagram("SN:;IP:127.0.0.1; port:7778");
        QCOMPARE(search.Items().Count(), 2);
    }

    // SetOwner moves the item itself from one list to the other. The same pointer is found in b
    // afterwards, and a is left empty.
    void itemsMoveBetweenLists()
    {
        TTCPSearchItems a;
        TTCPSearchItems b;
        TTCPSearchItem* item = a.Add(QStringLiteral("5"), QStringLiteral("127.0.0.1"), 7778);
        item->SetOwner(&b);
        QCOMPARE(a.Count(), 0);
        QCOMPARE(b.Count(), 1);
        QCOMPARE(b.FindBySerial(QStringLiteral("5")), item);
    }

    // From a fresh start: vkkt announces itself, the page lists it, the check reaches it, and
    // leaving the page by any way stops the listener; coming back lists the device again.
    void pageFindsAnnouncedServer()
    {
        // The page's listener needs this port to hear the announcement, so without it there is
        // nothing to check.
        if (!udpPortFree())
            QSKIP("UDP port 16327 is taken on this machine");
        ErrorCatcher errors;
        VkktServer server;
        QVERIFY(server.start(testenv::isolate().path() + QStringLiteral("/announcer")));
        {
            // The list shows one row per serial number: ours gets one no other server has.
            zelmor::Zelmor d;
            d.setConnectionType(6);
            d.setIPAddress(QStringLiteral("127.0.0.1"));
            d.setTCPPort(server.tcpPort);
            d.setSerialNumber(QStringLiteral("77%1").arg(QCoreApplication::applicationPid() % 100000000, 8, 10, QLatin1Char('0')));
            QCOMPARE(d.SetSerialNumber(), 0);
        }
        CreateDriver();
        // The window gets three page factories: index 0 is the final message, 1 is the TCP
        // parameters page under test, and 2 is the job list that Next leads to.
        TfmMain window({[] { return new TfmFinalMessage; }, [] { return new TfmTCPParams; }, [] { return new TfmSelectWorkType; }});
        auto* page = qobject_cast<TfmTCPParams*>(window.Pages().Item(1));
        // Bound to loopback, the listener hears only datagrams from this machine.
        page->Listener()->SetBindAddress(QHostAddress::LocalHost);
        window.Start();
        // The controller's current page is set to the page by hand before ShowPage(1), both here
        // and when coming back later.
        Controller().CurrentPage = page;
        window.ShowPage(1);
        QVERIFY(page->Listener()->Active());
        auto* list = page->findChild<QTreeWidget*>(QStringLiteral("lvDevices"));
        auto* ip = page->findChild<QLineEdit*>(QStringLiteral("edtIP"));
        auto* port = page->findChild<QLineEdit*>(QStringLiteral("edtTCPPort"));
        auto* info = page->findChild<QLabel*>(QStringLiteral("lblInfo"));
        auto* next = window.findChild<QPushButton*>(QStringLiteral("btnNext"));
        // Next stays disabled until a check reaches a device.
        QVERIFY(!next->isEnabled());
        // Other servers on this machine may announce themselves too: ours is the one on our port.
        auto ourRow = [&]() -> QTreeWidgetItem* {
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(2) == QString::number(server.tcpPort))
                    return list->topLevelItem(i);
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(ourRow(), 8000);
        QTreeWidgetItem* row = ourRow();
        QCOMPARE(row->text(1), QStringLiteral("127.0.0.1"));
        QCOMPARE(row->text(2), QString::number(server.tcpPort));
        const QRect r = list->visualItemRect(row);
        // Clicking at the centre of the row's rectangle selects it, and that copies its address
        // and port into the edit fields.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(ip->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(port->text(), QString::number(server.tcpPort));

        // What was read from another register before does not carry over to this one.
        Controller().KKTSN = QStringLiteral("другая");
        Controller().RegParams.AutomatNumber = QStringLiteral("12");
        Controller().RegParams.ReasonCodesEx = 0x10;
        Controller().RegParams.KKTSerial = QStringLiteral("другая");
        // The check finishes inside click(): its results are asserted straight afterwards, without
        // waiting.
        page->findChild<QPushButton*>(QStringLiteral("btnCheck"))->click();
        QVERIFY2(errors.messages.isEmpty(), qPrintable(errors.messages.join(u'\n')));
        QVERIFY(Controller().RegParams.AutomatNumber.isEmpty());
        QCOMPARE(Controller().RegParams.ReasonCodesEx, 0u);
        QVERIFY(Controller().RegParams.KKTSerial.isEmpty());
        QVERIFY2(info->text().startsWith(QStringLiteral("Найдено устройство ВИРТУАЛЬНАЯ ККТ-Ф, Зав. номер: ")), qPrintable(info->text()));
        QVERIFY(next->isEnabled());
        QVERIFY(!Driver().Connected());
        QCOMPARE(Controller().KKTName, QStringLiteral("ВИРТУАЛЬНАЯ ККТ-Ф"));
        QCOMPARE(Controller().KKTSN, row->text(0));

        // Next moves to index 2, stops the listener, and leaves the driver set to connection type
        // 6 on the server's port.
        next->click();
        QCOMPARE(window.PageIndex(), 2);
        QVERIFY(!page->Listener()->Active());
        QCOMPARE(Driver().ConnectionType(), 6);
        QCOMPARE(Driver().TCPPort(), server.tcpPort);

        // Back on the page the device is listed again; Home then stops the listener.
        Controller().CurrentPage = page;
        window.ShowPage(1);
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(page->Listener()->Active());
        QTRY_VERIFY_WITH_TIMEOUT(ourRow(), 8000);
        // Home stops the listener and releases the UDP port, which udpPortFree then binds.
        Controller().Home();
        QVERIFY(!page->Listener()->Active());
        QVERIFY(udpPortFree());
    }

    void checkRefusesBadInputAndReportsSilence()
    {
        ErrorCatcher errors;
        CreateDriver();
        TfmMain window({[] { return new TfmFinalMessage; }, [] { return new TfmTCPParams; }, [] { return new TfmSelectWorkType; }});
        auto* page = qobject_cast<TfmTCPParams*>(window.Pages().Item(1));
        page->Listener()->SetBindAddress(QHostAddress::LocalHost);
        window.Start();
        Controller().CurrentPage = page;
        window.ShowPage(1);
        auto* ip = page->findChild<QLineEdit*>(QStringLiteral("edtIP"));
        auto* port = page->findChild<QLineEdit*>(QStringLiteral("edtTCPPort"));
        auto* info = page->findChild<QLabel*>(QStringLiteral("lblInfo"));
        auto* check = page->findChild<QPushButton*>(QStringLiteral("btnCheck"));
        auto* next = window.findChild<QPushButton*>(QStringLiteral("btnNext"));
        // Each case has one bad field and must raise exactly its message, and only that one.
        struct Case {
            QString ip, port, error;
        };
        // Rejected inputs: an address of three parts; an empty port; and port 99999, which is
        // above 65535.
        for (const Case& c : {Case{"127.0.0", "7778", "Некорректное значение в поле\n\"IP адрес\""},
                              Case{"127.0.0.1", "", "Некорректное значение в поле\n\"Порт\""},
                              Case{"127.0.0.1", "99999", "Некорректное значение в поле\n\"Порт\""}}) {
            errors.messages.clear();
            ip->setText(c.ip);
            port->setText(c.port);
            check->click();
            QCOMPARE(errors.messages, QStringList{c.error});
        }
        errors.messages.clear();
        ip->setText(QStringLiteral("127.0.0.1"));
        // Nothing answers on a port that was just free. Silence is reported in the info label
        // rather than as an error message, Next stays disabled, and the driver is not left
        // connected.
        port->setText(QString::number(freeTcpPort()));
        check->click();
        QCOMPARE(errors.messages, QStringList());
        QCOMPARE(info->text(), QStringLiteral("Нет связи с устройством"));
        QVERIFY(!next->isEnabled());
        QVERIFY(!Driver().Connected());
    }

    // Another program holds the UDP port: the page still works, without the list.
    void udpPortTaken()
    {
        // The holder keeps the port bound until the function ends, so the listener cannot get it
        // while the page is shown.
        QUdpSocket holder;
        if (!holder.bind(QHostAddress::LocalHost, TTCPDeviceSearch::DefaultPort))
            QSKIP("UDP port 16327 is taken on this machine");
        ErrorCatcher errors;
        CreateDriver();
        TfmMain window({[] { return new TfmFinalMessage; }, [] { return new TfmTCPParams; }, [] { return new TfmSelectWorkType; }});
        auto* page = qobject_cast<TfmTCPParams*>(window.Pages().Item(1));
        page->Listener()->SetBindAddress(QHostAddress::LocalHost);
        window.Start();
        Controller().CurrentPage = page;
        window.ShowPage(1);
        // The bind failure shows no error message: the listener stays inactive, the UDP label
        // explains that the search is unavailable, and manual checking stays enabled.
        QCOMPARE(errors.messages, QStringList());
        QVERIFY(!page->Listener()->Active());
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("lblUdp"))->text().startsWith(QStringLiteral("Поиск устройств по UDP недоступен")));
        QVERIFY(page->findChild<QPushButton*>(QStringLiteral("btnCheck"))->isEnabled());
        // Home still works without the listener and returns to page 0.
        Controller().Home();
        QCOMPARE(window.PageIndex(), 0);
    }
};

QTEST_MAIN(TestTcp)
#include "tst_tcp.moc"
