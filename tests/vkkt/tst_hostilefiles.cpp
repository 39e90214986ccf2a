// Hostile files in the data folder, through `vkkt` and through the embedded driver (zelmorctl):
// each data file cut short, with a bit flipped or a digit changed, missing, a link to /dev/zero,
// a FIFO or a folder. The register refuses to start, naming the file, and changes nothing; it
// never hangs nor crashes. Where a case is no damage (the tape's end lost to a power cut, a
// torn last record of the printer's log) it starts.
#include "devicecall.h"
#include "testenv.h"
#include "vkkt/core/device.h"
#include "zelmor/zelmor.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace zelmor;
using vkkt::Device;

namespace {

QString bin(const char* name) { return qEnvironmentVariable("ZELMOR_TEST_BIN") + u'/' + QLatin1String(name); }

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each entry of the folder: a regular file's digest, or what else stands there. Never opens a
// FIFO or follows a link.
QMap<QString, QByteArray> digests(const QString& dir)
{
    QMap<QString, QByteArray> out;
    for (const QString& name : QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name == u"device.lock")
            continue;
        const QString path = QDir(dir).filePath(name);
        struct stat st{};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        if (S_ISREG(st.st_mode))
            out[name] = QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256);
        else if (S_ISLNK(st.st_mode))
            out[name] = "link:" + QFile::encodeName(QFile::symLinkTarget(path));
        else
            out[name] = "mode:" + QByteArray::number(st.st_mode, 8);
    }
    return out;
}

bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& f : QDir(from).entryList(QDir::Files))
        if (f != u"device.lock" && !QFile::copy(QDir(from).filePath(f), QDir(to).filePath(f)))
            return false;
    return true;
}

