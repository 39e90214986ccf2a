#pragma once
// The register's paper: what it printed, in order, as the tape window shows it. The last
// MaxItems items are kept, in a file of their own that only grows (one line per item, rewritten
// whole now and then to drop what is no longer kept), so a command that prints writes only its
// own lines; they are read back through a service command.
#include "vkkt/core/device.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace vkkt {

struct TapeItem {
    enum Kind : quint8 { Text = 1, Cut = 2, Graphics = 3 };
    Kind kind = Text;
    enum Style : quint8 { Wide = 1, Bold = 2 }; // text; a cut: Partial
    static constexpr int Partial = 1;
    int font = 1;       // text: the font number
    int style = 0;      // text: Wide | Bold; cut: Partial
    QString text;       // text: the line as printed
    QByteArray image;   // graphics: rows of dots, bit 0 of each byte leftmost
    int widthDots = 0;  // graphics: dots per row
};

// What a reader needs to draw the paper as the register prints it.
struct TapeChunk {
    int printWidth = 576;              // dots
    QVector<QPair<int, int>> fonts;    // font n (from 1): char width and height in dots
    qint64 total = 0;                  // items printed since the tape was new
    qint64 first = 0;                  // index of items[0]
    QVector<TapeItem> items;
};

class PrintTape : public DeviceModule {
public:
    static constexpr int MaxItems = 1500;
    // FE F0 + password + 4-byte first index wanted: the answer is an encoded TapeChunk.
    static constexpr std::uint16_t ReadCommand = 0xFEF0;

    explicit PrintTape(const Device& device) : m_device(device) {}

    QString key() const override { return QStringLiteral("tape"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    void load(const QJsonValue& value) override;
    QString loadError() const override { return m_loadError; }
    // Appends what was printed since the last save; the state then counts the bytes that hold.
    bool writeFiles(const QString& dataDir) override;
    // Between saves of the state the file takes the new lines as they come; the state's count of
    // bytes then says where the lines it does not count begin.
    bool writeLog(const QString& dataDir) override;
    bool wantsCheckpoint() const override;
    QString logFile() const override { return fileName(); }
    static QString fileName() { return QStringLiteral("tape.jsonl"); }

    void append(TapeItem item);
    // Items from index `from` on (clamped to what is kept).
    TapeChunk chunk(qint64 from, const ModelProfile& profile, int maxBytes) const;
    QStringList textLines() const; // text lines, "----" for a cut
    void clear();

private:
    // Reads the kept lines of the part of the file the state counts.
    void readFile(const QString& name, qint64 counted);
    static constexpr qint64 MaxFileBytes = 1LL << 30;
    QString m_loadError;
    bool appendPending(const QString& dataDir, bool sync);

    QVector<TapeItem> m_items;
    qint64 m_total = 0;
    // The file: the bytes the saved state counts, how many of them the kept items' lines take at
    // the last rewrite, the items at the end of m_items not yet in it, and whether it must be
    // written anew (a cleared tape, a state of the older format that held the items itself).
    qint64 m_fileBytes = 0;
    qint64 m_baseBytes = 0;
    int m_pending = 0;
    bool m_rewrite = true;
    const Device& m_device;
};

QByteArray encodeTapeChunk(const TapeChunk& c);
bool decodeTapeChunk(const QByteArray& data, TapeChunk& c);

void registerTapeCommands(Device& d);

} // namespace vkkt
