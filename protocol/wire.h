#pragma once
// The bytes between the driver and a register: command frames built from the driver table,
// and the link framing (STX, length, data, LRC with ACK/NAK/ENQ) used on serial and TCP links.
#include "protocol/currency.h"
#include "protocol/drivertable.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariant>

#include <array>
#include <cstdint>
#include <vector>

namespace zelmor {

// A small set of named values travelling in one frame.
class FieldValues {
public:
    void set(PropId id, const QVariant& v);
    bool contains(PropId id) const { return find(id) != nullptr; }
    // The stored value, or the property's default when absent.
    QVariant value(PropId id) const;
    // The stored value without a copy; null when absent.
    const QVariant* find(PropId id) const;

    int toInt(PropId id) const { return value(id).toInt(); }
    qint64 toInt64(PropId id) const { return value(id).toLongLong(); }
    bool toBool(PropId id) const { return value(id).toBool(); }
    double toDouble(PropId id) const { return value(id).toDouble(); }
    Currency toCurrency(PropId id) const { return Currency::fromRaw(value(id).toLongLong()); }
    QDateTime toDateTime(PropId id) const { return value(id).toDateTime(); }
    QString toString(PropId id) const { return value(id).toString(); }
    QByteArray toBytes(PropId id) const { return value(id).toByteArray(); }

    void setCurrency(PropId id, Currency c) { set(id, qlonglong(c.raw())); }
    int size() const { return int(m_items.size()); }
    const std::pair<PropId, QVariant>& at(int i) const { return m_items[std::size_t(i)]; }
    // Moves the i-th value out; it is left empty (the id stays).
    QVariant take(int i) { return std::move(m_items[std::size_t(i)].second); }

private:
    // A vector: Qt 6.4's QVarLengthArray leaks a grown buffer when it is move-assigned.
    std::vector<std::pair<PropId, QVariant>> m_items;
    // A bit per id (modulo 256) of those held: a clear bit spares the search.
    std::array<std::uint64_t, 4> m_held{};
    static constexpr unsigned heldWord(PropId id) { return (unsigned(id) >> 6) & 3; }
    static constexpr std::uint64_t heldBit(PropId id) { return std::uint64_t(1) << (unsigned(id) & 63); }
};

namespace wire {

constexpr char STX = 0x02;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr int MaxFrameData = 0xFFFF;

// Value codec: int 4 bytes, int64/currency 8 bytes, bool 1, double 8 (IEEE), date-time 9
// (year 2, month, day, hour, minute, second, millisecond 2; all zero = none), string 2-byte length
// + UTF-8, bytes 2-byte length + raw, variant tag byte + value. Integers are little-endian.
void putValue(QByteArray& out, PropType type, const QVariant& v);
// Reads one value at pos; false when the data end too early or are malformed.
bool takeValue(const QByteArray& in, int& pos, PropType type, QVariant& v);

void putU16(QByteArray& out, quint16 v);
// Little-endian 32-bit value at pos; nullopt past the end.
std::optional<quint32> getU32(const QByteArray& in, int pos);
void putU32(QByteArray& out, quint32 v);

// Command code: one byte, or two when the high byte is FE/FF.
void putCode(QByteArray& out, std::uint16_t code);
// Reads the code at the start of a command; nullopt for an empty frame.
std::optional<std::uint16_t> peekCode(const QByteArray& data, int* codeLength = nullptr);

// Command frame: code, password (4 bytes) when the method carries one, then the inputs.
QByteArray encodeCommand(const MethodInfo& m, quint32 password, const FieldValues& inputs);
// Answer: error byte; on success the operator number (methods with a password) and the outputs.
QByteArray encodeAnswer(const MethodInfo& m, quint8 error, quint8 operatorNumber, const FieldValues& outputs);
bool decodeInputs(const MethodInfo& m, const QByteArray& data, quint32& password, FieldValues& inputs);
bool decodeAnswer(const MethodInfo& m, const QByteArray& data, quint8& error, int& operatorNumber, FieldValues& outputs);

// Link framing.
quint8 lrc(const QByteArray& bytes);
QByteArray frame(const QByteArray& data);

QString toHex(const QByteArray& bytes); // "02 0A FF"
// Accepts upper or lower case, pairs with or without blanks; nullopt on a non-hex character.
std::optional<QByteArray> fromHex(QStringView text);
// BarCode and BarcodeHex are two views of one byte buffer: a character of U+0000..U+00FF is its
// byte, any other the system code page's (CP1251); the bytes back are one character each.
QByteArray barcodeBytes(QStringView text);
QString barcodeText(const QByteArray& bytes);

} // namespace wire
} // namespace zelmor
