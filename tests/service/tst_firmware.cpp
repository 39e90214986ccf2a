// The firmware update through the driver and the "Прошивка" page, against the embedded register:
// the page's questions, the job's states as the page shows them, the new version after the
// register's restart; files refused before a byte goes to the register; an update cut short
// (cancelled, the link lost, the register restarted or killed, the driver freed, faults set from
// the register's console) leaves the old program.
#include "pages/service/firmwareupdate.h"
#include "screenshot.h"

#include "../fn/fntest.h"
#include "protocol/firmwarefile.h"
#include "protocol/resultcodes.h"
#include "shell/errorbox.h"
#include "vkktserver.h"
#include "vkkt/server/console.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

using namespace fntest;
using namespace zelmor;
using namespace fwupdate;

namespace {

QByteArray body(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 37) ^ (i >> 9));
    return b;
}

QString version()
{
    TDriver& D = Driver();
    return D.GetECRStatus() == 0 ? QStringLiteral("%1/%2").arg(D.ECRSoftVersion()).arg(D.ECRBuild()) : QStringLiteral("error %1").arg(D.ResultCode());
}

// The driver on a vkkt server's TCP port on loopback.
void useTcp(Zelmor& z, int port)
{
    z.setConnectionType(6);
    z.setUseIPAddress(true);
    z.setIPAddress(QStringLiteral("127.0.0.1"));
    z.setTCPPort(port);
}

bool waitEnd(int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (Driver().UpdateFirmwareStatus() == Zelmor::FirmwareRunning) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

const QString PortQ = QStringLiteral("Данный тип подключения не поддерживает прошивку по dfu.\r\nВыберите xmodem или подключите аппарат по USB.\r\nВсе равно продолжить?");
const QString FnQ = QStringLiteral("Установленная в ККТ версия ФН скорее всего\r\nнесовместима c прошивкой для ФФД 1.2.\r\nЕсли вы пытаетесь установить прошивку \r\n"
                                   "для ФФД 1.2, то это может привести к \r\nблокировке ККТ.\r\nВы уверены, что хотите продолжить?");

} // namespace

class TstFirmwareUpdate : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease = holdDevice();
    QStringList errors;
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        return f.fileName();
    }
    QString image(const QString& v, int build, int size = 20000, int model = 110)
    {
        return write(QStringLiteral("%1-%2-%3.bin").arg(v).arg(build).arg(model), firmware::buildFile(model, v, quint32(build), QDate(2026, 12, 1), body(size)));
    }
    // Starts an update through the driver.
    int start(const QString& file, int method)
    {
        Driver().setUpdateFirmwareMethod(method);
        Driver().setFileName(file);
        return Driver().UpdateFirmware();
    }

