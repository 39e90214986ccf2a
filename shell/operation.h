#pragma once
// The operation bracket every button handler follows: disable the page's buttons, run the body,
// end quietly on the silent abort, show any other error in a box, enable the buttons again.
// No exception leaves a Qt event handler.
#include "shell/errorbox.h"

#include <QString>
#include <functional>

class QAbstractButton;
class QWidget;
class TPage;

// Runs body as one page operation. A second operation asked for while one runs is refused.
// Returns true when the body ran to its end.
bool RunOperation(TPage* page, const std::function<void()>& body);
// Runs job on a worker thread as one page operation: the page's buttons stay disabled and the
// shell busy until it ends; done then runs on the UI thread with the job's error text (empty
// when it ended normally or with the silent abort). Nothing runs back when the page is gone.
void RunWorkerOperation(TPage* page, std::function<void()> job, std::function<void(const QString& error)> done = {});
// Connects a button to an operation of its page.
void ConnectOperation(QAbstractButton* button, TPage* page, std::function<void()> body);


