// The register's storage: what a document command costs, and what a start with a full FN costs.
// Prints figures; never fails a build.
//   bench_storage fill DIR [DOCS]     an FN with DOCS documents (default 250000), made through the
//                                     device's control hook in large batches
//   bench_storage commands DIR [N]    N document commands (calculation-state reports), CPU and wall
//                                     time per command, and the state file's size
//   bench_storage start DIR           the time to load the register and read one document (run it
//                                     under /usr/bin/time -v for the resident memory)
//   bench_storage receiptdb DIR [N]   the driver's receipt database: N documents (default 100000)
//                                     inserted in shifts of 200, then looked up by number and walked
//                                     by shift
#include "vkkt/core/device.h"
#include "vkkt/fn/fn.h"
#include "protocol/ffd.h"
#include "../tests/userdata.h"
#include "protocol/innrnm.h"
#include "protocol/wire.h"
#include "zelmor/receiptdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <ctime>
#include <sys/resource.h>

using namespace zelmor;

namespace {

QTextStream out(stdout);

int call(vkkt::Device& d, MethodId id, const FieldValues& in = {})
{
    const MethodInfo& m = methodInfo(id);
    const QByteArray answer = d.process(wire::encodeCommand(m, 30, in));
    return answer.isEmpty() ? -1 : quint8(answer[0]);
}

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// User and system CPU of this process so far, ms: the system part is mostly the fsyncs.
std::pair<double, double> cpuSplitMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return {ms(u.ru_utime), ms(u.ru_stime)};
}

int fill(const QString& dir, int docs)
{
    vkkt::Device d(dir);
    FieldValues reg;
    // The FN checks the registration number's check digits against the INN and the factory number.
    const QString inn = QStringLiteral("7700000009");
    reg.set(PropId::INN, inn);
    reg.set(PropId::KKTRegistrationNumber, MakeRNM(QStringLiteral("1"), inn, d.serialNumber()));
    reg.set(PropId::TaxType, 1);
    reg.set(PropId::WorkMode, 0);
    userdata::fill(d);
    if (call(d, MethodId::FNBuildRegistrationReport, reg) != 0 || call(d, MethodId::OpenSession) != 0) {
        out << "the FN could not be registered\n";
        return 1;
    }
    QElapsedTimer t;
    t.start();
    auto* fn = d.module<vkkt::FiscalStorage>();
    while (int(fn->lastDocumentNumber()) < docs) {
        d.control([&](vkkt::Device&) {
            for (int i = 0; i < 10000 && int(fn->lastDocumentNumber()) < docs; ++i) {
                vkkt::FnStamp stamp;
                fn->receipt(ffd::DocReceipt, 1, Currency::fromKopecks(100 * (i % 1000 + 1)), {}, stamp);
            }
        });
        out << "\r" << fn->lastDocumentNumber() << " documents" << Qt::flush;
    }
    out << "\nfilled in " << t.elapsed() << " ms\n";
    return 0;
}

int commands(const QString& dir, int n)
{
    vkkt::Device d(dir);
    const double cpu0 = cpuMs();
    const auto split0 = cpuSplitMs();
    QElapsedTimer t;
    t.start();
    int failed = 0;
    for (int i = 0; i < n; ++i)
        failed += call(d, MethodId::FNBuildCalculationStateReport) != 0;
    const double cpu = cpuMs() - cpu0;
    const auto split = cpuSplitMs();
    out << n << " document commands (" << failed << " refused): " << QString::number(cpu / n, 'f', 3) << " ms CPU ("
        << QString::number((split.first - split0.first) / n, 'f', 3) << " user, " << QString::number((split.second - split0.second) / n, 'f', 3)
        << " system), "
        << QString::number(double(t.elapsed()) / n, 'f', 3) << " ms wall per command\n";
    const double rel0 = cpuMs();
    // A release of an unchanged device.
    const bool flushed = d.flush();
    out << "release: " << QString::number(cpuMs() - rel0, 'f', 3) << " ms CPU (" << (flushed ? "ok" : "failed") << ")\n";
    for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files))
        out << "  " << fi.fileName() << ": " << fi.size() << " bytes\n";
    return 0;
}

