/*
 * Filters key presses of a line edit. Printable text typed without Ctrl or Alt is accepted only
 * when it is all digits and fits the typing limit; every other key goes to QLineEdit unchanged.
 */
#include "shell/digitedit.h"

#include <QKeyEvent>

TDigitEdit::TDigitEdit(QWidget* parent) : QLineEdit(parent) {}

TDigitEdit::TDigitEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

void TDigitEdit::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    const bool typed = !t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Example: limit 5 and text "12345" with "34" selected: typing "7" gives 5 - 2 + 1 = 4, so the
    // key is accepted.
    if (typed) {
        for (QChar c : t)
            if (c < u'0' || c > u'9')
                return;
        // A selection is replaced by what is typed, so it makes room.
        if (FTypingLimit > 0 && text().size() - selectedText().size() + t.size() > FTypingLimit)
            return;
    }
    QLineEdit::keyPressEvent(e);
}
