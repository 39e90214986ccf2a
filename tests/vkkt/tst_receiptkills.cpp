// The receipt kill campaign: `vkkt` killed (SIGKILL) at random moments while a till sells over
// TCP, SOAK_KILLS times (30 in the suite; the soak run, label "soak", 300 unless SOAK_KILLS says). After each restart: every
// receipt the till saw closed is in the FN with its sum and fiscal sign, the FN's documents are
// numbered without a gap, the non-clearable totals are the sums of the FN's receipts, and the
// tape holds each document of the FN it kept once and no other (no receipt on paper the FN lacks,
// no number printed twice).
#include "testenv.h"
#include "vkktserver.h"
#include "vkkt/print/tape.h"
#include "protocol/wire.h"
#include "zelmor/zelmor.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <map>
#include <set>
#include <thread>

using namespace zelmor;

namespace {

struct Sold {
    Currency total;
    qint64 fiscalSign = 0;
};

void toServer(Zelmor& d, const Server& s)
{
    d.setConnectionType(6);
    d.setIPAddress(QStringLiteral("127.0.0.1"));
    d.setTCPPort(s.tcpPort);
    d.setPassword(30);
    d.setTimeout(3000);
}

// One receipt of three items: its document number when the till saw it closed, else 0.
qint64 sellOne(Zelmor& d, int n, Sold& sold)
{
    d.setCheckType(0);
    if (d.OpenCheck() != 0) {
        d.SysAdminCancelCheck(); // one left open by a broken connection
        return 0;
    }
    Currency total;
    for (int i = 0; i < 3; ++i) {
        const Currency price = Currency::fromKopecks(100 + (n * 7 + i * 13) % 900 * 100);
        d.setCheckType(1);
        d.setStringForPrinting(QStringLiteral("Товар %1").arg(i + 1));
        d.setPrice(price);
        d.setQuantity(1);
        d.setTax1(1);
        d.setDepartment(1);
        d.setPaymentTypeSign(4);
        d.setPaymentItemSign(1);
        if (d.FNOperation() != 0)
            return 0;
        total += price;
    }
    d.setSumm1(total);
    d.setSumm2(Currency());
    d.setTaxType(1);
    d.setStringForPrinting(QString());
    if (d.FNCloseCheckEx() != 0)
        return 0;
    sold = Sold{total, d.FiscalSign()};
    return d.DocumentNumber();
}

} // namespace

