// Commands from a client that is wrong or hostile, as any client on the wire may be: numbers at
// the ends of their types, ranges that would wrap round, wrong passwords. The register answers
// each with its code; it neither crashes nor changes what it keeps.
#include "devicecall.h"
#include "protocol/innrnm.h"
#include "protocol/resultcodes.h"
#include "vkkt/core/device.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace zelmor;
using vkkt::Device;

namespace {

constexpr quint32 Admin = 30;
// No operator has it (their passwords have eight digits at most), nor the service staff.
constexpr quint32 WrongPassword = 0x12345678;
constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();
constexpr qint64 Int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 Int64Min = std::numeric_limits<qint64>::min();

QByteArray rawCommand(std::uint16_t code, quint32 password)
{
    QByteArray c;
    wire::putCode(c, code);
    wire::putU32(c, password);
    return c;
}

int run(Device& d, MethodId id, const FieldValues& in = {}, quint32 password = Admin) { return devicecall::call(d, id, in, password).error; }

int registerAndOpenReceipt(Device& d)
{
    FieldValues reg;
    reg.set(PropId::INN, QStringLiteral("7728168971"));
    reg.set(PropId::KKTRegistrationNumber, MakeRNM(QStringLiteral("1"), QStringLiteral("7728168971"), QString()));
    reg.set(PropId::TaxType, 1);
    if (const int rc = run(d, MethodId::FNBuildRegistrationReport, reg))
        return rc;
    if (const int rc = run(d, MethodId::OpenSession))
        return rc;
    FieldValues receipt;
    receipt.set(PropId::CheckType, 0);
    return run(d, MethodId::OpenCheck, receipt);
}

// Every file of the data folder and a hash of its bytes.
QMap<QString, QByteArray> folderState(const QString& dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            files[QDir(dir).relativeFilePath(f.fileName())] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }
    return files;
}

// Values of each input that commands take, so that a command gets past its other checks to the
// one value under test; a command checks its inputs one after the other, and what passes one
// check fails another, so there are a few sets of them.
constexpr int PlausibleSets = 4;
QVariant plausible(PropType t, int set = 0)
{
    switch (t) {
    case PropType::Int:
        return QList<int>{1, 2, 8, 0}[set];
    case PropType::Int64:
    case PropType::Currency:
        return QList<qlonglong>{10000, 100, 1000000, 0}[set];
    case PropType::Bool:
        return set % 2 == 1;
    case PropType::Double:
        return QList<double>{1.0, 2.5, 100.0, 0.0}[set];
    case PropType::DateTime:
        return QDateTime::currentDateTime().addDays(set);
    case PropType::String:
        return QList<QString>{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("4600000000008"), QStringLiteral("Ab")}[set];
    case PropType::Bytes:
        return QByteArray(QList<int>{40, 64, 1, 128}[set], '\x55');
    case PropType::Variant:
        return {};
    }
    return {};
}

QList<QVariant> extremes(PropType t)
{
    switch (t) {
    case PropType::Int:
        return {IntMax, IntMin, -1, 0};
    case PropType::Int64:
    case PropType::Currency:
        return {qlonglong(Int64Max), qlonglong(Int64Min), qlonglong(-1)};
    case PropType::Double:
        return {1e308, -1e308, std::nan(""), std::numeric_limits<double>::infinity()};
    case PropType::DateTime:
        return {QDateTime(), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))};
    case PropType::String:
        return {QString(), QString(3000, u'Я')};
    case PropType::Bytes:
        return {QByteArray(), QByteArray(3000, '\xFF')};
    default:
        return {};
    }
}

} // namespace

