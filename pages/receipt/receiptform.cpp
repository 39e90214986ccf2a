#include "pages/receipt/receiptform.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace receiptform {

void addRow(QGridLayout* Grid, int Row, const QString& Text, QWidget* Field, int Column)
{
    auto* l = new QLabel(Text, Field->parentWidget());
    l->setBuddy(Field);
    Grid->addWidget(l, Row, Column);
    Grid->addWidget(Field, Row, Column + 1);
}

QPushButton* button(QWidget* Parent, const char* Name, const QString& Caption, const QString& Hint)
{
    auto* b = named(new QPushButton(Caption, Parent), Name);
    b->setToolTip(Hint);
    return b;
}

QLineEdit* edit(QWidget* Parent, const char* Name, const QString& Text, int MaxLength, const QString& Hint)
{
    auto* e = named(new QLineEdit(Text, Parent), Name);
    if (MaxLength > 0)
        e->setMaxLength(MaxLength);
    e->setToolTip(Hint);
    return e;
}

void scrollBody(QWidget* Page, QLayout* Body)
{
    auto* area = new QScrollArea(Page);
    area->setObjectName(QStringLiteral("qt_pagescroll"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("qt_pagecontents"));
    contents->setLayout(Body);
    // A tab narrower than the page scrolls; nothing on the page is squeezed below its size.
    contents->setMinimumSize(Body->sizeHint());
    area->setWidget(contents);
    auto* outer = new QVBoxLayout(Page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
}

} // namespace receiptform
