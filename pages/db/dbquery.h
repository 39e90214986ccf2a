#pragma once
// What the two receipt database pages share: the FN serial and folder fields with their note,
// and the query's inputs in the order the driver takes them.
#include <QString>

#include <initializer_list>

class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QLabel;
class QLineEdit;
class QWidget;

namespace dbquery {

struct Fields {
    QLineEdit* edtSerialNumber = nullptr;
    QLineEdit* edtDBFilePath = nullptr;
};

// "ЗН ФН*:" and "Путь к файлам БД*:" as rows From and From + 1 of Grid.
Fields addFields(QWidget* Page, QGridLayout* Grid, int From);
// The fields' grid with the page's buttons in a column beside it.
QHBoxLayout* fieldsAndButtons(QGridLayout* Grid, std::initializer_list<QPushButton*> Buttons);
// The note on the two starred fields.
QLabel* note(QWidget* Page);
// DBFilePath and SerialNumber from the fields (the number was set before them).
void setInputs(const Fields& F);
// 1 "ПРИХОД" … 4 "ВОЗВРАТ РАСХОДА"; empty for the other types.
QString DBDocTypeToStr(int Type);

} // namespace dbquery
