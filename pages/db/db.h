#pragma once
// "БД чеков": one document of the driver's receipt database by its FD number, shown or printed
// again; the database filled from the FN where it missed documents.
#include "pages/db/dbquery.h"
#include "shell/page.h"

class QLineEdit;
class QPlainTextEdit;

class TfmDB : public TPage {
    Q_OBJECT
public:
    explicit TfmDB(QWidget* parent = nullptr);

private:
    void ClearResults();
    void SetQuery();
    void FindDocument();
    void PrintDocument();
    void ReadFromFN();

    QLineEdit* edtDocumentNumber;
    dbquery::Fields FQuery;
    QLineEdit* edtFiscalSign;
    QLineEdit* edtDateTime;
    QLineEdit* edtSessionNumber;
    QLineEdit* edtSumm;
    QPlainTextEdit* memDocument;
};
