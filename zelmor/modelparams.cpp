#include "zelmor/modelparams.h"
#include "protocol/crc32.h"
#include "protocol/drivertable.h"
#include "protocol/wire.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace zelmor {

namespace {

// A register lists at most this many parameters (the index is one byte).
constexpr int MaxParamCount = 256;
// An answer that does not parse: the register is there, its model stays unknown.
constexpr int NotUnderstood = 0x100;
// A cache file larger than this is not ours.
constexpr qint64 MaxCacheFile = 4 * 1024 * 1024;
constexpr int CacheFormat = 1;

// One command: 0 with the outputs, a refusal (positive), or the link's failure (negative).
int ask(const ModelParams::Exchange& exchange, const MethodInfo& m, quint32 password, const FieldValues& in, FieldValues& out)
{
    QByteArray answer;
    const int rc = exchange(wire::encodeCommand(m, password, in), answer);
    if (rc != 0)
        return rc;
    quint8 error = 0;
    int operatorNumber = -1;
    if (!wire::decodeAnswer(m, answer, error, operatorNumber, out))
        return NotUnderstood;
    return error;
}

// What tells one model and its firmware from another: the metrics (type, protocol, model,
// name, how many parameters) or the link's stamp, the long status's program versions and the
// factory number. A JSON array, so that no two identities read the same.
QString identity(const QString& stamp, const FieldValues& metrics, const FieldValues& status)
{
    QJsonArray a;
    a.append(stamp);
    for (PropId id : {PropId::UMajorType, PropId::UMinorType, PropId::UMajorProtocolVersion, PropId::UMinorProtocolVersion,
                      PropId::UModel, PropId::UCodePage, PropId::ModelParamCount})
        a.append(metrics.toInt(id));
    a.append(metrics.toString(PropId::UDescription));
    a.append(status.toString(PropId::ECRSoftVersion));
    a.append(status.toInt(PropId::ECRBuild));
    a.append(status.toDateTime(PropId::ECRSoftDate).date().toString(Qt::ISODate));
    a.append(status.toString(PropId::FMSoftVersion));
    a.append(status.toInt(PropId::FMBuild));
    a.append(status.toDateTime(PropId::FMSoftDate).date().toString(Qt::ISODate));
    a.append(status.toString(PropId::SerialNumber));
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// The parameters as the wire writes them: number, then the value with its type, in number order.
QByteArray encodeValues(const QHash<int, QVariant>& values)
{
    QList<int> numbers = values.keys();
    std::sort(numbers.begin(), numbers.end());
    QByteArray out;
    for (int n : numbers) {
        wire::putValue(out, PropType::Int, n);
        wire::putValue(out, PropType::Variant, values.value(n));
    }
    return out;
}

std::optional<QHash<int, QVariant>> decodeValues(const QByteArray& bytes)
{
    QHash<int, QVariant> values;
    int pos = 0;
    while (pos < bytes.size()) {
        QVariant number, value;
        if (!wire::takeValue(bytes, pos, PropType::Int, number) || !wire::takeValue(bytes, pos, PropType::Variant, value))
            return std::nullopt;
        if (values.size() >= MaxParamCount || values.contains(number.toInt()))
            return std::nullopt;
        values.insert(number.toInt(), value);
    }
    return values;
}

quint32 entryCrc(const QString& key, const QByteArray& params)
{
    const QByteArray k = key.toUtf8();
    return Crc32(Crc32(0, k.constData(), k.size()), params.constData(), params.size());
}

QList<ModelCache::Entry> readCache(const QString& path)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly) || f.size() > MaxCacheFile)
        return {};
    return ModelCache::parse(f.readAll());
}

} // namespace

