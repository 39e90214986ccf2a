// The register's storage: what a document command costs, and what a start with a full FN costs.
// Prints figures; never fails a build.
//   bench_storage fill DIR [DOCS]     an FN with DOCS documents (default 250000), made through the
//                                     device's control hook in large batches
//   bench_storage commands DIR [N]    N document commands (calculation-state reports), CPU and wall
//                                     time per command, and the state file's size
//   bench_storage start DIR           the time to load the register and read one document (run it
//                                     under /usr/bin/time -v for the resident memory)
#include "vkkt/core/device.h"
#include "vkkt/fn/fn.h"
#include "protocol/ffd.h"
#include "protocol/wire.h"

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
    reg.set(PropId::INN, QStringLiteral("7728168971"));
    reg.set(PropId::KKTRegistrationNumber, QStringLiteral("0000000001012345"));
    reg.set(PropId::TaxType, 1);
    reg.set(PropId::WorkMode, 0);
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        out << "usage: bench_storage fill|commands|start DIR [N]\n";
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
    out << "unknown mode " << a[1] << "\n";
    return 2;
}
