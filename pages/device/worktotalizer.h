#pragma once
// "Операционные регистры": the operation registers 0..255 as a list, with the 32-bit totals of
// the paired ones.
#include "shell/page.h"

class QPlainTextEdit;
class QPushButton;

class TfmWorkTotalizer : public TPage {
    Q_OBJECT
public:
    explicit TfmWorkTotalizer(QWidget* parent = nullptr);

    // The signed 32-bit value of a low and high register pair.
    static int PairTotal(int Low, int High);

private:
    void ReadAll();

    QPlainTextEdit* FMemo;
    QPushButton* btnStop;
};
