#include "vkkt/service/dumps.h"
#include "vkkt/fn/fn.h"
#include "protocol/codepages.h"
#include "protocol/crc32.h"
#include "protocol/resultcodes.h"

#include <QtEndian>

#include <memory>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

// An area this model has no memory of.
constexpr int NotForThisModel = 0x36;

// The code of a firmware: the same bytes for the same version and build on every machine.
QByteArray programImage(qsizetype size, const QByteArray& header, const QByteArray& seedText)
{
    QByteArray image(size, '\0');
    std::memcpy(image.data(), header.constData(), size_t(qMin<qsizetype>(header.size(), 64)));
    quint64 x = 0xCBF29CE484222325ull; // FNV-1a of the version text seeds the generator
    for (char ch : seedText)
        x = (x ^ quint8(ch)) * 0x100000001B3ull;
    for (qsizetype i = 64; i < size - 4; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        image[i] = char(x >> 24);
    }
    const quint32 crc = Crc32(image.left(size - 4));
    qToLittleEndian(crc, image.data() + size - 4);
    return image;
}

QByteArray header(const char* kind, const QString& version, int build, const QString& date)
{
    QByteArray h(kind);
    h += ' ' + version.toLatin1() + ' ' + QByteArray::number(build) + ' ' + date.toLatin1();
    return h;
}

quint8 bcd(int v) { return quint8((v / 10) << 4 | (v % 10)); }

// The clock chip's registers: seconds, minutes, hours, weekday, day, month, year, control.
QByteArray clockImage(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime tm = t.time();
    QByteArray b;
    for (int v : {tm.second(), tm.minute(), tm.hour(), d.dayOfWeek(), d.day(), d.month(), d.year() % 100})
        b.append(char(bcd(v)));
    b.append('\0');
    return b;
}

// The settings as the non-volatile memory keeps them: every table in turn, row by row, each
// number in its field's bytes (little-endian), each text in the code page padded with zeros.
QByteArray eepromImage(Device& d)
{
    QByteArray image;
    TableStore& tables = d.tables();
    for (int n = 1; n <= 255; ++n) {
        const TableDef* t = tables.table(n);
        if (!t)
            continue;
        for (int row = 1; row <= t->rows; ++row)
            for (int f = 1; f <= t->fields.size(); ++f) {
                const FieldDef& def = t->fields[f - 1];
                const QVariant v = tables.value(n, row, f);
                QByteArray cell(def.size, '\0');
                if (def.isString) {
                    const QByteArray text = UnicodeToCp1251(v.toString()).left(def.size);
                    std::memcpy(cell.data(), text.constData(), size_t(text.size()));
                } else {
                    const quint64 number = quint64(v.toLongLong());
                    for (int i = 0; i < def.size && i < 8; ++i)
                        cell[i] = char(number >> (8 * i));
                }
                image += cell;
            }
    }
    return image;
}

// The working memory: its first part is the buffer of the exchange with the FN (the data of
// the document being made, after its length).
QByteArray ramImage(Device& d)
{
    QByteArray image(0x10000, '\0');
    if (const auto* fn = d.module<FiscalStorage>(); fn && d.modelProfile().capFN) {
        const QByteArray buffer = fn->pendingTlv().left(FiscalStorage::MaxPendingTlv);
        qToLittleEndian(quint16(buffer.size()), image.data());
        std::memcpy(image.data() + 2, buffer.constData(), size_t(buffer.size()));
    }
    return image;
}

// The stream of the last request: a snapshot of its area, read from the front.
struct DumpStream {
    bool open = false;
    QByteArray image;
    int next = 0;
    int blocks() const { return int((image.size() + dump::BlockSize - 1) / dump::BlockSize); }
};

} // namespace

QString dumpAreaName(int code)
{
    switch (code) {
    case dump::FmCheck: return QStringLiteral("00h Стационарная проверка ФП");
    case dump::Fm1: return QStringLiteral("01h Накопитель ФП1");
    case dump::Fm2: return QStringLiteral("02h Накопитель ФП2");
    case dump::Clock: return QStringLiteral("03h Часы");
    case dump::Eeprom: return QStringLiteral("04h Энергонезависимая память");
    case dump::FmProgram: return QStringLiteral("05h Процессор ФП / Память программ ФП");
    case dump::Program: return QStringLiteral("06h Память программ");
    case dump::Ram: return QStringLiteral("07h Оперативная память");
    case dump::FileSystem: return QStringLiteral("08h Образ файловой системы");
    case dump::Kernel: return QStringLiteral("09h Образ uLinux");
    case dump::Executable: return QStringLiteral("0Ah Исполняемый файл ПО");
    case dump::SecureProgram: return QStringLiteral("86h Память программ КЯ");
    default: return {};
    }
}

QByteArray firmwareImage(const ModelProfile& p)
{
    const QByteArray h = header("VKKT", p.softVersion, p.softBuild, p.softDate) + ' ' + QByteArray::number(p.modelId);
    return programImage(dump::ProgramSize, h, h);
}

QByteArray fmFirmwareImage(const ModelProfile& p)
{
    const QByteArray h = header("VKKT-FP", p.fmSoftVersion, p.fmBuild, p.fmSoftDate);
    return programImage(dump::FmProgramSize, h, h);
}

bool readDumpArea(Device& d, int code, QByteArray& image)
{
    const ModelProfile& p = d.modelProfile();
    switch (code) {
    case dump::Clock:
        image = clockImage(d.now());
        return true;
    case dump::Eeprom:
        image = eepromImage(d);
        return true;
    case dump::Program:
    case dump::Executable: // the program as its file: the same bytes
        image = firmwareImage(p);
        return true;
    case dump::Ram:
        image = ramImage(d);
        return true;
    case dump::FmProgram:
        if (p.capFN)
            return false;
        image = fmFirmwareImage(p);
        return true;
    default:
        // The fiscal memory's accumulators, a file system and the secure element's program are
        // not readable on these models.
        return false;
    }
}

void registerDumpCommands(Device& d)
{
    auto stream = std::make_shared<DumpStream>();
    d.addCommand(MethodId::DampRequest, Access::Admin, [&d, stream](Context& c) {
        const int code = c.in.toInt(P::DeviceCode);
        QByteArray image;
        if (dumpAreaName(code).isEmpty())
            return int(D_BADPARAM);
        if (!readDumpArea(d, code, image))
            return NotForThisModel;
        *stream = DumpStream{true, image, 0};
        c.out.set(P::DataBlockNumber, stream->blocks());
        c.out.set(P::DeviceCodeDescription, dumpAreaName(code));
        return 0;
    });
    // Blocks are numbered from 0; the last one may be shorter.
    d.addCommand(MethodId::GetData, Access::Admin, [stream](Context& c) {
        if (!stream->open)
            return int(D_NOBUFFEREDDATA);
        if (stream->next >= stream->blocks())
            return int(D_NODATA);
        const int number = stream->next++;
        c.out.set(P::DataBlockNumber, number);
        c.out.set(P::DataBlock, stream->image.mid(qsizetype(number) * dump::BlockSize, dump::BlockSize));
        return 0;
    });
    // Ends the stream; nothing open is not an error.
    d.addCommand(MethodId::InterruptDataStream, Access::Admin, [stream](Context&) {
        *stream = DumpStream{};
        return 0;
    });
}

} // namespace vkkt