private Q_SLOTS:
    void initTestCase()
    {
        freshState(errors);
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
        device()->setRestartTime(500);
    }
    void cleanupTestCase() { FreeDriver(); }
    void cleanup()
    {
        device()->setLinkDelay(0);
        device()->setMode(4);
    }

    void questionTexts_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("tableResult");
        QTest::addColumn<int>("tableValue");
        QTest::addColumn<QString>("question");
        const QString b = QStringLiteral("Данный тип подключения не поддерживает прошивку по dfu.\r\nСледует подключиться к УМ напрямую по MicroUSB\r\n"
                                         "или установите карту памяти\r\nи прошейте через меню \"10. Сервис - SD-Карта\".\r\nВсе равно продолжить?");
        const QString c = QStringLiteral("Данный тип подключения не поддерживает прошивку по dfu.\r\nПрошейте через меню \"10. Сервис - SD-Карта\r\n"
                                         "или подключите напрямую к УМ кабель MicroUSB\r\nВсе равно продолжить?");
        QTest::newRow("serial") << 0 << 0 << 0 << PortQ;
        QTest::newRow("TCP") << 2 << 0 << 0 << QString();
        QTest::newRow("port 3, table refused") << 3 << 93 << 0 << b;
        QTest::newRow("port 3, value 1") << 3 << 0 << 1 << b;
        QTest::newRow("port 3, value 0") << 3 << 0 << 0 << c;
    }
    void questionTexts()
    {
        QFETCH(int, port);
        QFETCH(int, tableResult);
        QFETCH(int, tableValue);
        QFETCH(QString, question);
        QCOMPARE(PortQuestion(port, tableResult, tableValue), question);
    }

    void fnCompatible_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("compatible");
        QTest::newRow("fn 1.2") << "fn 1.2.5" << true;
        QTest::newRow("fn_v_1_2") << "fw fn_v_1_2_0" << true;
        QTest::newRow("upper case") << "FN 1.2" << false;
        QTest::newRow("an FN of format 1.1") << "fn_v_1_1_5" << false;
        QTest::newRow("empty") << "" << false;
    }
    void fnCompatible()
    {
        QFETCH(QString, version);
        QFETCH(bool, compatible);
        QCOMPARE(IsFNCompatibleToFFD12(version), compatible);
    }

    // The register's FN speaks format 1.2, and says so as such an FN does.
    void registersFnIsCompatible()
    {
        QCOMPARE(Driver().FNGetVersion(), 0);
        QVERIFY2(IsFNCompatibleToFFD12(Driver().FNSoftVersion()), qPrintable(Driver().FNSoftVersion()));
        // The question the page asks of an older FN.
        QCOMPARE(FNVersionQuestion(), FnQ);
    }

    // The page asks, starts the update and shows its states until the register runs the new
    // program; meanwhile the driver refuses other device calls and a second update.
    void pageUpdates_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("DFU") << 0;
        QTest::newRow("XMODEM") << 1;
    }
    void pageUpdates()
    {
        QFETCH(int, method);
        const int build = 50000 + method;
        TfmFirmwareUpdate page;
        child<QLineEdit>(&page, "edtFileName")->setText(image(QStringLiteral("C.8"), build));
        child<QComboBox>(&page, "cbUpdateMethod")->setCurrentIndex(method);
        auto* status = child<QLineEdit>(&page, "edtFWUpdateStatus");
        auto* timer = page.findChild<QTimer*>(QStringLiteral("Timer"));
        QVERIFY(timer);
        QStringList shown;
        connect(status, &QLineEdit::textChanged, [&shown](const QString& t) { shown << t; });
        device()->setLinkDelay(20);
        Boxes boxes(QMessageBox::Ok);
        click(&page, "btnUpdateFirmware");
        // The embedded register is on a serial port; its FN speaks format 1.2; the shift is closed.
        QCOMPARE(boxes.seen, QStringList({QStringLiteral("Внимание!|") + PortQ}));
        QVERIFY(timer->isActive());
        QCOMPARE(Driver().UpdateFirmwareStatus(), int(Zelmor::FirmwareRunning));
        QCOMPARE(Driver().GetShortECRStatus(), int(E_FWUPDATE));
        QCOMPARE(start(dir.filePath(QStringLiteral("C.8-%1-110.bin").arg(build)), method), int(E_FWUPDATE));
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 30000);
        const int blocks = method == 1 ? 157 : 20;
        QVERIFY2(!shown.filter(QRegularExpression(QStringLiteral("^1, Передача блока \\d+ из %1$").arg(blocks))).isEmpty(), qPrintable(shown.join(u'\n')));
        QCOMPARE(shown.last(), QStringLiteral("2, Прошивка обновлена: версия C.8, сборка %1").arg(build));
        for (const QString& s : shown.mid(0, shown.size() - 1))
            QVERIFY2(s.startsWith(u"1, "), qPrintable(s));
        QCOMPARE(version(), QStringLiteral("C.8/%1").arg(build));
        QVERIFY(errors.isEmpty());
        if (method == 1)
            QVERIFY(screenshot(&page, "firmwareupdate"));
    }

    // Cancel at the first question: nothing goes to the register, the timer stays off.
    void cancelledQuestion()
    {
        TfmFirmwareUpdate page;
        child<QLineEdit>(&page, "edtFileName")->setText(image(QStringLiteral("C.9"), 1));
        device()->clearCommandLog();
        Boxes boxes(QMessageBox::Cancel);
        click(&page, "btnUpdateFirmware");
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(sent(), codes({MethodId::GetECRStatus}));
        QVERIFY(!page.findChild<QTimer*>(QStringLiteral("Timer"))->isActive());
    }

    // A missing file with the shift open: three questions, then one tick shows the failure and
    // stops the timer.
    void missingFileOneTick()
    {
        device()->setMode(2);
        TfmFirmwareUpdate page;
        const QString missing = dir.filePath(QStringLiteral("none.bin"));
        child<QLineEdit>(&page, "edtFileName")->setText(missing);
        auto* timer = page.findChild<QTimer*>(QStringLiteral("Timer"));
        int ticks = 0;
        connect(timer, &QTimer::timeout, [&ticks] { ++ticks; });
        device()->clearCommandLog();
        Boxes boxes(QMessageBox::Ok);
        click(&page, "btnUpdateFirmware");
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen.last(), QStringLiteral("Внимание!|Смена не закрыта. Продолжить?"));
        QCOMPARE(Driver().ResultCode(), int(E_FWFILE));
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 3000);
        QCOMPARE(ticks, 1); // a stopped timer ticks no more: nothing to wait for
        const QString text = child<QLineEdit>(&page, "edtFWUpdateStatus")->text();
        QVERIFY2(text.startsWith(QStringLiteral("3, Ошибка: файл %1 не открывается").arg(missing)), qPrintable(text));
        QCOMPARE(sent(), codes({MethodId::GetECRStatus, MethodId::FNGetVersion, MethodId::GetECRStatus}));
    }

    // Files the driver refuses before a byte goes to the register, and one the register refuses
    // at its header (another model): the old program stays either way.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("sent");
        const QByteArray good = firmware::buildFile(110, QStringLiteral("C.9"), 9, QDate(2026, 12, 1), body(5000));
        QByteArray flipped = good;
        flipped[4000] = char(flipped[4000] ^ 0x10);
        const QStringList none;
        QTest::newRow("empty") << QByteArray() << 0 << int(E_FWFILE) << "короче заголовка" << none;
        QTest::newRow("not ours") << QByteArray(5000, 'x') << 0 << int(E_FWFILE) << "это не файл прошивки" << none;
        QTest::newRow("cut short") << good.left(3000) << 1 << int(E_FWFILE) << "обрезан" << none;
        QTest::newRow("damaged body") << flipped << 1 << int(E_FWFILE) << "контрольная сумма" << none;
        QTest::newRow("no such method") << good << 2 << int(E_BADPARAM) << "неизвестный метод обновления 2" << none;
        QTest::newRow("another model") << firmware::buildFile(254, QStringLiteral("C.9"), 9, QDate(2026, 12, 1), body(5000)) << 0 << 0
                                       << "ККТ не принимает прошивку: (214)" << codes({MethodId::BeginFirmwareDownload});
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, method);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QStringList, sent);
        const QString before = version();
        device()->clearCommandLog();
        QCOMPARE(start(write(QStringLiteral("refused.bin"), file), method), code);
        QVERIFY(waitEnd());
        QCOMPARE(Driver().UpdateFirmwareStatus(), int(Zelmor::FirmwareFailed));
        QVERIFY2(Driver().UpdateFirmwareStatusMessage().contains(message), qPrintable(Driver().UpdateFirmwareStatusMessage()));
        QVERIFY(Driver().UpdateFirmwareStatusMessage().endsWith(u"Прошивка ККТ не изменена"));
        QCOMPARE(fntest::sent(), sent);
        QCOMPARE(version(), before);
    }

    // The same over TCP to a register in a process of its own: the job goes through the
    // register's restart, and a reboot of its own is noticed by the link and got over.
    void overTcp()
    {
        QTemporaryDir data;
        Server server;
        QVERIFY(server.start(data.path(), false));
        Zelmor remote;
        useTcp(remote, server.tcpPort);
        QCOMPARE(remote.GetECRStatus(), 0);
        QCOMPARE(remote.ECRSoftVersion(), QStringLiteral("C.4"));
        remote.setUpdateFirmwareMethod(1);
        remote.setFileName(image(QStringLiteral("C.6"), 606, 30000));
        QCOMPARE(remote.UpdateFirmware(), 0);
        QElapsedTimer t;
        t.start();
        while (remote.UpdateFirmwareStatus() == Zelmor::FirmwareRunning && t.elapsed() < 60000)
            QTest::qWait(50);
        QCOMPARE(remote.UpdateFirmwareStatusMessage(), QStringLiteral("Прошивка обновлена: версия C.6, сборка 606"));
        QCOMPARE(remote.UpdateFirmwareStatus(), int(Zelmor::FirmwareDone));
        QCOMPARE(remote.GetECRStatus(), 0);
        QCOMPARE(remote.ECRSoftVersion(), QStringLiteral("C.6"));

        QCOMPARE(remote.RebootKKT(), 0);
        QCOMPARE(remote.GetShortECRStatus(), int(E_NOLINK));
        QVERIFY(!remote.Connected());
        remote.setConnectionTimeout(10000);
        QCOMPARE(remote.WaitConnection(), 0);
        QCOMPARE(remote.GetShortECRStatus(), 0);
    }

    // The register's process killed half-way (the power gone): started again on its data it runs
    // the old program, and the driver's job has ended with the link lost.
    void registerKilled()
    {
        QTemporaryDir data;
        Server server;
        QVERIFY(server.start(data.path(), false));
        Zelmor remote;
        useTcp(remote, server.tcpPort);
        remote.setConnectionTimeout(1000);
        // Slowed, so that the transfer is surely half-way when the process dies.
        QCOMPARE(server.console("delay 5"), QStringLiteral("ok"));
        QCOMPARE(remote.GetECRStatus(), 0);
        const QString before = remote.ECRSoftVersion() + u'/' + QString::number(remote.ECRBuild());
        remote.setUpdateFirmwareMethod(1);
        remote.setFileName(image(QStringLiteral("C.7"), 707, 300000));
        QCOMPARE(remote.UpdateFirmware(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(remote.UpdateFirmwareStatusMessage().section(u' ', 2, 2).toInt() >= 5, 20000);
        server.proc.kill();
        QVERIFY(server.proc.waitForFinished(5000));
        QTRY_VERIFY_WITH_TIMEOUT(remote.UpdateFirmwareStatus() != Zelmor::FirmwareRunning, 30000);
        QCOMPARE(remote.UpdateFirmwareStatus(), int(Zelmor::FirmwareFailed));
        QVERIFY2(remote.UpdateFirmwareStatusMessage().contains(u"связь с ККТ потеряна на блоке"), qPrintable(remote.UpdateFirmwareStatusMessage()));

        Server again;
        QVERIFY(again.start(data.path(), false));
        remote.setTCPPort(again.tcpPort);
        QCOMPARE(remote.GetECRStatus(), 0);
        QCOMPARE(remote.ECRSoftVersion() + u'/' + QString::number(remote.ECRBuild()), before);
    }

    // An update cut short half-way: the register keeps its program and takes the next update.
    void interrupted_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << "cancel" << int(Zelmor::FirmwareCancelled) << "Обновление прервано. Прошивка ККТ не изменена";
        QTest::newRow("link lost") << "line" << int(Zelmor::FirmwareFailed) << "связь с ККТ потеряна на блоке";
        QTest::newRow("register restarted") << "restart" << int(Zelmor::FirmwareFailed) << "связь с ККТ потеряна на блоке";
        QTest::newRow("driver freed") << "free" << int(Zelmor::FirmwareIdle) << "";
        // Faults set from the register's console.
        QTest::newRow("console: link broken") << "silent 1500" << int(Zelmor::FirmwareFailed) << "связь с ККТ потеряна на блоке";
        QTest::newRow("console: block refused") << "inject FE72 D9" << int(Zelmor::FirmwareFailed) << "ККТ не приняла блок";
        QTest::newRow("console: busy") << "busy 50 -1" << int(Zelmor::FirmwareFailed) << "ККТ не приняла блок";
    }
    void interrupted()
    {
        QFETCH(QString, how);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QString before = version();
        device()->setLinkDelay(5);
        QCOMPARE(start(image(QStringLiteral("C.9"), 99, 400000), 0), 0);
        // Some blocks are in: the number of the one on its way.
        QTRY_VERIFY_WITH_TIMEOUT(Driver().UpdateFirmwareStatusMessage().section(u' ', 2, 2).toInt() >= 5, 10000);
        QElapsedTimer took;
        took.start();
        qlonglong speed = 0;
        if (how == u"cancel") {
            QCOMPARE(Driver().CancelFirmwareUpdate(), 0);
        } else if (how == u"line") {
            // The register's port goes to another speed: nothing intelligible comes back.
            device()->control([&speed](vkkt::Device& d) {
                speed = d.tables().intValue(11, 1, 1);
                d.tables().setValue(11, 1, 1, qlonglong(speed == 1 ? 2 : 1));
            });
        } else if (how == u"restart") {
            device()->control([](vkkt::Device& d) { d.restart(); });
        } else if (how.contains(u' ')) {
            QCOMPARE(vkkt::runConsoleCommand(*device(), how), QStringLiteral("ok"));
        } else {
            FreeDriver(); // cancels and joins the job
            QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
        }
        QVERIFY(waitEnd());
        QVERIFY2(took.elapsed() < 5000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(Driver().UpdateFirmwareStatus(), status);
        QVERIFY2(Driver().UpdateFirmwareStatusMessage().contains(message), qPrintable(Driver().UpdateFirmwareStatusMessage()));
        device()->setLinkDelay(0);
        device()->clearInjections();
        if (how == u"line")
            device()->control([speed](vkkt::Device& d) { d.tables().setValue(11, 1, 1, speed); });
        QTRY_COMPARE_WITH_TIMEOUT(device()->awayMs(), 0, 3000);
        QCOMPARE(version(), before);
        // The next update goes through whole.
        QCOMPARE(start(image(QStringLiteral("C.9"), 100 + QTest::currentDataTag()[0], 3000), 0), 0);
        QVERIFY(waitEnd());
        QCOMPARE(Driver().UpdateFirmwareStatus(), int(Zelmor::FirmwareDone));
        QCOMPARE(version(), QStringLiteral("C.9/%1").arg(100 + QTest::currentDataTag()[0]));
    }
};

QTEST_MAIN(TstFirmwareUpdate)
#include "tst_firmware.moc"
