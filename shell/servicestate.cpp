/*
 * Finds a service's state by running "systemctl show" for its unit and reading LoadState and
 * ActiveState from the output. A query set with SetServiceQuery takes the place of the systemd
 * one.
 */
#include "shell/servicestate.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

class TSystemdQuery : public TServiceQuery {
public:
    TServiceState State(const QString& Name) override
    {
        const QString systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
        // Without systemctl on the search path there is nothing to ask, so the service counts as
        // not installed.
        if (systemctl.isEmpty())
            return TServiceState::NotInstalled;
        QProcess p;
        p.start(systemctl, {QStringLiteral("show"), QStringLiteral("--property=LoadState,ActiveState"), Name + QStringLiteral(".service")});
        // A run that exceeds 3 seconds, crashes or exits non-zero is killed and given up to a
        // second to end before the QProcess goes out of scope.
        if (!p.waitForFinished(3000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            p.kill();
            p.waitForFinished(1000);
            return TServiceState::NotInstalled;
        }
        QString load, active;
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
            // 10 and 12 are the lengths of the "LoadState=" and "ActiveState=" prefixes.
            if (line.startsWith(QStringLiteral("LoadState=")))
                load = line.mid(10).trimmed();
            else if (line.startsWith(QStringLiteral("ActiveState=")))
                active = line.mid(12).trimmed();
        }
        if (load != QStringLiteral("loaded"))
            return TServiceState::NotInstalled;
        // A loaded unit in any state other than "active" counts as stopped.
        return active == QStringLiteral("active") ? TServiceState::Running : TServiceState::Stopped;
    }
};

TServiceQuery* g_query = nullptr;

} // namespace

TServiceQuery& ServiceQuery()
{
    static TSystemdQuery systemd;
    // The systemd query is built on the first call. A null g_query selects it.
    return g_query ? *g_query : systemd;
}

void SetServiceQuery(TServiceQuery* Query) { g_query = Query; }
