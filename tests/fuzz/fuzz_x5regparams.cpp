// The reader of the chain's registration data file. What it accepts is within the register's
// ranges, and what it refuses leaves the record as it was.
#include "wizard/x5/x5files.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TRegParams p;
    p.User = QStringLiteral("unchanged");
    const QString error = X5ReadRegParams(bytes, p);
    if (!error.isEmpty()) {
        if (p.User != u"unchanged" || p.Agent != 255)
            __builtin_trap();
        return 0;
    }
    const bool oneTaxBit = p.TaxSystem != 0 && (p.TaxSystem & (p.TaxSystem - 1)) == 0 && p.TaxSystem <= 0x20;
    if (!oneTaxBit || p.Agent > 0x0F || p.WorkMode > 0x3F || p.WorkModeEx > 0x0F || p.OFDPort < 1 || p.OFDPort > 65535)
        __builtin_trap();
    for (const QString* text : {&p.User, &p.Address, &p.INN, &p.RNM, &p.PayPlace, &p.OFDName, &p.OFDINN, &p.OFDServer})
        if (text->size() > 256 || text->contains(u'\n') || text->contains(u'\r'))
            __builtin_trap();
    // The report written from it encodes.
    if (X5EncodeLines(X5RegistrationReportLines(p)).isEmpty())
        __builtin_trap();
    return 0;
}
