#pragma once
// Each unit adds the commands of one area of the device to the dispatcher.
namespace vkkt {
class Device;
void registerStatusCommands(Device& d);
void registerTableCommands(Device& d);
void registerPrintCommands(Device& d);
void registerServiceCommands(Device& d);
void registerReportCommands(Device& d);
// The mode as the status commands report it (an open shift is 2, or 3 past its 24 hours).
int reportedMode(Device& d);
} // namespace vkkt