class TstUntrusted : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A first line near the top of int: the last line of the range wraps round below the first.
    void graphicsLoadsNearTheTopOfInt_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("buffer");
        const int wide = int(MethodId::WideLoadLineData), ex = int(MethodId::LoadLineDataEx), g512 = int(MethodId::LoadGraphics512);
        QTest::newRow("one command, top line") << wide << IntMax << 1 << 0;
        QTest::newRow("one command, two lines below the top") << wide << IntMax - 1 << 3 << 0;
        QTest::newRow("extended, top line") << ex << IntMax << 1 << 0;
        QTest::newRow("512 dots, extended memory") << g512 << IntMax << 2 << 0;
        QTest::newRow("512 dots, wide memory") << g512 << IntMax << 2 << 1;
        QTest::newRow("512 dots, lowest int") << g512 << IntMin << 1 << 1;
        QTest::newRow("basic, top line") << int(MethodId::LoadLineData) << IntMax << 1 << 0;
    }
    void graphicsLoadsNearTheTopOfInt()
    {
        QFETCH(int, method);
        QFETCH(int, first);
        QFETCH(int, lines);
        QFETCH(int, buffer);
        Device d({});
        const MethodId id = MethodId(method);
        FieldValues in;
        const int width = id == MethodId::LoadGraphics512 && buffer == 1 ? 64 : 40; // the wide memory's lines, or the others'
        in.set(PropId::LineData, QByteArray(width * lines, '\xA5'));
        if (id == MethodId::LoadGraphics512) {
            in.set(PropId::FirstLineNumber, first);
            in.set(PropId::LineLength, width);
            in.set(PropId::LineNumber, lines);
            in.set(PropId::GraphBufferType, buffer);
        } else {
            in.set(PropId::LineNumber, first);
        }
        QCOMPARE(run(d, id, in), int(D_BADPARAM));
        // The memory is as it was: the lines that fit still load and print.
        FieldValues fits = in;
        fits.set(id == MethodId::LoadGraphics512 ? PropId::FirstLineNumber : PropId::LineNumber, 1);
        QCOMPARE(run(d, id, fits), 0);
    }

    // Every command of the table with each of its numbers, dates, texts and byte strings at the
    // ends of their range (the others plausible), in a fresh register, in one with a receipt
    // open and in one with a fiscal memory: each gets an answer. (Built with the sanitizers, an
    // overflow or a bad access on the way fails the test.)
    void extremeValues_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("receiptOpen");
        QTest::newRow("fresh") << QString() << false;
        QTest::newRow("receipt open") << QString() << true;
        QTest::newRow("fiscal memory") << QStringLiteral("fm") << false;
    }
    void extremeValues()
    {
        QFETCH(QString, profile);
        QFETCH(bool, receiptOpen);
        QStringList silent;
        int sent = 0;
        for (int i = 0; i < MethodCount; ++i) {
            const MethodInfo& m = methodInfo(MethodId(i));
            if (!m.isDevice())
                continue;
            for (int set = 0; set < PlausibleSets; ++set) {
                // A register of its own each time: what one command did does not hide another.
                Device d({}, profile);
                d.setRestartTime(0);
                if (receiptOpen)
                    QCOMPARE(registerAndOpenReceipt(d), 0);
                FieldValues base;
                for (PropId p : m.inputs)
                    base.set(p, plausible(propertyInfo(p).type, set));
                auto send = [&](const FieldValues& in, const QString& what) {
                    ++sent;
                    if (d.process(wire::encodeCommand(m, Admin, in)).isEmpty())
                        silent << m.name + u' ' + what;
                };
                FieldValues top = base;
                for (PropId p : m.inputs) {
                    const QList<QVariant> values = extremes(propertyInfo(p).type);
                    for (const QVariant& v : values) {
                        FieldValues in = base;
                        in.set(p, v);
                        send(in, propertyName(p) + u'=' + v.toString().left(20));
                    }
                    if (!values.isEmpty())
                        top.set(p, values.first());
                }
                send(top, QStringLiteral("all at the top"));
            }
        }
        QVERIFY(sent > 1000);
        QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QStringLiteral("; "))));
    }

    // Each command the register knows, sent with a wrong password: none changes anything in the
    // data folder (the table's commands with plausible inputs, the raw ones with the four
    // bytes after their code). The register holds a registration, a shift's documents and a
    // file on its SD card.
    void wrongPasswordChangesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Device d(dir.path());
        d.setRestartTime(0);
        QCOMPARE(registerAndOpenReceipt(d), 0);
        QCOMPARE(run(d, MethodId::CancelCheck), 0);
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        FieldValues block;
        block.set(PropId::FileType, 1);
        block.set(PropId::BlockNumber, 0);
        block.set(PropId::BlockData, QByteArray(128, 'F'));
        QCOMPARE(run(d, MethodId::LoadBlockOnSDCard, block), 0);
        QVERIFY(d.flush());
        QStringList changed;
        QStringList unanswered;
        int raw = 0;
        for (const std::uint16_t code : d.commandCodes()) {
            const auto before = folderState(dir.path());
            QByteArray command;
            const auto method = findMethodByCode(code);
            if (method) {
                const MethodInfo& m = methodInfo(*method);
                FieldValues in;
                for (PropId p : m.inputs)
                    in.set(p, plausible(propertyInfo(p).type));
                command = wire::encodeCommand(m, WrongPassword, in);
            } else {
                command = rawCommand(code, WrongPassword);
                ++raw;
            }
            if (d.process(command).isEmpty())
                unanswered << QString::number(code, 16);
            QVERIFY(d.flush());
            if (folderState(dir.path()) != before)
                changed << (method ? methodName(*method) : QString::number(code, 16));
        }
        QVERIFY(raw > 3); // the raw service commands were among them
        QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("changed: ") + changed.join(u' ')));
        QVERIFY2(unanswered.isEmpty(), qPrintable(QStringLiteral("silent: ") + unanswered.join(u' ')));
    }

    // Commands that do change the register with their password, and nothing without it.
    void passwordsOfTheCommandsThatChangeIt_data()
    {
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<QByteArray>("wrong");
        QTest::addColumn<int>("refusal");
        auto method = [](MethodId id, quint32 password, const FieldValues& in = {}) {
            return wire::encodeCommand(methodInfo(id), password, in);
        };
        // The SD card is formatted with the service password, as the service pages send it.
        QTest::newRow("SD card format") << rawCommand(0xFE04, Device::ServicePassword) << rawCommand(0xFE04, WrongPassword)
                                        << int(D_WRONGPASSWORD);
        QTest::newRow("SD card format, an operator's password") << rawCommand(0xFE04, Device::ServicePassword)
                                                                << rawCommand(0xFE04, 1) << int(D_WRONGPASSWORD);
        QTest::newRow("SD card format, no password") << rawCommand(0xFE04, Device::ServicePassword)
                                                     << QByteArray::fromHex("FE04") << int(D_BADLENGTH);
        FieldValues cell;
        cell.set(PropId::TableNumber, 1);
        cell.set(PropId::RowNumber, 1);
        cell.set(PropId::FieldNumber, 2);
        cell.set(PropId::ValueOfFieldInteger, qlonglong(0));
        QTest::newRow("table write") << method(MethodId::WriteTable, Admin, cell) << method(MethodId::WriteTable, WrongPassword, cell)
                                     << int(D_WRONGPASSWORD);
        QTest::newRow("general reset") << method(MethodId::ResetSummary, Admin) << method(MethodId::ResetSummary, WrongPassword)
                                       << int(D_WRONGPASSWORD);
        QTest::newRow("settings reset") << method(MethodId::ResetSettings, Admin) << method(MethodId::ResetSettings, WrongPassword)
                                        << int(D_WRONGPASSWORD);
    }
    void passwordsOfTheCommandsThatChangeIt()
    {
        QFETCH(QByteArray, right);
        QFETCH(QByteArray, wrong);
        QFETCH(int, refusal);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Device d(dir.path());
        // Something of each kind to lose: a shift counted, a setting changed, a file on the card.
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        QCOMPARE(devicecall::writeTable(d, 1, 2, qlonglong(1)), 0);
        FieldValues block;
        block.set(PropId::FileType, 1);
        block.set(PropId::BlockData, QByteArray(128, 'F'));
        QCOMPARE(run(d, MethodId::LoadBlockOnSDCard, block), 0);
        QVERIFY(d.flush());
        const auto before = folderState(dir.path());
        QCOMPARE(d.process(wrong), QByteArray(1, char(refusal)));
        QCOMPARE(folderState(dir.path()), before);
        QCOMPARE(d.process(right).left(1), QByteArray(1, '\0'));
        QVERIFY(d.flush());
        QVERIFY(folderState(dir.path()) != before);
    }
};

QTEST_GUILESS_MAIN(TstUntrusted)
#include "tst_untrusted.moc"
