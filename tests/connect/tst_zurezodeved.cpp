// "ZureZodeved": what a sender transmits over TCP or UDP (loopback) appears in the memo and the
// line count; the port's range, a port in use, the code page, whole datagrams, and the sockets
// going with the page.
#include "connecttest.h"
#include "pages/connect/zurezodeved.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

using namespace connecttest;

class TstZureZodeved : public QObject {
    Q_OBJECT
    QStringList errors;

    // A page listening on a free port of the protocol.
    std::unique_ptr<TfmZureZodeved> opened(bool udp)
    {
        auto page = std::make_unique<TfmZureZodeved>();
        child<QRadioButton>(page.get(), udp ? "rbUDP" : "rbTCP")->setChecked(true);
        // A free port: one the system gives and takes back at once.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        child<QLineEdit>(page.get(), "edtPort")->setText(QString::number(port));
        click(page.get(), "btnOpenPort");
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init() { errors.clear(); }

    void countLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("no break") << QStringLiteral("abc") << 1;
        QTest::newRow("crlf ended") << QStringLiteral("a\r\nb\r\n") << 2;
        QTest::newRow("mixed") << QStringLiteral("a\nb\rc") << 3;
        QTest::newRow("empty lines") << QStringLiteral("\n\n") << 2;
    }
    void countLines()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QCOMPARE(CountTextLines(text), lines);
    }

    void tcp()
    {
        auto page = opened(false);
        QVERIFY(errors.isEmpty());
        QVERIFY(page->OpenPort() != 0);
        QVERIFY(!child<QPushButton>(page.get(), "btnOpenPort")->isEnabled());
        QTcpSocket sender;
        sender.connectToHost(QHostAddress::LocalHost, page->OpenPort());
        QVERIFY(sender.waitForConnected(3000));
        sender.write("ZN 123\r\nSUM 1.00\r\n\x8D\xA0\xC9");
        sender.flush();
        QTRY_COMPARE(page->LineCount(), 3);
        // CP866 bytes shown as their letters; box drawing has no CP1251 letter.
        QCOMPARE(child<QPlainTextEdit>(page.get(), "Memo")->toPlainText(), QStringLiteral("ZN 123\nSUM 1.00\nНа?"));
        QCOMPARE(child<QLabel>(page.get(), "lblLineCount")->text(), QStringLiteral("3"));
        // Hidden data still counts.
        child<QCheckBox>(page.get(), "chbShowData")->setChecked(false);
        sender.write("more");
        sender.flush();
        QTRY_COMPARE(page->LineCount(), 4);
        QVERIFY(!child<QPlainTextEdit>(page.get(), "Memo")->toPlainText().contains(QStringLiteral("more")));
        // The page gone, its sockets are closed: the sender sees the close.
        page.reset();
        QTRY_VERIFY(sender.state() == QAbstractSocket::UnconnectedState);
    }

    // A datagram is read whole, even at the largest size.
    void udp()
    {
        auto page = opened(true);
        QVERIFY(errors.isEmpty());
        child<QCheckBox>(page.get(), "chbCP866")->setChecked(false);
        QUdpSocket sender;
        QByteArray big(TfmZureZodeved::MaxDatagram, 'x');
        big[40000] = '\n';
        QCOMPARE(sender.writeDatagram(big, QHostAddress::LocalHost, page->OpenPort()), qint64(big.size()));
        QTRY_COMPARE(page->LineCount(), 2);
        QCOMPARE(child<QPlainTextEdit>(page.get(), "Memo")->toPlainText().size(), big.size());
        sender.writeDatagram("\xC0\xC1", QHostAddress::LocalHost, page->OpenPort());
        QTRY_COMPARE(page->LineCount(), 3);
        QVERIFY(child<QPlainTextEdit>(page.get(), "Memo")->toPlainText().endsWith(QStringLiteral("АБ")));
        // Opened again, the count starts over.
        click(page.get(), "btnClosePort");
        QCOMPARE(page->OpenPort(), quint16(0));
        click(page.get(), "btnOpenPort");
        QVERIFY(errors.isEmpty());
        QCOMPARE(child<QLabel>(page.get(), "lblLineCount")->text(), QStringLiteral("0"));
    }

    void refusedPorts_data()
    {
        QTest::addColumn<QString>("port");
        QTest::newRow("zero") << QStringLiteral("0");
        QTest::newRow("too big") << QStringLiteral("65536");
        QTest::newRow("text") << QStringLiteral("40a0");
    }
    void refusedPorts()
    {
        QFETCH(QString, port);
        TfmZureZodeved page;
        child<QLineEdit>(&page, "edtPort")->setText(port);
        click(&page, "btnOpenPort");
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains(QStringLiteral("порт")));
        QVERIFY(child<QPushButton>(&page, "btnOpenPort")->isEnabled());
        QCOMPARE(page.OpenPort(), quint16(0));
    }

    // A port another program listens on: the error is shown and the page stays closed.
    void portInUse()
    {
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::Any, 0));
        TfmZureZodeved page;
        child<QLineEdit>(&page, "edtPort")->setText(QString::number(other.serverPort()));
        click(&page, "btnOpenPort");
        QCOMPARE(errors.size(), 1);
        QVERIFY(child<QPushButton>(&page, "btnOpenPort")->isEnabled());
        QVERIFY(!child<QPushButton>(&page, "btnClosePort")->isEnabled());
    }
};

QTEST_MAIN(TstZureZodeved)
#include "tst_zurezodeved.moc"
