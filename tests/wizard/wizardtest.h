/*
 * Test scaffolding shared by the wizard tests. ErrorCatcher swaps the wizard's error handler for
 * one that records each message for as long as the catcher lives. VkktServer launches the vkkt
 * binary found under ZELMOR_TEST_BIN and learns its ports from what the process prints.
 * ManualClock gives the driver a time that moves only through Sleep or Advance. sampleRecord fills
 * every field of a registration record. The helpers are used independently and share no state.
 */
#pragma once
// Helpers of the wizard's tests: the error box caught, and a vkkt server process on loopback.
#include "wizard/shell/guard.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <functional>

namespace wizardtest {

// Collects what would go to the error box.
struct ErrorCatcher {
    QStringList messages;
    // The handler is installed for the catcher's whole lifetime, and each message is appended in
    // arrival order.
    ErrorCatcher()
    {
        SetWizardErrorHandler([this](QWidget*, const QString& m) { messages << m; });
    }
    // Installing an empty handler at scope end stops later code from writing into a destroyed
    // catcher.
    ~ErrorCatcher() { SetWizardErrorHandler({}); }
};

// One server process per object. The ports are zero until start has read them from the process's
// output.
struct VkktServer {
    QProcess proc;
    int tcpPort = 0;
    int ptyCom = 0;

    // Port 0 lets the server pick a free TCP port, which is then parsed from its stdout. When
    // extra contains --pty, start also waits for the PTY line. It returns true only when every
    // port it waited for is known. It returns false when the process fails to start within 5 s,
    // exits early, or stays silent about its ports for 10 s.
    bool start(const QString& dataDir, const QStringList& extra = {})
    {
        QStringList args{QStringLiteral("--data"), dataDir, QStringLiteral("--tcp-port"), QStringLiteral("0")};
        args << extra;
        proc.start(qEnvironmentVariable("ZELMOR_TEST_BIN") + QStringLiteral("/vkkt"), args);
        if (!proc.waitForStarted(5000))
            return false;
        const bool pty = extra.contains(QStringLiteral("--pty"));
        static const QRegularExpression tcpRe(QStringLiteral("TCP 127\\.0\\.0\\.1:(\\d+)"));
        static const QRegularExpression ptyRe(QStringLiteral("PTY (\\S+) COM(\\d+)"));
        // Output is accumulated, so a line split across two reads still matches on a later pass.
        QByteArray text;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            proc.waitForReadyRead(200);
            text += proc.readAllStandardOutput();
            const QString s = QString::fromUtf8(text);
            if (const auto m = tcpRe.match(s); m.hasMatch())
                tcpPort = m.captured(1).toInt();
            if (const auto m = ptyRe.match(s); m.hasMatch())
                ptyCom = m.captured(2).toInt();
            if (tcpPort && (!pty || ptyCom))
                return true;
            // Checked after parsing, so a process that printed its ports and then exited still
            // counts as started.
            if (proc.state() != QProcess::Running)
                return false;
        }
        return false;
    }
    ~VkktServer()
    {
        // A polite terminate first gives the server a chance to save its state. A kill follows
        // only if it is still running after 5 s.
        if (proc.state() != QProcess::NotRunning) {
            proc.terminate();
            if (!proc.waitForFinished(5000)) {
                proc.kill();
                proc.waitForFinished(3000);
            }
        }
    }
};

} // namespace wizardtest

#include "driver/clock.h"

#include <atomic>

namespace wizardtest {

// Time that moves only when somebody sleeps (or the test says so).
class ManualClock : public TClock {
public:
    qint64 Ticks() const override { return FTicks; }
    // Sleeping advances time by exactly the requested amount. FOnSleep lets a test act at the
    // moment the driver waits, for example to change the device or stop a loop.
    void Sleep(int ms) override
    {
        FTicks += ms;
        ++FSleeps;
        if (FOnSleep)
            FOnSleep();
    }
    // The calendar time is a fixed starting point plus the ticks, so Now and Ticks always move
    // together.
    QDateTime Now() const override { return QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addMSecs(FTicks); }
    void Advance(qint64 ms) { FTicks += ms; }
    int Sleeps() const { return FSleeps; }
    std::function<void()> FOnSleep;

private:
    std::atomic<qint64> FTicks{1000000};
    std::atomic<int> FSleeps{0};
};

} // namespace wizardtest

#include "protocol/innrnm.h"
#include "wizard/controller/regparams.h"

namespace wizardtest {

// Registration data that pass every check, for the register with this factory number.
inline TRegParams sampleRecord(bool firstTime, bool newFN, const QString& inn, const QString& serial)
{
    // The RNM is computed from the INN and the register's serial, so it matches the register the
    // record is written to.
    TRegParams p;
    p.FirstTime = firstTime;
    p.NewFN = newFN;
    p.OFDEnabled = true;
    p.INN = inn;
    p.RNM = MakeRNM(QStringLiteral("1"), inn, serial);
    p.User = QStringLiteral("ООО Ромашка");
    p.Cashier = QStringLiteral("Иванова А. Б.");
    p.Address = QStringLiteral("г. Москва, ул. Садовая, 1");
    p.PayPlace = QStringLiteral("Магазин");
    p.SenderEmail = QStringLiteral("kassa@example.ru");
    p.TaxOfficeURL = QStringLiteral("www.nalog.gov.ru");
    p.OFDName = QStringLiteral("ОФД Пример");
    p.OFDINN = QStringLiteral("7704211201");
    p.OFDUrl = QStringLiteral("ofd.example.ru");
    p.OFDServer = QStringLiteral("k-server.example.ru");
    p.OFDPort = 7777;
    p.FFD = 2;
    p.TaxSystem = 1;
    p.WorkMode = 0;
    p.WorkModeEx = 0;
    p.Agent = 0;
    p.ReasonCode = 3;
    return p;
}

} // namespace wizardtest
