// The payment provider's answers as the driver reads them: the HTTP framing, then the JSON.
#include "zelmor/payclient.h"

#include <cstdint>

using namespace zelmor::pay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));
    HttpAnswer open, closed;
    QString why;
    const Framing f = parseHttpAnswer(raw, false, open, why);
    const Framing g = parseHttpAnswer(raw, true, closed, why);
    // What is whole while the connection is open stays whole, and the same, once it closes.
    if (f == Framing::Complete && (g != Framing::Complete || closed.body != open.body || closed.status != open.status))
        __builtin_trap();
    if (g != Framing::Complete)
        return 0;
    if (closed.status < 200 || closed.status > 599 || closed.body.size() > MaxAnswerSize)
        __builtin_trap();
    for (Expect e : {Expect::Payment, Expect::Code}) {
        PayAnswer a;
        if (!parsePayAnswer(closed.status, closed.body, e, a, why) || a.refused) {
            if (a.refused && a.message.isEmpty())
                __builtin_trap();
            continue;
        }
        if (e == Expect::Code && a.code.isEmpty())
            __builtin_trap();
        if (e == Expect::Payment && (a.paymentId.isEmpty() || a.paymentId.contains(u'/')))
            __builtin_trap();
    }
    return 0;
}
