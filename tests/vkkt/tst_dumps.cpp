// The register's memory dumps (which areas each model has, the block stream, what the areas
// hold) and the EEPROM initialisation of the registers with fiscal memory.
#include "devicecall.h"
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/service/dumps.h"
#include "protocol/resultcodes.h"

#include <QtTest>

using namespace zelmor;
using vkkt::Device;

namespace {

devicecall::Reply call(Device& d, MethodId id, const FieldValues& in = {}) { return devicecall::call(d, id, in, 30); }

devicecall::Reply request(Device& d, int code)
{
    FieldValues in;
    in.set(PropId::DeviceCode, code);
    return call(d, MethodId::DampRequest, in);
}

// Every block of an area as the driver reads it; empty when any call fails.
QByteArray readArea(Device& d, int code)
{
    const auto r = request(d, code);
    if (r.error != 0)
        return {};
    QByteArray all;
    const int blocks = r.out.toInt(PropId::DataBlockNumber);
    for (int i = 0; i < blocks; ++i) {
        const auto b = call(d, MethodId::GetData);
        if (b.error != 0 || b.out.toInt(PropId::DataBlockNumber) != i)
            return {};
        all += b.out.toBytes(PropId::DataBlock);
    }
    return call(d, MethodId::InterruptDataStream).error == 0 ? all : QByteArray();
}

int fromBcd(char b) { return (quint8(b) >> 4) * 10 + (quint8(b) & 0x0F); }

} // namespace

