#pragma once
// "Печать реквизитов": the mask of table 17, field 12 that tells the device which receipt
// attributes to print or leave out, one box per bit.
#include "shell/page.h"

#include <QVector>

class QCheckBox;
class QLineEdit;

class TfmPrintCheckAttributeParams : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintCheckAttributeParams(QWidget* parent = nullptr);

    static constexpr int BitCount = 19;
    // The boxes' bits put into Value; the bits without a box stay as Value has them.
    quint64 Mask(quint64 Value) const;

private:
    void Read();
    void Write();
    void ShowBoxes(quint64 Value);

    QLineEdit* edtValue;
    QVector<QCheckBox*> FBoxes; // by bit
    // The value last read or written: its bits without a box are shown with the boxes' bits.
    quint64 FValue = 0;
};
