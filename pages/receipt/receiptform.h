#pragma once
// Building blocks of the receipt pages' forms: named controls, label-field rows, buttons with
// the driver method as their hint, the body of a page and its sub-tabs.
#include "shell/resultmemo.h"
#include <QString>

class QComboBox;
class QGridLayout;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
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
// Body as the page's layout, with the margins every receipt page keeps.
void setBody(QWidget* Page, QLayout* Body);
// Sub-tabs for a page with more fields than fit its tab. The tab widget is named as Qt's own,
// so settings paths run through it; a sub-tab takes the name of the group it replaces (the
// paths stay as they were), or none of its own.
QTabWidget* subTabs(QWidget* Parent);
QWidget* addSubTab(QTabWidget* Tabs, const QString& Caption, QLayout* Contents, const char* Name = nullptr);

// The measures of quantity, "0. шт. или ед." … "255. Иное", each with its code; item 0 chosen.
void addMeasureUnits(QComboBox* Combo);

} // namespace receiptform
