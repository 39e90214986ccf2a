// The virtual OFD behind the register's link: documents leave the FN's queue as the OFD answers
// them with tickets; a link that is down, slow or refused keeps them waiting, and table 20 shows
// the exchange as the register logs it. Tickets and the link's state survive a restart.
#include "devicecall.h"
#include "testenv.h"
#include "userdata.h"
#include "vkkt/core/device.h"
#include "vkkt/fn/fn.h"
#include "vkkt/ofd/ofd.h"
#include "vkkt/server/console.h"
#include "protocol/innrnm.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace zelmor;
using devicecall::Reply;
using devicecall::writeTable;
using vkkt::Device;
using vkkt::OfdModel;

namespace {

constexpr qint64 HourMs = 3600LL * 1000;
const QString Inn10 = QStringLiteral("7728168971");

Reply call(Device& d, MethodId id, const FieldValues& in = {}) { return devicecall::call(d, id, in, 30); }
int run(Device& d, MethodId id, const FieldValues& in = {}) { return call(d, id, in).error; }

Reply ticket(Device& d, qint64 n)
{
    FieldValues in;
    in.set(PropId::DocumentNumber, n);
    return call(d, MethodId::FNGetOFDTicketByDocNumber, in);
}

// A registered register with an OFD server, whose OFD answers an hour after a document.
void setUp(Device& d)
{
    d.control([](Device& dev) { dev.module<OfdModel>()->setDelayMs(HourMs); });
    FieldValues in;
    in.set(PropId::INN, Inn10);
    in.set(PropId::KKTRegistrationNumber, MakeRNM(QStringLiteral("1"), Inn10, QString()));
    in.set(PropId::TaxType, 1);
    in.set(PropId::WorkMode, 0);
    userdata::fill(d);
    QCOMPARE(run(d, MethodId::FNBuildRegistrationReport, in), 0);
    QCOMPARE(writeTable(d, 19, 1, QStringLiteral("ofd.example.test")), 0);
    QCOMPARE(writeTable(d, 19, 2, qlonglong(7777)), 0);
}

QVariant table20(Device& d, int field)
{
    QVariant v;
    d.control([&](Device& dev) { v = dev.tables().value(20, 1, field); });
    return v;
}

QString exchangeLog(Device& d)
{
    QStringList lines;
    for (int f = 8; f <= 17; ++f)
        lines << table20(d, f).toString();
    return lines.join(u'\n');
}

} // namespace

