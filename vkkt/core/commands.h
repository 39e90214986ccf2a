#pragma once
// Each unit adds the commands of one area of the device to the dispatcher.
#include <QDateTime>

namespace vkkt {
class Device;
void registerStatusCommands(Device& d);
void registerTableCommands(Device& d);
void registerPrintCommands(Device& d);
void registerServiceCommands(Device& d);
void registerReportCommands(Device& d);
// Date and time outputs as the driver keeps them: the date at midnight, the time on the zero day
// (1899-12-30); an invalid value stays invalid.
QDateTime dateOnly(const QDateTime& dt);
QDateTime timeOnly(const QDateTime& dt);
// The mode as the status commands report it (an open shift is 2, or 3 past its 24 hours).
int reportedMode(Device& d);
} // namespace vkkt