int start(const QString& dir)
{
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuMs();
    vkkt::Device d(dir);
    const qint64 loaded = t.nsecsElapsed();
    auto* fn = d.module<vkkt::FiscalStorage>();
    const quint32 last = fn->lastDocumentNumber();
    FieldValues in;
    in.set(PropId::DocumentNumber, qint64(last / 2 + 1));
    const int rc = call(d, MethodId::FNFindDocument, in);
    const qint64 read = t.nsecsElapsed() - loaded;
    out << "start with " << last << " documents: " << QString::number(loaded / 1e6, 'f', 1) << " ms ("
        << QString::number(cpuMs() - cpu0, 'f', 1) << " ms CPU); one document read: " << QString::number(read / 1e6, 'f', 2)
        << " ms (answer " << rc << ")" << (d.loadError().isEmpty() ? QString() : QStringLiteral("; ") + d.loadError()) << "\n";
    return 0;
}

int receiptDb(const QString& dir, int n)
{
    zelmor::ReceiptDatabase db(dir);
    if (!db.open()) {
        out << db.error() << "\n";
        return 1;
    }
    const QString fn = QStringLiteral("9999078900000001");
    const QString text = QStringLiteral("КАССОВЫЙ ЧЕК\nПРИХОД\nТовар 1 x 100.00\nИТОГ =100.00\n").repeated(4);
    QElapsedTimer t;
    t.start();
    // As the driver stores them: one document per transaction, for the first thousand; the rest in
    // batches (a re-read of the FN).
    const int single = qMin(n, 1000);
    for (int i = 1; i <= single; ++i) {
        zelmor::DbDocument d{fn, quint32(i), quint32(i / 200 + 1), QDateTime::currentDateTime(), 1,
                             zelmor::Currency::fromUnits(100), QString::number(i), QByteArray(300, 'x'), text};
        db.put(d);
    }
    const qint64 singleNs = t.nsecsElapsed();
    t.restart();
    QList<zelmor::DbDocument> batch;
    for (int i = single + 1; i <= n; ++i) {
        batch.append({fn, quint32(i), quint32(i / 200 + 1), QDateTime::currentDateTime(), 1, zelmor::Currency::fromUnits(100),
                      QString::number(i), QByteArray(300, 'x'), text});
        if (batch.size() == 5000 || i == n) {
            db.put(batch);
            batch.clear();
        }
    }
    const qint64 batchNs = t.nsecsElapsed();
    t.restart();
    const int lookups = 20000;
    int found = 0;
    for (int i = 0; i < lookups; ++i)
        found += db.find(fn, quint32(1 + (quint64(i) * 7919) % quint64(n))).has_value();
    const qint64 findNs = t.nsecsElapsed();
    t.restart();
    int walked = 0;
    const int shifts = qMin(100, n / 200 + 1);
    for (int s = 1; s <= shifts; ++s)
        walked += int(db.shift(fn, quint32(s)).size());
    const qint64 walkNs = t.nsecsElapsed();
    out << "receipt database, " << db.count(fn) << " documents, " << QFileInfo(db.path()).size() / (1024 * 1024) << " MiB\n"
        << "  insert one per transaction: " << QString::number(single / (singleNs / 1e9), 'f', 0) << " documents/s\n"
        << "  insert in batches of 5000: " << QString::number((n - single) / qMax(1e-9, batchNs / 1e9), 'f', 0) << " documents/s\n"
        << "  look up by number: " << QString::number(lookups / (findNs / 1e9), 'f', 0) << " lookups/s (" << found << " found)\n"
        << "  walk a shift: " << QString::number(walkNs / 1e6 / shifts, 'f', 2) << " ms per shift (" << walked << " documents)\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        out << "usage: bench_storage fill|commands|start|receiptdb DIR [N]\n";
        return 2;
    }
    const QString dir = a[2];
    const int n = a.size() > 3 ? a[3].toInt() : 0;
    if (a[1] == u"fill")
        return fill(dir, n > 0 ? n : 250000);
    if (a[1] == u"commands")
        return commands(dir, n > 0 ? n : 200);
    if (a[1] == u"start")
        return start(dir);
    if (a[1] == u"receiptdb")
        return receiptDb(dir, n > 0 ? n : 100000);
    out << "unknown mode " << a[1] << "\n";
    return 2;
}
