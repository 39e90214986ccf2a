#include "wizard/shell/widgets.h"

#include <QApplication>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

std::optional<QString> NormalizeIPv4(const QString& text)
{
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    QStringList out;
    for (const QString& part : parts) {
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

TIpEdit::TIpEdit(QWidget* parent) : QLineEdit(parent)
{
    // Digits and points only, at most four groups of three digits.
    static const QRegularExpression re(QStringLiteral("^\\s*\\d{0,3}(\\.\\d{0,3}){0,3}\\s*$"));
    setValidator(new QRegularExpressionValidator(re, this));
    setMaxLength(20);
}

void SetFieldEnabled(QWidget* field, bool enabled)
{
    field->setEnabled(enabled);
    QPalette pal = field->palette();
    const QColor colour = QApplication::palette(field).color(enabled ? QPalette::Base : QPalette::Button);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(g, QPalette::Base, colour);
    field->setPalette(pal);
}

TBusyIndicator::TBusyIndicator(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(false);
    setMaximumHeight(12);
    setRange(0, 1);
    setVisible(false);
}

void TBusyIndicator::Start()
{
    setRange(0, 0);
    setVisible(true);
}

void TBusyIndicator::Stop()
{
    setRange(0, 1);
    setVisible(false);
}
