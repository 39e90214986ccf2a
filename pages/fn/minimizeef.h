#pragma once
// "Минимизация ЭФ": the mask of table 17, field 28, whose bits tell the register which optional
// tags to leave out of the electronic form of its documents.
#include "shell/page.h"

#include <QVector>

class QCheckBox;
class QLineEdit;

class TfmMinimizeEF : public TPage {
    Q_OBJECT
public:
    explicit TfmMinimizeEF(QWidget* parent = nullptr);

    // The mask of the ticked boxes over the bits of the last value read that the page does not
    // show.
    qint64 Mask() const;

private:
    QLineEdit* edtValue;
    QVector<QCheckBox*> FBoxes;
    qint64 FValue = 0; // as last read
};
