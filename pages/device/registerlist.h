#pragma once
// What the register list pages share: the heading, the stop and error endings, and the run that
// keeps "Прервать" enabled exactly while a listing goes on.
#include "shell/memowriter.h"

#include <functional>

class QPlainTextEdit;
class QPushButton;
class TPage;

namespace registerlist {

// An empty line, the heading, a blank and 54 hyphens.
void AddCaption(MemoWriter& Memo, const QString& Text);
// Pending events, then "<Прервано пользователем>" when the user pressed "Прервать".
void Step();
// Ends the listing with "<Прервано в результате ошибки: code description>".
[[noreturn]] void Fail();
// Clears the memo and runs Body as the page's operation; the ending line, if any, is written last
// after the caret went to the start. "Прервать" is on only while Body runs, whatever way it ends.
void Run(TPage* Page, QPushButton* Stop, QPlainTextEdit* Memo, const std::function<void(MemoWriter&)>& Body);

} // namespace registerlist
