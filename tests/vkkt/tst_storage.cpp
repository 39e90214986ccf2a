// What the register keeps on disk can be trusted: each record carries its check and one that
// fails it is never served; a state file that is damaged, missing or cut off from its check is
// refused; the FN's archive is the one commit point, so the state and the tape follow it after a
// process died between the writes; files written before records had checks still load.
#include "devicecall.h"
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/storage.h"
#include "vkkt/fn/fn.h"
#include "vkkt/print/tape.h"
#include "protocol/resultcodes.h"

#include <QCryptographicHash>
#include <QtTest>

using namespace zelmor;
using devicecall::Reply;
using vkkt::Device;
using vkkt::FiscalStorage;

namespace {

constexpr quint32 Admin = 30;
const QString Inn10 = QStringLiteral("7728168971");
const QString Rnm = QStringLiteral("0000000001063583"); // its CRC over the INN above and no factory number

Reply call(Device& d, MethodId id, const FieldValues& in = {}) { return devicecall::call(d, id, in, Admin); }
int run(Device& d, MethodId id, const FieldValues& in = {}) { return call(d, id, in).error; }

FieldValues number(qint64 n)
{
    FieldValues in;
    in.set(PropId::DocumentNumber, n);
    return in;
}

int registerKkt(Device& d)
{
    FieldValues in;
    in.set(PropId::INN, Inn10);
    in.set(PropId::KKTRegistrationNumber, Rnm);
    in.set(PropId::TaxType, 1);
    in.set(PropId::WorkMode, 0);
    return run(d, MethodId::FNBuildRegistrationReport, in);
}

// A receipt of one item for `rubles`, paid in cash: its document number, 0 when refused.
qint64 sell(Device& d, int rubles)
{
    FieldValues open;
    open.set(PropId::CheckType, 0);
    if (run(d, MethodId::OpenCheck, open) != 0)
        return 0;
    FieldValues item;
    item.set(PropId::CheckType, 1);
    item.set(PropId::StringForPrinting, QStringLiteral("Товар %1").arg(rubles));
    item.setCurrency(PropId::Price, Currency::fromUnits(rubles));
    item.set(PropId::Quantity, 1.0);
    item.set(PropId::Tax1, 1);
    item.set(PropId::Department, 1);
    item.set(PropId::PaymentTypeSign, 4);
    item.set(PropId::PaymentItemSign, 1);
    if (run(d, MethodId::FNOperation, item) != 0)
        return 0;
    FieldValues close;
    close.setCurrency(PropId::Summ1, Currency::fromUnits(rubles));
    close.set(PropId::TaxType, 1);
    const Reply r = call(d, MethodId::FNCloseCheckEx, close);
    return r.error == 0 ? r.out.toInt64(PropId::DocumentNumber) : 0;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Every file of the folder and a digest of its bytes: nothing may change while a start is refused.
QMap<QString, QByteArray> digests(const QString& dir)
{
    QMap<QString, QByteArray> out;
    for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files | QDir::System | QDir::Hidden))
        if (fi.fileName() != u"device.lock")
            out[fi.fileName()] = QCryptographicHash::hash(readAll(fi.filePath()), QCryptographicHash::Sha256);
    return out;
}

QString archivePath(const QString& dir)
{
    const QStringList f = QDir(dir).entryList({QStringLiteral("fn-*.jsonl")}, QDir::Files);
    return f.size() == 1 ? QDir(dir).filePath(f.first()) : QString();
}

// The lines of a JSON-lines file; the newline-ended ones only.
QList<QByteArray> lines(const QString& path)
{
    QList<QByteArray> l = readAll(path).split('\n');
    l.removeLast();
    return l;
}

void writeLines(const QString& path, const QList<QByteArray>& l) { writeAll(path, l.join('\n') + '\n'); }

// The record without its check, as files were written before records had one.
QByteArray unchecked(const QByteArray& line)
{
    const qsizetype at = line.lastIndexOf(",\"crc\":");
    return at < 0 ? line : line.left(at) + '}';
}

