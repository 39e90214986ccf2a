/*
 * Converts Currency to and from text. parse reads an optional sign, digits and at most one point
 * or comma into whole units and up to four decimals, then combines them as whole*Scale+fraction.
 * The two toString forms print the raw count back, either rounded to a given number of decimals or
 * in the shortest exact form.
 */
#include "protocol/currency.h"

namespace zelmor {

std::optional<Currency> Currency::parse(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    if (t.isEmpty())
        return std::nullopt;
    qint64 whole = 0;
    qint64 frac = 0;
    int fracDigits = 0;
    bool seenPoint = false;
    bool anyDigit = false;
    for (QChar ch : t) {
        if (ch == u'.' || ch == u',') {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            continue;
        }
        // isDigit also accepts non-ASCII digits; the code-point test keeps only '0'..'9'.
        if (!ch.isDigit() || ch.unicode() > 127)
            return std::nullopt;
        anyDigit = true;
        const int d = ch.unicode() - '0';
        if (seenPoint) {
            // Digits past the fourth are accepted only as zeros: "1.23450" parses, "1.23456" does
            // not.
            if (fracDigits == 4) {
                if (d != 0)
                    return std::nullopt; // more precision than the type holds
                continue;
            }
            frac = frac * 10 + d;
            ++fracDigits;
        } else {
            // With max/Scale = 922337203685477 the bound is 92233720368546, so whole*10+d stays
            // below max/Scale and whole*Scale+frac cannot overflow.
            if (whole > (std::numeric_limits<qint64>::max() / Scale - 9) / 10)
                return std::nullopt;
            whole = whole * 10 + d;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    const qint64 raw = whole * Scale + frac;
    return fromRaw(negative ? -raw : raw);
}

QString Currency::toString(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    qint64 div = 1;
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    // Unsigned magnitude: the most negative value has no positive counterpart.
    quint64 mag = m_raw < 0 ? quint64(0) - quint64(m_raw) : quint64(m_raw);
    // For example, raw 123456 at 2 decimals gives div 100 and mag (123456+50)/100 = 1235, which
    // prints as "12.35".
    mag = (mag + quint64(div) / 2) / quint64(div); // half away from zero
    quint64 fracScale = 1;
    for (int i = 0; i < decimals; ++i)
        fracScale *= 10;
    QString s = QString::number(mag / fracScale);
    if (decimals > 0)
        s += u'.' + QString::number(mag % fracScale).rightJustified(decimals, u'0');
    // Raw -40 at 2 decimals rounds to mag 0 and prints "0.00" with no sign.
    if (m_raw < 0 && mag != 0)
        s.prepend(u'-');
    return s;
}

QString Currency::toString() const
{
    int decimals = 4;
    qint64 r = m_raw;
    // Raw 123400 drops two zeros and prints "12.34"; raw 0 falls through to 0 decimals and prints
    // "0".
    while (decimals > 0 && r % 10 == 0) {
        r /= 10;
        --decimals;
    }
    return toString(decimals);
}

} // namespace zelmor
