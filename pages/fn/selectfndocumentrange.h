#pragma once
// "Выберите диапазон документов": the first and last document numbers of a reading.
#include <QDialog>

class QLabel;
class QSpinBox;

class TfmSelectFNDocumentRange : public QDialog {
    Q_OBJECT
public:
    explicit TfmSelectFNDocumentRange(QWidget* parent = nullptr);

    QLabel* lblFNInfo;
    QSpinBox* udFirstDocumentNumber;
    QSpinBox* udLastDocumentNumber;

    void accept() override;
};

// Asks the range out of Last documents; First and Last receive the two numbers in any case.
// True for OK (a range with First above Last is refused at OK).
bool QuerySelectFNDocumentRange(QWidget* parent, quint32& First, quint32& Last);
