#pragma once
// The read-only result memo of a page: fixed-width text, no wrapping, both scroll bars.
#include <QString>

class QPlainTextEdit;
class QWidget;

QPlainTextEdit* CreateResultMemo(QWidget* parent, const QString& objectName);
// The same look for a memo made elsewhere.
void SetupResultMemo(QPlainTextEdit* memo, const QString& objectName);
// The memo's least height: Lines whole lines with its frame and horizontal scroll bar.
void keepMemoLines(QPlainTextEdit* Memo, int Lines);

// Memo updates held back while it lives, released on every path (an abort included).
class HeldUpdates {
public:
    explicit HeldUpdates(QWidget* Memo);
    ~HeldUpdates();
    HeldUpdates(const HeldUpdates&) = delete;
    HeldUpdates& operator=(const HeldUpdates&) = delete;

private:
    QWidget* FMemo;
};