QList<ModelCache::Entry> ModelCache::parse(const QByteArray& file)
{
    QList<Entry> entries;
    const QJsonDocument doc = QJsonDocument::fromJson(file);
    const QJsonObject root = doc.object();
    if (root.value(u"format").toInt() != CacheFormat)
        return entries;
    for (const QJsonValue& v : root.value(u"models").toArray()) {
        if (entries.size() >= MaxEntries)
            break;
        const QJsonObject o = v.toObject();
        const QString key = o.value(u"key").toString();
        const auto params = wire::fromHex(o.value(u"params").toString());
        const double crc = o.value(u"crc").toDouble(-1);
        if (key.isEmpty() || !params || crc != double(entryCrc(key, *params)))
            continue;
        auto values = decodeValues(*params);
        if (!values || std::any_of(entries.cbegin(), entries.cend(), [&key](const Entry& e) { return e.key == key; }))
            continue;
        entries.append(Entry{key, std::move(*values)});
    }
    return entries;
}

QByteArray ModelCache::write(const QList<Entry>& entries)
{
    QJsonArray models;
    for (const Entry& e : entries) {
        const QByteArray params = encodeValues(e.values);
        QJsonObject o;
        o[u"key"] = e.key;
        o[u"params"] = wire::toHex(params).remove(u' ');
        o[u"crc"] = double(entryCrc(e.key, params));
        models.append(o);
    }
    QJsonObject root;
    root[u"format"] = CacheFormat;
    root[u"models"] = models;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<QHash<int, QVariant>> ModelCache::find(const QString& key) const
{
    for (const Entry& e : readCache(m_path))
        if (e.key == key)
            return e.values;
    return std::nullopt;
}

bool ModelCache::store(const QString& key, const QHash<int, QVariant>& values) const
{
    if (m_path.isEmpty())
        return false;
    QList<Entry> entries = readCache(m_path);
    entries.removeIf([&key](const Entry& e) { return e.key == key; });
    entries.prepend(Entry{key, values});
    if (entries.size() > MaxEntries)
        entries.resize(MaxEntries);
    // Whole or not at all: another program may be reading it.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(write(entries));
    return f.commit();
}

void ModelParams::clear()
{
    m_asked = false;
    m_known = false;
    m_stamp.clear();
    m_values.clear();
}

int ModelParams::learn(quint32 password, const QString& stamp, const Exchange& exchange, const QString& cacheFile)
{
    clear();
    m_asked = true;
    m_stamp = stamp;
    FieldValues metrics;
    bool haveMetrics = false;
    const auto askMetrics = [&] {
        haveMetrics = true;
        return ask(exchange, methodInfo(MethodId::GetDeviceMetrics), 0, FieldValues(), metrics);
    };
    // Who it is: the model learned before under the same identity needs no more questions. The
    // link's stamp, when it has one, names the model instead of the metrics. A register that will
    // not tell is asked for its parameters as if it were new.
    QString key;
    if (!cacheFile.isEmpty()) {
        int rc = stamp.isEmpty() ? askMetrics() : 0;
        if (rc != 0)
            return rc < 0 ? rc : 0;
        FieldValues status;
        rc = ask(exchange, methodInfo(MethodId::GetECRStatus), password, FieldValues(), status);
        if (rc < 0)
            return rc;
        if (rc == 0) {
            key = identity(stamp, metrics, status);
            if (auto values = ModelCache(cacheFile).find(key)) {
                m_values = std::move(*values);
                m_known = true;
                return 0;
            }
        }
    }
    if (!haveMetrics) {
        if (const int rc = askMetrics())
            return rc < 0 ? rc : 0;
    }
    const int count = qBound(0, metrics.value(PropId::ModelParamCount).toInt(), MaxParamCount);
    const MethodInfo& read = methodInfo(MethodId::ReadModelParam);
    QHash<int, QVariant> values;
    for (int index = 0; index < count; ++index) {
        FieldValues in;
        in.set(PropId::ModelParamIndex, index);
        FieldValues out;
        if (const int rc = ask(exchange, read, password, in, out))
            return rc < 0 ? rc : 0;
        values.insert(out.value(PropId::ModelParamNumber).toInt(), out.value(PropId::ModelParamValue));
    }
    m_values = std::move(values);
    m_known = true;
    if (!key.isEmpty())
        ModelCache(cacheFile).store(key, m_values);
    return 0;
}

} // namespace zelmor
