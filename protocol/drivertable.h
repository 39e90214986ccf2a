#pragma once
// The driver's declarative surface, built from drivertable.def.
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <optional>

namespace zelmor {

enum class PropType : std::uint8_t { Int, Int64, Bool, Double, Currency, DateTime, String, Bytes, Variant };
enum class MethodKind : std::uint8_t { Device, DeviceNoPassword, Local, Special };
// Special: a local method with its own signature (a name argument or a text result).

enum class PropId : std::uint16_t {
#define ZP(N, T, D) N,
#include "protocol/drivertable.def"
#undef ZP
    Count_
};

enum class MethodId : std::uint16_t {
#define ZM(N, K, C, I, O) N,
#include "protocol/drivertable.def"
#undef ZM
    Count_
};

constexpr int PropertyCount = int(PropId::Count_);
constexpr int MethodCount = int(MethodId::Count_);

struct PropertyInfo {
    QString name;
    PropType type;
    QVariant defaultValue; // stored form: see storedValue()
};

struct MethodInfo {
    QString name;
    MethodKind kind;
    std::uint16_t code; // device command code; 0 for local methods
    QVector<PropId> inputs;
    QVector<PropId> outputs;
    bool isDevice() const { return kind == MethodKind::Device || kind == MethodKind::DeviceNoPassword; }
    bool hasPassword() const { return kind == MethodKind::Device; }
};

const PropertyInfo& propertyInfo(PropId id);
const MethodInfo& methodInfo(MethodId id);
inline const QString& propertyName(PropId id) { return propertyInfo(id).name; }
inline const QString& methodName(MethodId id) { return methodInfo(id).name; }

// Names are matched without regard to case, as a late-bound caller would.
std::optional<PropId> findProperty(QStringView name);
std::optional<MethodId> findMethod(QStringView name);
// The driver method whose device command has this code, if any.
std::optional<MethodId> findMethodByCode(std::uint16_t code);

const char* typeName(PropType t);

// The canonical stored form of a value of type t: int, qlonglong (int64 and currency raw), bool,
// double, QDateTime, QString, QByteArray, or any QVariant for Variant. Returns an invalid
// QVariant when v cannot be converted.
QVariant storedValue(PropType t, const QVariant& v);

} // namespace zelmor
