#include "zelmor/modelparams.h"
#include "protocol/drivertable.h"
#include "protocol/wire.h"

namespace zelmor {

namespace {

// A register lists at most this many parameters (the index is one byte).
constexpr int MaxParamCount = 256;
// An answer that does not parse: the register is there, its model stays unknown.
constexpr int NotUnderstood = 0x100;

// One command: 0 with the outputs, a refusal (positive), or the link's failure (negative).
int ask(const ModelParams::Exchange& exchange, const MethodInfo& m, quint32 password, const FieldValues& in, FieldValues& out)
{
    QByteArray answer;
    const int rc = exchange(wire::encodeCommand(m, password, in), answer);
    if (rc != 0)
        return rc;
    quint8 error = 0;
    int operatorNumber = -1;
    if (!wire::decodeAnswer(m, answer, error, operatorNumber, out))
        return NotUnderstood;
    return error;
}

} // namespace

void ModelParams::clear()
{
    m_known = false;
    m_stamp.clear();
    m_values.clear();
}

int ModelParams::learn(quint32 password, const QString& stamp, const Exchange& exchange)
{
    clear();
    m_stamp = stamp;
    FieldValues metrics;
    int rc = ask(exchange, methodInfo(MethodId::GetDeviceMetrics), 0, FieldValues(), metrics);
    if (rc != 0)
        return rc < 0 ? rc : 0;
    const int count = qBound(0, metrics.value(PropId::ModelParamCount).toInt(), MaxParamCount);
    const MethodInfo& read = methodInfo(MethodId::ReadModelParam);
    QHash<int, QVariant> values;
    for (int index = 0; index < count; ++index) {
        FieldValues in;
        in.set(PropId::ModelParamIndex, index);
        FieldValues out;
        rc = ask(exchange, read, password, in, out);
        if (rc != 0)
            return rc < 0 ? rc : 0;
        values.insert(out.value(PropId::ModelParamNumber).toInt(), out.value(PropId::ModelParamValue));
    }
    m_values = std::move(values);
    m_known = true;
    return 0;
}

} // namespace zelmor
