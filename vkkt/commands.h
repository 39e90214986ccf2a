#pragma once
// Each unit adds the commands of one area of the device to the dispatcher.
namespace vkkt {
class Device;
void registerStatusCommands(Device& d);
void registerTableCommands(Device& d);
void registerPrintCommands(Device& d);
void registerServiceCommands(Device& d);
} // namespace vkkt
