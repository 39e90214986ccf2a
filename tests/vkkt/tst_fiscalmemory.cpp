// The tax inspector's commands of a register with a fiscal memory, driven by the driver's frames:
// the password and its block, fiscalization, shift records and their ranges, the fiscal reports
// on the tape, and the fiscal memory kept on disk. Registers with an FN refuse them all.
#include "devicecall.h"
#include "vkkt/core/device.h"
#include "vkkt/fm/fiscalmemory.h"
#include "vkkt/shift/shift.h"
#include "protocol/innrnm.h"
#include "protocol/resultcodes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelmor;
using devicecall::Reply;
using vkkt::Device;

namespace {

constexpr quint32 Admin = 30;
constexpr quint32 Factory = 0; // the tax password of a register before its first fiscalization
constexpr quint32 Inspector = 777;
const QString Inn = QStringLiteral("7700000009");
constexpr qint64 HourMs = 3600LL * 1000;
constexpr qint64 DayMs = 24 * HourMs;

Reply call(Device& d, MethodId id, const FieldValues& in = {}, quint32 password = Inspector)
{
    return devicecall::call(d, id, in, password);
}

FieldValues fiscalization(quint32 newPassword, const QString& rnm, const QString& inn = Inn)
{
    FieldValues in;
    in.set(PropId::NewPasswordTI, qint64(newPassword));
    in.set(PropId::RNM, rnm);
    in.set(PropId::INN, inn);
    return in;
}

QString rnm(Device& d, const QString& number = QStringLiteral("1")) { return MakeRNM(number, Inn, d.serialNumber()); }

int mode(Device& d) { return call(d, MethodId::GetShortECRStatus, {}, Admin).out.toInt(PropId::ECRMode); }

// A shift on the register's day `day` (days from today) with a sale and a return of a sale.
void shift(Device& d, int day, qint64 saleKopecks, qint64 returnKopecks)
{
    QVERIFY(d.setClockOffset(day * DayMs));
    QCOMPARE(call(d, MethodId::OpenSession, {}, Admin).error, 0);
    d.control([&](Device& dev) {
        auto* s = dev.module<vkkt::ShiftModel>();
        for (auto [kind, kopecks] : {std::pair{vkkt::Kind::Income, saleKopecks}, std::pair{vkkt::Kind::IncomeReturn, returnKopecks}}) {
            vkkt::Receipt r;
            r.kind = kind;
            vkkt::ReceiptItem i;
            i.amount = Currency::fromKopecks(kopecks);
            r.items = {i};
            r.payments[0] = i.amount;
            QCOMPARE(s->addReceipt(r), 0);
        }
    });
    QCOMPARE(call(d, MethodId::PrintReportWithCleaning, {}, Admin).error, 0);
}

FieldValues numbers(int first, int last)
{
    FieldValues in;
    in.set(PropId::FirstSessionNumber, first);
    in.set(PropId::LastSessionNumber, last);
    return in;
}

FieldValues dates(int firstDay, int lastDay)
{
    FieldValues in;
    in.set(PropId::FirstSessionDate, QDateTime(QDate::currentDate().addDays(firstDay), QTime(0, 0)));
    in.set(PropId::LastSessionDate, QDateTime(QDate::currentDate().addDays(lastDay), QTime(0, 0)));
    return in;
}

QString range(const Reply& r)
{
    return QStringLiteral("%1-%2 %3-%4")
        .arg(r.out.toInt(PropId::FirstSessionNumber))
        .arg(r.out.toInt(PropId::LastSessionNumber))
        .arg(QDate::currentDate().daysTo(r.out.toDateTime(PropId::FirstSessionDate).date()))
        .arg(QDate::currentDate().daysTo(r.out.toDateTime(PropId::LastSessionDate).date()));
}

// A fiscal register with shifts 1..3 on days 0, 1 and 3.
void fiscalWithShifts(Device& d)
{
    QCOMPARE(call(d, MethodId::Fiscalization, fiscalization(Inspector, rnm(d)), Factory).error, 0);
    shift(d, 0, 10000, 0);
    shift(d, 1, 20000, 1500);
    shift(d, 3, 30050, 0);
    QVERIFY(d.setClockOffset(0));
}

bool contains(const QStringList& tape, const QString& start, const QString& end = {})
{
    for (const QString& l : tape)
        if (l.trimmed().startsWith(start) && l.trimmed().endsWith(end))
            return true;
    return false;
}

} // namespace

