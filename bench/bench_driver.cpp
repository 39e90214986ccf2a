// Driver call rates and start-up time. Prints figures; never fails a build.
//   bench_driver [--calls N]
// Measures GetShortECRStatus per second over the embedded link and over TCP to a vkkt server
// started here, receipts of ten items per second on the embedded register, and the start-up of
// zelmorctl to its first answer.
#include "protocol/innrnm.h"
#include "zelmor/zelmor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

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

// Receipts of ten items, opened and closed, per second; the register is registered first.
double receiptsPerSecond(zelmor::Zelmor& d, int receipts, int* failures)
{
    d.setPassword(30);
    d.ReadSerialNumber(); // the FN checks the RNM against the factory number
    d.setINN(QStringLiteral("7728168971"));
    d.setKKTRegistrationNumber(MakeRNM(QStringLiteral("1"), d.INN(), d.SerialNumber()));
    d.setTaxType(1);
    d.setWorkMode(0);
    d.FNBuildRegistrationReport(); // refused when the register was registered before: that is fine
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

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    int calls = 5000;
    const QStringList args = app.arguments();
    const int idx = args.indexOf(QStringLiteral("--calls"));
    if (idx > 0 && idx + 1 < args.size())
        calls = qMax(1, args[idx + 1].toInt());
    const QString bin = QCoreApplication::applicationDirPath();

    {
        zelmor::Zelmor d;
        int failures = 0;
        const double rate = callsPerSecond(d, calls, &failures);
        out << QStringLiteral("embedded   GetShortECRStatus: %1 calls/s (%2 calls, %3 failed)\n").arg(rate, 0, 'f', 0).arg(calls).arg(failures);
        const int receipts = qMax(1, calls / 50);
        int receiptFailures = 0;
        const double receiptRate = receiptsPerSecond(d, receipts, &receiptFailures);
        out << QStringLiteral("embedded   receipts of 10 items: %1 receipts/s (%2 receipts, %3 failed)\n")
                   .arg(receiptRate, 0, 'f', 1).arg(receipts).arg(receiptFailures);
        d.Disconnect();
    }

    QProcess server;
    server.start(bin + QStringLiteral("/vkkt"), {QStringLiteral("--data"), dir.path() + QStringLiteral("/server"),
                                                  QStringLiteral("--tcp-port"), QStringLiteral("0"), QStringLiteral("--no-announce")});
    int port = 0;
    if (server.waitForStarted(5000)) {
        QElapsedTimer t;
        t.start();
        QByteArray text;
        static const QRegularExpression re(QStringLiteral("TCP 127\\.0\\.0\\.1:(\\d+)"));
        while (port == 0 && t.elapsed() < 5000 && server.waitForReadyRead(500)) {
            text += server.readAllStandardOutput();
            const auto m = re.match(QString::fromUtf8(text));
            if (m.hasMatch())
                port = m.captured(1).toInt();
        }
    }
    if (port == 0) {
        out << "tcp        GetShortECRStatus: vkkt did not start\n";
    } else {
        zelmor::Zelmor d;
        d.setConnectionType(6);
        d.setIPAddress(QStringLiteral("127.0.0.1"));
        d.setTCPPort(port);
        int failures = 0;
        const double rate = callsPerSecond(d, calls, &failures);
        out << QStringLiteral("tcp        GetShortECRStatus: %1 calls/s (%2 calls, %3 failed)\n").arg(rate, 0, 'f', 0).arg(calls).arg(failures);
    }
    server.terminate();
    server.waitForFinished(3000);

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
    out.flush();
    return 0;
}
