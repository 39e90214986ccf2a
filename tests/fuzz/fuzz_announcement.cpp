// The UDP announcements the wizard's network search listens to.
#include "wizard/search/tcpdevicesearch.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TTCPDeviceSearch search; // not listening: datagrams are handed in
    const QByteArray datagram(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto a = ParseAnnouncement(datagram)) {
        if (a->Serial.isEmpty() || a->Port <= 0 || a->Port > 65535 || QHostAddress(a->IP).isNull())
            __builtin_trap();
    }
    search.ProcessDatagram(datagram);
    if (search.Items().Count() > TTCPDeviceSearch::MaxItems)
        __builtin_trap();
    return 0;
}