class TstFiscalMemory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A register with an FN knows none of these commands, whatever their frame holds.
    void fnRegistersRefuse()
    {
        const MethodId methods[] = {MethodId::Fiscalization, MethodId::GetFiscalizationParameters, MethodId::GetRangeDatesAndSessions,
                                    MethodId::FiscalReportForDatesRange, MethodId::FiscalReportForSessionRange, MethodId::InterruptFullReport,
                                    MethodId::PrintOperationalTaxReport, MethodId::GetShortReportInDatesRange,
                                    MethodId::GetShortReportInSessionRange, MethodId::ReadEKLZActivizationParams};
        for (const char* profile : {"fn", "fn254"}) {
            Device d({}, QString::fromLatin1(profile));
            for (MethodId m : methods) {
                QCOMPARE(call(d, m, {}, Factory).error, int(D_NOTSUPPORTED));
                QCOMPARE(call(d, m, fiscalization(1, rnm(d)), Admin).error, int(D_NOTSUPPORTED));
            }
            QCOMPARE(mode(d), 4);
            QVERIFY(d.printTape().isEmpty());
        }
    }

    // A wrong password blocks the register for everything but the status and the tax inspector;
    // the right one lifts the block.
    void wrongPasswordBlocks()
    {
        Device d({}, QStringLiteral("fm"));
        QCOMPARE(call(d, MethodId::GetRangeDatesAndSessions, {}, Admin).error, int(D_WRONGPASSWORD));
        QCOMPARE(mode(d), 5);
        QVERIFY(call(d, MethodId::GetECRStatus, {}, Admin).out.toBool(PropId::IsBlockedByWrongTaxPassword));
        QCOMPARE(call(d, MethodId::OpenSession, {}, Admin).error, int(D_WRONGPASSWORD));
        QCOMPARE(call(d, MethodId::PrintReportWithoutCleaning, {}, Admin).error, int(D_WRONGPASSWORD));
        QCOMPARE(call(d, MethodId::ResetECR, {}, Admin).error, 0);
        QCOMPARE(mode(d), 5);
        // The right password: the command itself goes on (nothing recorded yet).
        QCOMPARE(call(d, MethodId::GetRangeDatesAndSessions, {}, Factory).error, int(D_NODATA));
        QCOMPARE(mode(d), 4);
        QVERIFY(!call(d, MethodId::GetECRStatus, {}, Admin).out.toBool(PropId::IsBlockedByWrongTaxPassword));
        QCOMPARE(call(d, MethodId::OpenSession, {}, Admin).error, 0);
        // Blocked with the shift open, back to the open shift.
        QCOMPARE(call(d, MethodId::PrintOperationalTaxReport, {}, Admin).error, int(D_WRONGPASSWORD));
        QCOMPARE(mode(d), 5);
        QCOMPARE(call(d, MethodId::PrintOperationalTaxReport, {}, Factory).error, 0);
        QCOMPARE(mode(d), 2);
    }

    // Each row: the fiscalization asked for and the answer; a refused one records nothing.
    void fiscalizationRefusals_data()
    {
        QTest::addColumn<QString>("rnmKind");
        QTest::addColumn<QString>("inn");
        QTest::addColumn<bool>("shiftOpen");
        QTest::addColumn<int>("error");
        QTest::newRow("valid") << "valid" << Inn << false << 0;
        QTest::newRow("INN with a wrong control digit") << "valid" << "7700000008" << false << int(D_BADPARAM);
        QTest::newRow("INN of letters") << "valid" << "77000000AB" << false << int(D_BADPARAM);
        QTest::newRow("RNM with a wrong control part") << "wrong" << Inn << false << int(D_BADPARAM);
        QTest::newRow("empty RNM") << "empty" << Inn << false << int(D_BADPARAM);
        QTest::newRow("the shift open") << "valid" << Inn << true << int(D_SHIFTOPEN);
    }
    void fiscalizationRefusals()
    {
        QFETCH(QString, rnmKind);
        QFETCH(QString, inn);
        QFETCH(bool, shiftOpen);
        QFETCH(int, error);
        Device d({}, QStringLiteral("fm"));
        if (shiftOpen)
            QCOMPARE(call(d, MethodId::OpenSession, {}, Admin).error, 0);
        QString number = rnm(d);
        if (rnmKind == u"wrong")
            number.back() = QChar(u'0' + (number.back().digitValue() + 1) % 10);
        else if (rnmKind == u"empty")
            number.clear();
        const Reply r = call(d, MethodId::Fiscalization, fiscalization(Inspector, number, inn), Factory);
        QCOMPARE(r.error, error);
        const Reply status = call(d, MethodId::GetECRStatus, {}, Admin);
        QCOMPARE(status.out.toInt(PropId::RegistrationNumber), error == 0 ? 1 : 0);
        QCOMPARE(status.out.toInt(PropId::FreeRegistration), error == 0 ? 15 : 16);
        if (error == 0) {
            QCOMPARE(r.out.toInt(PropId::RegistrationNumber), 1);
            QCOMPARE(r.out.toInt(PropId::FreeRegistration), 15);
            QCOMPARE(r.out.toDateTime(PropId::Date).date(), QDate::currentDate());
            QCOMPARE(status.out.toString(PropId::INN), Inn);
        }
    }

    // Fiscalization sets the new password and is kept with the shift before it; the register's
    // fiscalizations run out.
    void fiscalizationsAndTheirParameters()
    {
        Device d({}, QStringLiteral("fm"));
        QCOMPARE(call(d, MethodId::OpenSession, {}, Admin).error, 0);
        QCOMPARE(call(d, MethodId::PrintReportWithCleaning, {}, Admin).error, 0); // shift 1 before
        Reply r = call(d, MethodId::Fiscalization, fiscalization(Inspector, rnm(d)), Factory);
        QCOMPARE(r.error, 0);
        QCOMPARE(r.out.toInt(PropId::SessionNumber), 1);
        // The old password is no longer the inspector's.
        QCOMPARE(call(d, MethodId::GetFiscalizationParameters, {}, Factory).error, int(D_WRONGPASSWORD));
        FieldValues in;
        in.set(PropId::RegistrationNumber, 1);
        r = call(d, MethodId::GetFiscalizationParameters, in);
        QCOMPARE(r.error, 0);
        QCOMPARE(r.out.toInt64(PropId::NewPasswordTI), qint64(Inspector));
        QCOMPARE(r.out.toString(PropId::RNM), rnm(d));
        QCOMPARE(r.out.toString(PropId::INN), Inn);
        QCOMPARE(r.out.toInt(PropId::SessionNumber), 1);
        r = call(d, MethodId::ReadEKLZActivizationParams, in);
        QCOMPARE(r.error, 0);
        QCOMPARE(r.out.toInt(PropId::SessionNumber), 1);
        QCOMPARE(r.out.toString(PropId::EKLZNumber).size(), 10);
        for (int n : {0, 2}) {
            in.set(PropId::RegistrationNumber, n);
            QCOMPARE(call(d, MethodId::GetFiscalizationParameters, in).error, int(D_NODATA));
            QCOMPARE(call(d, MethodId::ReadEKLZActivizationParams, in).error, int(D_NODATA));
        }
        for (int n = 2; n <= vkkt::FiscalMemory::MaxFiscalizations; ++n)
            QCOMPARE(call(d, MethodId::Fiscalization, fiscalization(Inspector, rnm(d, QString::number(n)))).error, 0);
        QCOMPARE(call(d, MethodId::Fiscalization, fiscalization(Inspector, rnm(d, QStringLiteral("99")))).error, int(D_WRONGSTATE));
        QCOMPARE(call(d, MethodId::GetECRStatus, {}, Admin).out.toInt(PropId::FreeRegistration), 0);
    }

    // Ranges by numbers and by dates: the answer, the range found, the short report's totals.
    void ranges_data()
    {
        QTest::addColumn<bool>("byDates");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("sums"); // sale, purchase, sale return, purchase return
        QTest::newRow("all shifts") << false << 1 << 3 << 0 << "1-3 0-3" << "600.50 0.00 15.00 0.00";
        QTest::newRow("past the last shift") << false << 2 << 99 << 0 << "2-3 1-3" << "500.50 0.00 15.00 0.00";
        QTest::newRow("one shift") << false << 2 << 2 << 0 << "2-2 1-1" << "200.00 0.00 15.00 0.00";
        QTest::newRow("shifts not recorded") << false << 4 << 9 << int(D_NODATA) << "" << "";
        QTest::newRow("reversed shifts") << false << 3 << 1 << int(D_BADPARAM) << "" << "";
        QTest::newRow("shift 0") << false << 0 << 0 << int(D_BADPARAM) << "" << "";
        QTest::newRow("all days") << true << -5 << 10 << 0 << "1-3 0-3" << "600.50 0.00 15.00 0.00";
        QTest::newRow("a day without a shift inside") << true << 1 << 2 << 0 << "2-2 1-1" << "200.00 0.00 15.00 0.00";
        QTest::newRow("days without shifts") << true << 4 << 9 << int(D_NODATA) << "" << "";
        QTest::newRow("reversed days") << true << 3 << 0 << int(D_BADPARAM) << "" << "";
    }
    void ranges()
    {
        QFETCH(bool, byDates);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, error);
        QFETCH(QString, found);
        QFETCH(QString, sums);
        Device d({}, QStringLiteral("fm"));
        fiscalWithShifts(d);
        const FieldValues in = byDates ? dates(first, last) : numbers(first, last);
        const Reply r = call(d, byDates ? MethodId::GetShortReportInDatesRange : MethodId::GetShortReportInSessionRange, in);
        QCOMPARE(r.error, error);
        const int tape = int(d.printTape().size());
        FieldValues report = in;
        report.set(PropId::ReportType, false);
        const Reply printed = call(d, byDates ? MethodId::FiscalReportForDatesRange : MethodId::FiscalReportForSessionRange, report);
        QCOMPARE(printed.error, error);
        if (error != 0) {
            QCOMPARE(int(d.printTape().size()), tape); // nothing printed
            return;
        }
        QCOMPARE(range(r), found);
        QCOMPARE(range(printed), found);
        QStringList s;
        for (PropId p : {PropId::Summ1, PropId::Summ2, PropId::Summ3, PropId::Summ4})
            s << r.out.toCurrency(p).toString(2);
        QCOMPARE(s.join(u' '), sums);
    }

    void wholeRangeBeforeAndAfterShifts()
    {
        Device d({}, QStringLiteral("fm"));
        // Shifts closed before the fiscalization are not the fiscal memory's.
        QCOMPARE(call(d, MethodId::OpenSession, {}, Admin).error, 0);
        QCOMPARE(call(d, MethodId::PrintReportWithCleaning, {}, Admin).error, 0);
        QCOMPARE(call(d, MethodId::GetRangeDatesAndSessions, {}, Factory).error, int(D_NODATA));
        QCOMPARE(call(d, MethodId::Fiscalization, fiscalization(Inspector, rnm(d)), Factory).error, 0);
        QCOMPARE(call(d, MethodId::GetRangeDatesAndSessions).error, int(D_NODATA));
        shift(d, 0, 100, 0);
        shift(d, 2, 100, 0);
        const Reply r = call(d, MethodId::GetRangeDatesAndSessions);
        QCOMPARE(r.error, 0);
        QCOMPARE(range(r), QStringLiteral("2-3 0-2"));
        QCOMPARE(call(d, MethodId::GetECRStatus, {}, Admin).out.toInt(PropId::FreeRecordInFM), vkkt::FiscalMemory::MaxShifts - 2);
    }

    // The full report prints shift by shift while the register is in its report mode; it ends by
    // itself, or when interrupted, with the shifts printed so far on the tape.
    void fullReportOnTheTape()
    {
        Device d({}, QStringLiteral("fm"));
        fiscalWithShifts(d);
        d.clearPrintTape();
        FieldValues in = numbers(1, 3);
        in.set(PropId::ReportType, true);
        QCOMPARE(call(d, MethodId::FiscalReportForSessionRange, in).error, 0);
        QVERIFY(d.setClockOffset(-HourMs)); // the printer stands still
        QCOMPARE(mode(d), 11);
        QCOMPARE(call(d, MethodId::GetRangeDatesAndSessions).error, int(D_BUSYPRINTING));
        QVERIFY(d.setClockOffset(60 * 1000)); // the printer has had time for every line
        QCOMPARE(mode(d), 4);
        QStringList tape = d.printTape();
        QCOMPARE(tape.first().trimmed(), QStringLiteral("ПОЛНЫЙ ФИСКАЛЬНЫЙ ОТЧЕТ"));
        QVERIFY(contains(tape, QStringLiteral("РНМ"), rnm(d)));
        QVERIFY(contains(tape, QStringLiteral("ФИСКАЛИЗАЦИЯ 1")));
        QVERIFY(contains(tape, QStringLiteral("СМЕНА 0002"), QDate::currentDate().addDays(1).toString(QStringLiteral("dd.MM.yy"))));
        QVERIFY(contains(tape, QStringLiteral("ВОЗВРАТ ПРОДАЖ"), QStringLiteral("=15.00")));
        QVERIFY(contains(tape, QStringLiteral("ИТОГ ПРОДАЖА"), QStringLiteral("=600.50")));
        QVERIFY(contains(tape, QStringLiteral("ОТЧЕТ ЗАВЕРШЕН")));
        // No cutter on this model: the report is fed past the tear-off bar.
        QCOMPARE(tape.mid(tape.size() - Device::TearOffLines), QStringList(Device::TearOffLines, QString()));
        QCOMPARE(call(d, MethodId::InterruptFullReport).error, int(D_WRONGSTATE));

        // Stopped at once: the title is out, the totals never come.
        QVERIFY(d.setClockOffset(0));
        d.clearPrintTape();
        QCOMPARE(call(d, MethodId::FiscalReportForSessionRange, in).error, 0);
        QVERIFY(d.setClockOffset(-HourMs));
        QCOMPARE(call(d, MethodId::InterruptFullReport).error, 0);
        QCOMPARE(mode(d), 4);
        tape = d.printTape();
        QVERIFY(contains(tape, QStringLiteral("ПОЛНЫЙ ФИСКАЛЬНЫЙ ОТЧЕТ")));
        QVERIFY(contains(tape, QStringLiteral("ОТЧЕТ ПРЕРВАН")));
        QVERIFY(!contains(tape, QStringLiteral("ИТОГ ПРОДАЖА")));
        QVERIFY(!contains(tape, QStringLiteral("ОТЧЕТ ЗАВЕРШЕН")));

        // The short report has no shift lines; the operational one the memory's state.
        QVERIFY(d.setClockOffset(0));
        d.clearPrintTape();
        in.set(PropId::ReportType, false);
        QCOMPARE(call(d, MethodId::FiscalReportForSessionRange, in).error, 0);
        QVERIFY(d.setClockOffset(60 * 1000));
        QCOMPARE(call(d, MethodId::PrintOperationalTaxReport).error, 0);
        tape = d.printTape();
        QVERIFY(contains(tape, QStringLiteral("СОКРАЩЕННЫЙ ФИСКАЛЬНЫЙ ОТЧЕТ")));
        QVERIFY(!contains(tape, QStringLiteral("СМЕНА 0002")));
        QVERIFY(contains(tape, QStringLiteral("ВСЕГО СМЕН"), QStringLiteral("3")));
        QVERIFY(contains(tape, QStringLiteral("ОПЕРАТИВНЫЙ ОТЧЕТ НИ")));
        QVERIFY(contains(tape, QStringLiteral("ЗАПИСЕЙ СМЕН"), QStringLiteral("3")));
        QVERIFY(contains(tape, QStringLiteral("ОСТАЛОСЬ ФИСКАЛИЗАЦИЙ"), QStringLiteral("15")));
        // With the shift open no fiscal report is printed.
        QVERIFY(d.setClockOffset(4 * DayMs)); // after the last shift's day
        QCOMPARE(call(d, MethodId::OpenSession, {}, Admin).error, 0);
        QCOMPARE(call(d, MethodId::FiscalReportForSessionRange, in).error, int(D_SHIFTOPEN));
    }

    // The fiscal memory outlives the process; a record file cut short stops the register rather
    // than losing what it held.
    void keptOnDisk()
    {
        QTemporaryDir dir;
        {
            Device d(dir.path(), QStringLiteral("fm"));
            fiscalWithShifts(d);
            // A report in progress when the process ends goes on after the restart.
            FieldValues in = numbers(1, 3);
            in.set(PropId::ReportType, true);
            QCOMPARE(call(d, MethodId::FiscalReportForSessionRange, in).error, 0);
            QVERIFY(d.setClockOffset(-HourMs)); // the printer stands still
        }
        {
            Device d(dir.path());
            QVERIFY(d.loadError().isEmpty());
            QCOMPARE(mode(d), 11);
            QCOMPARE(call(d, MethodId::InterruptFullReport).error, 0);
            QVERIFY(contains(d.printTape(), QStringLiteral("ОТЧЕТ ПРЕРВАН")));
            const Reply r = call(d, MethodId::GetRangeDatesAndSessions);
            QCOMPARE(r.error, 0);
            QCOMPARE(range(r), QStringLiteral("1-3 0-3"));
            FieldValues one;
            one.set(PropId::RegistrationNumber, 1);
            QCOMPARE(call(d, MethodId::GetFiscalizationParameters, one).out.toString(PropId::RNM), rnm(d));
        }
        QFile records(QDir(dir.path()).filePath(QStringLiteral("fiscalmemory.jsonl")));
        QVERIFY(records.open(QIODevice::ReadWrite));
        QVERIFY(records.resize(records.size() - 10));
        records.close();
        Device d(dir.path());
        QVERIFY(d.loadError().contains(QStringLiteral("фискальная память")));
        QCOMPARE(call(d, MethodId::GetRangeDatesAndSessions).error, int(D_STORAGEFAILED));
    }
};

QTEST_GUILESS_MAIN(TstFiscalMemory)
#include "tst_fiscalmemory.moc"
