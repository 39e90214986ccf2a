// Service commands that exist only as raw frames.
#include "vkkt/commands.h"
#include "vkkt/device.h"
#include "zelmor/resultcodes.h"

namespace vkkt {

using namespace zelmor;

namespace {
constexpr std::uint16_t TechnologicalReset = 0x16;
constexpr std::uint16_t BoardVersion = 0xFEEB;
} // namespace

void registerServiceCommands(Device& d)
{
    // Technological reset: every table back to its factory value. Refused with an open shift,
    // as a real register refuses it; the factory number survives.
    d.addRawCommand(TechnologicalReset, Access::None, [&d](Context& c) {
        if (c.raw.size() != 1)
            return int(D_BADLENGTH);
        if (d.state().sessionOpen)
            return int(D_NOTSUPPORTED);
        d.tables().reset(tableDefinitions(d.modelProfile()));
        d.markDirty();
        return 0;
    });

    // Board firmware: a two-byte board id, then the version text.
    d.addRawCommand(BoardVersion, Access::Operator, [&d](Context& c) {
        if (c.raw.size() != 6)
            return int(D_BADLENGTH);
        c.rawAnswer.append(char(0x01));
        c.rawAnswer.append(char(0x07));
        c.rawAnswer.append(d.modelProfile().softVersion.toLatin1() + ' ' + QByteArray::number(d.modelProfile().softBuild));
        return 0;
    });
}

} // namespace vkkt
