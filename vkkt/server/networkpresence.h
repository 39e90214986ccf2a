#pragma once
// A register built into a process answers over TCP where its network settings put it, as a
// register with Ethernet does: once it restarts with its network up at a loopback address, the
// process serves it there on a thread of its own.
#include <QString>

namespace vkkt {

// From now on, the register of this data folder follows its network address: one listener per
// folder in the process. Each connection holds the folder while it lasts, so the folder is free
// for another process between connections; a connection is refused while another process holds
// it. An address that cannot be had (not a loopback one, a port taken) leaves a line in the
// register's command log and no listener there.
void followNetworkInProcess(const QString& dataDir);

// Stops every listener (also done when the application ends).
void stopNetworkInProcess();

} // namespace vkkt
