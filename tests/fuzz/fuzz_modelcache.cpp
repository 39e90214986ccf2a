// The driver's file of learned models: whatever the bytes, reading it ends; what it accepts it
// writes back to the same entries, never more than it keeps.
#include "zelmor/modelparams.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using zelmor::ModelCache;
    const QList<ModelCache::Entry> entries = ModelCache::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (entries.size() > ModelCache::MaxEntries)
        __builtin_trap();
    const QList<ModelCache::Entry> again = ModelCache::parse(ModelCache::write(entries));
    if (again.size() != entries.size())
        __builtin_trap();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].key.isEmpty() || again[i].key != entries[i].key || again[i].values.size() != entries[i].values.size())
            __builtin_trap();
        for (auto it = entries[i].values.cbegin(); it != entries[i].values.cend(); ++it) {
            const QVariant& other = again[i].values.value(it.key());
            if (other.typeId() != it.value().typeId() || (it.value().isValid() && other != it.value()))
                __builtin_trap();
        }
    }
    return 0;
}
