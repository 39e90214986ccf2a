// The FN's TLV parser and the texts made of what it parsed.
#include "protocol/ffd.h"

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
    return 0;
}
