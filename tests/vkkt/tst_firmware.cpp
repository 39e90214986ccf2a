// The register's side of a firmware update: the file format's refusals, the transfer's order and
// integrity checks, the restart into the new program (silent for a moment, then its version in
// the status and the board query, kept across a restart of the process), and a transfer cut
// short that leaves the old program.
#include "vkkt/core/device.h"
#include "vkkt/service/firmware.h"
#include "protocol/crc32.h"
#include "protocol/firmwarefile.h"
#include "protocol/resultcodes.h"

#include "devicecall.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vkkt;
using namespace zelmor;
using devicecall::call;
using P = PropId;

namespace {

QByteArray body(int size, int seed = 7)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 131 + seed) >> 3);
    return b;
}

const QDate BuildDate(2026, 11, 30);

QByteArray image(int model, int size = 3000) { return firmware::buildFile(model, QStringLiteral("C.7"), 41777, BuildDate, body(size)); }

int begin(Device& d, const QByteArray& file, int method)
{
    FieldValues in;
    in.set(P::UpdateFirmwareMethod, method);
    in.set(P::BlockData, file.left(firmware::HeaderSize));
    return call(d, MethodId::BeginFirmwareDownload, in).error;
}

int block(Device& d, int n, const QByteArray& data)
{
    FieldValues in;
    in.set(P::BlockNumber, n);
    in.set(P::BlockData, data);
    return call(d, MethodId::WriteFirmwareBlock, in).error;
}

// The blocks of the file's body the way a method sends them.
QList<QByteArray> blocksOf(const QByteArray& file, int method)
{
    const QByteArray b = file.mid(firmware::HeaderSize);
    const int size = method == 1 ? firmware::XmodemData : firmware::DfuBlock;
    QList<QByteArray> out;
    for (int at = 0, n = 0; at < b.size(); at += size, ++n)
        out << (method == 1 ? firmware::xmodemPacket(n + 1, b.mid(at, size)) : b.mid(at, size));
    return out;
}

QString version(Device& d)
{
    const auto r = call(d, MethodId::GetECRStatus);
    return r.error == 0 ? QStringLiteral("%1/%2/%3").arg(r.out.toString(P::ECRSoftVersion)).arg(r.out.toInt(P::ECRBuild)).arg(r.out.value(P::ECRSoftDate).toDate().toString(Qt::ISODate))
                        : QStringLiteral("error %1").arg(r.error);
}

QByteArray boardVersion(Device& d)
{
    QByteArray cmd("\xFE\xEB", 2);
    wire::putU32(cmd, 30);
    return d.process(cmd).mid(3);
}

} // namespace

