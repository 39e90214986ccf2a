#pragma once
// "Таблицы": one field of the register's tables by table, row and field number (structure,
// read, write), and the driver's whole-table services: its editor, export, import, initialisation.
#include "shell/memowriter.h"
#include "shell/page.h"

class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

class TfmTable : public TPage {
    Q_OBJECT
public:
    explicit TfmTable(QWidget* parent = nullptr);

private:
    void GetTableStruct();
    void GetFieldStruct();
    void ReadTable();
    void WriteTable();
    void InitTable();
    void ShowTablesDlg();
    void BrowseFile();
    // The field description lines from the driver's properties; Indent puts four blanks
    // before the name and the size lines.
    void AddFieldStruct(bool Indent);
    void ShowValue();

    QSpinBox* seTableNumber;
    QSpinBox* seRowNumber;
    QSpinBox* seFieldNumber;
    QLineEdit* edtValue;
    QLineEdit* edtFileName;
    QPlainTextEdit* FMemo;
    MemoWriter Memo;
};
