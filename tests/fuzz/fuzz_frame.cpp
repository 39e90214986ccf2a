// The register behind its link: bytes from a wire go through the framing into the command
// processor, and the same bytes straight into the processor as one command.
#include "vkkt/core/device.h"
#include "vkkt/server/linksession.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static vkkt::Device& device = *[] {
        auto* d = new vkkt::Device({}); // in memory: nothing reaches the disk
        // A restart answers nothing for a moment; at once here, so that the inputs after a
        // restart still reach the commands.
        d->setRestartTime(0);
        return d;
    }();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    vkkt::LinkSession session([](const QByteArray& command) { return device.process(command); });
    session.feed(bytes, 0);
    const QByteArray answer = device.process(bytes);
    // Every command gets at least its error byte, unless the register is away (a restart it was
    // told to make keeps it silent for a moment, as designed).
    if (answer.isEmpty() && device.awayMs() == 0)
        __builtin_trap();
    return 0;
}
