#pragma once
// Building blocks of the receipt pages' forms: named controls, label-field rows, buttons with
// the driver method as their hint, the scrolling body of a page taller than its tab.
#include <QString>

class QGridLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace receiptform {

template <class T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// "text" in column Column and the field right of it, the label's buddy.
void addRow(QGridLayout* Grid, int Row, const QString& Text, QWidget* Field, int Column = 0);
QPushButton* button(QWidget* Parent, const char* Name, const QString& Caption, const QString& Hint);
// An edit with its text, its typing limit (0: none) and the driver property as its hint.
QLineEdit* edit(QWidget* Parent, const char* Name, const QString& Text, int MaxLength = 0, const QString& Hint = QString());
// Puts Body into a scroll area that fills Page. The scroll parts are named as Qt's own, so
// settings paths do not see them.
void scrollBody(QWidget* Page, QLayout* Body);

} // namespace receiptform
