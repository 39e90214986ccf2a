// The device model behind the command processor, driven by the same frames the driver sends.
#include "devicecall.h"
#include "vkkt/server/console.h"
#include "vkkt/core/device.h"
#include "vkkt/service/peripherals.h"
#include "protocol/resultcodes.h"
#include "vkkt/print/printer.h"
#include "vkkt/print/tape.h"
#include "protocol/wire.h"

#include <QDir>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QtTest>

using namespace zelmor;
using vkkt::Device;

namespace {

using devicecall::Reply;
using devicecall::call;

FieldValues cell(int table, int row, int field)
{
    FieldValues v;
    v.set(PropId::TableNumber, table);
    v.set(PropId::RowNumber, row);
    v.set(PropId::FieldNumber, field);
    return v;
}

int writeCell(Device& d, int table, int row, int field, const QVariant& value, quint32 password = 30)
{
    FieldValues in = cell(table, row, field);
    if (value.typeId() == QMetaType::QString)
        in.set(PropId::ValueOfFieldString, value);
    else
        in.set(PropId::ValueOfFieldInteger, value.toLongLong());
    return call(d, MethodId::WriteTable, in, password).error;
}

} // namespace

class TstDevice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unknownCommandsBeforeAnyCheck_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("single byte") << QByteArray::fromHex("01");
        QTest::newRow("with junk") << QByteArray::fromHex("02ffffffffffff");
        QTest::newRow("FE family") << QByteArray::fromHex("fe99");
        QTest::newRow("FF family, no password") << QByteArray::fromHex("fffe");
    }
    void unknownCommandsBeforeAnyCheck()
    {
        QFETCH(QByteArray, command);
        Device d({});
        QCOMPARE(d.process(command), QByteArray(1, char(D_NOTSUPPORTED)));
    }

    // Every single-byte code either answers or says 55; none may crash on an empty body.
    void everySingleByteCode()
    {
        Device d({});
        for (int code = 0; code < 0xFE; ++code) {
            if (code == 0x16)
                continue; // would reset the tables
            const QByteArray a = d.process(QByteArray(1, char(code)));
            QVERIFY(!a.isEmpty());
        }
    }

    void passwordsAndAccess_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("field");
        QTest::addColumn<quint32>("password");
        QTest::addColumn<int>("error");
        QTest::newRow("admin writes the FN table") << 18 << 7 << 30u << 0;
        QTest::newRow("operator may not") << 18 << 7 << 1u << int(D_WRONGPASSWORD);
        QTest::newRow("service table with the admin password") << 10 << 7 << 30u << int(D_WRONGPASSWORD);
        QTest::newRow("service table with the service password") << 10 << 7 << 0u << 0;
        QTest::newRow("no such table") << 99 << 1 << 30u << int(D_NOTABLE);
        QTest::newRow("no such field") << 18 << 200 << 30u << int(D_NOTABLE);
    }
    void passwordsAndAccess()
    {
        QFETCH(int, table);
        QFETCH(int, field);
        QFETCH(quint32, password);
        QFETCH(int, error);
        Device d({});
        FieldValues s;
        s.set(PropId::TableNumber, table);
        s.set(PropId::FieldNumber, field);
        const Reply st = call(d, MethodId::GetFieldStruct, s);
        const QVariant value = st.error == 0 && st.out.toBool(PropId::FieldType) ? QVariant(QStringLiteral("1")) : QVariant(1);
        QCOMPARE(writeCell(d, table, 1, field, value, password), error);
    }

    void numericFieldTakesDecimalText()
    {
        Device d({});
        QCOMPARE(writeCell(d, 17, 1, 66, QStringLiteral("5")), 0);
        const Reply r = call(d, MethodId::ReadTable, cell(17, 1, 66));
        QCOMPARE(r.error, 0);
        QCOMPARE(r.out.toInt64(PropId::ValueOfFieldInteger), 5);
        QCOMPARE(writeCell(d, 17, 1, 66, QStringLiteral("five")), int(D_BADPARAM));
        // Out of the field's range.
        FieldValues st;
        st.set(PropId::TableNumber, 17);
        st.set(PropId::FieldNumber, 66);
        const Reply fs = call(d, MethodId::GetFieldStruct, st);
        QCOMPARE(writeCell(d, 17, 1, 66, fs.out.toInt64(PropId::MAXValueOfField) + 1), int(D_BADPARAM));
    }

    void technologicalResetRestoresTables()
    {
        Device d({});
        QCOMPARE(writeCell(d, 18, 1, 7, QStringLiteral("ООО Тест")), 0);
        // Outside the mode that allows it, the command is refused and nothing changes.
        QCOMPARE(d.process(QByteArray(1, char(0x16))), QByteArray(1, char(D_NOTSUPPORTED)));
        QCOMPARE(call(d, MethodId::ReadTable, cell(18, 1, 7)).out.toString(PropId::ValueOfFieldString), QStringLiteral("ООО Тест"));
        QCOMPARE(vkkt::runConsoleCommand(d, QStringLiteral("mode 9")), QStringLiteral("ok"));
        QCOMPARE(d.process(QByteArray(1, char(0x16))), QByteArray(1, '\0'));
        // Back to the factory's user.
        const Reply r = call(d, MethodId::ReadTable, cell(18, 1, 7));
        QCOMPARE(r.out.toString(PropId::ValueOfFieldString), d.tables().table(18)->fields.at(6).defaultValue.toString());
        QVERIFY(r.out.toString(PropId::ValueOfFieldString) != QStringLiteral("ООО Тест"));
        QCOMPARE(call(d, MethodId::GetShortECRStatus).out.toInt(PropId::ECRMode), 4);
        QCOMPARE(d.process(QByteArray::fromHex("1600")), QByteArray(1, char(D_BADLENGTH)));
    }

    void clockOffsetShowsInStatus()
    {
        Device d({});
        d.setClockOffset(qint64(3) * 24 * 3600 * 1000);
        const Reply r = call(d, MethodId::GetECRStatus);
        QCOMPARE(r.error, 0);
        QCOMPARE(r.out.toDateTime(PropId::Date).date(), QDate::currentDate().addDays(3));
    }

    // The factory number is written once, and only a real one.
    void factoryNumberOnce()
    {
        Device d({});
        auto set = [&](const QString& serial) {
            FieldValues in;
            in.set(PropId::SerialNumber, serial);
            return call(d, MethodId::SetSerialNumber, in).error;
        };
        QCOMPARE(call(d, MethodId::ReadSerialNumber).out.toString(PropId::SerialNumber), QString());
        for (const char* bad : {"", "0000", "12AB", "123456789012345678901"})
            QCOMPARE(set(QString::fromLatin1(bad)), int(D_BADPARAM));
        // A register that reports zeros has no number yet.
        d.control([](Device& dev) { dev.state().serialNumber = QStringLiteral("0000000000"); });
        QCOMPARE(set(QStringLiteral("0012345678")), 0);
        QCOMPARE(set(QStringLiteral("0087654321")), int(D_WRONGSTATE));
        QCOMPARE(call(d, MethodId::ReadSerialNumber).out.toString(PropId::SerialNumber), QStringLiteral("0012345678"));
        QCOMPARE(d.tables().stringValue(18, 1, 1), QStringLiteral("0012345678"));
    }

    // A new date counts once it is confirmed; the time at once; not with the shift open.
    void settingTheClock()
    {
        Device d({});
        const QDate target = QDate::currentDate().addDays(40);
        FieldValues date;
        date.set(PropId::Date, QDateTime(target, QTime(0, 0)));
        FieldValues other;
        other.set(PropId::Date, QDateTime(target.addDays(1), QTime(0, 0)));
        QCOMPARE(call(d, MethodId::ConfirmDate, date).error, int(D_WRONGSTATE)); // nothing to confirm
        QCOMPARE(call(d, MethodId::SetDate, date).error, 0);
        QCOMPARE(d.now().date(), QDate::currentDate());
        QCOMPARE(call(d, MethodId::ConfirmDate, other).error, int(D_WRONGSTATE));
        QCOMPARE(call(d, MethodId::SetDate, date).error, 0);
        QCOMPARE(call(d, MethodId::ConfirmDate, date).error, 0);
        QCOMPARE(d.now().date(), target);
        FieldValues time;
        time.set(PropId::Time, QDateTime(QDate(1899, 12, 30), QTime(23, 59, 0)));
        QCOMPARE(call(d, MethodId::SetTime, time).error, 0);
        QVERIFY(qAbs(d.now().time().secsTo(QTime(23, 59, 0))) < 5);
        QCOMPARE(call(d, MethodId::GetECRStatus).out.toDateTime(PropId::Date).date(), d.now().date());
        QCOMPARE(call(d, MethodId::OpenSession).error, 0);
        QCOMPARE(call(d, MethodId::SetDate, date).error, int(D_SHIFTOPEN));
    }

    void feedAndCancel()
    {
        Device d({});
        FieldValues in;
        in.set(PropId::StringQuantity, 3);
        d.clearPrintTape();
        QCOMPARE(call(d, MethodId::FeedDocument, in).error, 0);
        QCOMPARE(d.printTape(), QStringList({QString(), QString(), QString()}));
        in.set(PropId::StringQuantity, 0);
        QCOMPARE(call(d, MethodId::FeedDocument, in).error, int(D_BADPARAM));
        QCOMPARE(call(d, MethodId::SysAdminCancelCheck).error, int(D_WRONGSTATE)); // no receipt open
        QCOMPARE(call(d, MethodId::OpenSession).error, 0);
        d.setMode(8);
        QCOMPARE(call(d, MethodId::SysAdminCancelCheck).error, 0);
        QCOMPARE(call(d, MethodId::GetShortECRStatus).out.toInt(PropId::ECRMode), 2);
    }

    void errorDescriptionsForAllCodes()
    {
        Device d({});
        for (int code : {0, 1, 55, 93, 200, 255}) {
            FieldValues in;
            in.set(PropId::ErrorCode, code);
            const Reply r = call(d, MethodId::ReadErrorDescription, in);
            QCOMPARE(r.error, 0);
            QCOMPARE(r.out.toString(PropId::ErrorDescription), deviceErrorDescription(code));
        }
        FieldValues in;
        in.set(PropId::ErrorCode, 256);
        QCOMPARE(call(d, MethodId::ReadErrorDescription, in).error, int(D_BADPARAM));
    }

    void injectionsCountDown()
    {
        Device d({});
        const auto code = methodInfo(MethodId::Beep).code;
        d.injectResult(code, 80, 2);
        QCOMPARE(call(d, MethodId::Beep).error, 80);
        QCOMPARE(call(d, MethodId::Beep).error, 80);
        QCOMPARE(call(d, MethodId::Beep).error, 0);
        d.injectResult(code, 80, -1);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(call(d, MethodId::Beep).error, 80);
        d.injectResult(code, 0, 0);
        QCOMPARE(call(d, MethodId::Beep).error, 0);
    }

    void persistsAcrossInstances()
    {
        QTemporaryDir dir;
        {
            Device d(dir.path());
            QCOMPARE(writeCell(d, 18, 1, 9, QStringLiteral("г. Москва")), 0);
        }
        Device d(dir.path());
        QCOMPARE(call(d, MethodId::ReadTable, cell(18, 1, 9)).out.toString(PropId::ValueOfFieldString), QStringLiteral("г. Москва"));
    }

    // A change the register cannot keep is not made: the command fails and the old state stays.
    void failedSaveRollsBack()
    {
        QTemporaryDir dir;
        Device d(dir.path());
        QCOMPARE(writeCell(d, 18, 1, 9, QStringLiteral("было")), 0);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("device.json.tmp"))); // the next save cannot write
        QCOMPARE(writeCell(d, 18, 1, 9, QStringLiteral("стало")), int(D_STORAGEFAILED));
        QCOMPARE(call(d, MethodId::ReadTable, cell(18, 1, 9)).out.toString(PropId::ValueOfFieldString), QStringLiteral("было"));
        QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("device.json.tmp")));
        QCOMPARE(writeCell(d, 18, 1, 9, QStringLiteral("стало")), 0);
    }

    // The paper tape lives in a file of its own that a print only appends to: the state file
    // stays small, the newest items come back after a restart, a torn last line is dropped, a
    // state of the older format (items inside it) moves them out, and a release of an unchanged
    // device writes nothing.
    void tapeFile()
    {
        QTemporaryDir dir;
        const QString stateFile = dir.filePath(QStringLiteral("device.json"));
        const QString tapeFile = dir.filePath(vkkt::PrintTape::fileName());
        const int printed = vkkt::PrintTape::MaxItems + 300;
        auto print = [](Device& d, int from, int count) {
            d.control([&](Device& dev) {
                for (int i = from; i < from + count; ++i)
                    dev.printLine(QStringLiteral("строка %1").arg(i));
            });
        };
        QStringList lines;
        {
            Device d(dir.path());
            for (int i = 0; i < printed; i += 100)
                print(d, i, 100);
            lines = d.printTape();
            QCOMPARE(lines.size(), vkkt::PrintTape::MaxItems);
            QCOMPARE(lines.last(), QStringLiteral("строка %1").arg(printed - 1));
            const qint64 tapeBefore = QFileInfo(tapeFile).size();
            QCOMPARE(call(d, MethodId::Beep).error, 0);
            print(d, printed, 1);
            QVERIFY(QFileInfo(tapeFile).size() > tapeBefore); // appended, not rewritten
            lines = d.printTape();
        }
        QVERIFY2(QFileInfo(stateFile).size() < 16 * 1024, qPrintable(QString::number(QFileInfo(stateFile).size())));
        {
            Device d(dir.path());
            QCOMPARE(d.printTape(), lines);
            QFile::remove(stateFile);
            QVERIFY(d.flush());
            QVERIFY(!QFile::exists(stateFile)); // nothing changed, nothing written
            print(d, printed + 1, 1);
            lines = d.printTape();
        }
        QFile tape(tapeFile);
        QVERIFY(tape.open(QIODevice::Append));
        tape.write("{\"k\":1,\"f\":1,\"t\":\"torn");
        tape.close();
        {
            Device d(dir.path());
            QCOMPARE(d.printTape(), lines);
            print(d, printed + 2, 1);
            lines = d.printTape();
        }
        {
            Device d(dir.path());
            QCOMPARE(d.printTape(), lines);
        }

        // The older format.
        QFile state(stateFile);
        QVERIFY(state.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(state.readAll()).object();
        state.close();
        QJsonObject modules = root.value(u"modules").toObject();
        modules[u"tape"] = QJsonDocument::fromJson(R"({"total": 2, "items": [{"k": 1, "f": 1, "t": "старая"}, {"k": 2}]})").object();
        root[u"modules"] = modules;
        // As the older versions wrote it: without the check of today's files.
        root[u"format"] = 1;
        root.remove(u"crc");
        QVERIFY(state.open(QIODevice::WriteOnly | QIODevice::Truncate));
        state.write(QJsonDocument(root).toJson());
        state.close();
        QFile::remove(tapeFile);
        {
            Device d(dir.path());
            QCOMPARE(d.printTape(), (QStringList{QStringLiteral("старая"), QStringLiteral("----")}));
            print(d, 0, 1);
        }
        QVERIFY(state.open(QIODevice::ReadOnly));
        QVERIFY(!state.readAll().contains("старая"));
        state.close();
        Device d(dir.path());
        QCOMPARE(d.printTape(), (QStringList{QStringLiteral("старая"), QStringLiteral("----"), QStringLiteral("строка 0")}));
    }

    // Text lines reach the disk through the printer's and the tape's logs, not by writing the
    // whole state: a register killed after any answered command comes back with every line of
    // it (buffer, control ribbon, tape) exactly once, and a record torn by the kill is dropped.
    void printedLinesSurviveAKill()
    {
        QTemporaryDir dir;
        const QString stateFile = dir.filePath(QStringLiteral("device.json"));
        // The folder as a killed process leaves it: what its last answered command wrote.
        auto killedCopy = [&](QTemporaryDir& to) {
            for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
                if (!QFile::copy(dir.filePath(f), to.filePath(f)))
                    return false;
            return true;
        };
        auto readAll = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        auto printText = [](Device& d, const QString& text, MethodId method = MethodId::PrintString) {
            FieldValues in;
            in.set(PropId::StringForPrinting, text);
            in.set(PropId::FontType, 1);
            in.set(PropId::UseReceiptRibbon, true);
            in.set(PropId::UseJournalRibbon, true);
            return call(d, method, in).error;
        };
        // What a restarted register holds: the buffer as read back, the control ribbon, the tape.
        auto contents = [](Device& d) {
            QStringList out;
            const Reply count = call(d, MethodId::ReadPrintBufferLineNumber);
            out << QStringLiteral("%1/%2").arg(count.out.toInt(PropId::PrintBufferLineNumber)).arg(count.out.toInt(PropId::LineNumber));
            for (int i = 0; i < count.out.toInt(PropId::PrintBufferLineNumber); ++i) {
                FieldValues in;
                in.set(PropId::LineNumber, i);
                in.set(PropId::PrintBufferFormat, 1);
                out << call(d, MethodId::ReadPrintBufferLine, in).out.toString(PropId::StringForPrinting);
            }
            d.control([&](Device& x) {
                for (const vkkt::BufferedLine& l : x.module<vkkt::Printer>()->journal)
                    out << QStringLiteral("journal: ") + l.text;
            });
            out << d.printTape();
            return out;
        };

        Device d(dir.path());
        QCOMPARE(call(d, MethodId::CutCheck).error, 0); // the state is written whole once
        const QByteArray state = readAll(stateFile);
        QCOMPARE(printText(d, QStringLiteral("первая")), 0);
        QCOMPARE(printText(d, QStringLiteral("вторая"), MethodId::PrintStringWithFont), 0);
        QCOMPARE(printText(d, QStringLiteral("третья"), MethodId::PrintWideString), 0);
        QCOMPARE(readAll(stateFile), state); // only the logs grew
        QTemporaryDir killed, powerCut[2];
        QVERIFY(killedCopy(killed) && killedCopy(powerCut[0]) && killedCopy(powerCut[1]));
        const QStringList expected = contents(d);
        QVERIFY(expected.contains(QStringLiteral("journal: третья")));
        {
            Device back(killed.path());
            QCOMPARE(contents(back), expected);
        }

        // A power cut loses what the system had not yet written of the tape's file (it is not
        // synced line by line): the lines come back from the printer's log, and stay.
        for (const int cut : {0, 7}) {
            const QTemporaryDir& folder = powerCut[cut ? 1 : 0];
            const QJsonObject tapeState =
                QJsonDocument::fromJson(readAll(folder.filePath(QStringLiteral("device.json")))).object()[u"modules"].toObject()[u"tape"].toObject();
            const qint64 counted = qint64(tapeState.value(u"bytes").toDouble());
            QFile tape(folder.filePath(vkkt::PrintTape::fileName()));
            QVERIFY(tape.size() > counted + cut);
            QVERIFY(tape.resize(counted + cut)); // nothing, or a torn piece, of the logged lines
            {
                Device back(folder.path());
                QCOMPARE(back.printTape(), d.printTape());
                QCOMPARE(printText(back, QStringLiteral("после сбоя")), 0); // by the logs again
            }
            Device back(folder.path());
            QCOMPARE(back.printTape(), d.printTape() + QStringList{QStringLiteral("после сбоя")});
        }

        // A record torn by the kill is not applied; the next line goes where it stood.
        QTemporaryDir torn;
        QVERIFY(killedCopy(torn));
        QFile log(torn.filePath(QStringLiteral("printer.log")));
        QVERIFY(log.open(QIODevice::Append));
        log.write("{\"a\":{\"t\":\"оборв");
        log.close();
        {
            Device back(torn.path());
            QCOMPARE(contents(back), expected);
            QCOMPARE(printText(back, QStringLiteral("четвёртая")), 0);
        }
        {
            Device back(torn.path());
            const QStringList after = contents(back);
            QCOMPARE(after.first(), QStringLiteral("4/4"));
            QCOMPARE(after[4], QStringLiteral("четвёртая"));
        }

        // Written whole by a command that is no mere printing, the state holds the logged lines:
        // the log's older records are not applied to it a second time.
        QCOMPARE(call(d, MethodId::PrintDocumentTitle).error, 0);
        QVERIFY(readAll(stateFile) != state);
        QTemporaryDir whole;
        QVERIFY(killedCopy(whole));
        const QStringList afterTitle = contents(d);
        {
            Device back(whole.path());
            QCOMPARE(contents(back), afterTitle);
            QCOMPARE(printText(back, QStringLiteral("пятая")), 0);
        }
        {
            Device back(whole.path());
            QCOMPARE(contents(back).last(), QStringLiteral("пятая"));
        }

        // A state written before the printer kept a log: the first line writes it whole.
        QFile olderState(whole.filePath(QStringLiteral("device.json")));
        QVERIFY(olderState.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(olderState.readAll()).object();
        olderState.close();
        QJsonObject modules = root.value(u"modules").toObject();
        QJsonObject printer = modules.value(u"printer").toObject();
        QVERIFY(printer.contains(u"epoch"));
        printer.remove(u"epoch");
        modules[u"printer"] = printer;
        root[u"modules"] = modules;
        root[u"format"] = 1;
        root.remove(u"crc");
        QVERIFY(olderState.open(QIODevice::WriteOnly | QIODevice::Truncate));
        olderState.write(QJsonDocument(root).toJson());
        olderState.close();
        QTemporaryDir older;
        {
            Device back(whole.path());
            QCOMPARE(printText(back, QStringLiteral("шестая")), 0);
            for (const QString& f : QDir(whole.path()).entryList(QDir::Files))
                QVERIFY(QFile::copy(whole.filePath(f), older.filePath(f)));
        }
        Device back(older.path());
        QVERIFY(contents(back).contains(QStringLiteral("journal: шестая")));
    }

    // A state file that does not parse is not replaced by a fresh one: it holds the FN's
    // place in its archive. The device refuses work until it is mended.
    void corruptStateIsKept()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("device.json")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray torn = "{\"state\": {\"mode\": 4, ";
        f.write(torn);
        f.close();
        {
            Device d(dir.path());
            QVERIFY(d.loadError().contains(f.fileName()));
            QCOMPARE(call(d, MethodId::Beep).error, int(D_STORAGEFAILED));
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), torn);
        f.close();
        QFile::remove(f.fileName());
        Device d(dir.path());
        QCOMPARE(call(d, MethodId::Beep).error, 0);
    }

    // Without paper, or with the lid up, nothing that prints starts: the tape and the shift stay as they were.
    void printingNeedsPaper_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("text") << int(MethodId::PrintString);
        QTest::newRow("cut") << int(MethodId::CutCheck);
        QTest::newRow("X report") << int(MethodId::PrintReportWithoutCleaning);
        QTest::newRow("open shift") << int(MethodId::OpenSession);
    }
    void printingNeedsPaper()
    {
        QFETCH(int, method);
        Device d({});
        FieldValues in;
        in.set(PropId::StringForPrinting, QStringLiteral("строка"));
        in.set(PropId::UseReceiptRibbon, true);
        for (const bool lid : {false, true}) {
            vkkt::setReceiptPaper(d, lid);
            vkkt::setLidOpen(d, lid);
            const QStringList before = d.printTape();
            QCOMPARE(call(d, MethodId(method), in).error, int(D_NOPAPER));
            QCOMPARE(d.printTape(), before);
        }
        vkkt::setLidOpen(d, false);
        vkkt::setReceiptPaper(d, true);
        QCOMPARE(call(d, MethodId(method), in).error, 0);
        QVERIFY(!d.printTape().isEmpty());
    }

    void legacyProfileHasNoFN()
    {
        Device d({}, QStringLiteral("fm"));
        FieldValues in;
        in.set(PropId::ModelParamNumber, 71);
        const Reply r = call(d, MethodId::ReadModelParamValue, in);
        QCOMPARE(r.error, 0);
        QCOMPARE(r.out.value(PropId::ModelParamValue), QVariant(false));
        QCOMPARE(call(d, MethodId::GetECRStatus).out.toBool(PropId::FM1IsPresent), true);
        // The FN, OFD and automat tables it does not have are named by no parameter.
        for (int param : {72, 73, 75}) {
            in.set(PropId::ModelParamNumber, param);
            QCOMPARE(call(d, MethodId::ReadModelParamValue, in).out.value(PropId::ModelParamValue).toLongLong(), 0);
        }
        QCOMPARE(d.tables().table(19), nullptr);
    }

    // Each register finds its own modules, and a kind it does not have is not found, asked twice.
    void modulesOfEachDevice()
    {
        struct Absent : vkkt::DeviceModule {
            QString key() const override { return QStringLiteral("absent"); }
            QJsonValue save() const override { return {}; }
            void load(const QJsonValue&) override {}
            void reset(const vkkt::ModelProfile&) override {}
        };
        Device a({}), b({});
        vkkt::Peripherals* pa = a.module<vkkt::Peripherals>();
        QVERIFY(pa != nullptr);
        QVERIFY(b.module<vkkt::Peripherals>() != nullptr);
        QVERIFY(b.module<vkkt::Peripherals>() != pa);
        QCOMPARE(a.module<vkkt::Peripherals>(), pa);
        QCOMPARE(a.module<Absent>(), nullptr);
        QCOMPARE(a.module<Absent>(), nullptr);
        // What the status reports is the asking register's own.
        vkkt::setReceiptPaper(b, false);
        QCOMPARE(call(a, MethodId::GetShortECRStatus).out.toBool(PropId::ReceiptRibbonIsPresent), true);
        QCOMPARE(call(b, MethodId::GetShortECRStatus).out.toBool(PropId::ReceiptRibbonIsPresent), false);
    }

    // The log shows each command's code bytes and the answer's first byte, notes as given, no
    // answer while the register restarts; past a thousand lines the oldest go.
    void commandLogLines()
    {
        Device d({});
        d.clearCommandLog();
        const QByteArray twoByte = d.process(QByteArray::fromHex("ff01"));
        QVERIFY(!twoByte.isEmpty());
        const QByteArray empty = d.process(QByteArray());
        QVERIFY(!empty.isEmpty());
        QCOMPARE(call(d, MethodId::Beep).error, 0);
        d.note(QStringLiteral("сеть: нет связи"));
        d.setRestartTime(60000);
        d.control([](Device& x) { x.restart(); });
        QVERIFY(d.process(wire::encodeCommand(methodInfo(MethodId::Beep), 30, {})).isEmpty());
        QCOMPARE(d.commandLog(), (QStringList{QStringLiteral("FF 01 -> ") + wire::toHex(twoByte.left(1)),
                                              QStringLiteral(" -> ") + wire::toHex(empty.left(1)),
                                              QStringLiteral("13 -> 00"),
                                              QStringLiteral("сеть: нет связи"),
                                              QStringLiteral("13 -> (нет ответа: перезагрузка)")}));

        Device e({});
        e.note(QStringLiteral("первая"));
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(call(e, MethodId::Beep).error, 0);
        const QStringList log = e.commandLog();
        QCOMPARE(log.size(), 1000);
        QVERIFY(!log.contains(QStringLiteral("первая")));
        e.clearCommandLog();
        QVERIFY(e.commandLog().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstDevice)
#include "tst_device.moc"
