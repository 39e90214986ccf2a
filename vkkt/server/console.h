#pragma once
// The server's console: control hooks typed as short commands.
#include <QString>

namespace vkkt {

class Device;

// Runs one console line and returns the text to show (never throws; bad input gets a message).
QString runConsoleCommand(Device& device, const QString& line);
QString consoleHelp();

} // namespace vkkt
