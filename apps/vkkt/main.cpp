// The virtual cash register as a server: TCP on the loopback address and a pseudo-terminal.
#include "vkkt/server/console.h"
#include "protocol/firmwarefile.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/payments/provider.h"
#include "vkkt/print/tape.h"
#include "vkkt/service/dumps.h"
#include "vkkt/server/server.h"
#include "zelmor/driversettings.h"
#include "zelmor/portmap.h"
#include "zelmor/tapewindow.h"
#include "zelmor/zelmor.h"

#include <memory>

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Self-pipe for signals: the handler writes to end 1 and a QSocketNotifier watches end 0. Both
// ends stay -1 unless socketpair succeeds, and the handlers are installed only in that case.
int signalPipe[2] = {-1, -1};
// The handler only writes one byte, which write() may do inside a signal handler. The actual quit
// happens later in the event loop, which lets app.exec() return normally. The (void)! discards
// write's result without a warning.
void onSignal(int)
{
    const char c = 1;
    (void)!::write(signalPipe[1], &c, 1);
}
} // namespace

// The printed paper as dots, one pixel each: the whole roll or its last centimetres (8 dots a
// millimetre).
int exportTapeImage(vkkt::Device& device, const QString& path, int lastCm, QTextStream& err)
{
    // The tape view has scale 1.0, so one device dot becomes one image pixel.
    zelmor::TapeView view;
    view.setScale(1.0);
    qint64 from = 0;
    // The tape is fetched in chunks until it is exhausted. Each chunk reports its first index, its
    // items and the total, and the next request starts just past it. Example: with 250 items
    // handed out 100 at a time, from goes 0, 100, 200, 250, and then 250 >= 250 stops the loop. An
    // empty chunk also stops it, so the loop cannot spin forever.
    for (;;) {
        const vkkt::TapeChunk chunk = device.tapeChunk(from);
        // The print width and fonts are taken from the first chunk only, before any items are
        // appended.
        if (from == 0)
            view.setChunkInfo(chunk.printWidth, chunk.fonts);
        view.append(chunk.items);
        from = chunk.first + chunk.items.size();
        if (chunk.items.isEmpty() || from >= chunk.total)
            break;
    }
    QImage img = view.render();
    // 8 dots a millimetre gives 80 dots a centimetre. Example: lastCm 5 keeps the bottom 400 rows,
    // copied from height-400. When the image is shorter than that, or lastCm is 0, the whole roll
    // is saved.
    constexpr int DotsPerCm = 80;
    if (lastCm > 0 && img.height() > lastCm * DotsPerCm)
        img = img.copy(0, img.height() - lastCm * DotsPerCm, img.width(), lastCm * DotsPerCm);
    // The 1 returned here becomes main's exit status.
    if (!img.save(path, "PNG")) {
        err << "vkkt: не удалось сохранить " << path << "\n";
        return 1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    zelmor::pinLocalTimeZone();
    // The paper tape window needs a GUI application; the server itself does not.
    bool tape = false;
    bool exportTape = false;
    // The raw argv is scanned because the application class must be chosen before any application
    // object exists. startsWith also catches the "--export-tape=FILE" form.
    for (int i = 1; i < argc; ++i) {
        tape = tape || QByteArray(argv[i]) == "--tape";
        exportTape = exportTape || QByteArray(argv[i]).startsWith("--export-tape");
    }
    // Drawing the tape into a file needs no screen.
    if (exportTape && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Exporting also gets a full QApplication, so that the tape view is drawn under a GUI
    // application (offscreen when no platform is set).
    tape = tape || exportTape;
    // The holder owns whichever application class was chosen; app is only a reference to it.
    std::unique_ptr<QCoreApplication> appHolder;
    if (tape)
        appHolder = std::make_unique<QApplication>(argc, argv);
    else
        appHolder = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *appHolder;
    QCoreApplication::setApplicationName(QStringLiteral("vkkt"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRENTA_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Виртуальная ККТ: сервер TCP и псевдотерминала"));
    // showHelp and showVersion end the process themselves: help exits with status 0, and version
    // exits with 0 too.
    const QCommandLineOption helpOpt = parser.addHelpOption();
    const QCommandLineOption versionOpt = parser.addVersionOption();
    QCommandLineOption dataOpt(QStringLiteral("data"), QStringLiteral("Папка данных устройства."), QStringLiteral("DIR"));
    // Port 0 lets the system pick a free port. The port actually bound is printed later from
    // server.tcpPort().
    QCommandLineOption portOpt(QStringLiteral("tcp-port"), QStringLiteral("TCP-порт на 127.0.0.1 (0 - любой свободный)."),
                               QStringLiteral("N"), QStringLiteral("7778"));
    QCommandLineOption ptyOpt(QStringLiteral("pty"), QStringLiteral("Открыть псевдотерминал и зарегистрировать его как COM-порт."));
    QCommandLineOption noAnnounceOpt(QStringLiteral("no-announce"), QStringLiteral("Не объявлять устройство по UDP."));
    QCommandLineOption tapeOpt(QStringLiteral("tape"), QStringLiteral("Показать окно чековой ленты."));
    QCommandLineOption profileOpt(QStringLiteral("profile"), QStringLiteral("Модель: %1.").arg(vkkt::profileNames().join(QStringLiteral(", "))), QStringLiteral("NAME"));
    QCommandLineOption maxClientsOpt(QStringLiteral("max-clients"), QStringLiteral("Наибольшее число TCP-соединений."), QStringLiteral("N"),
                                     QString::number(vkkt::Server::DefaultMaxClients));
    // The default is DefaultIdleTimeoutMs converted to whole seconds by integer division. It is
    // multiplied back by 1000 when passed to the server.
    QCommandLineOption idleOpt(QStringLiteral("idle-timeout"), QStringLiteral("Закрывать TCP-соединение без обмена через столько секунд (0 - никогда)."),
                               QStringLiteral("S"), QString::number(vkkt::Server::DefaultIdleTimeoutMs / 1000));
    QCommandLineOption payPortOpt(QStringLiteral("pay-port"),
                                  QStringLiteral("HTTP-порт виртуального сервиса оплаты на 127.0.0.1 (0 - любой свободный, off - не запускать)."),
                                  QStringLiteral("N"), QStringLiteral("7779"));
    QCommandLineOption exportOpt(QStringLiteral("export-tape"), QStringLiteral("Сохранить ленту в PNG (точка на точку) и выйти."),
                                 QStringLiteral("FILE"));
    QCommandLineOption lastCmOpt(QStringLiteral("last-cm"), QStringLiteral("Только последние N сантиметров ленты (0 - вся)."),
                                 QStringLiteral("N"), QStringLiteral("0"));
    QCommandLineOption firmwareImageOpt(QStringLiteral("firmware-image"),
                                   QStringLiteral("Сохранить образ прошивки ККТ (эталон для сравнения с дампом памяти программ) и выйти."),
                                   QStringLiteral("FILE"));
    QCommandLineOption firmwareOpt(QStringLiteral("make-firmware"),
                                   QStringLiteral("Записать файл прошивки для модели этой ККТ (версия --firmware-version, сборка --firmware-build) и выйти."),
                                   QStringLiteral("FILE"));
    QCommandLineOption firmwareVersionOpt(QStringLiteral("firmware-version"), QStringLiteral("Версия прошивки в файле."), QStringLiteral("TEXT"),
                                          QStringLiteral("C.5"));
    QCommandLineOption firmwareBuildOpt(QStringLiteral("firmware-build"), QStringLiteral("Номер сборки прошивки в файле."), QStringLiteral("N"),
                                        QStringLiteral("41300"));
    // --tape and --export-tape were already read from argv, but they must still be registered
    // here, or parse() would reject them as unknown.
    parser.addOptions({dataOpt, portOpt, ptyOpt, noAnnounceOpt, profileOpt, tapeOpt, maxClientsOpt, idleOpt, payPortOpt, exportOpt, lastCmOpt, firmwareOpt,
                       firmwareVersionOpt, firmwareBuildOpt, firmwareImageOpt});
    // A usage error exits with 2, as the bad values below do.
    if (!parser.parse(app.arguments())) {
        err << "vkkt: " << parser.errorText() << "\n";
        return 2;
    }
    if (parser.isSet(helpOpt))
        parser.showHelp(0);
    if (parser.isSet(versionOpt))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty()) {
        err << "vkkt: лишние аргументы: " << parser.positionalArguments().join(u' ') << "\n";
        return 2;
    }

    bool ok = false;
    // A value that is not a number leaves ok false and fails just like one outside 0..65535.
    const int port = parser.value(portOpt).toInt(&ok);
    if (!ok || port < 0 || port > 65535) {
        err << "vkkt: неверный TCP-порт: " << parser.value(portOpt) << "\n";
        return 2;
    }
    // Only the exact lowercase word "off" disables the payment service. Anything else must be a
    // port number.
    const bool payOff = parser.value(payPortOpt) == u"off";
    const int payPort = payOff ? 0 : parser.value(payPortOpt).toInt(&ok);
    if (!payOff && (!ok || payPort < 0 || payPort > 65535)) {
        err << "vkkt: неверный порт сервиса оплаты: " << parser.value(payPortOpt) << "\n";
        return 2;
    }
    const int maxClients = parser.value(maxClientsOpt).toInt(&ok);
    if (!ok || maxClients < 1) {
        err << "vkkt: неверное число соединений: " << parser.value(maxClientsOpt) << "\n";
        return 2;
    }
    const int idleSeconds = parser.value(idleOpt).toInt(&ok);
    // The limit is 86400 seconds. Converted to milliseconds that is 86,400,000, which still fits
    // in an int.
    if (!ok || idleSeconds < 0 || idleSeconds > 24 * 3600) {
        err << "vkkt: неверное время простоя: " << parser.value(idleOpt) << "\n";
        return 2;
    }
    const QString dataDir = parser.isSet(dataOpt) ? parser.value(dataOpt) : zelmor::embeddedDataPath();
    QString error;
    // A null lease means the data folder could not be taken. That is a runtime failure, so the
    // exit status is 1, not 2.
    auto lease = vkkt::leaseDevice(dataDir, &error);
    if (!lease) {
        err << "vkkt: " << error << "\n";
        return 1;
    }
    // The profile is applied before the firmware and export branches below, so they use the chosen
    // model. setProfile is called only when the model actually changes.
    if (parser.isSet(profileOpt)) {
        const QString profile = parser.value(profileOpt);
        if (!vkkt::profileNames().contains(profile)) {
            err << "vkkt: неизвестная модель: " << profile << "\n";
            return 2;
        }
        if (lease->device().profile().name != profile)
            lease->device().setProfile(profile);
    }

    // Only one of the one-shot actions runs: firmware image first, then make-firmware, then tape
    // export. QSaveFile replaces the target only on a successful commit, so a failed write leaves
    // any existing file as it was.
    if (parser.isSet(firmwareImageOpt)) {
        QSaveFile f(parser.value(firmwareImageOpt));
        const QByteArray image = vkkt::firmwareImage(lease->device().profile());
        if (!f.open(QIODevice::WriteOnly) || f.write(image) != image.size() || !f.commit()) {
            err << "vkkt: " << parser.value(firmwareImageOpt) << ": " << f.errorString() << "\n";
            return 1;
        }
        return 0;
    }
    if (parser.isSet(firmwareOpt)) {
        const QString version = parser.value(firmwareVersionOpt);
        const qlonglong build = parser.value(firmwareBuildOpt).toLongLong(&ok);
        // The version must be non-empty and at most firmware::VersionSize characters long. The
        // build must fit in 32 bits (0 to 4294967295), since it is narrowed to quint32 below.
        if (version.isEmpty() || version.size() > firmware::VersionSize || !ok || build < 0 || build > 0xFFFFFFFFLL) {
            err << "vkkt: неверная версия или сборка прошивки\n";
            return 2;
        }
        // A program image of its own for each version: what the register checks is the header's CRC.
        QByteArray body(64 * 1024, Qt::Uninitialized);
        // The body is derived only from the build number, so the same build always gives the same
        // 64 KiB body. The +1 keeps the seed from being 0: build 0 starts from x = 1.
        quint32 x = quint32(build) * 2654435761u + 1;
        for (char& c : body) {
            // Each step of the linear congruential generator advances x, and each byte takes the
            // top 8 bits of the new state.
            x = x * 1103515245u + 12345u;
            c = char(x >> 24);
        }
        QSaveFile f(parser.value(firmwareOpt));
        // The header also carries the model id of the leased device and today's date.
        const QByteArray file = firmware::buildFile(lease->device().profile().modelId, version, quint32(build), QDate::currentDate(), body);
        if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size() || !f.commit()) {
            err << "vkkt: файл " << f.fileName() << " не записан: " << f.errorString() << "\n";
            return 1;
        }
        out << "Файл прошивки " << f.fileName() << ": модель " << lease->device().profile().modelId << ", версия " << version << ", сборка " << build << "\n";
        return 0;
    }
    if (parser.isSet(exportOpt)) {
        const int lastCm = parser.value(lastCmOpt).toInt(&ok);
        // A length outside 0..100000 centimetres is a usage error.
        if (!ok || lastCm < 0 || lastCm > 100000) {
            err << "vkkt: неверная длина: " << parser.value(lastCmOpt) << "\n";
            return 2;
        }
        return exportTapeImage(lease->device(), parser.value(exportOpt), lastCm, err);
    }

    vkkt::Server server(lease->sharedDevice());
    // Seconds become milliseconds here: 30 becomes 30000. A value of 0 stays 0, which the option's
    // help text describes as never closing.
    server.setClientLimits(maxClients, idleSeconds * 1000);
    if (!server.listenTcp(quint16(port))) {
        err << "vkkt: TCP " << port << ": " << server.errorString() << "\n";
        return 1;
    }
    out << "vkkt: data " << dataDir << "\n";
    // The printed port is the bound one, which matters when --tcp-port 0 was given.
    out << "vkkt: TCP 127.0.0.1:" << server.tcpPort() << "\n";
    int ptyCom = 0;
    if (parser.isSet(ptyOpt)) {
        if (!server.openPty()) {
            err << "vkkt: pty: " << server.errorString() << "\n";
            return 1;
        }
        // The COM number is kept so it can be unregistered after the event loop. A value of 0
        // means no pty was registered.
        ptyCom = zelmor::registerPty(server.ptyPath());
        out << "vkkt: PTY " << server.ptyPath() << " COM" << ptyCom << "\n";
    }
    // The payment provider beside the register; the default port may be taken by another server,
    // which is no reason not to serve the register.
    auto payments = std::make_shared<vkkt::payments::PaymentBook>(vkkt::payments::bookFile(dataDir));
    std::unique_ptr<vkkt::payments::PaymentServer> payServer;
    if (!payOff) {
        payServer = std::make_unique<vkkt::payments::PaymentServer>(payments);
        // A busy port is fatal only when --pay-port was given explicitly. Example: the default
        // 7779 busy gives a warning and the register keeps serving; "--pay-port 7779" busy exits
        // with 1.
        if (payServer->listen(quint16(payPort))) {
            out << "vkkt: PAY " << payServer->url() << "\n";
        } else {
            err << "vkkt: сервис оплаты: " << payServer->errorString() << "\n";
            if (parser.isSet(payPortOpt))
                return 1;
            payServer.reset();
        }
    }
    if (!parser.isSet(noAnnounceOpt))
        server.startAnnouncing();
    // After a restart of the register the listener moves to its new address, never onto the
    // payment provider's port.
    if (payServer)
        server.setPortsInUse([pay = payServer->port()] { return QList<quint16>{pay}; });
    server.followNetworkAddress();
    // Each line is flushed at once so that a script reading stdout sees the new address when it
    // happens.
    QObject::connect(&server, &vkkt::Server::listenerMoved, &app, [&out](const QString& address, quint16 moved) {
        out << "vkkt: TCP " << address << ":" << moved << "\n";
        out.flush();
    });
    // A failed move reports the address and port the listener keeps.
    QObject::connect(&server, &vkkt::Server::listenerNotMoved, &app, [&out, &server](const QString& address, quint16 wanted, const QString& error) {
        out << "vkkt: TCP " << address << ":" << wanted << ": " << error << "; остается " << server.tcpAddress() << ":" << server.tcpPort() << "\n";
        out.flush();
    });
    // The startup lines are flushed before the event loop, so a reader of stdout learns the port
    // right away.
    out.flush();

    // If socketpair fails, no handlers are installed, and these signals keep their default action
    // of ending the process. In that case the pty is not unregistered.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        std::signal(SIGHUP, onSignal);
    }
    // The console: control hooks from standard input; without input the server just serves.
    auto device = lease->sharedDevice();
    // F_GETFD fails when standard input is closed, and then no console is set up at all.
    auto* console = ::fcntl(STDIN_FILENO, F_GETFD) != -1 ? new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app) : nullptr;
    if (console)
        QObject::connect(console, &QSocketNotifier::activated, &app, [console, device, payments, &out] {
        // At most 1023 bytes are read per wakeup. A read of 0 (end of input) or an error disables
        // the notifier so it stops firing.
        char buf[1024];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf - 1);
        if (n <= 0) {
            console->setEnabled(false); // end of input
            return;
        }
        // The static buffer carries a partial line across reads. Example: reads "ab" then "c\nd"
        // give the line "abc", and "d" waits for its newline.
        static QByteArray pending;
        pending.append(buf, int(n));
        int nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromLocal8Bit(pending.left(nl));
            pending.remove(0, nl + 1);
            // The test looks at the simplified line, so leading spaces and any letter case of
            // "pay" still route to the payment book. The unsimplified line is what gets passed on.
            const QString reply = line.simplified().startsWith(QStringLiteral("pay"), Qt::CaseInsensitive)
                ? payments->console(line)
                : vkkt::runConsoleCommand(*device, line);
            if (!reply.isEmpty())
                out << reply << "\n";
            out.flush();
        }
    });
    std::unique_ptr<zelmor::TapeWindow> tapeWindow;
    if (tape) {
        auto dev = lease->sharedDevice();
        // The fetch callback always reports success and leaves the error text untouched.
        tapeWindow = std::make_unique<zelmor::TapeWindow>([dev](qint64 from, vkkt::TapeChunk& chunk, QString&) {
            chunk = dev->tapeChunk(from);
            return true;
        });
        tapeWindow->setWindowTitle(QStringLiteral("Чековая лента (vkkt)"));
        tapeWindow->refresh();
        tapeWindow->show();
        // Without this, closing the tape window would end the event loop and the server with it.
        QApplication::setQuitOnLastWindowClosed(false); // the server serves on without its window
    }
    // exec returns when a signal byte arrives through the notifier connected to quit.
    const int rc = app.exec();
    // Only a pty that was registered is unregistered.
    if (ptyCom)
        zelmor::unregisterPty(ptyCom);
    return rc;
}
