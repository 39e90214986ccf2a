/*
 * Encodes and decodes the driver's command and answer payloads: a one- or two-byte code, a
 * four-byte password where the method has one, then each declared property in order, in a fixed
 * little-endian form for each type. FieldValues holds values by property id. encodeCommand and
 * encodeAnswer write them with putValue, filling gaps with defaults. decodeInputs and decodeAnswer
 * read them back with takeValue and refuse short or overlong data. frame wraps a payload in STX, a
 * length and an XOR check byte. The remaining helpers convert text to and from barcode bytes and
 * hex.
 */
#include "protocol/wire.h"
#include "protocol/codepages.h"

#include <cstring>

namespace zelmor {

// The held bit lets a first set skip the search. A later set of the same id replaces the value in
// place, so each id appears once and keeps its first position.
void FieldValues::set(PropId id, const QVariant& v)
{
    std::uint64_t& held = m_held[heldWord(id)];
    if (held & heldBit(id)) {
        for (auto& item : m_items) {
            if (item.first == id) {
                item.second = v;
                return;
            }
        }
    }
    if (m_items.empty())
        m_items.reserve(32); // a frame carries a few values to a few dozen: spare the regrowth
    m_items.emplace_back(id, v);
    held |= heldBit(id);
}

const QVariant* FieldValues::find(PropId id) const
{
    // A clear bit answers absence without scanning m_items.
    if (!(m_held[heldWord(id)] & heldBit(id)))
        return nullptr;
    for (const auto& item : m_items)
        if (item.first == id)
            return &item.second;
    return nullptr;
}

QVariant FieldValues::value(PropId id) const
{
    const QVariant* v = find(id);
    return v ? *v : propertyInfo(id).defaultValue;
}

namespace wire {

void putU16(QByteArray& out, quint16 v)
{
    // Little-endian: 0x1234 is written 34 12.
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    out.append(b, 2);
}

void putU32(QByteArray& out, quint32 v)
{
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    out.append(b, 4);
}

static quint64 getLE(const QByteArray& in, int pos, int n);

std::optional<quint32> getU32(const QByteArray& in, int pos)
{
    // Bounds are checked here, unlike in getLE: a negative pos, or fewer than 4 bytes left, gives
    // nullopt.
    if (pos < 0 || pos + 4 > in.size())
        return std::nullopt;
    return quint32(getLE(in, pos, 4));
}

static void putU64(QByteArray& out, quint64 v)
{
    char b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    out.append(b, 8);
}

// The integer a value holds; the common stored types are read without a conversion.
static qint64 intOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
        return *static_cast<const int*>(v.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong*>(v.constData());
    default:
        // Other types go through toLongLong, which gives 0 for a value that holds no number.
        return v.toLongLong();
    }
}

static bool boolOf(const QVariant& v)
{
    return v.typeId() == QMetaType::Bool ? *static_cast<const bool*>(v.constData()) : v.toBool();
}

static quint64 getLE(const QByteArray& in, int pos, int n)
{
    // Has no bounds check, so callers test the size first; the cast through quint8 keeps a byte
    // above 0x7F from sign-extending into higher bits.
    quint64 v = 0;
    for (int i = 0; i < n; ++i)
        v |= quint64(quint8(in[pos + i])) << (8 * i);
    return v;
}

static void putBlob(QByteArray& out, const QByteArray& b)
{
    // Longer data is cut to MaxFrameData bytes, and the prefix records the cut length so a reader
    // stays in step.
    const int n = qMin(int(b.size()), MaxFrameData);
    putU16(out, quint16(n));
    out.append(b.constData(), n);
}

void putValue(QByteArray& out, PropType type, const QVariant& v)
{
    switch (type) {
    case PropType::Int:
        // Only the low 32 bits go out; takeValue sign-extends them back to int.
        putU32(out, quint32(intOf(v)));
        break;
    case PropType::Int64:
    case PropType::Currency:
        putU64(out, quint64(intOf(v)));
        break;
    case PropType::Bool:
        out.append(char(boolOf(v) ? 1 : 0));
        break;
    case PropType::Double: {
        const double d = v.toDouble();
        quint64 bits;
        // The double's bit pattern is sent unchanged, low byte first, so the value round-trips
        // exactly.
        std::memcpy(&bits, &d, sizeof bits);
        putU64(out, bits);
        break;
    }
    case PropType::DateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) {
            // Nine zero bytes, which takeValue turns back into a null QDateTime.
            out.append(QByteArray(9, '\0'));
            break;
        }
        const QDate d = dt.date();
        const QTime t = dt.time();
        const char b[9] = {char(d.year() & 0xFF), char(d.year() >> 8), char(d.month()), char(d.day()), char(t.hour()),
                           char(t.minute()), char(t.second()), char(t.msec() & 0xFF), char(t.msec() >> 8)};
        out.append(b, 9);
        break;
    }
    case PropType::String:
        putBlob(out, v.toString().toUtf8());
        break;
    case PropType::Bytes:
        putBlob(out, v.toByteArray());
        break;
    case PropType::Variant:
        // A tag byte names what follows: 0 nothing, 1 bool, 3 string with its two-byte length, 4
        // double, and 2 for any other type as a 64-bit integer.
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            out.append(char(0));
            break;
        case QMetaType::Bool:
            out.append(char(1));
            out.append(char(v.toBool() ? 1 : 0));
            break;
        case QMetaType::Double:
            out.append(char(4));
            putValue(out, PropType::Double, v);
            break;
        case QMetaType::QString:
            out.append(char(3));
            putValue(out, PropType::String, v);
            break;
        default:
            out.append(char(2));
            putU64(out, quint64(v.toLongLong()));
            break;
        }
        break;
    }
}