class TstReceiptKills : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }

    void killsDuringReceipts()
    {
        // SOAK_KILLS as given; the soak's own default otherwise.
        int kills = qEnvironmentVariableIntValue("SOAK_KILLS");
        if (kills <= 0)
            kills = qEnvironmentVariableIntValue("SOAK_DEFAULT_KILLS");
        if (kills <= 0)
            kills = 30;
        const QString dir = testenv::isolate().filePath(QStringLiteral("kills"));
        QRandomGenerator rng(quint32(qEnvironmentVariableIntValue("SOAK_SEED") ? qEnvironmentVariableIntValue("SOAK_SEED") : 20261213));
        std::map<qint64, Sold> acknowledged;
        int receiptsTried = 0, inFlightKept = 0, checkedDocs = 0;
        double receiptMs = 40; // how long a receipt takes here, as measured
        qint64 lastChecked = 0;

        for (int round = 0; round <= kills; ++round) {
            Server s;
            QVERIFY2(s.start(dir, false), qPrintable(QStringLiteral("round %1: vkkt did not start: %2").arg(round).arg(QString::fromUtf8(s.proc.readAllStandardError()))));
            Zelmor d;
            toServer(d, s);
            if (round == 0) {
                d.setINN(QStringLiteral("7728168971"));
                d.setKKTRegistrationNumber(QStringLiteral("0000000001063583"));
                d.setTaxType(1);
                d.setWorkMode(0);
                QCOMPARE(d.FNBuildRegistrationReport(), 0);
            }

            // The state after the restart (after the kill of the round before).
            QCOMPARE(d.FNGetStatus(), 0);
            const qint64 last = d.DocumentNumber();
            QVERIFY2(last >= (acknowledged.empty() ? 0 : acknowledged.rbegin()->first), "a document the till saw made is gone");
            Currency fnIncome;
            std::set<qint64> receipts;
            for (qint64 n = 1; n <= last; ++n) {
                d.setDocumentNumber(n);
                QVERIFY2(d.FNFindDocument() == 0, qPrintable(QStringLiteral("round %1: document %2 of %3 not read: %4").arg(round).arg(n).arg(last).arg(d.ResultCode())));
                if (d.DocumentType() == 3 && d.OperationType() == 1)
                    fnIncome += d.Summ1();
                if (d.DocumentType() == 3)
                    receipts.insert(n);
                if (auto it = acknowledged.find(n); it != acknowledged.end()) {
                    QCOMPARE(d.DocumentType(), 3);
                    QCOMPARE(d.Summ1(), it->second.total);
                    QCOMPARE(d.FiscalSign(), it->second.fiscalSign);
                } else if (n > lastChecked && d.DocumentType() == 3) {
                    ++inFlightKept; // made by the FN as the process died, before the till heard
                }
            }
            checkedDocs += int(last - lastChecked);
            lastChecked = last;
            QCOMPARE(d.FNGetNonClearableSumm(), 0);
            QCOMPARE(d.Summ1(), fnIncome);

            // The tape: each document number of the FN once, none past the FN's last.
            // Read from the register as its tape window reads it.
            QStringList tape;
            d.setBinaryConversion(1);
            for (qint64 from = 0;;) {
                QByteArray cmd;
                wire::putCode(cmd, vkkt::PrintTape::ReadCommand);
                wire::putU32(cmd, 30);
                wire::putU32(cmd, quint32(from));
                d.setTransferBytes(wire::toHex(cmd));
                QCOMPARE(d.ExchangeBytes(), 0);
                vkkt::TapeChunk chunk;
                QVERIFY(vkkt::decodeTapeChunk(*wire::fromHex(d.TransferBytes()), chunk));
                for (const vkkt::TapeItem& i : chunk.items)
                    if (i.kind == vkkt::TapeItem::Text)
                        tape << i.text;
                from = chunk.first + chunk.items.size();
                if (chunk.items.isEmpty() || from >= chunk.total)
                    break;
            }
            d.Disconnect();
            s.stop();
            static const QRegularExpression fd(QStringLiteral("^ФД\\s+(\\d+)\\s*$"));
            std::map<qint64, int> printed;
            for (const QString& line : tape)
                if (const auto m = fd.match(line); m.hasMatch())
                    ++printed[m.captured(1).toLongLong()];
            QVERIFY2(!printed.empty(), "no document on the tape");
            for (const auto& [number, times] : printed) {
                QVERIFY2(times == 1, qPrintable(QStringLiteral("round %1: document %2 printed %3 times").arg(round).arg(number).arg(times)));
                QVERIFY2(number <= last, qPrintable(QStringLiteral("round %1: document %2 on paper, the FN has %3").arg(round).arg(number).arg(last)));
            }
            // Every receipt since the first document whose printout the kept tape still holds.
            for (const qint64 n : receipts)
                QVERIFY2(n < printed.begin()->first || printed.count(n),
                         qPrintable(QStringLiteral("round %1: receipt %2 of the FN not on the tape").arg(round).arg(n)));
            if (round == kills)
                break;

            // Sell until the register is killed at a random moment (a server of its own: a
            // restarted one listens on another port).
            Server seller;
            QVERIFY(seller.start(dir, false));
            Zelmor till;
            toServer(till, seller);
            std::atomic<bool> killed{false};
            // Anywhere in the first few receipts: as often in a closing as in an item.
            const int delayMs = 2 + int(rng.bounded(qMax(10, int(3 * receiptMs))));
            const qint64 pid = seller.proc.processId();
            std::thread killer([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                ::kill(pid_t(pid), SIGKILL);
                killed = true;
            });
            int refusedInARow = 0;
            QString refusal;
            for (int n = 0; !killed && n < 10000; ++n) {
                ++receiptsTried;
                Sold sold;
                QElapsedTimer took;
                took.start();
                const qint64 number = sellOne(till, n, sold);
                if (number > 0) {
                    receiptMs = 0.8 * receiptMs + 0.2 * double(took.elapsed());
                    QVERIFY2(!acknowledged.count(number), qPrintable(QStringLiteral("document number %1 given twice").arg(number)));
                    acknowledged[number] = sold;
                    refusedInARow = 0;
                } else if (!killed && till.ResultCode() > 0) {
                    // The register itself refuses to sell: that is no kill's doing.
                    refusal = QStringLiteral("%1 %2").arg(till.ResultCode()).arg(till.ResultCodeDescription());
                    if (++refusedInARow >= 20)
                        break;
                }
            }
            killer.join();
            QVERIFY2(refusedInARow < 20, qPrintable(QStringLiteral("round %1: the register refuses to sell: %2").arg(round).arg(refusal)));
            seller.proc.waitForFinished(5000);
            till.Disconnect();
        }
        qInfo().noquote() << QStringLiteral("%1 kills: %2 receipts tried, %3 acknowledged and all in the FN; %4 made by the FN as it died "
                                             "(kept, unacknowledged); %5 documents checked; no receipt on paper the FN lacks")
                                 .arg(kills)
                                 .arg(receiptsTried)
                                 .arg(acknowledged.size())
                                 .arg(inFlightKept)
                                 .arg(checkedDocs);
    }
};

QTEST_GUILESS_MAIN(TstReceiptKills)
#include "tst_receiptkills.moc"
