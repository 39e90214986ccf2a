#pragma once
// "Необнуляемые суммы": the FN's non-clearable totals, plain and by receipt type.
#include "shell/memowriter.h"
#include "shell/page.h"

class QComboBox;
class QPlainTextEdit;

class TfmNonClearableSumm : public TPage {
    Q_OBJECT
public:
    explicit TfmNonClearableSumm(QWidget* parent = nullptr);

    // The word of a receipt type in the heading; empty for a type it does not know.
    static QString CheckTypeWord(int CheckType);

private:
    void ReadPlain();
    void ReadEx(int CheckType);

    QComboBox* cbCheckType;
    QPlainTextEdit* FMemo;
    MemoWriter Memo;
};
