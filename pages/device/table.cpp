/*
 * Builds the tables page. Spin boxes pick the table, row and field; one edit holds the value and
 * another a file name. The structure, read and write buttons set those numbers on the driver and
 * clear the memo. On a zero result they print the field description from the driver's properties
 * and copy the value back into the edit. The remaining buttons hand whole-table work to the
 * driver: its own editor, export and import through the file name, and initialisation after a
 * confirmation.
 */
#include "pages/device/table.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/format.h"
#include "shell/operation.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// The numbers go to the driver as typed: the register answers those it has not.
QSpinBox* spin(QWidget* parent, const char* name, int value, const QString& hint)
{
    auto* s = named(new QSpinBox(parent), name);
    // The full int range means the box never clamps what is typed.
    s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    s->setValue(value);
    s->setToolTip(hint);
    return s;
}

} // namespace

TfmTable::TfmTable(QWidget* parent) : TPage(parent), FMemo(CreateResultMemo(this, QStringLiteral("Memo"))), Memo(FMemo)
{
    setObjectName(QStringLiteral("fmTable"));
    setWindowTitle(tr_("Таблицы"));

    seTableNumber = spin(this, "seTableNumber", 1, QStringLiteral("TableNumber"));
    seRowNumber = spin(this, "seRowNumber", 1, QStringLiteral("RowNumber"));
    seFieldNumber = spin(this, "seFieldNumber", 1, QStringLiteral("FieldNumber"));
    edtValue = edit(this, "edtValue", QStringLiteral("0123456789012345678901234567890123456789"), 0, QStringLiteral("ValueOfFieldString"));
    edtFileName = edit(this, "edtFileName", QString(), 0, QStringLiteral("FileName"));

    auto* grid = new QGridLayout;
    addRow(grid, 0, tr_("Номер таблицы:"), seTableNumber);
    addRow(grid, 1, tr_("Номер ряда:"), seRowNumber);
    addRow(grid, 2, tr_("Номер поля:"), seFieldNumber);
    addRow(grid, 3, tr_("Значение:"), edtValue);
    auto* file = new QHBoxLayout;
    file->addWidget(edtFileName, 1);
    auto* btnFileName = button(this, "btnFileName", QStringLiteral("..."), QString());
    btnFileName->setMaximumWidth(40);
    file->addWidget(btnFileName);
    // addRow supplies the row's label; the edit and the "..." button are then placed together
    // through the file layout at row 4, column 1.
    addRow(grid, 4, tr_("Имя файла:"), edtFileName);
    grid->addLayout(file, 4, 1);
    grid->setColumnStretch(1, 1);
    connect(btnFileName, &QPushButton::clicked, this, [this] { BrowseFile(); });

    auto* buttons = new QVBoxLayout;
    // Adds each button to the right-hand column in call order and returns it for ConnectOperation;
    // the caption is marked with QT_TRANSLATE_NOOP at the call and translated here.
    auto add = [this, buttons](const char* name, const char* caption, const char* hint) {
        QPushButton* b = button(this, name, tr_(caption), QString::fromLatin1(hint));
        buttons->addWidget(b);
        return b;
    };
    ConnectOperation(add("btnGetTableStruct", QT_TRANSLATE_NOOP("brentatest", "Получить структуру таблицы"), "GetTableStruct"),
                     this, [this] { GetTableStruct(); });
    ConnectOperation(add("btnGetFieldStruct", QT_TRANSLATE_NOOP("brentatest", "Получить структуру поля"), "GetFieldStruct"),
                     this, [this] { GetFieldStruct(); });
    ConnectOperation(add("btnReadTable", QT_TRANSLATE_NOOP("brentatest", "Прочитать таблицу"), "ReadTable"), this,
                     [this] { ReadTable(); });
    ConnectOperation(add("btnWriteTable", QT_TRANSLATE_NOOP("brentatest", "Записать таблицу"), "WriteTable"), this,
                     [this] { WriteTable(); });
    ConnectOperation(add("btnInitTable", QT_TRANSLATE_NOOP("brentatest", "Инициализировать таблицы"), "InitTable"), this,
                     [this] { InitTable(); });
    ConnectOperation(add("btnShowTablesDlg", QT_TRANSLATE_NOOP("brentatest", "Редактирование таблиц..."), "ShowTablesDlg"),
                     this, [this] { ShowTablesDlg(); });
    ConnectOperation(add("btnExportTables", QT_TRANSLATE_NOOP("brentatest", "Сохранить таблицы в файл"), "ExportTables"),
                     this, [this] {
                         // The file name is set on the driver just before each export or import,
                         // so the field's latest text is always the one used.
                         Driver().setFileName(edtFileName->text());
                         Driver().ExportTables();
                     });
    ConnectOperation(add("btnImportTables", QT_TRANSLATE_NOOP("brentatest", "Загрузить таблицы из файла"), "ImportTables"),
                     this, [this] {
                         Driver().setFileName(edtFileName->text());
                         Driver().ImportTables();
                     });
    buttons->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    left->addWidget(FMemo, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(buttons);
    setBody(this, body);
}

// Called after a successful GetFieldStruct, ReadTable or WriteTable. A nonzero FieldType means a
// string field, and only number fields get the min and max lines. The type, min and max lines
// never take the indent.
void TfmTable::AddFieldStruct(bool Indent)
{
    TDriver& D = Driver();
    const QString indent = Indent ? QStringLiteral("    ") : QString();
    Memo.AddDirect(indent + Format(QStringLiteral("%s: %s"), {tr_("Название поля"), D.FieldName()}));
    Memo.AddDirect(D.FieldType() ? tr_("Тип поля: строка") : tr_("Тип поля: число"));
    Memo.AddDirect(indent + Format(QStringLiteral("%s: %d"), {tr_("Размер поля"), D.FieldSize()}));
    if (!D.FieldType()) {
        Memo.AddDirect(Format(QStringLiteral("%s: %u"), {tr_("Мин. значение"), D.MINValueOfField()}));
        Memo.AddDirect(Format(QStringLiteral("%s: %u"), {tr_("Макс. значение"), D.MAXValueOfField()}));
    }
}

// Chooses the property by FieldType: a string field shows ValueOfFieldString, and a number field
// shows ValueOfFieldInteger formatted as unsigned.
void TfmTable::ShowValue()
{
    TDriver& D = Driver();
    if (D.FieldType())
        edtValue->setText(D.ValueOfFieldString());
    else
        edtValue->setText(Format(QStringLiteral("%u"), {D.ValueOfFieldInteger()}));
}

void TfmTable::GetTableStruct()
{
    Memo.Clear();
    TDriver& D = Driver();
    D.setTableNumber(seTableNumber->value());
    // On a nonzero result the method returns with the memo already cleared.
    if (D.GetTableStruct() != 0)
        return;
    Memo.AddDirect(Format(QStringLiteral("%s: %s"), {tr_("Название таблицы"), D.TableName()}));
    Memo.AddDirect(tr_("Количество рядов") + QStringLiteral(": ") + QString::number(D.RowNumber()));
    Memo.AddDirect(Format(QStringLiteral("%s: %d"), {tr_("Количество полей"), D.FieldNumber()}));
}

void TfmTable::GetFieldStruct()
{
    Memo.Clear();
    TDriver& D = Driver();
    D.setTableNumber(seTableNumber->value());
    D.setFieldNumber(seFieldNumber->value());
    if (D.GetFieldStruct() != 0)
        return;
    AddFieldStruct(false);
}

// Sends the table, field and row; on success it prints the field description and copies the value
// read into the edit.
void TfmTable::ReadTable()
{
    Memo.Clear();
    TDriver& D = Driver();
    D.setTableNumber(seTableNumber->value());
    D.setFieldNumber(seFieldNumber->value());
    D.setRowNumber(seRowNumber->value());
    if (D.ReadTable() != 0)
        return;
    AddFieldStruct(false);
    ShowValue();
}

void TfmTable::WriteTable()
{
    Memo.Clear();
    TDriver& D = Driver();
    D.setTableNumber(seTableNumber->value());
    D.setFieldNumber(seFieldNumber->value());
    D.setRowNumber(seRowNumber->value());
    // The value is always sent as a string, whatever the field's type.
    D.setValueOfFieldString(edtValue->text());
    if (D.WriteTable() != 0)
        return;
    // A heading line comes first, then the indented description and the value read back into the
    // edit.
    Memo.AddDirect(tr_("Структура поля") + u':');
    AddFieldStruct(true);
    ShowValue();
}

void TfmTable::InitTable()
{
    // Any answer but Yes, including closing the box, returns without calling InitTable.
    if (QMessageBox::warning(this, tr_("Инициализировать таблицы"), tr_("Вы уверены?"), QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    Driver().InitTable();
}

void TfmTable::ShowTablesDlg()
{
    TDriver& D = Driver();
    // The driver gets both the native window id and the top-level window as parents before it
    // opens its editor.
    D.setParentWnd(int(winId()));
    D.setDialogParent(window());
    D.ShowTablesDlg();
}

// A save dialog lets a new file name be typed for export, and overwrite confirmation stays on. The
// current name, if any, is preselected. The edit changes only when the dialog is accepted with a
// file chosen.
void TfmTable::BrowseFile()
{
    QFileDialog dlg(this);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("csv"));
    dlg.setNameFilters({QStringLiteral("CSV (*.csv)"), QStringLiteral("ALL (*.*)")});
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!edtFileName->text().isEmpty())
        dlg.selectFile(edtFileName->text());
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        edtFileName->setText(dlg.selectedFiles().first());
}
