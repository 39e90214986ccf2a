// The wizard's OFD template reader. What it reads, it writes back and reads again unchanged.
#include "wizard/pages/ofdtemplates.h"
#include "wizard/shell/guard.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.xml"));
    const QString again = dir.filePath(QStringLiteral("again.xml"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TOfdTemplate t;
    try {
        t = ReadOfdTemplate(path);
    } catch (const EWizardError&) {
        return 0; // refused with a message: what bad input must get
    }
    WriteOfdTemplate(again, t);
    if (!(ReadOfdTemplate(again) == t))
        __builtin_trap();
    return 0;
}
