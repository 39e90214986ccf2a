// Driver call rates, document reading and start-up time. Prints figures; never fails a build. A part that
// cannot set its register up says why on standard error, and the program then exits with 1: a figure of
// nothing measured is no figure.
//   bench_driver [--calls N] [--documents N] [--only embedded|receipts|tcpreceipts|print|picture|tcp|documents|startup|connect]
// Measures GetShortECRStatus per second over the embedded link and over TCP to a vkkt server
// started here, receipts of ten items per second (embedded, and over TCP as a till sells), text
// lines printed per second and a paper-wide
// picture loaded and printed on the embedded register, reading N documents as
// text over TCP and over the embedded link, the start-up of zelmorctl to its first answer, and
// what a new connection costs on the embedded register as a user has it (at its line's speed):
// the exchanges before the first command's own, and one whole zelmorctl call.
#include "protocol/innrnm.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "zelmor/driversettings.h"
#include "zelmor/zelmor.h"
#include "../tests/userdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

QTextStream out(stdout);
bool setupFailed = false;

// A step the measurement needs went wrong: said now, and the exit status says it too.
bool failSetup(const QString& part, const QString& step, zelmor::Zelmor& d)
{
    out.flush();
    QTextStream(stderr) << QStringLiteral("bench_driver: %1: %2 failed: %3, %4\n")
                               .arg(part, step).arg(d.ResultCode()).arg(d.ResultCodeDescription());
    setupFailed = true;
    return false;
}

// The register's FN registered, as it is or by a registration now, and a shift open when asked for.
bool registered(const QString& part, zelmor::Zelmor& d, const QString& inn, bool openShift)
{
    d.setPassword(30);
    if (d.FNGetStatus() != 0)
        return failSetup(part, QStringLiteral("FNGetStatus"), d);
    if (!(d.FNLifeState() & 2)) {
        d.ReadSerialNumber(); // the FN checks the RNM against the factory number
        d.setINN(inn);
        d.setKKTRegistrationNumber(MakeRNM(QStringLiteral("1"), d.INN(), d.SerialNumber()));
        d.setTaxType(1);
        d.setWorkMode(0);
        d.setRegistrationReasonCode(0);
        if (userdata::write(d) != 0)
            return failSetup(part, QStringLiteral("WriteTable"), d);
        if (d.FNBuildRegistrationReport() != 0)
            return failSetup(part, QStringLiteral("FNBuildRegistrationReport"), d);
        if (d.FNGetStatus() != 0)
            return failSetup(part, QStringLiteral("FNGetStatus"), d);
    }
    if (openShift && d.FNSessionState() == 0 && d.OpenSession() != 0)
        return failSetup(part, QStringLiteral("OpenSession"), d);
    return true;
}

double callsPerSecond(zelmor::Zelmor& d, int calls, int* failures)
{
    d.GetShortECRStatus(); // connect outside the measurement
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < calls; ++i)
        if (d.GetShortECRStatus() != 0)
            ++*failures;
    return calls * 1000.0 / qMax<qint64>(1, t.elapsed());
}

// Receipts of ten items, opened and closed, per second; the register is registered first (-1 when it
// cannot be).
double receiptsPerSecond(const QString& part, zelmor::Zelmor& d, int receipts, int* failures)
{
    if (!registered(part, d, QStringLiteral("7728168971"), false))
        return -1;
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < receipts; ++r) {
        d.setCheckType(0);
        bool ok = d.OpenCheck() == 0;
        for (int i = 0; ok && i < 10; ++i) {
            d.setCheckType(1);
            d.setStringForPrinting(QStringLiteral("Товар %1").arg(i + 1));
            d.setPrice(zelmor::Currency::fromKopecks(1000 + i * 37));
            d.setQuantity(1 + i % 3);
            d.setTax1(1 + i % 4);
            d.setPaymentTypeSign(4);
            d.setPaymentItemSign(1);
            ok = d.FNOperation() == 0;
        }
        d.setSumm1(zelmor::Currency::fromUnits(1000));
        d.setTaxType(1);
        ok = ok && d.FNCloseCheckEx() == 0;
        if (!ok) {
            ++*failures;
            d.SysAdminCancelCheck();
        }
    }
    const double rate = (receipts - *failures) * 1000.0 / qMax<qint64>(1, t.elapsed());
    d.PrintReportWithCleaning();
    return rate;
}

