#pragma once
// What the FN page tests share beside the connect tests' helpers: the commands the register saw,
// and answering the pages' questions.
#include "../connect/connecttest.h"
#include "modalhelper.h"
#include "protocol/drivertable.h"
#include "protocol/wire.h"

#include <QMessageBox>
#include <QtTest>

namespace fntest {

using namespace connecttest;
using zelmor::MethodId;

inline std::uint16_t codeOf(MethodId id) { return zelmor::methodInfo(id).code; }

// A command as the register's log names it.
inline QString codeText(MethodId id)
{
    QByteArray bytes;
    zelmor::wire::putCode(bytes, codeOf(id));
    return zelmor::wire::toHex(bytes);
}

// The codes the register received since its log was cleared, answers left out.
inline QStringList sent()
{
    QStringList codes;
    for (const QString& l : device()->commandLog())
        codes << l.section(QStringLiteral(" -> "), 0, 0);
    return codes;
}

inline QStringList codes(std::initializer_list<MethodId> ids)
{
    QStringList out;
    for (MethodId id : ids)
        out << codeText(id);
    return out;
}

// What a question box showed, and whether the page's buttons were enabled while it was up.
struct Question {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool buttonsEnabled = false;
    bool asked = false;
};

// Answers the next message box with the given button and records it.
inline void answerQuestion(Question& q, QMessageBox::StandardButton answer, QWidget* page)
{
    onModal([&q, answer, page](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) {
            w->close();
            return;
        }
        q.asked = true;
        q.title = box->windowTitle();
        q.text = box->text();
        q.icon = box->icon();
        q.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        q.buttonsEnabled = true;
        for (QPushButton* b : page->findChildren<QPushButton*>())
            q.buttonsEnabled = q.buttonsEnabled && b->isEnabled();
        box->button(answer)->click();
    });
}

inline bool allEnabled(QWidget* page)
{
    for (QPushButton* b : page->findChildren<QPushButton*>())
        if (!b->isEnabled())
            return false;
    return true;
}

} // namespace fntest
