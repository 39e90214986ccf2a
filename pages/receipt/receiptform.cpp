#include "pages/receipt/receiptform.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QtMath>
#include <QPushButton>
#include <QTabWidget>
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

void setBody(QWidget* Page, QLayout* Body)
{
    Body->setContentsMargins(6, 6, 6, 6);
    Page->setLayout(Body);
}

QTabWidget* subTabs(QWidget* Parent)
{
    auto* tabs = new QTabWidget(Parent);
    tabs->setObjectName(QStringLiteral("qt_subtabs"));
    tabs->setDocumentMode(true);
    return tabs;
}

QWidget* addSubTab(QTabWidget* Tabs, const QString& Caption, QLayout* Contents, const char* Name)
{
    auto* page = new QWidget;
    page->setObjectName(Name ? QString::fromLatin1(Name) : QStringLiteral("qt_subtab%1").arg(Tabs->count() + 1));
    Contents->setContentsMargins(4, 2, 4, 2);
    page->setLayout(Contents);
    Tabs->addTab(page, Caption);
    return page;
}

} // namespace receiptform
