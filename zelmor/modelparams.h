#pragma once
// The model parameters of the connected register, learned once when the link opens, so that a
// capability question costs no exchange and leaves the last command's bytes in ECRInput/ECROutput.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

namespace zelmor {

class ModelParams {
public:
    // One command frame out, its answer back; 0 or a link failure (negative code).
    using Exchange = std::function<int(const QByteArray& command, QByteArray& answer)>;

    // Asks the register for its metrics and then every parameter by index. A register that
    // refuses (a device code) leaves the model unknown and the questions go to it one by one;
    // the link's failure is returned and leaves the model unknown as well.
    int learn(quint32 password, const QString& stamp, const Exchange& exchange);
    void clear();

    bool known() const { return m_known; }
    // What the link says about the device it reaches, when it can tell without asking; a new
    // stamp means another model answers now.
    const QString& stamp() const { return m_stamp; }
    // The value of a parameter of the learned model; invalid when there is no such parameter.
    QVariant value(int number) const { return m_values.value(number); }

private:
    bool m_known = false;
    QString m_stamp;
    QHash<int, QVariant> m_values;
};

} // namespace zelmor
