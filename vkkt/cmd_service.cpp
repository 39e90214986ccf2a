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
    // Technological reset: every table back to its factory value. Only in the mode that allows
    // it (9, entered by service staff), never by a stray byte; the factory number survives.
    d.addRawCommand(TechnologicalReset, Access::None, [&d](Context& c) {
        if (c.raw.size() != 1)
            return int(D_BADLENGTH);
        if (d.state().mode != 9)
            return int(D_NOTSUPPORTED);
        d.state().mode = 4;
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
