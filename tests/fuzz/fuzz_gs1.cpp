// The GS1 element parser, the product number and the recognition of a marking code.
#include "protocol/gs1.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    // An exact copy: a read past its end is caught by the sanitizer.
    std::vector<std::uint8_t> copy(data, data + size);
    TMarkingDesc d;
    (void)parse_gs1(copy.data(), int(copy.size()), d);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)GetGTIN(QString::fromLatin1(bytes));
    (void)RecogniseMarkingCode(bytes, size % 2 == 0);
    return 0;
}
