// Messages of the operating system and of Qt reach the user in the program's language: the
// driver's own descriptions in Russian, the programs' through their catalogue.
#include "driver/sysmessage.h"
#include "testenv.h"
#include "zelmor/sysmessages.h"
#include "zelmor/zelmor.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTranslator>
#include <QtTest>

#include <cerrno>

class TstSysMessage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }

    void russian_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("russian");
        QTest::newRow("socket") << "Connection refused" << "В соединении отказано";
        QTest::newRow("file") << "No such file or directory" << "Нет такого файла или каталога";
        QTest::newRow("with a point") << "Permission denied." << "Доступ запрещен";
        QTest::newRow("Qt's own") << "The address is protected" << "Адрес защищен";
        QTest::newRow("unknown stays") << "Something odd happened" << "Something odd happened";
    }
    void russian()
    {
        QFETCH(QString, message);
        QFETCH(QString, russian);
        QCOMPARE(zelmor::russianSystemMessage(message), russian);
        QCOMPARE(SystemMessage(message), russian); // no catalogue: the programs' own language
    }

    void errnoTexts()
    {
        QCOMPARE(zelmor::systemErrorText(ECONNREFUSED), QStringLiteral("В соединении отказано"));
        QCOMPARE(SystemErrorMessage(ENOENT), QStringLiteral("Нет такого файла или каталога"));
    }

    // A refused connection: the driver's description says so in Russian.
    void driverDescription()
    {
        quint16 port;
        {
            QTcpServer s;
            QVERIFY(s.listen(QHostAddress::LocalHost));
            port = s.serverPort();
        }
        TZelmor d;
        d.setConnectionType(6);
        d.setUseIPAddress(true);
        d.setIPAddress(QStringLiteral("127.0.0.1"));
        d.setTCPPort(port);
        QVERIFY(d.Connect() != 0);
        QVERIFY2(d.ResultCodeDescription().contains(QStringLiteral("В соединении отказано")), qPrintable(d.ResultCodeDescription()));
        QVERIFY(!d.ResultCodeDescription().contains(QStringLiteral("refused")));
    }

    // With the English catalogue the test bench says them in English.
    void english()
    {
        QTranslator en;
        QVERIFY(en.load(qEnvironmentVariable("ZELMOR_TEST_BIN") + QStringLiteral("/locale/brentatest_en.qm")));
        QCoreApplication::installTranslator(&en);
        QCOMPARE(SystemMessage(QStringLiteral("Connection refused")), QStringLiteral("Connection refused"));
        QCOMPARE(SystemErrorMessage(ENOENT), QStringLiteral("No such file or directory"));
        QCoreApplication::removeTranslator(&en);
    }
};

QTEST_GUILESS_MAIN(TstSysMessage)
#include "tst_sysmessage.moc"
