/*
 * Builds and styles the pages' result memos, sets a memo's least height to a whole number of
 * lines, and holds a widget's repaints back for the life of a HeldUpdates.
 */
#include "shell/resultmemo.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QtMath>

QPlainTextEdit* CreateResultMemo(QWidget* parent, const QString& objectName)
{
    auto* memo = new QPlainTextEdit(parent);
    SetupResultMemo(memo, objectName);
    return memo;
}

void SetupResultMemo(QPlainTextEdit* memo, const QString& objectName)
{
    memo->setObjectName(objectName);
    memo->setReadOnly(true);
    // Selectable by keyboard too: results are copied out of it.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void keepMemoLines(QPlainTextEdit* Memo, int Lines)
{
    // Example: lineSpacing 16, frame 1, margin 4 (rounded up), scroll bar 17. Five lines then need
    // 5*16 + 2*(1+4) + 17 = 107 pixels.
    const int margin = qCeil(Memo->document()->documentMargin());
    Memo->setMinimumHeight(Lines * Memo->fontMetrics().lineSpacing() + 2 * (Memo->frameWidth() + margin)
                           + Memo->horizontalScrollBar()->sizeHint().height());
}

// Repaints stay off from construction to destruction, so a batch of appends is drawn once. The
// destructor turns them on again even when an exception leaves the scope.
HeldUpdates::HeldUpdates(QWidget* Memo) : FMemo(Memo) { FMemo->setUpdatesEnabled(false); }

HeldUpdates::~HeldUpdates() { FMemo->setUpdatesEnabled(true); }
