#pragma once
// The error box of both programs, and the guard that keeps exceptions out of Qt's handlers.
#include <QString>
#include <functional>

class QWidget;

// Runs body: the silent abort stays silent, any other exception goes to the error box.
// Returns true when body finished without an exception.
bool Guarded(QWidget* parent, const std::function<void()>& body);

// The application's error box.
void ShowError(QWidget* parent, const QString& message);
// Where ShowError goes instead of a box (tests); an empty handler restores the box. Returns the old one.
using TErrorHandler = std::function<void(QWidget* parent, const QString& message)>;
TErrorHandler SetErrorHandler(TErrorHandler handler);
