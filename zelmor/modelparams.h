#pragma once
// The model parameters of the connected register, learned once when the link opens, so that a
// capability question costs no exchange and leaves the last command's bytes in ECRInput/ECROutput.
// What was learned is kept in a file of the driver's user data under what identifies the model
// and its firmware: a later connection to the same register asks who it is and takes the rest
// from there.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace zelmor {

// The models learned before: "identity -> parameters", at most MaxEntries, the newest first.
// Each entry carries a CRC of its own; a damaged entry (or file) is skipped, never served.
class ModelCache {
public:
    static constexpr int MaxEntries = 32;
    struct Entry {
        QString key;
        QHash<int, QVariant> values;
    };

    explicit ModelCache(QString path) : m_path(std::move(path)) {}

    std::optional<QHash<int, QVariant>> find(const QString& key) const;
    // Puts the entry first (replacing one of the same key) and writes the file whole; false when
    // it cannot be written (the driver goes on without it).
    bool store(const QString& key, const QHash<int, QVariant>& values) const;

    // The file's text and back. parse() takes any bytes: what does not check out is left out.
    static QList<Entry> parse(const QByteArray& file);
    static QByteArray write(const QList<Entry>& entries);

private:
    QString m_path;
};

class ModelParams {
public:
    // One command frame out, its answer back; 0 or a link failure (negative code).
    using Exchange = std::function<int(const QByteArray& command, QByteArray& answer)>;

    // Asks the register for its metrics (unless the link's stamp names the model) and its long
    // status (firmware, factory number): a model kept in cacheFile under that identity is taken
    // from there; any other is learned parameter by parameter and kept (no cacheFile: nothing is
    // kept). A register that refuses
    // (a device code) leaves the model unknown and the questions go to it one by one; the
    // link's failure is returned and leaves the model unknown as well.
    int learn(quint32 password, const QString& stamp, const Exchange& exchange, const QString& cacheFile = {});
    void clear();

    // Learned, or tried to learn, since the last clear(): a register that would not tell is not
    // asked again on the same link.
    bool asked() const { return m_asked; }
    bool known() const { return m_known; }
    // What the link says about the device it reaches, when it can tell without asking; a new
    // stamp means another model answers now.
    const QString& stamp() const { return m_stamp; }
    // The value of a parameter of the learned model; invalid when there is no such parameter.
    QVariant value(int number) const { return m_values.value(number); }

private:
    bool m_asked = false;
    bool m_known = false;
    QString m_stamp;
    QHash<int, QVariant> m_values;
};

} // namespace zelmor
