#pragma once
// Drives a device with the frames the driver sends and decodes its answer.
#include "vkkt/core/device.h"
#include "protocol/wire.h"

namespace devicecall {

struct Reply {
    int error = -1; // -1: the answer did not decode
    zelmor::FieldValues out;
};

inline Reply call(vkkt::Device& d, zelmor::MethodId id, const zelmor::FieldValues& in = {}, quint32 password = 30)
{
    const zelmor::MethodInfo& m = zelmor::methodInfo(id);
    const QByteArray answer = d.process(zelmor::wire::encodeCommand(m, password, in));
    Reply r;
    quint8 err = 0;
    int op = 0;
    if (!zelmor::wire::decodeAnswer(m, answer, err, op, r.out))
        return r;
    r.error = err;
    return r;
}

// Writes a field of a table row as the driver does: text or number by the value's type.
inline int writeTable(vkkt::Device& d, int table, int field, const QVariant& v, int row = 1, quint32 password = 30)
{
    zelmor::FieldValues in;
    in.set(zelmor::PropId::TableNumber, table);
    in.set(zelmor::PropId::RowNumber, row);
    in.set(zelmor::PropId::FieldNumber, field);
    in.set(v.typeId() == QMetaType::QString ? zelmor::PropId::ValueOfFieldString : zelmor::PropId::ValueOfFieldInteger, v);
    return call(d, zelmor::MethodId::WriteTable, in, password).error;
}

} // namespace devicecall