int receiptsOnTape(Device& d) { return int(d.printTape().filter(QStringLiteral("КАССОВЫЙ ЧЕК")).size()); }

} // namespace

class TstStorage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }

    void records()
    {
        const QByteArray r = vkkt::sealRecord(R"({"a":1,"t":"текст"})");
        QCOMPARE(vkkt::checkRecord(r), vkkt::RecordCheck::Good);
        QCOMPARE(vkkt::checkRecord(R"({"a":1})"), vkkt::RecordCheck::Unchecked);
        QByteArray changed = r;
        changed[5] = '2';
        QCOMPARE(vkkt::checkRecord(changed), vkkt::RecordCheck::Bad);
        QByteArray upper = r;
        upper.replace(r.size() - 10, 8, r.mid(r.size() - 10, 8).toUpper());
        QVERIFY(upper == r || vkkt::checkRecord(upper) == vkkt::RecordCheck::Bad);
        // A check moved out of its place is no check.
        QCOMPARE(vkkt::checkRecord(R"({"crc":"00000000","a":1})"), vkkt::RecordCheck::Bad);
    }

    // The tape's lines come back as printed, whatever characters they hold.
    void tapeLinesKeepEveryCharacter()
    {
        QTemporaryDir dir;
        const QStringList printed{QStringLiteral("кавычка \" и \\ черта"), QStringLiteral("таб\tи\x01управляющий"), QString(), QStringLiteral("€ ½")};
        {
            Device d(dir.path());
            d.control([&](Device& dev) {
                for (const QString& l : printed)
                    dev.printLine(l, 2, vkkt::TapeItem::Bold);
            });
        }
        Device d(dir.path());
        QVERIFY2(d.loadError().isEmpty(), qPrintable(d.loadError()));
        QCOMPARE(d.printTape(), printed);
    }

    // A document whose record fails its check is never served: every way of reading it answers
    // the FN's failure (03), the register names the document and the file, and the others are
    // served as before. Without the index a start reads every record and refuses the archive.
    void damagedDocumentIsNeverServed_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("withoutIndex");
        for (const bool noIndex : {false, true}) {
            const char* suffix = noIndex ? ", no index" : "";
            for (const char* damage : {"bit flipped", "changed digit", "check removed", "check of another"})
                QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(QLatin1String(damage), QLatin1String(suffix)))) << QString::fromLatin1(damage) << noIndex;
        }
    }
    void damagedDocumentIsNeverServed()
    {
        QFETCH(QString, damage);
        QFETCH(bool, withoutIndex);
        QTemporaryDir dir;
        qint64 sold = 0;
        {
            Device d(dir.path());
            QCOMPARE(registerKkt(d), 0);
            sold = sell(d, 100); // 3: after the registration and the shift's opening
            QVERIFY(sold > 0);
            QVERIFY(sell(d, 200) > 0);
        }
        const QString archive = archivePath(dir.path());
        QList<QByteArray> l = lines(archive);
        QByteArray& line = l[int(sold - 1)];
        if (damage == u"bit flipped") {
            const qsizetype at = line.indexOf("\"tlv\":\"") + 20;
            line[at] = char(line[at] ^ 0x02);
        } else if (damage == u"changed digit") {
            const qsizetype at = line.indexOf("\"fp\":") + 5;
            line[at] = line[at] == '9' ? '1' : char(line[at] + 1);
        } else if (damage == u"check removed") {
            const qsizetype length = line.size();
            line = unchecked(line).chopped(1);
            line += QByteArray(length - line.size() - 1, ' ') + '}'; // still valid JSON, as long
        } else {
            line = unchecked(line).chopped(1) + l[int(sold)].mid(l[int(sold)].lastIndexOf(",\"crc\":"));
        }
        // The archive keeps its length: the state's byte count still fits it.
        QCOMPARE(qint64(l.join('\n').size() + 1), QFileInfo(archive).size());
        writeLines(archive, l);
        if (withoutIndex)
            QVERIFY(QFile::remove(archive + QStringLiteral(".idx")));
        const auto before = digests(dir.path());
        Device d(dir.path());
        if (withoutIndex) {
            QVERIFY2(d.loadError().contains(archive) && d.loadError().contains(QStringLiteral("документ %1").arg(sold)), qPrintable(d.loadError()));
            QCOMPARE(run(d, MethodId::Beep), int(D_STORAGEFAILED));
            QCOMPARE(digests(dir.path()), before);
            return;
        }
        QVERIFY2(d.loadError().isEmpty(), qPrintable(d.loadError()));
        QCOMPARE(call(d, MethodId::FNFindDocument, number(sold)).error, int(vkkt::FnFailure));
        FieldValues asText = number(sold);
        asText.set(PropId::RequestDocumentType, 0);
        asText.set(PropId::ShowTagNumber, true);
        QCOMPARE(call(d, MethodId::FNGetDocumentAsString, asText).error, int(vkkt::FnFailure));
        QCOMPARE(call(d, MethodId::FNRequestFiscalDocumentTLV, number(sold)).error, int(vkkt::FnFailure));
        QCOMPARE(call(d, MethodId::FNReadFiscalBarcode, number(sold)).error, int(vkkt::FnFailure));
        const QString log = d.commandLog().join(u'\n');
        QVERIFY2(log.contains(archive) && log.contains(QStringLiteral("документ %1").arg(sold)), qPrintable(log));
        // The others, and what is no document at all, as before.
        QCOMPARE(call(d, MethodId::FNFindDocument, number(sold + 1)).error, 0);
        QCOMPARE(call(d, MethodId::FNFindDocument, number(1)).error, 0);
        QCOMPARE(call(d, MethodId::FNFindDocument, number(sold + 5)).error, int(vkkt::FnNoData));
        // Nothing of it is mended behind the user's back.
        QCOMPARE(readAll(archive), l.join('\n') + '\n');
    }

    // The newest document is read at every start: damaged, the start is refused, naming it.
    void damagedNewestDocumentRefusesTheStart()
    {
        QTemporaryDir dir;
        qint64 sold = 0;
        {
            Device d(dir.path());
            QCOMPARE(registerKkt(d), 0);
            sold = sell(d, 100);
        }
        const QString archive = archivePath(dir.path());
        QList<QByteArray> l = lines(archive);
        // The last line is the state the commit wrote after the documents.
        QByteArray& newest = l[l.size() - 2];
        const qsizetype at = newest.indexOf("\"fp\":") + 5;
        newest[at] = newest[at] == '9' ? '1' : char(newest[at] + 1);
        writeLines(archive, l);
        const auto before = digests(dir.path());
        Device d(dir.path());
        QVERIFY2(d.loadError().contains(archive) && d.loadError().contains(QStringLiteral("документ %1").arg(sold)), qPrintable(d.loadError()));
        QCOMPARE(digests(dir.path()), before);
    }

    // A state file that still parses but is not as written is refused, not half-used; so is one
    // whose check was cut off, and one cut short. Nothing in the folder changes.
    void damagedStateFileIsRefused_data()
    {
        QTest::addColumn<QString>("damage");
        for (const char* damage : {"changed digit", "changed letter", "check removed", "truncated", "emptied"})
            QTest::newRow(damage) << QString::fromLatin1(damage);
    }
    void damagedStateFileIsRefused()
    {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        {
            Device d(dir.path());
            QCOMPARE(registerKkt(d), 0);
            QVERIFY(sell(d, 100) > 0);
        }
        const QString state = dir.filePath(QStringLiteral("device.json"));
        QByteArray s = readAll(state);
        if (damage == u"changed digit") {
            const qsizetype at = s.indexOf("\"sessionNumber\":") + 16;
            s[at] = char(s[at] + 1);
        } else if (damage == u"changed letter") {
            const qsizetype at = s.indexOf("\"profile\":\"") + 11;
            s[at] = char(s[at] ^ 0x20);
        } else if (damage == u"check removed") {
            s = unchecked(s.trimmed());
        } else if (damage == u"truncated") {
            s.truncate(s.size() / 2);
        } else {
            s.clear();
        }
        QVERIFY(QJsonDocument::fromJson(s).isObject() || damage == u"truncated" || damage == u"emptied");
        writeAll(state, s);
        const auto before = digests(dir.path());
        Device d(dir.path());
        QVERIFY2(d.loadError().contains(state), qPrintable(d.loadError()));
        QCOMPARE(run(d, MethodId::Beep), int(D_STORAGEFAILED));
        QCOMPARE(digests(dir.path()), before);
    }

    // With the archive there and the state file gone, no fresh register takes the folder (it
    // would be one with a new FN and an empty tape); only an empty folder starts a new one.
    void missingStateFileIsRefused()
    {
        QTemporaryDir dir;
        {
            Device d(dir.path());
            QCOMPARE(registerKkt(d), 0);
        }
        const QString state = dir.filePath(QStringLiteral("device.json"));
        QVERIFY(QFile::remove(state));
        const auto before = digests(dir.path());
        {
            Device d(dir.path());
            QVERIFY2(d.loadError().contains(state), qPrintable(d.loadError()));
            QCOMPARE(run(d, MethodId::Beep), int(D_STORAGEFAILED));
        }
        QCOMPARE(digests(dir.path()), before);
        QTemporaryDir empty;
        Device fresh(empty.path());
        QVERIFY(fresh.loadError().isEmpty());
        QCOMPARE(run(fresh, MethodId::Beep), 0);
    }

    // A folder written before records carried checks loads as it is, and what is written from
    // then on carries them; a state file stripped of its check to pass as such an old one is
    // refused once the archive holds checked documents.
    void filesOfTheTimeBeforeChecks()
    {
        QTemporaryDir dir;
        qint64 first = 0;
        {
            Device d(dir.path());
            QCOMPARE(registerKkt(d), 0);
            first = sell(d, 100);
            QVERIFY(first > 0);
        }
        // The folder as the older version left it.
        const QString archive = archivePath(dir.path());
        const QString state = dir.filePath(QStringLiteral("device.json"));
        QList<QByteArray> l = lines(archive);
        l.removeLast(); // the state after the documents came with the checks
        for (QByteArray& line : l)
            line = unchecked(line);
        writeLines(archive, l);
        QFile::remove(archive + QStringLiteral(".idx"));
        QList<QByteArray> tape = lines(dir.filePath(vkkt::PrintTape::fileName()));
        for (QByteArray& line : tape)
            line = unchecked(line);
        writeLines(dir.filePath(vkkt::PrintTape::fileName()), tape);
        QFile::remove(dir.filePath(QStringLiteral("printer.log")));
        QJsonObject root = QJsonDocument::fromJson(unchecked(readAll(state).trimmed())).object();
        root[u"format"] = 1;
        QJsonObject modules = root[u"modules"].toObject();
        QJsonObject fn = modules[u"fn"].toObject();
        QJsonObject a = fn[u"archive"].toObject();
        a[u"bytes"] = double(QFileInfo(archive).size());
        fn[u"archive"] = a;
        modules[u"fn"] = fn;
        QJsonObject t = modules[u"tape"].toObject();
        t[u"bytes"] = double(QFileInfo(dir.filePath(vkkt::PrintTape::fileName())).size());
        modules[u"tape"] = t;
        QJsonObject printer = modules[u"printer"].toObject();
        printer.remove(u"epoch");
        modules[u"printer"] = printer;
        root[u"modules"] = modules;
        writeAll(state, QJsonDocument(root).toJson());
        {
            Device d(dir.path());
            QVERIFY2(d.loadError().isEmpty(), qPrintable(d.loadError()));
            QCOMPARE(call(d, MethodId::FNFindDocument, number(first)).error, 0);
            QCOMPARE(receiptsOnTape(d), 1);
            QVERIFY(sell(d, 200) > first);
        }
        QCOMPARE(vkkt::checkRecord(readAll(state).trimmed()), vkkt::RecordCheck::Good);
        QCOMPARE(vkkt::checkRecord(lines(archive).last()), vkkt::RecordCheck::Good);
        QCOMPARE(vkkt::checkRecord(lines(archive).first()), vkkt::RecordCheck::Unchecked);
        {
            Device d(dir.path());
            QVERIFY2(d.loadError().isEmpty(), qPrintable(d.loadError()));
            QCOMPARE(call(d, MethodId::FNFindDocument, number(first)).error, 0);
            QCOMPARE(receiptsOnTape(d), 2);
        }
        // Now passed off as an old state: refused.
        root = QJsonDocument::fromJson(unchecked(readAll(state).trimmed())).object();
        root[u"format"] = 1;
        writeAll(state, QJsonDocument(root).toJson());
        const auto before = digests(dir.path());
        Device d(dir.path());
        QVERIFY2(d.loadError().contains(state), qPrintable(d.loadError()));
        QCOMPARE(digests(dir.path()), before);
    }

    // The process died after the FN kept the receipt and before the state file followed: the
    // receipt was sold. The state is the one written with it, the tape shows it once, and the
    // next receipt takes the next number.
    void stateFollowsTheArchive()
    {
        QTemporaryDir dir;
        const QString state = dir.filePath(QStringLiteral("device.json"));
        qint64 second = 0;
        QByteArray before;
        {
            Device d(dir.path());
            QCOMPARE(registerKkt(d), 0);
            QVERIFY(sell(d, 100) > 0);
            before = readAll(state);
            second = sell(d, 200);
            QVERIFY(second > 0);
        }
        writeAll(state, before);
        Device d(dir.path());
        QVERIFY2(d.loadError().isEmpty(), qPrintable(d.loadError()));
        QCOMPARE(call(d, MethodId::FNGetStatus).out.toInt64(PropId::DocumentNumber), second);
        QCOMPARE(call(d, MethodId::FNGetNonClearableSumm).out.toCurrency(PropId::Summ1), Currency::fromUnits(300));
        QCOMPARE(receiptsOnTape(d), 2);
        const qint64 third = sell(d, 300);
        QCOMPARE(third, second + 1);
        QCOMPARE(receiptsOnTape(d), 3);
        QCOMPARE(d.printTape().filter(QRegularExpression(QStringLiteral("^ФД\\s+%1$").arg(second))).size(), 1);
    }

    // The process died before the FN kept the receipt: it was not sold, and its lines, written
    // to the tape before the archive, are not on it; the next receipt takes its number.
    void uncommittedLinesAreNotOnTheTape()
    {
        QTemporaryDir dir;
        const QString state = dir.filePath(QStringLiteral("device.json"));
        qint64 second = 0;
        QByteArray before;
        qint64 archiveBefore = 0;
        {
            Device d(dir.path());
            QCOMPARE(registerKkt(d), 0);
            QVERIFY(sell(d, 100) > 0);
            before = readAll(state);
            archiveBefore = QFileInfo(archivePath(dir.path())).size();
            second = sell(d, 200);
            QVERIFY(second > 0);
        }
        // The tape's lines and the state written before the archive's write, which never came.
        QVERIFY(QFile(archivePath(dir.path())).resize(archiveBefore));
        writeAll(state, before);
        Device d(dir.path());
        QVERIFY2(d.loadError().isEmpty(), qPrintable(d.loadError()));
        QCOMPARE(call(d, MethodId::FNGetStatus).out.toInt64(PropId::DocumentNumber), second - 1);
        QCOMPARE(receiptsOnTape(d), 1);
        QCOMPARE(sell(d, 300), second);
        QCOMPARE(receiptsOnTape(d), 2);
        QCOMPARE(call(d, MethodId::FNGetNonClearableSumm).out.toCurrency(PropId::Summ1), Currency::fromUnits(400));
    }
};

QTEST_GUILESS_MAIN(TstStorage)
#include "tst_storage.moc"
