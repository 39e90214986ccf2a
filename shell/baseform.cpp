/*
 * Disables and later re-enables a form's push buttons as one group. ButtonsOf gathers every push
 * button below a widget. EnableButtons marks each button it turns off with a dynamic property, so
 * the matching enable call restores exactly those buttons and hands the focus back to the one that
 * had it.
 */
#include "shell/baseform.h"

#include <QPushButton>

namespace {
// Marks a button this form disabled, so that enabling restores only those.
const char DisabledByForm[] = "disabledByForm";

void collect(QWidget* w, QList<QPushButton*>& out)
{
    for (QObject* child : w->children()) {
        if (auto* cw = qobject_cast<QWidget*>(child)) {
            collect(cw, out);
            if (auto* b = qobject_cast<QPushButton*>(cw))
                out.append(b);
        }
    }
}
} // namespace

TBaseForm::TBaseForm(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

QList<QPushButton*> TBaseForm::ButtonsOf(QWidget* root)
{
    QList<QPushButton*> out;
    collect(root, out);
    return out;
}

void TBaseForm::EnableButtons(bool Value)
{
    for (QPushButton* b : ButtonsOf(this)) {
        if (!Value) {
            // Buttons that other code already disabled are skipped and left unmarked, so a later
            // enable does not switch them on.
            if (!b->isEnabled())
                continue;
            if (b->hasFocus())
                FFocusedButton = b;
            b->setProperty(DisabledByForm, true);
            b->setEnabled(false);
        } else if (b->property(DisabledByForm).toBool()) {
            b->setProperty(DisabledByForm, false);
            b->setEnabled(true);
        }
    }
    // FFocusedButton is a QPointer, so a button destroyed in between leaves it null and no focus
    // is set.
    if (Value && FFocusedButton && FFocusedButton->isEnabled() && FFocusedButton->focusPolicy() != Qt::NoFocus)
        FFocusedButton->setFocus();
}
