#pragma once
// The fiscal data format: the tag dictionary, TLV building and parsing, and documents as text.
// Shared by the virtual register's FN (which stores every document as TLV) and the driver
// (tag descriptions).
//
// A TLV element is: tag (2 bytes, little-endian), length (2 bytes, little-endian), value.
// Strings are CP866; integers little-endian; UnixTime is 4 bytes of seconds since 1970 of the
// register's local wall clock (read as if it were UTC).
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

namespace zelmor::ffd {

// The codes are the driver's TagType values.
enum class TagType {
    Byte = 0,
    UInt16 = 1,
    UInt32 = 2,
    VLN = 3,
    Bits = 5,
    UnixTime = 6,
    String = 7,
    STLV = 8,
    ByteArray = 9,
    FVLN = 11,
};

struct TagInfo {
    int tag = 0;
    TagType type = TagType::ByteArray;
    int maxLength = 0;   // bytes of the value
    QString name;        // Russian, upper case as printed on documents
};

// Document types, which are also the tags of the documents' outer STLV.
enum DocumentType {
    DocRegistration = 1,
    DocOpenShift = 2,
    DocReceipt = 3,
    DocBso = 4,
    DocCloseShift = 5,
    DocCloseFN = 6,
    DocOperatorConfirmation = 7,
    DocReregistration = 11,
    DocCalculationState = 21,
    DocCorrectionReceipt = 31,
    DocCorrectionBso = 41,
};

// nullptr for a tag the dictionary does not know.
const TagInfo* tagInfo(int tag);
const QVector<TagInfo>& allTags(); // sorted by tag
// The dictionary's name, or "ТЕГ 1234" for a tag it does not know.
QString tagName(int tag);
// VLN amounts in kopecks (totals, prices, payments, taxes), shown as roubles.
bool isMoneyTag(int tag);

// Builds a TLV byte string. Values that do not fit the tag's type are cut to it: strings to the
// dictionary's length for the tag, any value to 65535 bytes, a negative FVLN mantissa to 0,
// a date outside 1970..2106 to the nearer end.
class TlvWriter {
public:
    TlvWriter& byte(int tag, quint8 v);
    TlvWriter& u16(int tag, quint16 v);
    TlvWriter& u32(int tag, quint32 v);
    TlvWriter& vln(int tag, quint64 v);                 // fewest bytes, at least 1
    TlvWriter& fvln(int tag, qint64 mantissa, int decimals); // first byte = decimal places
    TlvWriter& unixTime(int tag, const QDateTime& wallClock);
    TlvWriter& string(int tag, const QString& text);    // CP866; empty strings are left out
    TlvWriter& bytes(int tag, const QByteArray& v);
    TlvWriter& stlv(int tag, const TlvWriter& inner);
    TlvWriter& raw(const QByteArray& tlv);              // already encoded elements
    const QByteArray& data() const { return m_data; }
    bool isEmpty() const { return m_data.isEmpty(); }

private:
    TlvWriter& put(int tag, const QByteArray& value);
    QByteArray m_data;
};

struct Tlv {
    int tag = 0;
    QByteArray value;
    QVector<Tlv> children; // parsed when the dictionary says STLV (or the tag is a document type)
};

// nullopt when the bytes are not a sequence of whole TLV elements, also inside an STLV, or when
// STLVs nest deeper than MaxDepth levels (the document itself being the first).
constexpr int MaxDepth = 8;
std::optional<QVector<Tlv>> parse(const QByteArray& data);
// The first element with the tag, searched depth first.
const Tlv* find(const QVector<Tlv>& items, int tag);

quint64 toUInt(const Tlv& t);            // Byte, UInt16, UInt32, VLN, Bits (little-endian, first 8 bytes)
QString toString(const Tlv& t);          // CP866
QDateTime toDateTime(const Tlv& t);      // UnixTime, as local time with the register's wall clock
// The value as text by the tag's type (numbers and bit fields in decimal, amounts of VLN money
// tags in roubles with two decimals, FVLN with its decimal places, dates "dd.MM.yyyy hh:mm",
// the fiscal sign 1077 as the unsigned number of its last four bytes read big-endian, other
// bytes and unknown tags in upper-case hex with blanks). An STLV gives an empty string.
QString valueText(const Tlv& t);

// The document as text, one element per line "НАЗВАНИЕ: значение", lines joined by "\r\n".
// An STLV (the document itself, an item) is a line with its name only, its children follow
// indented by two more blanks. With showTags every line starts, after the indent, with the tag
// number in parentheses: "(1018) ИНН ПОЛЬЗОВАТЕЛЯ: …". Malformed data give an empty string.
QString documentText(const QByteArray& tlv, bool showTags);

} // namespace zelmor::ffd
