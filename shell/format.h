#pragma once
// The one formatter behind the program texts' Format patterns.
//
// Conversions: %d %u %x %X %s %f %e %g %n %% with the flags '-', '0', '+' and ' ', a width and a
// precision, either of them given as '*' (taken from the arguments, an integer; a negative
// width left-justifies, a negative precision counts as none). Conversion letters other than
// x/X are case-insensitive, as in the texts ("%S" is "%s").
//
// - %d: signed decimal; the precision is the minimum number of digits ("%.8d").
// - %u, %x, %X: unsigned decimal and hex; hex digits are upper case for %x too ("%.2xh" of 202
//   is "CAh"). A negative integer that fits in 32 bits shows as its 32-bit two's complement
//   (-1 -> 4294967295, FFFFFFFF), a larger negative one as its 64-bit complement. A text that
//   wants lower-case hex formats the number itself.
// - %s: the text; the precision cuts it to that many characters.
// - %f, %e, %g: as printf in the C locale (point as separator, default precision 6, %e with a
//   lower-case 'e' and at least two exponent digits). A Currency is formatted from its exact
//   decimal value, rounded half away from zero.
// - %n: as %f with blanks between groups of three integer digits; default precision 2.
//
// Padding is counted in QString characters, so Cyrillic texts align. An argument missing or of
// the wrong kind for its conversion, and a malformed pattern, raise EFormatError; unused
// arguments are ignored.
#include "protocol/currency.h"

#include <QString>

#include <concepts>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <type_traits>

class EFormatError : public std::runtime_error {
public:
    explicit EFormatError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

namespace format_detail {
template <typename T>
concept PlainInteger = std::integral<T> && !std::same_as<std::remove_cv_t<T>, bool>
    && !std::same_as<std::remove_cv_t<T>, char> && !std::same_as<std::remove_cv_t<T>, wchar_t>
    && !std::same_as<std::remove_cv_t<T>, char8_t> && !std::same_as<std::remove_cv_t<T>, char16_t>
    && !std::same_as<std::remove_cv_t<T>, char32_t>;
}

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Double, String, Currency };

    // Every integer type (int, qint64, quint32, quint64, quint8, ...), but neither bool nor
    // character types: a bool or a char in an argument list is a mistake, not a number.
    template <format_detail::PlainInteger T>
    FormatArg(T v)
    {
        if constexpr (std::is_signed_v<T>) {
            m_kind = Kind::Signed;
            m_int = qint64(v);
        } else {
            m_kind = Kind::Unsigned;
            m_uint = quint64(v);
        }
    }
    template <typename T>
        requires std::is_enum_v<T>
    FormatArg(T v) : FormatArg(std::underlying_type_t<T>(v))
    {
    }
    FormatArg(bool) = delete;
    FormatArg(double v) : m_kind(Kind::Double), m_double(v) {}
    FormatArg(const char* s) : m_kind(Kind::String), m_string(QString::fromUtf8(s)) {}
    FormatArg(const QString& s) : m_kind(Kind::String), m_string(s) {}
    FormatArg(zelmor::Currency c) : m_kind(Kind::Currency), m_currency(c) {}

    Kind kind() const { return m_kind; }
    qint64 toSigned() const { return m_int; }
    quint64 toUnsigned() const { return m_uint; }
    double toDouble() const { return m_double; }
    const QString& toString() const { return m_string; }
    zelmor::Currency toCurrency() const { return m_currency; }

private:
    Kind m_kind;
    qint64 m_int = 0;
    quint64 m_uint = 0;
    double m_double = 0;
    QString m_string;
    zelmor::Currency m_currency;
};

QString Format(const QString& pattern, std::initializer_list<FormatArg> args);
// For argument lists built at run time.
QString Format(const QString& pattern, std::span<const FormatArg> args);
