// The virtual FN driven by the frames the driver sends: its life cycle and open document, the
// documents it makes and keeps, registrations, shifts, and what survives a killed server.
#include "devicecall.h"
#include "testenv.h"
#include "userdata.h"
#include "vkkt/core/device.h"
#include "vkkt/fn/fn.h"
#include "vkkt/ofd/ofd.h"
#include "vkkt/service/peripherals.h"
#include "vkkt/shift/shift.h"
#include "vkktserver.h"
#include "protocol/ffd.h"
#include "protocol/innrnm.h"
#include "protocol/resultcodes.h"
#include "zelmor/driversettings.h"
#include "zelmor/zelmor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <functional>
#include <limits>

#include <csignal>

using namespace zelmor;
using devicecall::Reply;
using devicecall::writeTable;
using vkkt::Device;
using vkkt::FiscalStorage;

namespace {

constexpr quint32 Admin = 30;
constexpr qint64 HourMs = 3600LL * 1000;
const QString Inn10 = QStringLiteral("7728168971");
const QString Rnm = QStringLiteral("0000000001063583"); // its CRC over the INN below and no factory number

Reply call(Device& d, MethodId id, const FieldValues& in = {}, quint32 password = Admin)
{
    return devicecall::call(d, id, in, password);
}

int run(Device& d, MethodId id, const FieldValues& in = {}) { return call(d, id, in).error; }

FieldValues registration(const QString& inn = Inn10, int tax = 1, int workMode = 0, int reason = 0)
{
    FieldValues in;
    in.set(PropId::INN, inn);
    // The RNM the FN takes for this INN (the register has no factory number yet).
    in.set(PropId::KKTRegistrationNumber, MakeRNM(QStringLiteral("1"), inn, QString()));
    in.set(PropId::TaxType, tax);
    in.set(PropId::WorkMode, workMode);
    in.set(PropId::RegistrationReasonCode, reason);
    return in;
}

FieldValues number(PropId id, qint64 n)
{
    FieldValues in;
    in.set(id, n);
    return in;
}

// The registration report, the user's data given first.
Reply registrationReply(Device& d, const FieldValues& in)
{
    userdata::fill(d);
    return call(d, MethodId::FNBuildRegistrationReport, in);
}
int registerKkt(Device& d, const FieldValues& in) { return registrationReply(d, in).error; }

int lifeState(Device& d) { return call(d, MethodId::FNGetStatus).out.toInt(PropId::FNLifeState); }

// Every file of a data folder with its bytes: what "left on disk untouched" is compared with.
QMap<QString, QByteArray> folderFiles(const QString& dir)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files)) {
        if (fi.fileName() == QStringLiteral("device.lock"))
            continue;
        QFile f(fi.absoluteFilePath());
        if (f.open(QIODevice::ReadOnly))
            files[fi.fileName()] = f.readAll();
    }
    return files;
}

// A line to the server's console and its answer.
QString console(Server& s, const QByteArray& line) { return s.console(line); }

// Milliseconds from now to the first second of a year, by the host clock.
qint64 msToYear(int year) { return QDateTime::currentDateTime().msecsTo(QDateTime(QDate(year, 1, 1), QTime(0, 0))); }

Reply find(Device& d, qint64 n) { return call(d, MethodId::FNFindDocument, number(PropId::DocumentNumber, n)); }


} // namespace

