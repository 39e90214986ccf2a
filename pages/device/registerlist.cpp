/*
 * Holds what the register list pages share: a heading writer, a per-step check that pumps events
 * and stops on a user request, an error ending, and Run. Run wraps a listing body so that either
 * ending is caught and written as the memo's last line.
 */
#include "pages/device/registerlist.h"

#include "driver/abort.h"
#include "driver/untdriver.h"
#include "shell/busy.h"
#include "shell/format.h"
#include "shell/operation.h"
#include "shell/page.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <string>

namespace registerlist {

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// The exception that ends a listing early; Run catches it and writes its message as the ending
// line.
class EListEnd : public EAbort {
public:
    explicit EListEnd(const QString& message) : m_message(message.toStdString()) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

} // namespace

void AddCaption(MemoWriter& Memo, const QString& Text)
{
    Memo.AddDirect(QString());
    Memo.AddDirect(Text);
    Memo.AddDirect(u' ' + QString(54, u'-'));
}

void Step()
{
    QCoreApplication::processEvents();
    // The check comes before the next register is read, so the list stops after the last complete
    // line.
    if (TShellBusy::Instance().StopRequested())
        throw EListEnd(tr_("<Прервано пользователем>"));
}

void Fail()
{
    TDriver& D = Driver();
    throw EListEnd(Format(tr_("<Прервано в результате ошибки: %d %s>"), {D.ResultCode(), D.ResultCodeDescription()}));
}

void Run(TPage* Page, QPushButton* Stop, QPlainTextEdit* Memo, const std::function<void(MemoWriter&)>& Body)
{
    RunOperation(Page, [&] {
        TStopButtonScope stop(Stop);
        TLongLoop loop;
        Memo->clear();
        MemoWriter w(Memo);
        QString ending;
        try {
            Body(w);
        } catch (const EListEnd& e) {
            ending = QString::fromStdString(e.what());
        }
        Memo->moveCursor(QTextCursor::Start);
        if (!ending.isEmpty())
            w.AddDirect(ending);
    });
    // The bracket enabled every button again.
    Stop->setEnabled(false);
}

} // namespace registerlist
