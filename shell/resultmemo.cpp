#include "shell/resultmemo.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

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
