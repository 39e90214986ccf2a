#pragma once
// Small looks shared by the wizard's pages: label texts and colours, page buttons.
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QString>

// The pages' texts keep the register program's line breaks (CR LF); a label breaks at LF.
inline QString LabelText(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// The colour goes into the palette, where the tests read it back.
inline void SetLabelColor(QLabel* label, const QColor& color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

// A page button with room around its text; Enter stays with "Далее >".
inline void PageButton(QPushButton* button)
{
    button->setAutoDefault(false);
    button->setMinimumHeight(26);
    button->setMinimumWidth(button->sizeHint().width() + 16);
}