// A line of a JSON-lines file changed in place: a bit of a character flipped, or a digit changed.
bool damageLine(const QString& path, int line, bool digit)
{
    QByteArray data = readAll(path);
    qsizetype at = 0;
    for (int i = 0; i < line; ++i)
        at = data.indexOf('\n', at) + 1;
    qsizetype end = data.indexOf('\n', at);
    if (end < 0)
        end = data.size(); // the state file: one line without its newline
    if (at <= 0 && line > 0)
        return false;
    qsizetype pos = at + (end - at) / 2;
    if (digit) {
        pos = at;
        while (pos < end && !(data[pos] >= '0' && data[pos] <= '9'))
            ++pos;
        if (pos >= end)
            return false;
        data[pos] = data[pos] == '9' ? '0' : char(data[pos] + 1);
    } else {
        data[pos] = char(data[pos] ^ 0x04);
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

} // namespace

class TstHostileFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_template;

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        // A register with documents, a tape and records in the printer's log.
        m_template = m_root.filePath(QStringLiteral("template"));
        Device d(m_template);
        auto run = [&](MethodId id, const FieldValues& in = {}) { return devicecall::call(d, id, in, 30).error; };
        FieldValues reg;
        reg.set(PropId::INN, QStringLiteral("7728168971"));
        reg.set(PropId::KKTRegistrationNumber, QStringLiteral("0000000001063583"));
        reg.set(PropId::TaxType, 1);
        reg.set(PropId::WorkMode, 0);
        QCOMPARE(run(MethodId::FNBuildRegistrationReport, reg), 0);
        for (int i = 0; i < 2; ++i) {
            FieldValues open;
            open.set(PropId::CheckType, 0);
            QCOMPARE(run(MethodId::OpenCheck, open), 0);
            FieldValues item;
            item.set(PropId::CheckType, 1);
            item.set(PropId::StringForPrinting, QStringLiteral("Товар"));
            item.setCurrency(PropId::Price, Currency::fromUnits(10));
            item.set(PropId::Quantity, 1.0);
            item.set(PropId::Tax1, 1);
            item.set(PropId::PaymentTypeSign, 4);
            item.set(PropId::PaymentItemSign, 1);
            QCOMPARE(run(MethodId::FNOperation, item), 0);
            FieldValues close;
            close.setCurrency(PropId::Summ1, Currency::fromUnits(10));
            close.set(PropId::TaxType, 1);
            QCOMPARE(run(MethodId::FNCloseCheckEx, close), 0);
        }
        FieldValues text;
        text.set(PropId::StringForPrinting, QStringLiteral("строка"));
        text.set(PropId::UseReceiptRibbon, true);
        QCOMPARE(run(MethodId::PrintString, text), 0);
        QCOMPARE(run(MethodId::PrintString, text), 0);
        QVERIFY(QFileInfo(QDir(m_template).filePath(QStringLiteral("printer.log"))).size() > 0);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("viaDriver");
        QTest::addColumn<bool>("starts");
        const QStringList files{QStringLiteral("device.json"), QStringLiteral("fn archive"), QStringLiteral("tape.jsonl"),
                                QStringLiteral("printer.log"), QStringLiteral("fn index"), QStringLiteral("sdcard-0.bin")};
        const QStringList damages{QStringLiteral("truncated"), QStringLiteral("bit flipped"), QStringLiteral("changed digit"),
                                  QStringLiteral("missing"), QStringLiteral("link to /dev/zero"), QStringLiteral("FIFO"), QStringLiteral("folder")};
        for (const QString& file : files) {
            for (const QString& damage : damages) {
                const bool content = damage == u"truncated" || damage == u"bit flipped" || damage == u"changed digit" || damage == u"missing";
                // The index holds nothing of its own (it is rebuilt from the archive); the SD card's
                // images are raw bytes the state sizes, without records to check.
                if (content && (file == u"fn index" || file == u"sdcard-0.bin"))
                    continue;
                // The tape is not synced line by line, so its end may be lost to a power cut; the
                // printer's log has a torn last record after a kill, and none after a whole save.
                const bool starts = (file == u"tape.jsonl" && damage == u"truncated")
                                    || (file == u"printer.log" && (damage == u"truncated" || damage == u"missing"));
                for (const bool viaDriver : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(file, damage, viaDriver ? QStringLiteral("driver") : QStringLiteral("vkkt"))))
                        << file << damage << viaDriver << starts;
            }
        }
    }
    void refused()
    {
        QFETCH(QString, file);
        QFETCH(QString, damage);
        QFETCH(bool, viaDriver);
        QFETCH(bool, starts);
        static int n = 0;
        const QString base = m_root.filePath(QStringLiteral("case%1").arg(++n));
        // The embedded register's folder under the driver's user data.
        const QString dir = viaDriver ? base + QStringLiteral("/data/VARNOK/Zelmor/vkkt") : base;
        QVERIFY(copyFolder(m_template, dir));
        QString path;
        if (file == u"fn archive" || file == u"fn index") {
            const QStringList f = QDir(dir).entryList({QStringLiteral("fn-*.jsonl")}, QDir::Files);
            QCOMPARE(f.size(), 1);
            path = QDir(dir).filePath(f.first()) + (file == u"fn index" ? QStringLiteral(".idx") : QString());
        } else {
            path = QDir(dir).filePath(file);
        }
        QVERIFY(QFileInfo::exists(path));
        const QByteArray native = QFile::encodeName(path);
        if (damage == u"truncated") {
            // The archive into its documents (past them lies the state its last write left).
            const QByteArray data = readAll(path);
            const qint64 size = file == u"fn archive" ? data.lastIndexOf('\n', data.size() - 2) - 10 : data.size() * 2 / 3;
            QVERIFY(QFile(path).resize(size));
        } else if (damage == u"bit flipped" || damage == u"changed digit") {
            // The newest document (read at every start: the last line is the state written
            // after it); the tape's and the log's first line.
            const int line = file == u"fn archive" ? int(readAll(path).count('\n')) - 2 : 0;
            QVERIFY(damageLine(path, line, damage == u"changed digit"));
        } else {
            QVERIFY(QFile::remove(path));
            if (damage == u"link to /dev/zero")
                QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
            else if (damage == u"FIFO")
                QCOMPARE(::mkfifo(native.constData(), 0644), 0);
            else if (damage == u"folder")
                QVERIFY(QDir().mkdir(path));
        }
        const auto before = digests(dir);

        QProcess p;
        if (viaDriver) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_DATA_HOME"), base + QStringLiteral("/data"));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), base + QStringLiteral("/config"));
            p.setProcessEnvironment(env);
            p.start(bin("zelmorctl"), {QStringLiteral("set"), QStringLiteral("Password=30"), QStringLiteral("call"), QStringLiteral("GetShortECRStatus")});
        } else {
            p.start(bin("vkkt"), {QStringLiteral("--data"), dir, QStringLiteral("--tcp-port"), QStringLiteral("0"), QStringLiteral("--no-announce"),
                                  QStringLiteral("--pay-port"), QStringLiteral("off")});
        }
        QVERIFY(p.waitForStarted(5000));
        QByteArray output;
        QElapsedTimer t;
        t.start();
        // A register that starts says so (vkkt) or answers (the driver); one that refuses exits.
        while (p.state() != QProcess::NotRunning && t.elapsed() < 20000 && !output.contains("TCP 127.0.0.1:")) {
            p.waitForReadyRead(100);
            output += p.readAllStandardOutput() + p.readAllStandardError();
        }
        const bool running = p.state() != QProcess::NotRunning;
        if (running) {
            p.terminate();
            if (!p.waitForFinished(5000))
                p.kill();
            p.waitForFinished(3000);
        }
        output += p.readAllStandardOutput() + p.readAllStandardError();
        const QString text = QString::fromUtf8(output);
        QVERIFY2(!running || output.contains("TCP 127.0.0.1:"), "neither started nor refused: hangs");
        QVERIFY2(p.exitStatus() == QProcess::NormalExit || running, qPrintable(QStringLiteral("crashed: ") + text));
        const bool started = viaDriver ? p.exitCode() == 0 : output.contains("TCP 127.0.0.1:");
        QVERIFY2(started == starts, qPrintable(text));
        if (!starts) {
            QVERIFY2(text.contains(path), qPrintable(QStringLiteral("%1 not named in:\n%2").arg(path, text)));
            QCOMPARE(digests(dir), before);
        }
    }
};

QTEST_GUILESS_MAIN(TstHostileFiles)
#include "tst_hostilefiles.moc"
