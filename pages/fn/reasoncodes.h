#pragma once
// The dialog that edits the reason-code bit mask: one check box per meaningful bit.
#include <QDialog>
#include <QVector>

class QCheckBox;
class QScrollArea;

class TfmReasonCodes : public QDialog {
    Q_OBJECT
public:
    explicit TfmReasonCodes(QWidget* parent = nullptr);
    // Ticks the box of every bit that has one; other bits are ignored.
    void SetCode(quint64 Value);
    // The ticked boxes' bits.
    quint64 GetCode() const;
    QCheckBox* Box(int Bit) const;

protected:
    void wheelEvent(QWheelEvent* e) override;

private:
    QVector<QCheckBox*> FBoxes;
    QScrollArea* FScroll;
};

// The test bench's one instance, created at start (pages open it modally).
TfmReasonCodes* fmReasonCodes();
void SetReasonCodesDialog(TfmReasonCodes* dialog);
