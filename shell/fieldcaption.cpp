#include "shell/fieldcaption.h"

#include <QLabel>
#include <QRegularExpression>

QString FieldCaption(const QWidget* Field, const QString& Fallback)
{
    if (!Field)
        return Fallback;
    const auto labels = Field->window()->findChildren<QLabel*>();
    for (const QLabel* l : labels) {
        // The label may name the row that holds the field (a check box with its edit).
        if (!l->buddy() || (l->buddy() != Field && !l->buddy()->isAncestorOf(Field)))
            continue;
        QString text = l->text();
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        text = text.simplified();
        while (text.endsWith(u':'))
            text.chop(1);
        if (!text.trimmed().isEmpty())
            return text.trimmed();
    }
    return Fallback;
}
