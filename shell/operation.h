#pragma once
// The operation bracket every button handler follows: disable the page's buttons, run the body,
// end quietly on the silent abort, show any other error in a box, enable the buttons again.
// No exception leaves a Qt event handler.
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

// Runs body outside the bracket (change handlers, dialogs): errors go to the error box, the
// silent abort stays silent. Returns true when body finished without an exception.
bool Guarded(QWidget* parent, const std::function<void()>& body);

// The application's error box.
void ShowError(QWidget* parent, const QString& message);
// Where ShowError goes instead of a box (tests); an empty handler restores the box. Returns the old one.
using TErrorHandler = std::function<void(QWidget* parent, const QString& message)>;
TErrorHandler SetErrorHandler(TErrorHandler handler);
