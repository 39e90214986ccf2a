#pragma once
#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace zelmor {

// Money as fixed point with four decimals: never binary floating point.
class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw) { Currency c; c.m_raw = raw; return c; }
    static constexpr Currency fromUnits(qint64 units) { return fromRaw(units * Scale); }
    // Whole units and hundredths (kopecks), the usual way amounts arrive.
    static constexpr Currency fromKopecks(qint64 kopecks) { return fromRaw(kopecks * 100); }
    // "12.34", "-0,5", "7": up to four decimals, point or comma; nullopt for anything else.
    static std::optional<Currency> parse(QStringView text);

    constexpr qint64 raw() const { return m_raw; }
    // Truncated towards zero.
    constexpr qint64 units() const { return m_raw / Scale; }
    // Fixed number of decimals (0..4), rounded half away from zero.
    QString toString(int decimals) const;
    // Shortest exact form: "12.34", "12", "0.0001".
    QString toString() const;

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    constexpr Currency& operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    constexpr Currency& operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    constexpr Currency operator*(qint64 n) const { return fromRaw(m_raw * n); }

private:
    qint64 m_raw = 0;
};

} // namespace zelmor
