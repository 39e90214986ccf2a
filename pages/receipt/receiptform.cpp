/*
 * Shared helpers for the receipt pages. Each one creates a Qt control, names it, gives it a
 * tooltip and puts it in place, or installs a layout with fixed margins. Named controls matter
 * because sub-tab and control names feed the pages' settings paths. addRow needs a Field that
 * already has its parent widget, because the label is created under that same parent.
 */
#include "pages/receipt/receiptform.h"

#include <QComboBox>
#include <QCoreApplication>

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
    // The label shares the field's parent. setBuddy lets the label's mnemonic move focus to the
    // field.
    auto* l = new QLabel(Text, Field->parentWidget());
    l->setBuddy(Field);
    Grid->addWidget(l, Row, Column);
    // The field always goes one column to the right of its label, so a row takes columns Column
    // and Column + 1.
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
    // A MaxLength of 0 or below leaves QLineEdit's own default limit.
    if (MaxLength > 0)
        e->setMaxLength(MaxLength);
    e->setToolTip(Hint);
    return e;
}

void setBody(QWidget* Page, QLayout* Body)
{
    // Every receipt page's body gets the same 6-pixel margin on all sides.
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
    // An unnamed sub-tab is numbered from the count before it is added: the first becomes
    // qt_subtab1, the second qt_subtab2.
    page->setObjectName(Name ? QString::fromLatin1(Name) : QStringLiteral("qt_subtab%1").arg(Tabs->count() + 1));
    // The margins are set before the layout is installed, and they are tighter than the page
    // body's margins.
    Contents->setContentsMargins(4, 2, 4, 2);
    page->setLayout(Contents);
    Tabs->addTab(page, Caption);
    return page;
}

void addMeasureUnits(QComboBox* Combo)
{
    static const char* const Units[] = {QT_TRANSLATE_NOOP("brentatest", "0. шт. или ед."),
                   QT_TRANSLATE_NOOP("brentatest", "10. Грамм"),
                   QT_TRANSLATE_NOOP("brentatest", "11. Килограмм"),
                   QT_TRANSLATE_NOOP("brentatest", "12. Тонна"),
                   QT_TRANSLATE_NOOP("brentatest", "20. Сантиметр"),
                   QT_TRANSLATE_NOOP("brentatest", "21. Дециметр"),
                   QT_TRANSLATE_NOOP("brentatest", "22. Метр"),
                   QT_TRANSLATE_NOOP("brentatest", "30. Квадратный сантиметр"),
                   QT_TRANSLATE_NOOP("brentatest", "31. Квадратный дециметр"),
                   QT_TRANSLATE_NOOP("brentatest", "32. Квадратный метр"),
                   QT_TRANSLATE_NOOP("brentatest", "40. Миллилитр"),
                   QT_TRANSLATE_NOOP("brentatest", "41. Литр"),
                   QT_TRANSLATE_NOOP("brentatest", "42. Кубический метр"),
                   QT_TRANSLATE_NOOP("brentatest", "50. Киловатт час"),
                   QT_TRANSLATE_NOOP("brentatest", "51. Гигакалория"),
                   QT_TRANSLATE_NOOP("brentatest", "70. Сутки"),
                   QT_TRANSLATE_NOOP("brentatest", "71. Час"),
                   QT_TRANSLATE_NOOP("brentatest", "72. Минута"),
                   QT_TRANSLATE_NOOP("brentatest", "73. Секунда"),
                   QT_TRANSLATE_NOOP("brentatest", "80. Килобайт"),
                   QT_TRANSLATE_NOOP("brentatest", "81. Мегабайт"),
                   QT_TRANSLATE_NOOP("brentatest", "82. Гигабайт"),
                   QT_TRANSLATE_NOOP("brentatest", "83. Терабайт"),
                   QT_TRANSLATE_NOOP("brentatest", "255. Иное")};
    for (const char* item : Units) {
        const QString text = QCoreApplication::translate("brentatest", item);
        // The item data is the number before the first dot of the translated text: "10. Грамм"
        // gives 10, "255. Иное" gives 255, and "0. шт. или ед." gives 0. A translation must keep
        // that leading code, because toInt yields 0 on failure.
        Combo->addItem(text, text.section(u'.', 0, 0).trimmed().toInt());
    }
    Combo->setCurrentIndex(0);
}

} // namespace receiptform