bool takeValue(const QByteArray& in, int& pos, PropType type, QVariant& v)
{
    // On failure pos may already have moved past a length or tag, so callers give up on the whole
    // payload.
    auto need = [&](int n) { return pos + n <= in.size(); };
    switch (type) {
    case PropType::Int:
        if (!need(4))
            return false;
        // Sign-extended: FF FF FF FF reads as -1.
        v = int(qint32(quint32(getLE(in, pos, 4))));
        pos += 4;
        return true;
    case PropType::Int64:
    case PropType::Currency:
        if (!need(8))
            return false;
        v = qlonglong(getLE(in, pos, 8));
        pos += 8;
        return true;
    case PropType::Bool:
        if (!need(1))
            return false;
        // Any nonzero byte reads as true.
        v = in[pos] != 0;
        pos += 1;
        return true;
    case PropType::Double: {
        if (!need(8))
            return false;
        const quint64 bits = getLE(in, pos, 8);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        v = d;
        pos += 8;
        return true;
    }
    case PropType::DateTime: {
        if (!need(9))
            return false;
        const int year = int(getLE(in, pos, 2));
        const int month = quint8(in[pos + 2]), day = quint8(in[pos + 3]);
        const int h = quint8(in[pos + 4]), m = quint8(in[pos + 5]), s = quint8(in[pos + 6]);
        const int ms = int(getLE(in, pos + 7, 2));
        pos += 9;
        // All nine bytes zero is the null date-time; any other bytes must form a valid date and
        // time.
        if (year == 0 && month == 0 && day == 0 && h == 0 && m == 0 && s == 0 && ms == 0) {
            v = QDateTime();
            return true;
        }
        const QDate d(year, month, day);
        const QTime t(h, m, s, ms);
        if (!d.isValid() || !t.isValid())
            return false;
        v = QDateTime(d, t);
        return true;
    }
    case PropType::String:
    case PropType::Bytes: {
        if (!need(2))
            return false;
        // A length beyond the remaining data fails before anything is read.
        const int n = int(getLE(in, pos, 2));
        pos += 2;
        if (!need(n))
            return false;
        if (type == PropType::String)
            v = QString::fromUtf8(in.constData() + pos, n);
        else
            v = in.mid(pos, n);
        pos += n;
        return true;
    }
    case PropType::Variant: {
        if (!need(1))
            return false;
        // The tag is consumed before it is checked, and an unknown tag fails.
        const int tag = quint8(in[pos++]);
        switch (tag) {
        case 0:
            v = QVariant();
            return true;
        case 1:
            return takeValue(in, pos, PropType::Bool, v);
        case 2:
            return takeValue(in, pos, PropType::Int64, v);
        case 3:
            return takeValue(in, pos, PropType::String, v);
        case 4:
            return takeValue(in, pos, PropType::Double, v);
        default:
            return false;
        }
    }
    }
    return false;
}

void putCode(QByteArray& out, std::uint16_t code)
{
    // High byte first, so 0xFEC0 goes out as FE C0. peekCode reads two bytes only when the first
    // is FE or FF, so two-byte codes must start with one of those and one-byte codes must stay
    // below 0xFE.
    if (code > 0xFF)
        out.append(char(code >> 8));
    out.append(char(code & 0xFF));
}

std::optional<std::uint16_t> peekCode(const QByteArray& data, int* codeLength)
{
    // Empty data, or FE/FF with no second byte, gives nullopt and leaves codeLength untouched.
    if (data.isEmpty())
        return std::nullopt;
    const quint8 first = quint8(data[0]);
    if (first == 0xFE || first == 0xFF) {
        if (data.size() < 2)
            return std::nullopt;
        if (codeLength)
            *codeLength = 2;
        return std::uint16_t((first << 8) | quint8(data[1]));
    }
    if (codeLength)
        *codeLength = 1;
    return first;
}

// Each value that is not given goes as the property's default.
static void putValues(QByteArray& out, const QList<PropId>& ids, const FieldValues& values)
{
    for (PropId id : ids) {
        const PropertyInfo& p = propertyInfo(id);
        const QVariant* v = values.find(id);
        putValue(out, p.type, v ? *v : p.defaultValue);
    }
}

