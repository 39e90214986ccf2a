/*
 * Limits a line edit to typed digits. Both the paste shortcut and the context menu's paste go
 * through a check of the clipboard text first. The paste happens only when Guarded reports that
 * CheckPasteText passed; otherwise the field's text stays as it was.
 */
#include "shell/passwordedit.h"
#include "shell/operation.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include <stdexcept>

TPasswordEdit::TPasswordEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(100);
    setAcceptDrops(false); // a drop would bypass the checks of a paste
}

void TPasswordEdit::CheckPasteText(const QString& text)
{
    if (text.size() > 1024)
        throw std::runtime_error(QCoreApplication::translate("brentatest", "Некорректное значение в поле \"Пароль\"").toStdString());
    // Any text that toInt rejects is refused: an empty one, one out of int range, or one such as
    // "12a". The message quotes at most its first 64 characters.
    bool ok = false;
    text.toInt(&ok);
    if (!ok)
        throw std::runtime_error(QCoreApplication::translate("brentatest", "\"%1\" не является целым числом").arg(text.left(64)).toStdString());
}

void TPasswordEdit::checkedPaste()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (Guarded(this, [&] { CheckPasteText(text); }))
        paste();
}

void TPasswordEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        checkedPaste();
        return;
    }
    // Only digits are typed; editing and navigation keys pass.
    const QString t = e->text();
    // A printable text typed without Ctrl or Alt is dropped whole if any of its characters is not
    // an ASCII digit. Keys such as Backspace or the arrows bring no printable text, so they reach
    // the base class.
    if (!t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        for (QChar c : t)
            if (c < u'0' || c > u'9')
                return;
    }
    QLineEdit::keyPressEvent(e);
}

void TPasswordEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    for (QAction* a : menu->actions()) {
        // The standard paste action keeps its place in the menu, but its connections to this edit
        // are dropped and it calls checkedPaste instead.
        if (a->objectName() == QLatin1String("edit-paste")) {
            disconnect(a, nullptr, this, nullptr);
            connect(a, &QAction::triggered, this, &TPasswordEdit::checkedPaste);
        }
    }
    menu->exec(e->globalPos());
    // createStandardContextMenu gives the menu to the caller, so it is deleted here once exec
    // returns.
    delete menu;
}
