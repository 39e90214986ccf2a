// The FN's TLV parser and the texts made of what it parsed; the register's checks of the tags it
// is sent, and the INNs it pads to their width.
#include "protocol/ffd.h"
#include "vkkt/fn/tagrules.h"

#include <cstdint>

namespace {
void walk(const QVector<zelmor::ffd::Tlv>& items, int depth)
{
    if (depth > 64)
        __builtin_trap(); // nesting is bounded by the data's own length
    for (const zelmor::ffd::Tlv& t : items) {
        (void)zelmor::ffd::valueText(t);
        (void)zelmor::ffd::toString(t);
        walk(t.children, depth + 1);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto items = zelmor::ffd::parse(bytes))
        walk(*items, 0);
    const QByteArray padded = vkkt::withFullInns(bytes);
    for (vkkt::TagPlace place : {vkkt::TagPlace::Document, vkkt::TagPlace::Item, vkkt::TagPlace::Correction105})
        (void)vkkt::checkTags(padded, place);
    // Padding is done once and keeps the elements whole.
    if (vkkt::withFullInns(padded) != padded || (zelmor::ffd::parse(bytes) && !zelmor::ffd::parse(padded)))
        __builtin_trap();
    return 0;
}