class TstFirmware : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every damaged file is refused, each for its own reason; a sound one passes.
    void fileRefusals_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason"); // empty: accepted
        const QByteArray good = image(110);
        auto patched = [&good](int at, char c) {
            QByteArray b = good;
            b[at] = c;
            return b;
        };
        // A header that is sound in itself but lies about the body.
        auto reheader = [](const QByteArray& b, quint32 length) {
            QByteArray h = b.left(48);
            for (int i = 0; i < 4; ++i)
                h[40 + i] = char((length >> (8 * i)) & 0xFF);
            const quint32 crc = Crc32(h);
            for (int i = 0; i < 4; ++i)
                h.append(char((crc >> (8 * i)) & 0xFF));
            return h + b.mid(firmware::HeaderSize);
        };
        QTest::newRow("sound") << good << QString();
        QTest::newRow("empty") << QByteArray() << QStringLiteral("короче заголовка");
        QTest::newRow("header cut") << good.left(40) << QStringLiteral("короче заголовка");
        QTest::newRow("another file") << QByteArray("MZ\x90\0").leftJustified(200, 'x') << QStringLiteral("не файл прошивки");
        QTest::newRow("header byte changed") << patched(12, 'X') << QStringLiteral("заголовок прошивки повреждён");
        QTest::newRow("body byte changed") << patched(firmware::HeaderSize + 100, char(good[firmware::HeaderSize + 100] ^ 1))
                                           << QStringLiteral("контрольная сумма");
        QTest::newRow("body cut") << good.left(good.size() - 1) << QStringLiteral("обрезан");
        QTest::newRow("bytes after the body") << good + "x" << QStringLiteral("лишние данные");
        QTest::newRow("length zero") << reheader(good, 0) << QStringLiteral("размер");
        QTest::newRow("length past the limit") << reheader(good, quint32(firmware::MaxBody + 1)) << QStringLiteral("размер");
        QTest::newRow("no version") << firmware::buildFile(110, QString(), 1, BuildDate, body(10)) << QStringLiteral("нет версии");
        QTest::newRow("no date") << firmware::buildFile(110, QStringLiteral("C.7"), 1, QDate(), body(10)) << QStringLiteral("дата");
    }
    void fileRefusals()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        QString why;
        const auto h = firmware::parseFile(file, &why);
        QCOMPARE(h.has_value(), reason.isEmpty());
        if (h) {
            QCOMPARE(h->model, 110);
            QCOMPARE(h->version, QStringLiteral("C.7"));
            QCOMPARE(h->build, 41777u);
            QCOMPARE(h->date, BuildDate);
        } else {
            QVERIFY2(why.contains(reason), qPrintable(why));
        }
    }

    // DFU blocks or XMODEM packets: the register runs the new program after its restart, and
    // keeps it across a restart of the process.
    void installs_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("DFU") << 0;
        QTest::newRow("XMODEM") << 1;
    }
    void installs()
    {
        QFETCH(int, method);
        QTemporaryDir dir;
        const QByteArray file = image(110);
        {
            Device d(dir.path());
            d.setRestartTime(300);
            const QString factory = version(d);
            QCOMPARE(factory, QStringLiteral("C.4/41205/2026-09-14"));
            QCOMPARE(begin(d, file, method), 0);
            const auto blocks = blocksOf(file, method);
            for (int i = 0; i < blocks.size(); ++i)
                QCOMPARE(block(d, i, blocks[i]), 0);
            QCOMPARE(version(d), factory); // nothing changes before the end
            QCOMPARE(call(d, MethodId::EndFirmwareDownload).error, 0);
            // Restarting: no answer at all, then the new program.
            QVERIFY(d.awayMs() > 0);
            QVERIFY(d.process(wire::encodeCommand(methodInfo(MethodId::GetECRStatus), 30, {})).isEmpty());
            QTRY_COMPARE_WITH_TIMEOUT(d.awayMs(), 0, 2000);
            QCOMPARE(version(d), QStringLiteral("C.7/41777/2026-11-30"));
            QCOMPARE(boardVersion(d), QByteArray("C.7 41777"));
        }
        Device again(dir.path());
        QCOMPARE(version(again), QStringLiteral("C.7/41777/2026-11-30"));
    }

    // DFU: the program stops and the boot loader runs. The status and the board query name the
    // loader, ordinary commands are refused, and an image or a restart ends it. A register with
    // an open shift or without the service password stays as it was.
    void dfuMode_data()
    {
        QTest::addColumn<QString>("leaveBy"); // "image" or "restart"
        QTest::newRow("image installed") << QStringLiteral("image");
        QTest::newRow("restart") << QStringLiteral("restart");
    }
    void dfuMode()
    {
        QFETCH(QString, leaveBy);
        Device d{QString()};
        d.setRestartTime(0);
        const QString factory = version(d);
        const QByteArray factoryBoard = boardVersion(d);
        auto enter = [&d](quint32 password) {
            QByteArray cmd("\xFE\xED", 2);
            wire::putU32(cmd, password);
            return int(quint8(d.process(cmd).at(0)));
        };
        QCOMPARE(enter(1), 79); // not the service password
        QCOMPARE(version(d), factory);

        QCOMPARE(enter(0), 0);
        QCOMPARE(version(d), QStringLiteral("2.1.305/305/2019-04-12"));
        QCOMPARE(boardVersion(d), QByteArray("DFU 2.1.305 305"));
        QCOMPARE(call(d, MethodId::GetShortECRStatus).error, 0);
        QCOMPARE(call(d, MethodId::ReadLoaderVersion).out.toString(P::LoaderVersion), QStringLiteral("2.1.305"));
        FieldValues line;
        line.set(P::StringForPrinting, QStringLiteral("x"));
        QCOMPARE(call(d, MethodId::PrintString, line).error, 0x73);
        QCOMPARE(call(d, MethodId::OpenSession).error, 0x73);
        QCOMPARE(call(d, MethodId::Beep).error, 0x73);
        QVERIFY(d.printTape().isEmpty());
        // Unknown commands stay unknown.
        QCOMPARE(int(quint8(d.process(QByteArray(1, char(0xE7))).at(0))), 55);

        if (leaveBy == QLatin1String("image")) {
            const QByteArray file = image(110);
            QCOMPARE(begin(d, file, 0), 0);
            const auto blocks = blocksOf(file, 0);
            for (int i = 0; i < blocks.size(); ++i)
                QCOMPARE(block(d, i, blocks[i]), 0);
            QCOMPARE(call(d, MethodId::EndFirmwareDownload).error, 0);
            QCOMPARE(version(d), QStringLiteral("C.7/41777/2026-11-30"));
        } else {
            QCOMPARE(call(d, MethodId::RebootKKT).error, 0);
            QTRY_COMPARE_WITH_TIMEOUT(d.awayMs(), 0, 2000);
            QCOMPARE(version(d), factory);
            QCOMPARE(boardVersion(d), factoryBoard);
        }
        QCOMPARE(call(d, MethodId::Beep).error, 0);

        // Within a shift the program keeps running.
        d.control([](Device& x) { x.state().sessionOpen = true; });
        QCOMPARE(enter(0), int(D_SHIFTOPEN));
        QCOMPARE(call(d, MethodId::Beep).error, 0);
    }

    // What the register refuses on the way, and that nothing of it is taken.
    void transferRefusals()
    {
        Device d{QString()};
        d.setRestartTime(0);
        const QByteArray file = image(110);
        const QString factory = version(d);
        const auto dfu = blocksOf(file, 0);
        const auto xm = blocksOf(file, 1);

        QCOMPARE(block(d, 0, dfu[0]), 0x73); // nothing begun
        QCOMPARE(call(d, MethodId::EndFirmwareDownload).error, 0x73);
        QCOMPARE(begin(d, image(254), 0), 0xD6); // another model
        QCOMPARE(begin(d, file.left(firmware::HeaderSize - 1), 0), 0xD5);
        QCOMPARE(begin(d, file, 2), 51); // no such method

        QCOMPARE(begin(d, file, 0), 0);
        QCOMPARE(block(d, 1, dfu[1]), 0xD9); // out of order
        QCOMPARE(block(d, 0, QByteArray()), 0xDA);
        QCOMPARE(block(d, 0, QByteArray(firmware::DfuBlock + 1, 'x')), 0xDA);
        QCOMPARE(block(d, 0, dfu[0]), 0);
        QCOMPARE(block(d, 1, dfu[1]), 0);
        QCOMPARE(block(d, 2, dfu[0]), 0xDA); // past the image's length
        QCOMPARE(call(d, MethodId::EndFirmwareDownload).error, 0xDE); // short of the image
        QCOMPARE(block(d, 2, dfu[2]), 0x73); // the failed end dropped the transfer

        // XMODEM: a packet with a bad check or number is refused.
        QCOMPARE(begin(d, file, 1), 0);
        QByteArray bad = xm[0];
        bad[10] = char(bad[10] ^ 0x40);
        QCOMPARE(block(d, 0, bad), 0xDE);
        QCOMPARE(block(d, 0, xm[1]), 0xDE); // packet 2 where 1 belongs
        QCOMPARE(block(d, 0, xm[0]), 0);

        // The header's CRC says one body, the blocks carry another.
        QByteArray other = file;
        other[firmware::HeaderSize + 5] = char(other[firmware::HeaderSize + 5] ^ 1);
        QCOMPARE(begin(d, file, 0), 0);
        const auto changed = blocksOf(other, 0);
        for (int i = 0; i < changed.size(); ++i)
            QCOMPARE(block(d, i, changed[i]), 0);
        QCOMPARE(call(d, MethodId::EndFirmwareDownload).error, 0xDE);
        QCOMPARE(version(d), factory);
    }

    // A transfer the register's restart cuts short is gone: what comes after it is refused,
    // and the old program runs.
    void restartDropsTransfer()
    {
        Device d{QString()};
        d.setRestartTime(0);
        const QByteArray file = image(110);
        const auto dfu = blocksOf(file, 0);
        const QString factory = version(d);
        QCOMPARE(begin(d, file, 0), 0);
        QCOMPARE(block(d, 0, dfu[0]), 0);
        QCOMPARE(call(d, MethodId::RebootKKT).error, 0);
        QCOMPARE(block(d, 1, dfu[1]), 0x73);
        QCOMPARE(call(d, MethodId::EndFirmwareDownload).error, 0x73);
        QCOMPARE(version(d), factory);
    }
};

QTEST_GUILESS_MAIN(TstFirmware)
#include "tst_firmware.moc"