class TstDumps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }

    void areasByModel_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("blocks");
        QTest::newRow("fn clock") << "fn" << 3 << 0 << 1;
        QTest::newRow("fn program memory") << "fn" << 6 << 0 << 0x78000 / 128;
        QTest::newRow("fn executable") << "fn" << 10 << 0 << 0x78000 / 128;
        QTest::newRow("fn RAM") << "fn" << 7 << 0 << 0x10000 / 128;
        QTest::newRow("fn: no fiscal memory") << "fn" << 1 << 0x36 << -1;
        QTest::newRow("fn: no FM processor") << "fn" << 5 << 0x36 << -1;
        QTest::newRow("fn: no file system") << "fn" << 8 << 0x36 << -1;
        QTest::newRow("fm FM processor") << "fm" << 5 << 0 << 0x10000 / 128;
        QTest::newRow("unknown code") << "fn" << 11 << int(D_BADPARAM) << -1;
        QTest::newRow("negative code") << "fm" << -1 << int(D_BADPARAM) << -1;
    }
    void areasByModel()
    {
        QFETCH(QString, profile);
        QFETCH(int, code);
        QFETCH(int, error);
        QFETCH(int, blocks);
        Device d({}, profile);
        const auto r = request(d, code);
        QCOMPARE(r.error, error);
        if (error == 0) {
            QCOMPARE(r.out.toInt(PropId::DataBlockNumber), blocks);
            QCOMPARE(r.out.toString(PropId::DeviceCodeDescription), vkkt::dumpAreaName(code));
        }
    }

    // The stream: nothing before a request, blocks from 0 with a short last one, the end, an
    // interruption, and a new request that starts the area again.
    void stream()
    {
        Device d({});
        QCOMPARE(call(d, MethodId::GetData).error, int(D_NOBUFFEREDDATA));
        QCOMPARE(call(d, MethodId::InterruptDataStream).error, 0);

        const QByteArray eeprom = readArea(d, 4);
        QVERIFY(eeprom.size() % 128 != 0); // so its last block is a short one
        auto r = request(d, 4);
        const int blocks = r.out.toInt(PropId::DataBlockNumber);
        QCOMPARE(blocks, int(eeprom.size() / 128 + 1));
        QByteArray got;
        for (int i = 0; i < blocks; ++i)
            got += call(d, MethodId::GetData).out.toBytes(PropId::DataBlock);
        QCOMPARE(got, eeprom);
        QCOMPARE(call(d, MethodId::GetData).error, int(D_NODATA));

        request(d, 6);
        QCOMPARE(call(d, MethodId::GetData).out.toInt(PropId::DataBlockNumber), 0);
        request(d, 6); // anew from the start
        r = call(d, MethodId::GetData);
        QCOMPARE(r.out.toInt(PropId::DataBlockNumber), 0);
        QCOMPARE(r.out.toBytes(PropId::DataBlock), vkkt::firmwareImage(d.profile()).left(128));
        QCOMPARE(call(d, MethodId::InterruptDataStream).error, 0);
        QCOMPARE(call(d, MethodId::GetData).error, int(D_NOBUFFEREDDATA));
    }

    // The program memory is the model's firmware file, the same for the same version and other
    // for another; its last four bytes are the CRC of the rest.
    void programMemory()
    {
        Device fn({});
        const QByteArray image = readArea(fn, 6);
        QCOMPARE(image, vkkt::firmwareImage(vkkt::profileByName(QStringLiteral("fn"))));
        QCOMPARE(image.size(), 0x78000);
        QVERIFY(image.startsWith("VKKT C.4 "));
        Device fm({}, QStringLiteral("fm"));
        QVERIFY(readArea(fm, 6) != image);
    }

    // The clock chip's registers in BCD.
    void clock()
    {
        Device d({});
        QVERIFY(d.setClockOffset(QDateTime::currentDateTime().msecsTo(QDateTime(QDate(2031, 12, 31), QTime(23, 58, 30)))));
        const QByteArray c = readArea(d, 3);
        QCOMPARE(c.size(), 8);
        QCOMPARE(fromBcd(c[1]), 58);
        QCOMPARE(fromBcd(c[2]), 23);
        QCOMPARE(fromBcd(c[3]), 3); // a Wednesday
        QCOMPARE(fromBcd(c[4]), 31);
        QCOMPARE(fromBcd(c[5]), 12);
        QCOMPARE(fromBcd(c[6]), 31);
    }

    // The settings' memory follows what is written to the tables.
    void eepromHoldsTheTables()
    {
        Device d({});
        const QByteArray before = readArea(d, 4);
        QCOMPARE(devicecall::writeTable(d, 1, 1, 7), 0); // the register's number in the shop
        const QByteArray after = readArea(d, 4);
        QCOMPARE(after.size(), before.size());
        QVERIFY(after != before);
    }

    // EEPROM initialisation: on a register with fiscal memory, with the shift closed, the
    // settings and the service password as from the factory, the factory number kept; the FN
    // models do not have the command.
    void initEeprom()
    {
        Device fn({});
        QCOMPARE(call(fn, MethodId::InitEEPROM).error, int(D_NOTSUPPORTED));

        Device d({}, QStringLiteral("fm"));
        const QByteArray factory = readArea(d, 4);
        QCOMPARE(devicecall::writeTable(d, 1, 1, 7), 0);
        FieldValues pw;
        pw.set(PropId::SCPassword, 0);
        pw.set(PropId::NewSCPassword, 4321);
        QCOMPARE(call(d, MethodId::SetSCPassword, pw).error, 0);
        const QString serial = d.serialNumber();
        QVERIFY(readArea(d, 4) != factory);

        QCOMPARE(call(d, MethodId::OpenSession).error, 0);
        QCOMPARE(call(d, MethodId::InitEEPROM).error, int(D_SHIFTOPEN));
        QCOMPARE(call(d, MethodId::PrintReportWithCleaning).error, 0);

        d.clearPrintTape();
        QCOMPARE(call(d, MethodId::InitEEPROM).error, 0);
        QCOMPARE(readArea(d, 4), factory);
        QCOMPARE(d.serialNumber(), serial);
        QVERIFY(d.printTape().contains(QStringLiteral("ИНИЦИАЛИЗАЦИЯ EEPROM")));
        pw.set(PropId::NewSCPassword, 0);
        QCOMPARE(call(d, MethodId::SetSCPassword, pw).error, 0); // the factory password again
    }
};

QTEST_MAIN(TstDumps)
#include "tst_dumps.moc"
