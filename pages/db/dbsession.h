#pragma once
// "Контрольная лента": the documents of one shift from the driver's receipt database, printed
// again as a control tape or listed with their totals.
#include "pages/db/dbquery.h"
#include "shell/page.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfmDBSession : public TPage {
    Q_OBJECT
public:
    explicit TfmDBSession(QWidget* parent = nullptr);

private:
    // Queries the shift and calls Next until it fails or "Прервать" is pressed; Found counts the
    // documents. Returns the code that ended the walk: 0 when it ended normally (the end of the
    // shift, cleared, or a stop).
    int Walk(const std::function<int()>& Next, const std::function<void()>& Found, int& Count);
    void PrintTape();
    void ShowTotals();

    QLineEdit* edtSessionNumber;
    dbquery::Fields FQuery;
    QPlainTextEdit* Memo;
    QPushButton* btnStop;
};