// A registered FN with a few more documents in its archive (the register may have been registered
// and used before); the number of the last one, 0 on failure.
int makeDocuments(const QString& part, zelmor::Zelmor& d)
{
    if (!registered(part, d, QStringLiteral("7700000009"), true))
        return 0;
    for (int i = 0; i < 8; ++i)
        if (d.FNBuildCalculationStateReport() != 0) {
            failSetup(part, QStringLiteral("FNBuildCalculationStateReport"), d);
            return 0;
        }
    if (d.FNGetStatus() != 0) {
        failSetup(part, QStringLiteral("FNGetStatus"), d);
        return 0;
    }
    return d.DocumentNumber();
}

// Reads documents as text, cycling through those the archive holds.
void readDocuments(const QString& link, zelmor::Zelmor& d, int count)
{
    const int last = makeDocuments(link + QStringLiteral(" documents"), d);
    if (last <= 0)
        return;
    d.setRequestDocumentType(0);
    d.setShowTagNumber(true);
    int failures = 0;
    qint64 bytes = 0;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i) {
        d.setDocumentNumber(1 + i % last);
        if (d.FNGetDocumentAsString() != 0)
            ++failures;
        bytes += d.StringForPrinting().size();
    }
    const qint64 ms = t.elapsed();
    out << QStringLiteral("%1 read %2 documents: %3 s (%4 in the archive, %5 characters each on average, %6 failed)\n")
               .arg(link, -10)
               .arg(count)
               .arg(ms / 1000.0, 0, 'f', 2)
               .arg(last)
               .arg(bytes / qMax(1, count))
               .arg(failures);
}

// A vkkt server of our own on a free port; 0 when it did not start.
int startServer(QProcess& server, const QString& bin, const QString& dataDir)
{
    server.start(bin + QStringLiteral("/vkkt"), {QStringLiteral("--data"), dataDir, QStringLiteral("--tcp-port"), QStringLiteral("0"),
                                                  QStringLiteral("--no-announce")});
    if (!server.waitForStarted(5000))
        return 0;
    QElapsedTimer t;
    t.start();
    QByteArray text;
    static const QRegularExpression re(QStringLiteral("TCP 127\\.0\\.0\\.1:(\\d+)"));
    while (t.elapsed() < 5000 && server.waitForReadyRead(500)) {
        text += server.readAllStandardOutput();
        const auto m = re.match(QString::fromUtf8(text));
        if (m.hasMatch())
            return m.captured(1).toInt();
    }
    return 0;
}

// Runs f with a driver connected over TCP to a vkkt server of its own.
void overTcp(const QString& bin, const QString& dataDir, const QString& what, const std::function<void(zelmor::Zelmor&)>& f)
{
    QProcess server;
    const int port = startServer(server, bin, dataDir);
    if (port == 0) {
        out.flush();
        QTextStream(stderr) << QStringLiteral("bench_driver: tcp %1: vkkt did not start\n").arg(what);
        setupFailed = true;
    } else {
        zelmor::Zelmor d;
        d.setConnectionType(6);
        d.setIPAddress(QStringLiteral("127.0.0.1"));
        d.setTCPPort(port);
        f(d);
    }
    out.flush();
    server.terminate();
    server.waitForFinished(3000);
}

// The commands the register heard before the first one of the call (GetShortECRStatus, 10h).
int exchangesBefore(const QStringList& log)
{
    for (int i = 0; i < log.size(); ++i)
        if (log[i].startsWith(QStringLiteral("10 ")))
            return i;
    return -1;
}

