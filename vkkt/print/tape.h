#pragma once
// The register's paper: what it printed, in order, as the tape window shows it. Kept with the
// device (the last MaxItems items) and read back through a service command.
#include "vkkt/core/device.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace vkkt {

struct TapeItem {
    enum Kind : quint8 { Text = 1, Cut = 2, Graphics = 3 };
    Kind kind = Text;
    int font = 1;       // text: the font number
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

    QString key() const override { return QStringLiteral("tape"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    void load(const QJsonValue& value) override;

    void append(TapeItem item);
    // Items from index `from` on (clamped to what is kept).
    TapeChunk chunk(qint64 from, const ModelProfile& profile, int maxBytes) const;
    QStringList textLines() const; // text lines, "----" for a cut
    void clear();

private:
    QVector<TapeItem> m_items;
    qint64 m_total = 0;
};

QByteArray encodeTapeChunk(const TapeChunk& c);
bool decodeTapeChunk(const QByteArray& data, TapeChunk& c);

void registerTapeCommands(Device& d);

} // namespace vkkt
