/*
 * Holds the driver's property and method catalogue and turns incoming values into each property
 * type's stored form. Both catalogues are built once, on first use, from the ZP and ZM entries of
 * drivertable.def. PropId and MethodId are indices into the two vectors. Name lookups ignore case,
 * and device methods can also be found by their code. storedValue returns an invalid QVariant when
 * a value does not fit the type.
 */
#include "protocol/drivertable.h"
#include "protocol/currency.h"

#include <QDateTime>
#include <QHash>

namespace zelmor {

namespace {

struct Tables {
    std::vector<PropertyInfo> props;
    std::vector<MethodInfo> methods;
    QHash<QString, PropId> propByName;     // lower-case keys
    QHash<QString, MethodId> methodByName; // lower-case keys
    // Filled only for device methods; a later method with the same code replaces an earlier one,
    // since QHash::insert overwrites.
    QHash<std::uint16_t, MethodId> methodByCode;
};

// Turns a space-separated list of property names into ids. An unknown name trips the assert in
// debug builds and is otherwise dropped, so the list gets shorter instead of failing.
QVector<PropId> parseList(const Tables& t, const char* list)
{
    QVector<PropId> out;
    const auto words = QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts);
    for (const QString& w : words) {
        auto it = t.propByName.constFind(w.toLower());
        Q_ASSERT_X(it != t.propByName.constEnd(), "drivertable", qPrintable(w));
        if (it != t.propByName.constEnd())
            out.push_back(*it);
    }
    return out;
}

const Tables& tables()
{
    // As a function-local static it is initialised once, thread-safely, on the first call of any
    // lookup.
    static const Tables t = [] {
        Tables t;
        using P = PropType;
        // Each ZP entry becomes a PropertyInfo whose default is wrapped by the ZDEF_ macro for its
        // type; Currency defaults are whole units turned into raw counts, so 5 becomes 50000.
        t.props = {
#define ZP(N, T, D) PropertyInfo{QStringLiteral(#N), P::T, ZDEF_##T(D)},
#define ZDEF_Int(D) QVariant(int(D))
#define ZDEF_Int64(D) QVariant(qlonglong(D))
#define ZDEF_Bool(D) QVariant(bool(D))
#define ZDEF_Double(D) QVariant(double(D))
#define ZDEF_Currency(D) QVariant(qlonglong(D) * Currency::Scale)
#define ZDEF_DateTime(D) QVariant(QDateTime D)
#define ZDEF_String(D) QVariant(QString::fromUtf8(D))
#define ZDEF_Bytes(D) QVariant(QByteArray D)
#define ZDEF_Variant(D) QVariant D
#include "protocol/drivertable.def"
#undef ZP
        };
        // Properties are indexed before the methods are built because parseList resolves the
        // methods' in and out lists through propByName.
        for (int i = 0; i < int(t.props.size()); ++i)
            t.propByName.insert(t.props[i].name.toLower(), PropId(i));
        struct Raw { const char* name; MethodKind kind; std::uint16_t code; const char* in; const char* out; };
        static const Raw raw[] = {
#define ZM(N, K, C, I, O) {#N, MethodKind::K, C, I, O},
#include "protocol/drivertable.def"
#undef ZM
        };
        for (const Raw& r : raw) {
            // Method ids follow the order of the ZM entries in the .def.
            MethodInfo m{QString::fromLatin1(r.name), r.kind, r.code, parseList(t, r.in), parseList(t, r.out)};
            t.methods.push_back(m);
        }
        for (int i = 0; i < int(t.methods.size()); ++i) {
            // Keys are lower-cased as for properties; with two methods of the same name, the later
            // one is found.
            t.methodByName.insert(t.methods[i].name.toLower(), MethodId(i));
            if (t.methods[i].isDevice())
                t.methodByCode.insert(t.methods[i].code, MethodId(i));
        }
        return t;
    }();
    return t;
}

} // namespace

// The id must be one that the lookups returned, because the vectors are indexed without a range
// check.
const PropertyInfo& propertyInfo(PropId id) { return tables().props[std::size_t(id)]; }
const MethodInfo& methodInfo(MethodId id) { return tables().methods[std::size_t(id)]; }