class TstFn : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }

    // Each step answers as a real FN would in the state the steps before left it in.
    void lifeCycle_data()
    {
        QTest::addColumn<QString>("steps");
        // "Method:expected[:arg]" separated by blanks; arg: ReportTypeInt or RegistrationReasonCode.
        QTest::newRow("fresh FN refuses what needs fiscal mode")
            << "FNBuildReregistrationReport:2 FNCloseFiscalMode:2 FNBuildCalculationStateReport:2 FNBeginOpenSession:2 FNBeginCloseFiscalMode:2";
        QTest::newRow("registration once") << "FNBuildRegistrationReport:0 FNBuildRegistrationReport:2";
        QTest::newRow("begin then build") << "FNBeginRegistrationReport:0:0 FNBuildRegistrationReport:0";
        QTest::newRow("begin of one document, build of another")
            << "FNBeginRegistrationReport:0:0 FNBuildReregistrationReport:2 FNCancelDocument:0 FNBuildRegistrationReport:0";
        QTest::newRow("second begin over an open document") << "FNBeginRegistrationReport:0:0 FNBeginRegistrationReport:2:0";
        QTest::newRow("unknown report type") << "FNBeginRegistrationReport:51:3";
        QTest::newRow("shift open: no re-registration, no closing")
            << "FNBuildRegistrationReport:0 OpenSession:0 FNBuildReregistrationReport:60 FNCloseFiscalMode:60 FNResetState:60 "
               "PrintReportWithCleaning:0 FNBuildReregistrationReport:0:2 FNCloseFiscalMode:0";
        QTest::newRow("closed FN: no more shifts or registrations")
            << "FNBuildRegistrationReport:0 FNCloseFiscalMode:0 OpenSession:2 FNBuildReregistrationReport:2:2 FNBuildCalculationStateReport:2";
        QTest::newRow("fiscal shift begin/close documents")
            << "FNBuildRegistrationReport:0 FNBeginCloseSession:2 FNBeginOpenSession:0 OpenSession:0 FNBeginOpenSession:2 "
               "FNBeginCloseSession:0 PrintReportWithCleaning:0";
        QTest::newRow("fiscal mode: no registration or replacement begins")
            << "FNBuildRegistrationReport:0 FNBeginRegistrationReport:2:0 FNBeginRegistrationReport:2:1 FNBeginRegistrationReport:0:2 FNCancelDocument:0";
    }
    void lifeCycle()
    {
        QFETCH(QString, steps);
        Device d({});
        userdata::fill(d);
        int i = 0;
        for (const QString& step : steps.split(u' ')) {
            const QStringList p = step.split(u':');
            const auto id = findMethod(p[0]);
            QVERIFY2(id, qPrintable(p[0]));
            FieldValues in = registration();
            if (p.size() > 2) {
                in.set(PropId::ReportTypeInt, p[2].toInt());
                in.set(PropId::RegistrationReasonCode, p[2].toInt());
            }
            const int rc = run(d, *id, in);
            QVERIFY2(rc == p[1].toInt(), qPrintable(QStringLiteral("step %1 %2: %3").arg(i).arg(step).arg(rc)));
            ++i;
        }
    }

    void registrationDocumentAndResult()
    {
        Device d({});
        QCOMPARE(writeTable(d, 18, 12, QStringLiteral("7704358518")), 0); // OFD INN
        QCOMPARE(writeTable(d, 18, 7, QStringLiteral("ООО \"ВЕКТОР\"")), 0);
        QCOMPARE(writeTable(d, 18, 21, qlonglong(0x05)), 0);
        QCOMPARE(writeTable(d, 17, 66, qlonglong(3)), 0);

        // Bad inputs change nothing.
        for (const QString& inn : {QStringLiteral("77281689"), QStringLiteral("77281689712"), QStringLiteral("77281689AB")})
            QCOMPARE(registerKkt(d, registration(inn)), int(D_BADPARAM));
        QCOMPARE(registerKkt(d, registration(Inn10, 0)), int(D_BADPARAM));
        // The FN's own checks: the INN's control digits, the RNM's CRC over number, INN and factory number.
        QCOMPARE(registerKkt(d, registration(QStringLiteral("7728168972"))), 9);
        FieldValues badRnm = registration();
        badRnm.set(PropId::KKTRegistrationNumber, QStringLiteral("0000000001063584"));
        QCOMPARE(registerKkt(d, badRnm), 9);
        d.control([](Device& dev) { dev.state().serialNumber = QStringLiteral("0012345678"); });
        QCOMPARE(registerKkt(d, registration()), 9); // made for no factory number
        d.control([](Device& dev) { dev.state().serialNumber.clear(); });
        QCOMPARE(lifeState(d), 1);

        const Reply r = registrationReply(d, registration(Inn10, 0x11, 0x24));
        QCOMPARE(r.error, 0);
        QCOMPARE(r.out.toInt64(PropId::DocumentNumber), 1);
        QCOMPARE(lifeState(d), 3);

        const Reply res = call(d, MethodId::FNGetFiscalizationResult);
        QCOMPARE(res.error, 0);
        QCOMPARE(res.out.toString(PropId::INN), Inn10 + QStringLiteral("  ")); // 12 wide, as the FN keeps it
        QCOMPARE(res.out.toString(PropId::KKTRegistrationNumber).trimmed(), Rnm);
        QCOMPARE(res.out.toString(PropId::INNOFD), QStringLiteral("7704358518"));
        QCOMPARE(res.out.toInt(PropId::TaxType), 0x11);
        QCOMPARE(res.out.toInt(PropId::WorkMode), 0x24);
        QCOMPARE(res.out.toInt64(PropId::WorkModeEx), 5);
        QCOMPARE(res.out.toInt64(PropId::FiscalSign), r.out.toInt64(PropId::FiscalSign));

        // The register's table 18 now holds what was registered.
        FieldValues rd;
        rd.set(PropId::TableNumber, 18);
        rd.set(PropId::RowNumber, 1);
        rd.set(PropId::FieldNumber, 3);
        QCOMPARE(call(d, MethodId::ReadTable, rd).out.toString(PropId::ValueOfFieldString).trimmed(), Rnm);

        const Reply f = find(d, 1);
        QCOMPARE(f.out.toInt(PropId::DocumentType), 1);
        QCOMPARE(f.out.toBool(PropId::OFDTicketReceived), false);
        QCOMPARE(f.out.toString(PropId::INN).trimmed(), Inn10);

        // The stored TLV: tags of the registration, text with and without tag numbers.
        FieldValues tlvIn;
        tlvIn.set(PropId::RegistrationNumber, 1);
        tlvIn.set(PropId::TagNumber, 1018);
        const Reply t = call(d, MethodId::FNRequestRegistrationTLV, tlvIn);
        QCOMPARE(t.error, 0);
        const auto items = ffd::parse(t.out.toBytes(PropId::TLVData));
        QVERIFY(items && items->size() == 1);
        QCOMPARE(ffd::toString(items->first()).trimmed(), Inn10);
        tlvIn.set(PropId::TagNumber, 1011);
        QCOMPARE(ffd::toUInt(ffd::parse(call(d, MethodId::FNRequestRegistrationTLV, tlvIn).out.toBytes(PropId::TLVData))->first()), 3u);
        tlvIn.set(PropId::TagNumber, 1205); // no reasons on a first registration
        QCOMPARE(call(d, MethodId::FNRequestRegistrationTLV, tlvIn).error, 8);

        FieldValues text;
        text.set(PropId::RequestDocumentType, 1);
        text.set(PropId::RegistrationNumber, 1);
        text.set(PropId::ShowTagNumber, true);
        const QString withTags = call(d, MethodId::FNGetDocumentAsString, text).out.toString(PropId::StringForPrinting);
        QVERIFY2(withTags.contains(QStringLiteral("(1018)")) && withTags.contains(Inn10), qPrintable(withTags));
        QVERIFY(withTags.contains(QStringLiteral("ВЕКТОР")));
        text.set(PropId::ShowTagNumber, false);
        const QString plain = call(d, MethodId::FNGetDocumentAsString, text).out.toString(PropId::StringForPrinting);
        QVERIFY(!plain.contains(QStringLiteral("(1018)")) && plain.contains(Inn10));
        text.set(PropId::RegistrationNumber, 2);
        QCOMPARE(call(d, MethodId::FNGetDocumentAsString, text).error, 8);

        // The slip on the tape ends with the FN's stamp.
        const QStringList tape = d.printTape();
        QVERIFY(tape.join(u'\n').contains(QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ")));
        QVERIFY(tape.join(u'\n').contains(QString::number(quint32(r.out.toInt64(PropId::FiscalSign)))));
    }

    // Every document is found by number with the fields of its type, and only those.
    void findDocuments()
    {
        Device d({});
        QCOMPARE(registerKkt(d, registration()), 0);
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        const Reply calc = call(d, MethodId::FNBuildCalculationStateReport);
        QCOMPARE(calc.error, 0);
        QCOMPARE(calc.out.toInt64(PropId::DocumentNumber), 6);
        QCOMPARE(calc.out.toInt64(PropId::DocumentCount), 5); // nothing confirmed yet
        FieldValues rereg = registration(QStringLiteral("500100732259"), 2, 0, 4);
        QCOMPARE(run(d, MethodId::FNBuildReregistrationReport, rereg), 0);
        QCOMPARE(run(d, MethodId::FNCloseFiscalMode), 0);

        struct Expect {
            int number, type;
            int session;
        };
        const Expect expected[] = {{1, 1, 0}, {2, 2, 1}, {3, 5, 1}, {4, 2, 2}, {5, 5, 2}, {6, 21, 0}, {7, 11, 0}, {8, 6, 0}};
        QSet<qint64> signs;
        for (const Expect& e : expected) {
            const Reply f = find(d, e.number);
            QCOMPARE(f.error, 0);
            QCOMPARE(f.out.toInt(PropId::DocumentType), e.type);
            QCOMPARE(f.out.toInt64(PropId::DocumentNumber), e.number);
            // Fields of other types stay at their defaults.
            QCOMPARE(f.out.toInt(PropId::SessionNumber), e.session);
            QCOMPARE(f.out.toInt(PropId::TaxType) != 0, e.type == 1 || e.type == 11);
            QCOMPARE(f.out.toInt(PropId::RegistrationReasonCode) != 0, e.type == 11);
            QCOMPARE(f.out.toInt64(PropId::DocumentCount) != 0, e.type == 21);
            signs.insert(f.out.toInt64(PropId::FiscalSign));
        }
        QCOMPARE(signs.size(), 8);
        QCOMPARE(find(d, 7).out.toInt(PropId::RegistrationReasonCode), 4);
        QCOMPARE(find(d, 7).out.toString(PropId::INN).trimmed(), QStringLiteral("500100732259"));
        QCOMPARE(find(d, 6).out.toInt64(PropId::DocumentCount), 5);
        QCOMPARE(find(d, 6).out.toDateTime(PropId::Date2).date(), find(d, 1).out.toDateTime(PropId::Date).date());
        QCOMPARE(find(d, 9).error, 8);
        QCOMPARE(find(d, 0).error, 8);
        // Not a receipt: no QR code.
        QCOMPARE(call(d, MethodId::FNReadFiscalBarcode, number(PropId::DocumentNumber, 2)).error, int(D_BADPARAM));

        const Reply st = call(d, MethodId::FNGetStatus);
        QCOMPARE(st.out.toInt(PropId::FNLifeState), 7);
        QCOMPARE(st.out.toInt64(PropId::DocumentNumber), 8);
        const Reply exp = call(d, MethodId::FNGetExpirationTime);
        QCOMPARE(exp.out.toInt(PropId::RegistrationNumber), 2);
        QCOMPARE(exp.out.toInt(PropId::FreeRegistration), FiscalStorage::MaxRegistrations - 2);
        QCOMPARE(call(d, MethodId::FNGetFiscalizationResultByNumber, number(PropId::RegistrationNumber, 2)).out.toInt(PropId::TaxType), 2);
        QCOMPARE(call(d, MethodId::FNGetFiscalizationResultByNumber, number(PropId::RegistrationNumber, 3)).error, 8);

        // The OFD confirms everything: the closed FN's archive is then complete.
        d.control([](Device& dev) { dev.module<FiscalStorage>()->confirm(8); });
        QCOMPARE(lifeState(d), 15);
        QCOMPARE(find(d, 3).out.toBool(PropId::OFDTicketReceived), true);
    }

    void receiptsAndBarcode()
    {
        Device d({});
        QCOMPARE(registerKkt(d, registration()), 0);
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        vkkt::FnStamp stamp;
        int rc = -1;
        d.control([&](Device& dev) {
            rc = dev.module<FiscalStorage>()->receipt(ffd::DocReceipt, 1, Currency::fromKopecks(12345), {}, stamp);
        });
        QCOMPARE(rc, 0);
        const Reply f = find(d, stamp.number);
        QCOMPARE(f.out.toInt(PropId::OperationType), 1);
        QCOMPARE(f.out.toCurrency(PropId::Summ1), Currency::fromKopecks(12345));
        const QString qr = call(d, MethodId::FNReadFiscalBarcode, number(PropId::DocumentNumber, stamp.number)).out.toString(PropId::BarCode);
        const QString fnSerial = call(d, MethodId::FNGetSerial).out.toString(PropId::SerialNumber);
        QVERIFY2(QRegularExpression(QStringLiteral("^t=\\d{8}T\\d{4}&s=123\\.45&fn=%1&i=3&fp=%2&n=1$").arg(fnSerial).arg(stamp.fiscalSign))
                     .match(qr)
                     .hasMatch(),
                 qPrintable(qr));
        QCOMPARE(call(d, MethodId::FNGetCurrentSessionParams).out.toInt(PropId::ReceiptNumber), 1);
    }

    // Past 24 hours of a fiscal shift the FN refuses receipts (22); closing still works.
    void shiftOver24Hours()
    {
        Device d({});
        QCOMPARE(registerKkt(d, registration()), 0);
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        QCOMPARE(d.module<vkkt::ShiftModel>()->canRegister(), 0);
        d.setClockOffset(25 * HourMs);
        QCOMPARE(d.module<vkkt::ShiftModel>()->canRegister(), 0x16);
        int rc = -1;
        d.control([&](Device& dev) {
            vkkt::FnStamp s;
            rc = dev.module<FiscalStorage>()->receipt(ffd::DocReceipt, 1, Currency::fromKopecks(100), {}, s);
        });
        QCOMPARE(rc, 0x16);
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        QCOMPARE(call(d, MethodId::FNGetStatus).out.toInt(PropId::FNSessionState), 0);
        // The clock back before the last document: the FN refuses the date.
        d.setClockOffset(-2 * HourMs);
        QCOMPARE(run(d, MethodId::FNBuildCalculationStateReport), 0x07);
    }

    // A closed FN is replaced; the new one starts with a re-registration for the replacement.
    void replacement()
    {
        Device d({});
        QCOMPARE(registerKkt(d, registration()), 0);
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        QCOMPARE(run(d, MethodId::FNCloseFiscalMode), 0);
        const QString oldSerial = call(d, MethodId::FNGetSerial).out.toString(PropId::SerialNumber);
        d.control([](Device& dev) { dev.module<FiscalStorage>()->replace(false); });
        QVERIFY(call(d, MethodId::FNGetSerial).out.toString(PropId::SerialNumber) != oldSerial);
        QCOMPARE(lifeState(d), 1);
        // A registration report over a begun replacement is the replacement's re-registration.
        {
            Device copy({});
            QCOMPARE(registerKkt(copy, registration()), 0);
            QCOMPARE(run(copy, MethodId::FNCloseFiscalMode), 0);
            copy.control([](Device& dev) { dev.module<FiscalStorage>()->replace(true); });
            QCOMPARE(run(copy, MethodId::FNBeginRegistrationReport, number(PropId::ReportTypeInt, 1)), 0);
            QCOMPARE(registerKkt(copy, registration()), 0);
            QCOMPARE(find(copy, 1).out.toInt(PropId::DocumentType), 11);
            QCOMPARE(find(copy, 1).out.toInt(PropId::RegistrationReasonCode), 1);
        }
        // Only the replacement reason may start the new FN.
        QCOMPARE(run(d, MethodId::FNBuildReregistrationReport, registration(Inn10, 1, 0, 2)), 2);
        const Reply r = call(d, MethodId::FNBuildReregistrationReport, registration(Inn10, 1, 0, 1));
        QCOMPARE(r.error, 0);
        QCOMPARE(r.out.toInt64(PropId::DocumentNumber), 1);
        QCOMPARE(lifeState(d), 3);
        QCOMPARE(find(d, 1).out.toInt(PropId::DocumentType), 11);
        // Shifts count from 1 again in the new FN.
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        QCOMPARE(call(d, MethodId::FNGetCurrentSessionParams).out.toInt(PropId::SessionNumber), 1);
        // A serial FN cannot be reset.
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        QCOMPARE(run(d, MethodId::FNResetState, number(PropId::RequestType, 0)), 1);
    }

    void debugReset()
    {
        Device d({});
        QCOMPARE(registerKkt(d, registration()), 0);
        const QString serial = call(d, MethodId::FNGetSerial).out.toString(PropId::SerialNumber);
        QCOMPARE(call(d, MethodId::FNGetVersion).out.toInt(PropId::FNSoftType), 0);
        QCOMPARE(run(d, MethodId::FNResetState, number(PropId::RequestType, 5)), 9);
        QCOMPARE(run(d, MethodId::FNResetState, number(PropId::RequestType, 0)), 0);
        QCOMPARE(lifeState(d), 1);
        QCOMPARE(find(d, 1).error, 8);
        QCOMPARE(call(d, MethodId::FNGetSerial).out.toString(PropId::SerialNumber), serial);
        QCOMPARE(registerKkt(d, registration()), 0);
    }

    // Firmware without the newer commands answers 55; the key update reports by its answer byte.
    void firmwareAndKeys()
    {
        Device d({});
        QCOMPARE(call(d, MethodId::FNGetOSUSupportStatus).out.toInt(PropId::FNOSUSupportStatus), 0);
        d.control([](Device& dev) { dev.module<FiscalStorage>()->osuStatus = 255; });
        QCOMPARE(call(d, MethodId::FNGetOSUSupportStatus).out.toInt(PropId::FNOSUSupportStatus), 255);

        const QByteArray keyUpdate = QByteArray::fromHex("FEE11E000000");
        QCOMPARE(d.process(keyUpdate).toHex(), QByteArray("00ff")); // no key server configured
        QCOMPARE(writeTable(d, 19, 8, QStringLiteral("keys.example")), 0);
        QCOMPARE(d.process(keyUpdate).toHex(), QByteArray("00fe")); // nothing to update
        vkkt::setKeyUpdate(d, 0, 0x01);
        QCOMPARE(d.process(keyUpdate).toHex(), QByteArray("0002"));
        const Reply st = call(d, MethodId::GetShortECRStatus);
        QCOMPARE(st.out.toInt(PropId::UpdateKeysResultCode), 0);
        QCOMPARE(st.out.toInt(PropId::UpdateKeysStatus) >> 2, 2);
        QCOMPARE(d.process(QByteArray::fromHex("FEE101000000")).toHex(), QByteArray("4f")); // not the administrator

        d.control([](Device& dev) { dev.module<FiscalStorage>()->oldFirmware = true; });
        QCOMPARE(run(d, MethodId::FNGetOSUSupportStatus), int(D_NOTSUPPORTED));
        QCOMPARE(run(d, MethodId::FNCountersSync), int(D_NOTSUPPORTED));
        QCOMPARE(d.process(keyUpdate).toHex(), QByteArray("37"));
    }

    void resourcesAndTlv()
    {
        Device d({});
        const Reply res = call(d, MethodId::FNGetFreeMemoryResource);
        QCOMPARE(res.out.toInt64(PropId::FN5YearResource), qint64(FiscalStorage::ArchiveCapacity));
        QCOMPARE(res.out.toInt64(PropId::FN30DayResource), qint64(FiscalStorage::OfdBufferKb));
        // Data for the open document: only known tags of the right size, only while one is open.
        FieldValues tlv;
        tlv.set(PropId::TLVData, ffd::TlvWriter().string(1009, QStringLiteral("г. Москва")).data());
        QCOMPARE(run(d, MethodId::FNSendTLV, tlv), 2);
        QCOMPARE(run(d, MethodId::FNBeginRegistrationReport, number(PropId::ReportTypeInt, 0)), 0);
        QCOMPARE(run(d, MethodId::FNSendTLV, tlv), 0);
        QCOMPARE(call(d, MethodId::FNGetStatus).out.toInt(PropId::FNDocumentData), 1);
        QCOMPARE(call(d, MethodId::FNGetDocumentSize).out.toInt(PropId::DocumentSize), tlv.toBytes(PropId::TLVData).size());
        FieldValues bad;
        bad.set(PropId::TLVData, QByteArray::fromHex("F1030100"));
        QCOMPARE(run(d, MethodId::FNSendTLV, bad), 0x18);
        bad.set(PropId::TLVData, QByteArray::fromHex("F1030500"));
        QCOMPARE(run(d, MethodId::FNSendTLV, bad), 0x18);
        QCOMPARE(registerKkt(d, registration()), 0);
        FieldValues tag;
        tag.set(PropId::RegistrationNumber, 1);
        tag.set(PropId::TagNumber, 1009);
        const auto items = ffd::parse(call(d, MethodId::FNRequestRegistrationTLV, tag).out.toBytes(PropId::TLVData));
        QVERIFY(items && !items->isEmpty());
        QCOMPARE(ffd::toString(items->first()), QStringLiteral("г. Москва"));
        QCOMPARE(call(d, MethodId::FNGetFreeMemoryResource).out.toInt64(PropId::FN5YearResource),
                 qint64(FiscalStorage::ArchiveCapacity) - 1);
    }

    // A document whose answer the driver saw survives a server killed right after it.
    void survivesKilledServer()
    {
        const QString dir = testenv::isolate().path() + QStringLiteral("/fn-kill");
        Server s;
        QVERIFY(s.start(dir, false));
        Zelmor drv;
        drv.setConnectionType(6);
        drv.setIPAddress(QStringLiteral("127.0.0.1"));
        drv.setTCPPort(s.tcpPort);
        drv.setPassword(Admin);
        drv.setINN(Inn10);
        drv.setKKTRegistrationNumber(Rnm);
        drv.setTaxType(1);
        drv.setWorkMode(0);
        QCOMPARE(userdata::write(drv), 0);
        QCOMPARE(drv.FNBuildRegistrationReport(), 0);
        const qint64 regSign = drv.FiscalSign();
        QCOMPARE(drv.OpenSession(), 0);
        ::kill(pid_t(s.proc.processId()), SIGKILL);
        s.proc.waitForFinished(3000);
        drv.Disconnect();

        Device d(dir);
        QCOMPARE(lifeState(d), 3);
        QCOMPARE(find(d, 1).out.toInt64(PropId::FiscalSign), regSign);
        QCOMPARE(find(d, 2).out.toInt(PropId::DocumentType), 2);
        QCOMPARE(call(d, MethodId::FNGetStatus).out.toInt(PropId::FNSessionState), 1);
        QCOMPARE(call(d, MethodId::GetShortECRStatus).out.toInt(PropId::ECRMode), 2);
    }

    // The register's clock keeps to the years its documents can hold: no offset moves it out,
    // and a clock set out anyway (a state saved before) stands at the last second it can show.
    void clockRange()
    {
        Device d({});
        QVERIFY(d.setClockOffset(msToYear(2099) + HourMs));
        QVERIFY(!d.setClockOffset(msToYear(2100) + HourMs));
        QVERIFY(!d.setClockOffset(msToYear(1999) + HourMs));
        QVERIFY(!d.setClockOffset(std::numeric_limits<qint64>::max()));
        QVERIFY(!d.setClockOffset(std::numeric_limits<qint64>::min()));
        QCOMPARE(d.now().date().year(), 2099);
        QCOMPARE(registerKkt(d, registration()), 0);
        d.control([](Device& dev) { dev.state().clockOffsetMs = msToYear(2100) + HourMs; });
        QCOMPARE(d.now(), QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)));
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        QCOMPARE(call(d, MethodId::FNGetStatus).out.toInt64(PropId::DocumentNumber), 3);
        d.control([](Device& dev) { dev.state().clockOffsetMs = msToYear(1999); });
        QCOMPARE(d.now(), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    }

    // Set a few seconds before the end of its last year, the clock stops there instead of
    // running on into a year no document can keep: the shift opened before still closes.
    void clockStopsAtTheEndOfItsRange()
    {
        Device d({});
        QCOMPARE(run(d, MethodId::FNBuildRegistrationReport, registration()), 0);
        FieldValues date;
        date.set(PropId::Date, QDateTime(QDate(2099, 12, 31), QTime(0, 0)));
        QCOMPARE(run(d, MethodId::SetDate, date), 0);
        QCOMPARE(run(d, MethodId::ConfirmDate, date), 0);
        FieldValues time;
        time.set(PropId::Time, QDateTime(QDate(1899, 12, 30), QTime(23, 59, 57)));
        QCOMPARE(run(d, MethodId::SetTime, time), 0);
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        QTest::qWait(3500);
        QCOMPARE(d.now(), QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)));
        const Reply status = call(d, MethodId::GetECRStatus);
        QCOMPARE(status.out.toDateTime(PropId::Date).date(), QDate(2099, 12, 31));
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        const Reply last = find(d, call(d, MethodId::FNGetStatus).out.toInt64(PropId::DocumentNumber));
        QCOMPARE(last.out.toInt(PropId::DocumentType), 5); // the shift's closing
        QCOMPARE(last.out.toDateTime(PropId::Date).date(), QDate(2099, 12, 31));
    }

    // Within a shift the clock is not set back before the FN's last document (the shift could
    // not be closed then); one put back anyway is brought to that document by the firmware's
    // command, and the shift closes.
    void shiftClosesAfterTheClockWentBack()
    {
        Device d({});
        QCOMPARE(run(d, MethodId::FNBuildRegistrationReport, registration()), 0);
        FieldValues date;
        date.set(PropId::Date, QDateTime(QDate(2030, 6, 15), QTime(0, 0)));
        QCOMPARE(run(d, MethodId::SetDate, date), 0);
        QCOMPARE(run(d, MethodId::ConfirmDate, date), 0);
        FieldValues noon;
        noon.set(PropId::Time, QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
        QCOMPARE(run(d, MethodId::SetTime, noon), 0);
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        FieldValues earlier;
        earlier.set(PropId::Time, QDateTime(QDate(1899, 12, 30), QTime(11, 0)));
        QCOMPARE(run(d, MethodId::SetTime, earlier), int(D_FNDATETIME));
        QCOMPARE(d.now().time().hour(), 12);
        // Moved back by hand (the service console): the FN refuses the closing, the last
        // document's date mends it.
        QVERIFY(d.setClockOffset(d.clockOffset() - HourMs));
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), int(D_FNDATETIME));
        QByteArray lastDate = QByteArray::fromHex("FEE2");
        wire::putU32(lastDate, 0xC3A55A3C);
        QCOMPARE(d.process(lastDate), QByteArray(1, '\0'));
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        // Outside a shift it answers as before; within one only while the clock is behind.
        QCOMPARE(d.process(lastDate), QByteArray(1, '\0'));
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        QCOMPARE(d.process(lastDate), QByteArray(1, char(D_SHIFTOPEN)));
    }

    // The clock of a real server moved past any year a document can keep: the console refuses
    // it, and the FN with its archive is the same one after a restart.
    void serverClockOutOfRangeKeepsTheFn()
    {
        const QString dir = testenv::isolate().path() + QStringLiteral("/fn-clock");
        Server s;
        QVERIFY(s.start(dir, false));
        const qint64 toYear10000 = msToYear(10000) / 1000;
        for (const QByteArray& line : {QByteArray("clock ") + QByteArray::number(toYear10000), QByteArray("clock 9223372036854775807"),
                                       QByteArray("clock -9223372036854775808"), QByteArray("clock 99999999999999999999")}) {
            const QString answer = console(s, line);
            QVERIFY2(answer.contains(QStringLiteral("2099")) || answer.contains(QStringLiteral("Неверный")), qPrintable(answer));
        }
        QCOMPARE(console(s, "clock"), QStringLiteral("Сдвиг часов: 0 с"));
        Zelmor drv;
        drv.setConnectionType(6);
        drv.setIPAddress(QStringLiteral("127.0.0.1"));
        drv.setTCPPort(s.tcpPort);
        drv.setPassword(Admin);
        QCOMPARE(drv.FNGetSerial(), 0);
        const QString serial = drv.SerialNumber();
        drv.setINN(Inn10);
        drv.setKKTRegistrationNumber(Rnm);
        drv.setTaxType(1);
        drv.setWorkMode(0);
        QCOMPARE(userdata::write(drv), 0);
        QCOMPARE(drv.FNBuildRegistrationReport(), 0);
        const qint64 sign = drv.FiscalSign();
        drv.Disconnect();
        s.stop();

        Server again;
        QVERIFY(again.start(dir, false));
        drv.setTCPPort(again.tcpPort);
        QCOMPARE(drv.FNGetSerial(), 0);
        QCOMPARE(drv.SerialNumber(), serial);
        drv.setDocumentNumber(1);
        QCOMPARE(drv.FNFindDocument(), 0);
        QCOMPARE(drv.FiscalSign(), sign);
        drv.Disconnect();
    }

    // A data folder whose FN archive does not load: the server exits with the message and the
    // embedded register answers the driver with it; the files stay as they were.
    void damagedArchiveIsRefusedEverywhere()
    {
        const QString dir = testenv::isolate().path() + QStringLiteral("/fn-damaged");
        QString archiveName;
        {
            Device d(dir);
            QCOMPARE(registerKkt(d, registration()), 0);
            QCOMPARE(run(d, MethodId::OpenSession), 0);
            archiveName = d.module<FiscalStorage>()->archiveFileName();
        }
        QFile archive(dir + u'/' + archiveName);
        QVERIFY(archive.open(QIODevice::ReadWrite));
        archive.seek(3);
        archive.write("#");
        archive.close();
        const auto before = folderFiles(dir);

        Server s;
        QVERIFY(!s.start(dir, false));
        s.proc.waitForFinished(5000);
        QVERIFY(s.proc.exitCode() != 0);
        const QString message = QString::fromUtf8(s.proc.readAllStandardError());
        QVERIFY2(message.contains(archiveName), qPrintable(message));
        QVERIFY(folderFiles(dir) == before);

        const EmbeddedSettings saved = loadEmbeddedSettings();
        EmbeddedSettings e = saved;
        e.dataDir = dir;
        saveEmbeddedSettings(e);
        {
            Zelmor drv;
            QCOMPARE(drv.GetShortECRStatus(), int(E_PORTOPEN));
            QCOMPARE(drv.ResultCode(), int(E_PORTOPEN));
            QVERIFY2(drv.ResultCodeDescription().contains(archiveName), qPrintable(drv.ResultCodeDescription()));
        }
        saveEmbeddedSettings(saved);
        QVERIFY(folderFiles(dir) == before);
    }

    // The refusals that keep the FN in states a real one can reach.
    void refusals()
    {
        Device d({});
        // Out-of-range reasons and document numbers.
        FieldValues big = registration();
        big.set(PropId::RegistrationReasonCode, Q_INT64_C(0x100000001));
        QCOMPARE(registerKkt(d, registration()), 0);
        QCOMPARE(run(d, MethodId::FNBuildReregistrationReport, big), int(D_BADPARAM));
        QCOMPARE(run(d, MethodId::FNBuildReregistrationReport, registration(Inn10, 1, 0, 5)), int(D_BADPARAM));
        QCOMPARE(run(d, MethodId::FNBuildReregistrationReport, registration(Inn10, 1, 0, 0)), int(D_BADPARAM)); // no reason at all
        for (qint64 n : {Q_INT64_C(0x100000001), Q_INT64_C(-4294967295)})
            QCOMPARE(find(d, n).error, 8);
        QCOMPARE(find(d, 1).error, 0);

        // No re-registration begins within a shift; a receipt takes no other open document.
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        for (int type : {1, 2})
            QCOMPARE(run(d, MethodId::FNBeginRegistrationReport, number(PropId::ReportTypeInt, type)), 2);
        QCOMPARE(run(d, MethodId::FNBeginCloseSession), 0);
        auto receipt = [&](Currency total) {
            int rc = -1;
            d.control([&](Device& dev) {
                vkkt::FnStamp s;
                rc = dev.module<FiscalStorage>()->receipt(ffd::DocReceipt, 1, total, {}, s);
            });
            return rc;
        };
        QCOMPARE(receipt(Currency::fromKopecks(100)), 2);
        QCOMPARE(run(d, MethodId::FNCancelDocument), 0);
        QCOMPARE(receipt(Currency::fromKopecks(-100)), 9);
        QCOMPARE(receipt(Currency::fromRaw(12345)), 9); // a part of a kopeck
        QCOMPARE(receipt(Currency::fromKopecks(100)), 0);

        // The closing document counts every document of the shift, reports made in it too.
        QCOMPARE(run(d, MethodId::FNBuildCalculationStateReport), 0);
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        const quint32 last = quint32(call(d, MethodId::FNGetStatus).out.toInt64(PropId::DocumentNumber));
        const auto items = ffd::parse(d.module<FiscalStorage>()->document(last)->tlv);
        QVERIFY(items);
        QCOMPARE(ffd::toUInt(*ffd::find(*items, 1111)), 4u); // opening, receipt, report, closing
        QCOMPARE(ffd::toUInt(*ffd::find(*items, 1118)), 1u);
    }

    // The FN's own tags come from nobody else; what the register sends replaces its table values.
    void tlvForTheOpenDocument_data()
    {
        QTest::addColumn<QByteArray>("tlv");
        QTest::addColumn<int>("error");
        QTest::newRow("truncated") << QByteArray::fromHex("F1030100") << 0x18;
        QTest::newRow("unknown tag") << ffd::TlvWriter().bytes(999, "x").data() << 0x18;
        QTest::newRow("fiscal sign") << ffd::TlvWriter().bytes(1077, QByteArray::fromHex("0000DEADBEEF")).data() << 0x18;
        QTest::newRow("document number") << ffd::TlvWriter().u32(1040, 777).data() << 0x18;
        QTest::newRow("too long") << ffd::TlvWriter().bytes(1018, QByteArray(13, '1')).data() << 0x18;
        QTest::newRow("unknown tag in an STLV") << ffd::TlvWriter().stlv(1223, ffd::TlvWriter().bytes(999, "x")).data() << 0x18;
        QTest::newRow("user name") << ffd::TlvWriter().string(1048, QStringLiteral("ИП ИВАНОВ")).data() << 0;
    }
    void tlvForTheOpenDocument()
    {
        QFETCH(QByteArray, tlv);
        QFETCH(int, error);
        Device d({});
        QCOMPARE(writeTable(d, 18, 7, QStringLiteral("ИЗ ТАБЛИЦЫ")), 0);
        QCOMPARE(run(d, MethodId::FNBeginRegistrationReport, number(PropId::ReportTypeInt, 0)), 0);
        FieldValues in;
        in.set(PropId::TLVData, tlv);
        QCOMPARE(run(d, MethodId::FNSendTLV, in), error);
        QCOMPARE(registerKkt(d, registration()), 0);
        const auto items = ffd::parse(d.module<FiscalStorage>()->document(1)->tlv);
        QVERIFY(items);
        int names = 0, signs = 0;
        std::function<void(const QVector<ffd::Tlv>&)> count = [&](const QVector<ffd::Tlv>& list) {
            for (const ffd::Tlv& t : list) {
                names += t.tag == 1048;
                signs += t.tag == 1077;
                count(t.children);
            }
        };
        count(*items);
        QCOMPARE(names, 1);
        QCOMPARE(signs, 1);
        QCOMPARE(ffd::toString(*ffd::find(*items, 1048)), error ? QStringLiteral("ИЗ ТАБЛИЦЫ") : QStringLiteral("ИП ИВАНОВ"));
    }

    // One tag from the driver's tag properties into the open document, by its type.
    void sendTag_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("error");
        QTest::addColumn<QByteArray>("stored"); // the value bytes in the document
        QTest::newRow("string") << 1203 << 7 << QVariant(QStringLiteral("500100732259")) << 0 << QByteArray("500100732259");
        QTest::newRow("byte") << 1057 << 0 << QVariant(4) << 0 << QByteArray::fromHex("04");
        QTest::newRow("byte too big") << 1057 << 0 << QVariant(256) << 9 << QByteArray();
        QTest::newRow("string too long") << 1203 << 7 << QVariant(QStringLiteral("5001007322591")) << 0x18 << QByteArray();
        QTest::newRow("empty string") << 1203 << 7 << QVariant(QString()) << 9 << QByteArray();
        QTest::newRow("unknown type") << 1203 << 4 << QVariant(1) << 9 << QByteArray();
        QTest::newRow("FN's own tag") << 1040 << 2 << QVariant(7) << 0x18 << QByteArray();
    }
    void sendTag()
    {
        QFETCH(int, tag);
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(int, error);
        QFETCH(QByteArray, stored);
        Device d({});
        FieldValues in;
        in.set(PropId::TagNumber, tag);
        in.set(PropId::TagType, type);
        in.set(type == 7 ? PropId::TagValueStr : PropId::TagValueInt, value);
        QCOMPARE(run(d, MethodId::FNSendTag, in), 2); // no open document
        QCOMPARE(run(d, MethodId::FNBeginRegistrationReport, number(PropId::ReportTypeInt, 0)), 0);
        QCOMPARE(run(d, MethodId::FNSendTag, in), error);
        QCOMPARE(registerKkt(d, registration()), 0);
        const auto items = ffd::parse(d.module<FiscalStorage>()->document(1)->tlv);
        QVERIFY(items);
        const ffd::Tlv* t = ffd::find(*items, tag);
        if (error == 0) {
            QVERIFY(t);
            QCOMPARE(t->value, stored);
        } else if (tag == 1203) {
            QVERIFY(!t);
        }
    }

    // The register and the FN agree on when the shift's 24 hours are over.
    void shiftLimitBoundary_data()
    {
        QTest::addColumn<qint64>("offsetMs");
        QTest::addColumn<bool>("over");
        QTest::newRow("a second before") << 24 * HourMs - 1000 << false;
        QTest::newRow("a second after") << 24 * HourMs + 1000 << true;
    }
    void shiftLimitBoundary()
    {
        QFETCH(qint64, offsetMs);
        QFETCH(bool, over);
        Device d({});
        QCOMPARE(registerKkt(d, registration()), 0);
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        d.setClockOffset(offsetMs);
        QCOMPARE(d.module<vkkt::ShiftModel>()->canRegister(), over ? 0x16 : 0);
        QCOMPARE(d.module<FiscalStorage>()->sessionExpired(), over);
        QCOMPARE(call(d, MethodId::GetShortECRStatus).out.toInt(PropId::ECRMode), over ? 3 : 2);
    }

    // With an OFD server and port the register delivers its documents after the delay; without
    // them nothing leaves.
    void virtualOfd()
    {
        Device d({});
        d.module<vkkt::OfdModel>()->setDelayMs(0);
        QCOMPARE(registerKkt(d, registration()), 0);
        QCOMPARE(call(d, MethodId::FNGetInfoExchangeStatus).out.toInt(PropId::MessageCount), 1);
        QCOMPARE(writeTable(d, 19, 1, QStringLiteral("ofd.example")), 0);
        QCOMPARE(call(d, MethodId::FNGetInfoExchangeStatus).out.toInt(PropId::MessageCount), 1); // no port yet
        QCOMPARE(writeTable(d, 19, 2, qlonglong(7777)), 0);
        const Reply st = call(d, MethodId::FNGetInfoExchangeStatus);
        QCOMPARE(st.out.toInt(PropId::MessageCount), 0);
        QCOMPARE(st.out.toInt(PropId::InfoExchangeStatus), 0);
        QCOMPARE(find(d, 1).out.toBool(PropId::OFDTicketReceived), true);
        // A long delay keeps a new document waiting.
        d.module<vkkt::OfdModel>()->setDelayMs(3600 * 1000);
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        QCOMPARE(call(d, MethodId::FNGetUnconfirmedDocCount).out.toInt64(PropId::DocumentCount), 1);
        d.setClockOffset(2 * HourMs);
        QCOMPARE(call(d, MethodId::FNGetUnconfirmedDocCount).out.toInt64(PropId::DocumentCount), 0);
    }

    // Reads whose result a caller may not examine: a failed one leaves no old document behind.
    void failedReadsLeaveNothing()
    {
        Zelmor drv; // the embedded register
        drv.setPassword(Admin);
        drv.setINN(Inn10);
        drv.setKKTRegistrationNumber(Rnm);
        drv.setTaxType(1);
        drv.setWorkMode(0);
        QCOMPARE(userdata::write(drv), 0);
        QCOMPARE(drv.FNBuildRegistrationReport(), 0);
        drv.setRequestDocumentType(1);
        drv.setRegistrationNumber(1);
        drv.setTagNumber(1018);
        QCOMPARE(drv.FNGetDocumentAsString(), 0);
        QVERIFY(!drv.StringForPrinting().isEmpty());
        QCOMPARE(drv.FNRequestRegistrationTLV(), 0);
        QVERIFY(!drv.TLVData().isEmpty());
        drv.setRegistrationNumber(9);
        QCOMPARE(drv.FNGetDocumentAsString(), 8);
        QCOMPARE(drv.StringForPrinting(), QString());
        QCOMPARE(drv.FNRequestRegistrationTLV(), 8);
        QVERIFY(drv.TLVData().isEmpty());
    }

    // State files that no FN could have had are not taken over; the archive counts only what
    // the saved state counts, and a torn or damaged line ends it.
    void loadKeepsOnlyReachableStates()
    {
        QTemporaryDir tmp;
        QString archiveName;
        {
            Device d(tmp.path());
            QCOMPARE(registerKkt(d, registration()), 0);
            QCOMPARE(run(d, MethodId::OpenSession), 0);
            QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
            archiveName = d.module<FiscalStorage>()->archiveFileName();
        }
        QFile state(tmp.path() + QStringLiteral("/device.json"));
        QFile archive(tmp.path() + u'/' + archiveName);
        QVERIFY(state.open(QIODevice::ReadOnly) && archive.open(QIODevice::ReadOnly));
        const QByteArray stateText = state.readAll();
        QByteArray archiveText = archive.readAll();
        state.close();
        archive.close();
        // Three documents, and the state the last write left after them (the commit point's).
        QCOMPARE(archiveText.count('\n'), 4);
        QVERIFY(archiveText.endsWith(stateText.trimmed() + '\n'));
        archiveText.truncate(archiveText.lastIndexOf('\n', archiveText.size() - 2) + 1);

        auto rewrite = [&](QFile& f, const QByteArray& text) {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text);
            f.close();
        };
        // A line a killed command appended beyond the counted part is not a document, and the
        // next document replaces it.
        rewrite(archive, archiveText + archiveText.left(archiveText.indexOf('\n') + 1));
        {
            Device d(tmp.path());
            QCOMPARE(find(d, 4).error, 8);
            QCOMPARE(run(d, MethodId::FNBuildCalculationStateReport), 0);
            QCOMPARE(find(d, 4).out.toInt(PropId::DocumentType), 21);
        }
        {
            Device d(tmp.path());
            QCOMPARE(find(d, 4).out.toInt(PropId::DocumentType), 21);
        }

        // Neither taken over in part (numbers would be signed twice) nor replaced by a fresh FN
        // (its documents would be lost): the register refuses to work, names the file, and
        // leaves every file as it was.
        QJsonObject root = QJsonDocument::fromJson(stateText).object();
        QJsonObject modules = root.value(u"modules").toObject();
        QJsonObject fn = modules.value(u"fn").toObject();
        fn[u"life"] = 5; // closed without ever being fiscal
        modules[u"fn"] = fn;
        root[u"modules"] = modules;
        QByteArray damagedMiddle = archiveText;
        damagedMiddle[archiveText.indexOf('\n') + 5] = '#';
        QByteArray damagedLast = archiveText;
        damagedLast[archiveText.lastIndexOf('\n', archiveText.size() - 2) + 5] = '#';
        const QString indexFile = archive.fileName() + QStringLiteral(".idx");
        QFile::copy(indexFile, indexFile + QStringLiteral(".good"));
        const struct {
            const char* what;
            QByteArray state, archive;
            bool withIndex;
            QString named;
        } damages[] = {
            {"a damaged last line", stateText, damagedLast, true, archiveName},
            {"a damaged line, the index gone", stateText, damagedMiddle, false, archiveName},
            {"a torn archive", stateText, archiveText.left(archiveText.size() / 2), true, archiveName},
            {"a life state no FN goes through", QJsonDocument(root).toJson(), archiveText, true, QStringLiteral("device.json")},
            {"a damaged state file", stateText.left(stateText.size() - 10), archiveText, true, QStringLiteral("device.json")},
        };
        for (const auto& damage : damages) {
            rewrite(state, damage.state);
            rewrite(archive, damage.archive);
            QFile::remove(indexFile);
            if (damage.withIndex)
                QVERIFY(QFile::copy(indexFile + QStringLiteral(".good"), indexFile));
            const auto before = folderFiles(tmp.path());
            {
                Device d(tmp.path());
                QVERIFY2(d.loadError().contains(damage.named), damage.what);
                QCOMPARE(quint8(d.process(wire::encodeCommand(methodInfo(MethodId::Beep), Admin, {}))[0]), quint8(D_STORAGEFAILED));
                QVERIFY(!d.flush());
            }
            QVERIFY2(folderFiles(tmp.path()) == before, damage.what);
        }
        // Through its index a start reads no document it does not need: one damaged in the
        // middle fails only when it is asked for (the FN's failure, never the document), and is
        // still not replaced.
        rewrite(state, stateText);
        rewrite(archive, damagedMiddle);
        {
            Device d(tmp.path());
            QVERIFY(d.loadError().isEmpty());
            QCOMPARE(find(d, 2).error, int(vkkt::FnFailure));
            QCOMPARE(find(d, 3).out.toInt(PropId::DocumentType), 5);
        }
        QCOMPARE(folderFiles(tmp.path()).value(archiveName), damagedMiddle);
        // A missing or stale index is built again from the archive.
        rewrite(archive, archiveText);
        QFile::remove(indexFile);
        for (int pass = 0; pass < 2; ++pass) {
            Device d(tmp.path());
            QCOMPARE(find(d, 2).out.toInt(PropId::DocumentType), 2);
            QVERIFY(QFile::exists(indexFile));
            QFile idx(indexFile);
            QVERIFY(idx.open(QIODevice::ReadWrite));
            idx.write(QByteArray(12, '\x7f')); // offsets of another archive
        }
        QFile::remove(indexFile + QStringLiteral(".good"));

        // The untouched image loads whole, also on a machine in another time zone.
        rewrite(state, stateText);
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Pacific/Kiritimati");
        tzset();
        {
            Device d(tmp.path());
            QCOMPARE(lifeState(d), 3);
            QCOMPARE(find(d, 3).out.toInt(PropId::DocumentType), 5);
        }
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
    }
};

QTEST_GUILESS_MAIN(TstFn)
#include "tst_fn.moc"
