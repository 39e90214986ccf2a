/*
 * Checks a dotted IPv4 address and rewrites each part without leading zeros.
 */
#include "wizard/shell/ipv4.h"

#include <QStringList>

std::optional<QString> NormalizeIPv4(const QString& text)
{
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    QStringList out;
    for (const QString& part : parts) {
        // Each part is trimmed too, so "10 . 0.0.1" passes. "256" or "1.2.3" give nothing, and
        // "007" becomes "7".
        const QString p = part.trimmed();
        if (p.isEmpty() || p.size() > 3)
            return std::nullopt;
        for (QChar ch : p)
            if (ch < u'0' || ch > u'9')
                return std::nullopt;
        const int n = p.toInt(); // decimal: leading zeros are not octal
        if (n > 255)
            return std::nullopt;
        out << QString::number(n);
    }
    return out.join(u'.');
}