std::optional<PropId> findProperty(QStringView name)
{
    const auto& t = tables();
    // Lower-casing the query matches the lower-case keys, so "SessionNumber" and "sessionnumber"
    // both find the same id.
    auto it = t.propByName.constFind(name.toString().toLower());
    if (it == t.propByName.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<MethodId> findMethod(QStringView name)
{
    const auto& t = tables();
    auto it = t.methodByName.constFind(name.toString().toLower());
    if (it == t.methodByName.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<MethodId> findMethodByCode(std::uint16_t code)
{
    const auto& t = tables();
    auto it = t.methodByCode.constFind(code);
    if (it == t.methodByCode.constEnd())
        return std::nullopt;
    return *it;
}

const char* typeName(PropType t)
{
    switch (t) {
    case PropType::Int: return "int";
    case PropType::Int64: return "int64";
    case PropType::Bool: return "bool";
    case PropType::Double: return "double";
    case PropType::Currency: return "currency";
    case PropType::DateTime: return "datetime";
    case PropType::String: return "string";
    case PropType::Bytes: return "bytes";
    case PropType::Variant: return "variant";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

// An invalid QVariant means the value was rejected. The one exception is DateTime, where an empty
// string gives a valid variant holding a null QDateTime.
QVariant storedValue(PropType t, const QVariant& v)
{
    bool ok = true;
    switch (t) {
    case PropType::Int: {
        if (v.typeId() == QMetaType::Bool)
            return int(v.toBool());
        const qlonglong n = v.toLongLong(&ok);
        // Accepts INT_MIN up to 0xFFFFFFFF: 4294967295 is stored as -1 and 3000000000 as
        // -1294967296, the same 32 bits.
        if (!ok || n < std::numeric_limits<int>::min() || n > qlonglong(0xFFFFFFFFu))
            return {};
        return int(qint32(quint32(n))); // 32-bit values above 2^31 keep their bits
    }
    case PropType::Int64: {
        if (v.typeId() == QMetaType::Bool)
            return qlonglong(v.toBool());
        const qlonglong n = v.toLongLong(&ok);
        if (ok)
            return n;
        // Numbers above the qint64 maximum are read as unsigned and kept by their bits, so
        // 18446744073709551615 becomes -1.
        const qulonglong u = v.toULongLong(&ok);
        return ok ? QVariant(qlonglong(u)) : QVariant();
    }
    case PropType::Bool:
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            // A string must be one of the listed words, "-1" included; any other string is
            // rejected instead of being read by toBool.
            if (s == u"1" || s == u"true" || s == u"-1" || s == u"yes")
                return true;
            if (s == u"0" || s == u"false" || s == u"no")
                return false;
            return {};
        }
        return v.toBool();
    case PropType::Double: {
        // A comma in a string is read as the decimal point, so "1,5" gives 1.5.
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().replace(u',', u'.').toDouble(&ok)
                                                          : v.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case PropType::Currency: {
        if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
            auto c = Currency::parse(v.toString());
            return c ? QVariant(qlonglong(c->raw())) : QVariant();
        }
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            // Doubles are first written with four decimals, so 0.1 becomes "0.1000" and raw 1000,
            // not a binary approximation; integers below count as whole units, so 5 gives 50000.
            auto c = Currency::parse(QString::number(v.toDouble(), 'f', 4));
            return c ? QVariant(qlonglong(c->raw())) : QVariant();
        }
        const qlonglong n = v.toLongLong(&ok);
        return ok ? QVariant(n * Currency::Scale) : QVariant();
    }
    case PropType::DateTime: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        if (v.typeId() == QMetaType::QTime)
            return QDateTime(QDate(1899, 12, 30), v.toTime());
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return QDateTime();
        // The formats are tried in order, and the first valid result wins.
        for (const char* f : {"dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm", "dd.MM.yyyy", "yyyy-MM-ddThh:mm:ss",
                              "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd"}) {
            const QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
            if (dt.isValid())
                return dt;
        }
        for (const char* f : {"hh:mm:ss", "hh:mm"}) {
            const QTime tm = QTime::fromString(s, QString::fromLatin1(f));
            if (tm.isValid())
                return QDateTime(QDate(1899, 12, 30), tm);
        }
        return {};
    }
    case PropType::String:
        if (!v.canConvert<QString>())
            return {};
        return v.toString();
    case PropType::Bytes:
        if (v.typeId() == QMetaType::QByteArray)
            return v;
        if (v.typeId() == QMetaType::QString) {
            // One character per byte: only code units up to U+00FF are bytes.
            const QString s = v.toString();
            QByteArray b;
            b.reserve(s.size());
            // For example, "é" (U+00E9) becomes byte E9h, while any character above U+00FF rejects
            // the whole string.
            for (QChar c : s) {
                if (c.unicode() > 0xFF)
                    return {};
                b.append(char(c.unicode()));
            }
            return b;
        }
        return {};
    case PropType::Variant:
        // Variant properties keep the value exactly as given.
        return v;
    }
    return {};
}

} // namespace zelmor