QByteArray encodeCommand(const MethodInfo& m, quint32 password, const FieldValues& inputs)
{
    QByteArray out;
    // The reserve only estimates code, password and eight bytes per input; the array grows past it
    // as needed.
    out.reserve(6 + qsizetype(m.inputs.size()) * 8);
    putCode(out, m.code);
    if (m.hasPassword())
        putU32(out, password);
    putValues(out, m.inputs, inputs);
    return out;
}

QByteArray encodeAnswer(const MethodInfo& m, quint8 error, quint8 operatorNumber, const FieldValues& outputs)
{
    QByteArray out;
    // A nonzero error is the whole answer, one byte, with no operator number and no outputs.
    if (error != 0)
        return QByteArray(1, char(error));
    out.reserve(2 + qsizetype(m.outputs.size()) * 8);
    out.append(char(error));
    if (m.hasPassword())
        out.append(char(operatorNumber));
    putValues(out, m.outputs, outputs);
    return out;
}

bool decodeInputs(const MethodInfo& m, const QByteArray& data, quint32& password, FieldValues& inputs)
{
    int pos = 0;
    // pos becomes the code's length, or stays 0 on empty or cut data; the code is not compared
    // with m.code.
    peekCode(data, &pos);
    if (m.hasPassword()) {
        if (data.size() < pos + 4)
            return false;
        password = quint32(getLE(data, pos, 4));
        pos += 4;
    }
    for (PropId id : m.inputs) {
        QVariant v;
        if (!takeValue(data, pos, propertyInfo(id).type, v))
            return false;
        // Inputs decoded before a failure remain set in inputs.
        inputs.set(id, v);
    }
    // Trailing bytes reject the payload just as missing bytes do.
    return pos == data.size();
}

bool decodeAnswer(const MethodInfo& m, const QByteArray& data, quint8& error, int& operatorNumber, FieldValues& outputs)
{
    if (data.isEmpty())
        return false;
    error = quint8(data[0]);
    int pos = 1;
    // Only error is set here, and operatorNumber and outputs keep what they held. The port
    // server's locked answer 50 FE F4 also ends here, as error 0x50 with its mark unread.
    if (error != 0)
        return true;
    if (m.hasPassword()) {
        if (data.size() < 2)
            return false;
        operatorNumber = quint8(data[1]);
        pos = 2;
    }
    for (PropId id : m.outputs) {
        QVariant v;
        if (!takeValue(data, pos, propertyInfo(id).type, v))
            return false;
        outputs.set(id, v);
    }
    return pos == data.size();
}

quint8 lrc(const QByteArray& bytes)
{
    // XOR of all bytes; 0 for empty input.
    quint8 x = 0;
    for (char c : bytes)
        x ^= quint8(c);
    return x;
}

QByteArray frame(const QByteArray& data)
{
    QByteArray body;
    // The length counts only the data, and the check byte covers length and data but not STX.
    // Example: data 01 gives STX, 01 00, 01, then 01 ^ 00 ^ 01 = 00.
    putU16(body, quint16(data.size()));
    body.append(data);
    QByteArray out;
    out.reserve(body.size() + 2);
    out.append(STX);
    out.append(body);
    out.append(char(lrc(body)));
    return out;
}

QByteArray barcodeBytes(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Characters up to U+00FF go out as their own byte; others go through UnicodeToCp1251 one
        // at a time.
        if (c.unicode() <= 0xFF)
            out.append(char(c.unicode()));
        else
            out.append(UnicodeToCp1251(QStringView(&c, 1)));
    }
    return out;
}

// Each byte becomes U+0000..U+00FF, so bytes that barcodeBytes produced from Cp1251 characters
// come back as Latin-1 characters, not the originals.
QString barcodeText(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

QString toHex(const QByteArray& bytes)
{
    // Upper-case pairs separated by single spaces: bytes 01 2F give "01 2F", and empty input gives
    // an empty string.
    static const char digits[] = "0123456789ABCDEF";
    QString s;
    s.reserve(bytes.size() * 3);
    for (int i = 0; i < bytes.size(); ++i) {
        if (i)
            s.append(u' ');
        const quint8 b = quint8(bytes[i]);
        s.append(QLatin1Char(digits[b >> 4]));
        s.append(QLatin1Char(digits[b & 15]));
    }
    return s;
}

std::optional<QByteArray> fromHex(QStringView text)
{
    QByteArray out;
    // Holds a first hex digit waiting for its second, or -1 when none is pending.
    int nibble = -1;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            if (nibble >= 0) { // a lone digit before a blank is one byte: "1 2F" = 01 2F
                out.append(char(nibble));
                nibble = -1;
            }
            continue;
        } else
            return std::nullopt;
        if (nibble < 0)
            nibble = d;
        else {
            out.append(char(nibble * 16 + d));
            nibble = -1;
        }
    }
    // A digit left over at the end is a byte of its own, so "ABC" gives AB 0C; empty text gives an
    // empty array, not nullopt.
    if (nibble >= 0)
        out.append(char(nibble));
    return out;
}

} // namespace wire
} // namespace zelmor
