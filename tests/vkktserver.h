/*
 * Starts the vkkt program as a child process and reads its standard output until it has printed
 * every address that was asked for. The addresses are parsed into tcpPort, ptyPath with ptyCom,
 * and payUrl. start must return true before console or stop are of use. console writes one line to
 * the server's standard input and collects the reply up to a newline. The destructor kills a
 * process still running, so a test that never calls stop does not leave the server behind.
 */
#pragma once
// A vkkt server in a process of its own, on TCP (and a pseudo-terminal when asked for).
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

struct Server {
    QProcess proc;
    int tcpPort = 0;
    // The COM number printed with the pseudo-terminal; 0 until seen, and start waits for it only
    // when pty is true.
    int ptyCom = 0;
    QString ptyPath;
    QString payUrl; // the payment provider's, when it was given a port

    // launcher: a program (with its arguments) that runs the server, such as prlimit.
    bool start(const QString& dataDir, bool pty = true, bool announce = false, const QStringList& extra = {},
               QStringList launcher = {})
    {
        // Port 0 is passed so the server reports the port it took, which start then parses; the
        // program itself is looked up under ZELMOR_TEST_BIN.
        QStringList args{QStringLiteral("--data"), dataDir, QStringLiteral("--tcp-port"), QStringLiteral("0")};
        if (!announce)
            args << QStringLiteral("--no-announce");
        if (pty)
            args << QStringLiteral("--pty");
        args << extra;
        const QString vkkt = qEnvironmentVariable("ZELMOR_TEST_BIN") + QStringLiteral("/vkkt");
        if (launcher.isEmpty())
            proc.start(vkkt, args);
        else
            proc.start(launcher.takeFirst(), launcher + QStringList{vkkt} + args);
        if (!proc.waitForStarted(5000))
            return false;
        QByteArray text;
        QElapsedTimer t;
        t.start();
        static const QRegularExpression tcpRe(QStringLiteral("TCP 127\\.0\\.0\\.1:(\\d+)"));
        static const QRegularExpression ptyRe(QStringLiteral("PTY (\\S+) COM(\\d+)"));
        static const QRegularExpression payRe(QStringLiteral("PAY (http://\\S+)"));
        // The PAY line is waited for only when "--pay-port" came in through extra.
        const bool pay = args.contains(QStringLiteral("--pay-port"));
        // Output is accumulated and the whole text is matched again on each pass, so a line split
        // across two reads still matches; the loop gives up after 5 seconds or as soon as the
        // process has exited.
        while (t.elapsed() < 5000) {
            proc.waitForReadyRead(200);
            text += proc.readAllStandardOutput();
            const QString s = QString::fromUtf8(text);
            const auto m = tcpRe.match(s);
            const auto p = ptyRe.match(s);
            if (m.hasMatch())
                tcpPort = m.captured(1).toInt();
            if (p.hasMatch()) {
                ptyPath = p.captured(1);
                ptyCom = p.captured(2).toInt();
            }
            if (const auto u = payRe.match(s); u.hasMatch())
                payUrl = u.captured(1);
            // Done once the TCP port is known, plus the pseudo-terminal and the payment URL when
            // each was asked for.
            if (tcpPort && (!pty || ptyCom) && (!pay || !payUrl.isEmpty()))
                return true;
            if (proc.state() != QProcess::Running)
                return false;
        }
        return false;
    }
    // A line to the server's console and its answer.
    QString console(const QByteArray& line)
    {
        // Output left over from before is dropped, so the answer read below belongs to this line.
        proc.readAllStandardOutput();
        proc.write(line + '\n');
        QByteArray answer;
        QElapsedTimer t;
        t.start();
        // Reads until the answer ends in a newline or 5 seconds pass; a partial answer is returned
        // trimmed as it is.
        while (!answer.endsWith('\n') && t.elapsed() < 5000) {
            proc.waitForReadyRead(200);
            answer += proc.readAllStandardOutput();
        }
        return QString::fromUtf8(answer).trimmed();
    }
    void stop()
    {
        // terminate only asks the process to end; if it is still running at destruction, the
        // destructor kills it.
        proc.terminate();
        proc.waitForFinished(5000);
    }
    ~Server()
    {
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(3000);
        }
    }
};
