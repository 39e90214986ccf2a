// The register behind its link: bytes from a wire go through the framing into the command
// processor, and the same bytes straight into the processor as one command.
#include "vkkt/core/device.h"
#include "vkkt/server/linksession.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static vkkt::Device device({}); // in memory: nothing reaches the disk
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    vkkt::LinkSession session([](const QByteArray& command) { return device.process(command); });
    session.feed(bytes, 0);
    const QByteArray answer = device.process(bytes);
    if (answer.isEmpty())
        __builtin_trap(); // every command gets at least its error byte
    return 0;
}
