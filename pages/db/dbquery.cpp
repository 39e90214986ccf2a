/*
 * Shared builders for the receipt database pages. addFields adds the two starred inputs to a
 * caller's grid, and fieldsAndButtons puts that grid beside a column of the page's buttons. The
 * module also supplies the explanatory note, the names of the four receipt types, and setInputs,
 * which copies the fields into the driver. A page must keep the Fields that addFields returns,
 * because setInputs later reads the edits through those pointers.
 */
#include "pages/db/dbquery.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace receiptform;

namespace dbquery {

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
} // namespace

Fields addFields(QWidget* Page, QGridLayout* Grid, int From)
{
    Fields F;
    F.edtSerialNumber = edit(Page, "edtSerialNumber", QString(), 0, QStringLiteral("SerialNumber"));
    F.edtDBFilePath = edit(Page, "edtDBFilePath", QString(), 0, QStringLiteral("DBFilePath"));
    addRow(Grid, From, tr_("ЗН ФН*:"), F.edtSerialNumber);
    addRow(Grid, From + 1, tr_("Путь к файлам БД*:"), F.edtDBFilePath);
    return F;
}

QHBoxLayout* fieldsAndButtons(QGridLayout* Grid, std::initializer_list<QPushButton*> Buttons)
{
    // Column 1 holds the edits, so they take the spare width.
    Grid->setColumnStretch(1, 1);
    auto* column = new QVBoxLayout;
    for (QPushButton* b : Buttons)
        column->addWidget(b);
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    // The grid gets the stretch while the button column keeps its natural width.
    row->addLayout(Grid, 1);
    row->addLayout(column);
    return row;
}

QLabel* note(QWidget* Page)
{
    // The quotes around the second field's name are as the page has always shown them.
    auto* l = new QLabel(tr_("*Поле \"ЗН ФН\" можно оставить пустым, тогда номер считается из подключенной кассы автоматически. Поле \"Путь к файлам БД также можно оставить пустым, тогда он считается из настройки драйвера \"Доп. параметры - БД чеков\""),
                         Page);
    l->setObjectName(QStringLiteral("lblNote"));
    l->setWordWrap(true);
    return l;
}

void setInputs(const Fields& F)
{
    TDriver& D = Driver();
    // Empty fields are passed as they are, which the note presents as reading the value from the
    // register or the driver settings.
    D.setDBFilePath(F.edtDBFilePath->text());
    D.setSerialNumber(F.edtSerialNumber->text());
}

QString DBDocTypeToStr(int Type)
{
    // Types 0 and above 4 give an empty string; the shift listing skips those types before calling
    // this.
    switch (Type) {
    case 1:
        return tr_("ПРИХОД");
    case 2:
        return tr_("РАСХОД");
    case 3:
        return tr_("ВОЗВРАТ ПРИХОДА");
    case 4:
        return tr_("ВОЗВРАТ РАСХОДА");
    default:
        return QString();
    }
}

} // namespace dbquery
