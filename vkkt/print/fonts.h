#pragma once
// The register's fonts: the model's own (numbers 1..FontCount) and one font a user loads
// (number 9), kept until it is reset.
//
// A user font file (".spf"), all numbers little-endian:
//   offset size
//   0      4    "SPF1"
//   4      1    glyph width in dots, 1..MaxGlyphWidth
//   5      1    glyph height in dots, 1..MaxGlyphHeight
//   6      1    code of the first glyph in the register's code page (cp1251)
//   7      2    glyph count, 1..256, the first code plus the count at most 256
//   9      ...  the glyphs in code order: each `height` rows of ceil(width / 8) bytes, the
//               leftmost dot in the highest bit, the unused low bits of a row zero
// The file is exactly that long. Anything else is refused whole; nothing is read past the end.
#include "vkkt/core/device.h"
#include "vkkt/core/profiles.h"

#include <QByteArray>

#include <optional>

namespace vkkt {

struct UserFont {
    int width = 0, height = 0, first = 0, count = 0;
    QByteArray file; // the file as loaded (its hash is the register's)
    int rowBytes() const { return (width + 7) / 8; }
    // The rows of one glyph, or empty when the code has none.
    QByteArray glyph(int code) const;
};

enum FontFileError {
    FontOk = 0,
    FontTooShort,
    FontBadMagic,
    FontBadSize,    // width or height out of range
    FontBadRange,   // glyph count 0 or past code 255
    FontBadLength,  // not exactly the length the header gives
    FontStrayBits,  // dots past the glyph width
};

// FontOk and the font, or why the bytes are not a font file.
FontFileError parseFontFile(const QByteArray& bytes, UserFont& font);

class FontStore : public DeviceModule {
public:
    static constexpr int UserFontNumber = 9;
    static constexpr int MaxGlyphWidth = 32;
    static constexpr int MaxGlyphHeight = 64;
    static constexpr int MaxFileSize = 9 + 256 * MaxGlyphHeight * (MaxGlyphWidth / 8);
    // Bytes of the file a block carries at most.
    static constexpr int MaxBlock = 240;

    explicit FontStore(Device& device) : m_device(device) {}

    QString key() const override { return QStringLiteral("fonts"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    void load(const QJsonValue& value) override;

    const std::optional<UserFont>& userFont() const { return m_font; }
    // One block of a file being loaded: block 0 starts it, the others follow in order, an empty
    // block ends it and installs the font. 0 or the register's error code.
    int writeBlock(int number, const QByteArray& data);
    int resetFont();
    // SHA-256 of the user font's file, upper-case hex; empty without one.
    QString hash() const;

private:
    Device& m_device;
    std::optional<UserFont> m_font;
    QByteArray m_upload;
    int m_nextBlock = -1; // -1: no load under way
};

// The metrics of a font the register has: the model's, or the loaded user font's.
std::optional<FontMetrics> fontMetrics(Device& d, int font);
// Characters a line of the font holds; 0 for a font the register lacks.
int fontLineWidth(Device& d, int font);

void registerFontCommands(Device& d);

} // namespace vkkt