// What a new connection costs: a driver object of its own for each, as each program has.
void connectionCost(const QString& bin, const QString& config, const QString& dataDir, int runs)
{
    QSettings ini(config + QStringLiteral("/VARNOK/Zelmor.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Embedded/LineSpeedModel"), true);
    ini.setValue(QStringLiteral("Embedded/DataDir"), dataDir);
    ini.sync();
    QFile::remove(zelmor::modelCachePath()); // nothing learned yet
    const auto device = vkkt::deviceFor(dataDir);
    // A program that sends a command, then one that also asks a model parameter, as the test
    // bench's pages do (each time a driver object of its own, the first time nothing learned).
    for (const bool asks : {false, true}) {
        QList<int> exchanges;
        QList<double> ms;
        for (int i = 0; i < 3; ++i) {
            device->clearCommandLog();
            QElapsedTimer t;
            t.start();
            {
                zelmor::Zelmor d;
                d.setPassword(30);
                if (d.GetShortECRStatus() != 0)
                    return void(failSetup(QStringLiteral("connect"), QStringLiteral("GetShortECRStatus"), d));
                d.setModelParamNumber(32);
                if (asks && d.ReadModelParamValue() != 0)
                    return void(failSetup(QStringLiteral("connect"), QStringLiteral("ReadModelParamValue"), d));
            }
            ms << t.nsecsElapsed() / 1e6;
            const QStringList log = device->commandLog();
            exchanges << (asks ? int(log.size()) - 1 : exchangesBefore(log));
        }
        out << (asks ? QStringLiteral("connect    exchanges for one model parameter: %1 the first time, then %2, %3 (in-process, %4 ms, then %5, %6 ms)\n")
                     : QStringLiteral("connect    exchanges before the first command: %1 the first time, then %2, %3 (in-process, %4 ms, then %5, %6 ms)\n"))
                   .arg(exchanges[0]).arg(exchanges[1]).arg(exchanges[2])
                   .arg(ms[0], 0, 'f', 1).arg(ms[1], 0, 'f', 1).arg(ms[2], 0, 'f', 1);
        out.flush();
        if (!asks)
            QFile::remove(zelmor::modelCachePath()); // the second run learns afresh too
    }
    // Whole processes, as a script runs them, after the one above.
    QList<double> wall;
    int ok = 0;
    for (int i = 0; i < runs; ++i) {
        QProcess ctl;
        QElapsedTimer t;
        t.start();
        ctl.start(bin + QStringLiteral("/zelmorctl"), {QStringLiteral("set"), QStringLiteral("Password=30"), QStringLiteral("call"),
                                                       QStringLiteral("GetShortECRStatus")});
        if (ctl.waitForFinished(10000) && ctl.exitCode() == 0)
            ++ok;
        wall << t.nsecsElapsed() / 1e6;
    }
    if (ok != runs) {
        QTextStream(stderr) << QStringLiteral("bench_driver: connect: %1 of %2 zelmorctl runs failed\n").arg(runs - ok).arg(runs);
        setupFailed = true;
    }
    std::sort(wall.begin(), wall.end());
    double sum = 0;
    for (double w : wall)
        sum += w;
    out << QStringLiteral("connect    zelmorctl set Password=30 call GetShortECRStatus: %1 ms mean, %2 median, %3 min (%4 runs, %5 ok)\n")
               .arg(sum / qMax(1, runs), 0, 'f', 1).arg(wall[wall.size() / 2], 0, 'f', 1).arg(wall.first(), 0, 'f', 1).arg(runs).arg(ok);
    ini.setValue(QStringLiteral("Embedded/LineSpeedModel"), false);
    ini.remove(QStringLiteral("Embedded/DataDir"));
    ini.sync();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toLocal8Bit());
    // The driver's own rate: the embedded register answers without a wire's delay.
    QSettings(dir.path() + QStringLiteral("/config/VARNOK/Zelmor.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("Embedded/LineSpeedModel"), false);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const QString& name, const QString& fallback) {
        const int idx = args.indexOf(name);
        return idx > 0 && idx + 1 < args.size() ? args[idx + 1] : fallback;
    };
    const int calls = qMax(1, option(QStringLiteral("--calls"), QStringLiteral("5000")).toInt());
    const int documents = qMax(1, option(QStringLiteral("--documents"), QStringLiteral("10000")).toInt());
    const QString only = option(QStringLiteral("--only"), QString());
    auto wanted = [&](const char* part) { return only.isEmpty() || only == QLatin1String(part); };
    const QString bin = QCoreApplication::applicationDirPath();

    if (wanted("embedded")) {
        zelmor::Zelmor d;
        int failures = 0;
        const double rate = callsPerSecond(d, calls, &failures);
        out << QStringLiteral("embedded   GetShortECRStatus: %1 calls/s (%2 calls, %3 failed)\n").arg(rate, 0, 'f', 0).arg(calls).arg(failures);
        out.flush();
    }

    if (wanted("receipts")) {
        zelmor::Zelmor d;
        const int receipts = qMax(1, calls / 50);
        int failures = 0;
        const double rate = receiptsPerSecond(QStringLiteral("embedded receipts"), d, receipts, &failures);
        if (rate >= 0)
            out << QStringLiteral("embedded   receipts of 10 items: %1 receipts/s (%2 receipts, %3 failed)\n")
                       .arg(rate, 0, 'f', 1).arg(receipts).arg(failures);
        d.Disconnect();
        out.flush();
    }

    if (wanted("print")) {
        // Lines printed one call each, as the print speed test prints them.
        zelmor::Zelmor d;
        d.setUseReceiptRibbon(true);
        d.setUseJournalRibbon(false);
        d.setStringForPrinting(QStringLiteral("Строка для печати"));
        d.PrintString();
        int failures = 0;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < calls; ++i)
            if (d.PrintString() != 0)
                ++failures;
        out << QStringLiteral("embedded   PrintString: %1 lines/s (%2 lines, %3 failed)\n")
                   .arg(calls * 1000.0 / qMax<qint64>(1, t.elapsed()), 0, 'f', 0).arg(calls).arg(failures);
        d.Disconnect();
        out.flush();
    }

    if (wanted("picture")) {
        // A picture as wide as the paper (576 dots, 400 rows) loaded into the wide graphics memory
        // in blocks as long as the register's commands allow, then printed.
        zelmor::Zelmor d;
        constexpr int Width = 576, Rows = 400, LineBytes = Width / 8;
        QByteArray picture;
        for (int y = 0; y < Rows; ++y)
            for (int x = 0; x < LineBytes; ++x)
                picture.append(char((x + y) % 3 == 0 ? 0xFF : 0x81));
        d.setModelParamNumber(53);
        d.ReadModelParamValue();
        const int perBlock = qMax(1, (d.ModelParamValue().toInt() - 12) / LineBytes);
        const int pictures = qMax(1, calls / 500);
        int failures = 0;
        QElapsedTimer t;
        t.start();
        for (int p = 0; p < pictures; ++p) {
            bool ok = true;
            for (int row = 0; ok && row < Rows; row += perBlock) {
                const int count = qMin(perBlock, Rows - row);
                d.setFirstLineNumber(row + 1);
                d.setLineLength(LineBytes);
                d.setLineNumber(count);
                d.setGraphBufferType(1);
                d.setLineData(picture.mid(qsizetype(row) * LineBytes, qsizetype(count) * LineBytes));
                ok = d.LoadGraphics512() == 0;
            }
            d.setUseReceiptRibbon(true);
            d.setUseJournalRibbon(false);
            d.setUseSlipDocument(false);
            d.setFirstLineNumber(1);
            d.setLastLineNumber(Rows);
            d.setVertScale(1);
            d.setHorizScale(1);
            if (!ok || d.PrintGraphics512() != 0)
                ++failures;
        }
        const double ms = double(t.elapsed()) / pictures;
        out << QStringLiteral("embedded   picture %1x%2 loaded (%3 lines a command) and printed: %4 ms each (%5 pictures, %6 failed)\n")
                   .arg(Width).arg(Rows).arg(perBlock).arg(ms, 0, 'f', 1).arg(pictures).arg(failures);
        d.Disconnect();
        out.flush();
    }

    if (wanted("tcpreceipts"))
        // A till over TCP: the same receipts to a vkkt of its own, each closed receipt synced there.
        overTcp(bin, dir.path() + QStringLiteral("/tcpreceipts"), QStringLiteral("receipts"), [&](zelmor::Zelmor& d) {
            const int receipts = qMax(1, calls / 50);
            int failures = 0;
            const double rate = receiptsPerSecond(QStringLiteral("tcp receipts"), d, receipts, &failures);
            if (rate >= 0)
                out << QStringLiteral("tcp        receipts of 10 items: %1 receipts/s (%2 receipts, %3 failed)\n")
                           .arg(rate, 0, 'f', 1).arg(receipts).arg(failures);
        });

    if (wanted("tcp"))
        overTcp(bin, dir.path() + QStringLiteral("/server"), QStringLiteral("GetShortECRStatus"), [&](zelmor::Zelmor& d) {
            int failures = 0;
            const double rate = callsPerSecond(d, calls, &failures);
            out << QStringLiteral("tcp        GetShortECRStatus: %1 calls/s (%2 calls, %3 failed)\n").arg(rate, 0, 'f', 0).arg(calls).arg(failures);
        });

    if (wanted("documents")) {
        overTcp(bin, dir.path() + QStringLiteral("/documents"), QStringLiteral("read documents"),
                [&](zelmor::Zelmor& d) { readDocuments(QStringLiteral("tcp"), d, documents); });
        zelmor::Zelmor embedded; // a register of its own, with documents of its own
        readDocuments(QStringLiteral("embedded"), embedded, documents);
        embedded.Disconnect();
        out.flush();
    }

    if (wanted("startup")) {
        const int runs = 10;
        QElapsedTimer t;
        t.start();
        int ok = 0;
        for (int i = 0; i < runs; ++i) {
            QProcess ctl;
            ctl.start(bin + QStringLiteral("/zelmorctl"), {QStringLiteral("call"), QStringLiteral("GetShortECRStatus")});
            if (ctl.waitForFinished(10000) && ctl.exitCode() == 0)
                ++ok;
        }
        out << QStringLiteral("zelmorctl  start-up to first answer: %1 ms (mean of %2 runs, %3 ok)\n")
                   .arg(double(t.elapsed()) / runs, 0, 'f', 1).arg(runs).arg(ok);
    }

    if (wanted("connect"))
        connectionCost(bin, dir.path() + QStringLiteral("/config"), dir.path() + QStringLiteral("/connect"), 20);
    out.flush();
    return setupFailed ? 1 : 0;
}
