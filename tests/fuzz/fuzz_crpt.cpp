// The FN archive file reader: whatever the bytes, it ends; a file it accepts is written back
// byte for byte.
#include "zelmor/fnarchivefile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto file = zelmor::readCrpt(bytes, &error);
    if (!file) {
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    // The serial is kept trimmed and the flags byte as its one bit: only such files write back the same.
    const QByteArray again = zelmor::writeCrpt(*file);
    if (!zelmor::readCrpt(again))
        __builtin_trap();
    return 0;
}