class TstOfd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }

    // A document waits while the OFD has not answered; then it has a ticket of its own.
    void ticketsAfterTheDelay()
    {
        Device d({});
        setUp(d);
        const Reply waiting = call(d, MethodId::FNGetInfoExchangeStatus);
        QCOMPARE(waiting.out.toInt(PropId::InfoExchangeStatus), 0x07); // connected, a message, awaiting the answer
        QCOMPARE(waiting.out.toInt(PropId::MessageState), 1);
        QCOMPARE(waiting.out.toInt(PropId::MessageCount), 1);
        QCOMPARE(waiting.out.toInt64(PropId::DocumentNumber), 1);
        QCOMPARE(ticket(d, 1).error, 8);
        QCOMPARE(table20(d, 2).toLongLong(), 1);
        QCOMPARE(table20(d, 3).toLongLong(), 1);

        d.setClockOffset(2 * HourMs);
        const Reply t = ticket(d, 1);
        QCOMPARE(t.error, 0);
        QCOMPARE(t.out.toBytes(PropId::FiscalSignOFD).size(), OfdModel::TicketSignSize);
        QCOMPARE(t.out.toInt64(PropId::DocumentNumber), 1);
        QVERIFY(t.out.toDateTime(PropId::Date).isValid());
        QCOMPARE(ticket(d, 1).out.toBytes(PropId::FiscalSignOFD), t.out.toBytes(PropId::FiscalSignOFD));
        const Reply done = call(d, MethodId::FNGetInfoExchangeStatus);
        QCOMPARE(done.out.toInt(PropId::InfoExchangeStatus), 0);
        QCOMPARE(done.out.toInt(PropId::MessageCount), 0);
        QCOMPARE(table20(d, 2).toLongLong(), 0);
        QVERIFY(exchangeLog(d).contains(QStringLiteral("ФД 1: квитанция получена")));
        // No such document, and one not made yet.
        QCOMPARE(ticket(d, 0).error, 8);
        QCOMPARE(ticket(d, 2).error, 8);
        QCOMPARE(ticket(d, 4294967296LL).error, 8);
    }

    // Down, refusing and slow links keep the queue; each shows in the status bits and table 20.
    void linkStates_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<QString>("logged");
        QTest::newRow("down") << "ofd link off" << 0x02 << 0 << "нет связи с сервером ОФД";
        QTest::newRow("refused") << "ofd refuse 3" << 0x03 << 3 << "ФД 1: ошибка ОФД 3";
        QTest::newRow("slow") << "ofd delay 86400000" << 0x07 << 0 << "";
    }
    void linkStates()
    {
        QFETCH(QString, command);
        QFETCH(int, bits);
        QFETCH(int, errorCode);
        QFETCH(QString, logged);
        Device d({});
        setUp(d);
        QCOMPARE(vkkt::runConsoleCommand(d, command), QStringLiteral("ok"));
        d.setClockOffset(2 * HourMs);
        const Reply st = call(d, MethodId::FNGetInfoExchangeStatus);
        QCOMPARE(st.out.toInt(PropId::InfoExchangeStatus), bits);
        QCOMPARE(st.out.toInt(PropId::MessageCount), 1);
        QCOMPARE(call(d, MethodId::FNGetUnconfirmedDocCount).out.toInt64(PropId::DocumentCount), 1);
        QCOMPARE(ticket(d, 1).error, 8);
        QCOMPARE(table20(d, 6).toLongLong(), errorCode ? 1 : 0);
        QCOMPARE(table20(d, 7).toLongLong(), errorCode);
        if (!logged.isEmpty())
            QVERIFY2(exchangeLog(d).contains(logged), qPrintable(exchangeLog(d)));
        // Back to a sound link: the documents go at the next exchange.
        QCOMPARE(vkkt::runConsoleCommand(d, QStringLiteral("ofd link on")), QStringLiteral("ok"));
        QCOMPARE(vkkt::runConsoleCommand(d, QStringLiteral("ofd refuse 0")), QStringLiteral("ok"));
        QCOMPARE(vkkt::runConsoleCommand(d, QStringLiteral("ofd delay 0")), QStringLiteral("ok"));
        QCOMPARE(call(d, MethodId::FNGetUnconfirmedDocCount).out.toInt64(PropId::DocumentCount), 0);
        QCOMPARE(table20(d, 6).toLongLong(), 0);
        QCOMPARE(ticket(d, 1).error, 0);
    }

    // Without an OFD server in table 19 nothing leaves, however long one waits.
    void noServerNothingLeaves()
    {
        Device d({});
        d.control([](Device& dev) { dev.module<OfdModel>()->setDelayMs(0); });
        FieldValues in;
        in.set(PropId::INN, Inn10);
        in.set(PropId::KKTRegistrationNumber, MakeRNM(QStringLiteral("1"), Inn10, QString()));
        in.set(PropId::TaxType, 1);
        userdata::fill(d);
        QCOMPARE(run(d, MethodId::FNBuildRegistrationReport, in), 0);
        d.setClockOffset(2 * HourMs);
        QCOMPARE(call(d, MethodId::FNGetInfoExchangeStatus).out.toInt(PropId::InfoExchangeStatus), 0x02);
        QCOMPARE(ticket(d, 1).error, 8);
    }

    // The operator's confirmation is printed from the ticket; an unconfirmed document has none.
    void printedConfirmation()
    {
        Device d({});
        setUp(d);
        FieldValues in;
        in.set(PropId::DocumentNumber, 1);
        QCOMPARE(run(d, MethodId::FNPrintOperatorConfirm, in), 8);
        QVERIFY(!d.printTape().join(u'\n').contains(QStringLiteral("ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА")));
        QCOMPARE(vkkt::runConsoleCommand(d, QStringLiteral("ofd confirm")), QStringLiteral("ok"));
        QCOMPARE(run(d, MethodId::FNPrintOperatorConfirm, in), 0);
        const QString tape = d.printTape().join(u'\n');
        QVERIFY(tape.contains(QStringLiteral("ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА")));
        const QByteArray sign = ticket(d, 1).out.toBytes(PropId::FiscalSignOFD);
        QVERIFY(tape.contains(QString::fromLatin1(sign.toHex().toUpper().left(16))));
    }

    // Tickets and the link's state are part of the register's state.
    void survivesRestart()
    {
        QTemporaryDir dir;
        QByteArray sign;
        QDateTime time;
        {
            Device d(dir.path());
            setUp(d);
            QCOMPARE(vkkt::runConsoleCommand(d, QStringLiteral("ofd confirm 1")), QStringLiteral("ok"));
            const Reply t = ticket(d, 1);
            QCOMPARE(t.error, 0);
            sign = t.out.toBytes(PropId::FiscalSignOFD);
            time = t.out.toDateTime(PropId::Time);
            QCOMPARE(vkkt::runConsoleCommand(d, QStringLiteral("ofd link off")), QStringLiteral("ok"));
            QCOMPARE(run(d, MethodId::OpenSession), 0);
        }
        Device d(dir.path());
        const Reply t = ticket(d, 1);
        QCOMPARE(t.error, 0);
        QCOMPARE(t.out.toBytes(PropId::FiscalSignOFD), sign);
        QCOMPARE(t.out.toDateTime(PropId::Time), time);
        d.setClockOffset(2 * HourMs);
        QCOMPARE(call(d, MethodId::FNGetInfoExchangeStatus).out.toInt(PropId::InfoExchangeStatus), 0x02); // still down
        // A new FN has its own queue: the old tickets are not its.
        d.control([](Device& dev) { dev.module<vkkt::FiscalStorage>()->replace(true); });
        QCOMPARE(ticket(d, 1).error, 8);
    }
};

QTEST_GUILESS_MAIN(TstOfd)
#include "tst_ofd.moc"
