/*
 * Checks and reads user font files, keeps the one user font a client uploads in numbered blocks,
 * and registers the commands that load it, report its hash and drop it. Each upload gathers blocks
 * in m_upload, with m_nextBlock tracking their order, until an empty block ends it. The gathered
 * bytes then go through parseFontFile, and the font is installed only if they parse. The font is
 * saved as base64 and parsed again on load. fontMetrics answers for the model's fonts and for that
 * user font.
 */
#include "vkkt/print/fonts.h"
#include "protocol/resultcodes.h"

#include <QCryptographicHash>
#include <QJsonObject>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

// Four magic bytes, then width, height, first code and a two-byte count.
constexpr int HeaderSize = 9;
// The register's answers to a load that went wrong.
constexpr int BlockOutOfOrder = 0x95; // wrong sequence
constexpr int BadFontData = 0xC4;     // what was sent is not a font

} // namespace

QByteArray UserFont::glyph(int code) const
{
    if (code < first || code >= first + count)
        return {};
    const int size = rowBytes() * height;
    // Example: width 12 gives rowBytes 2; with height 16 a glyph is 32 bytes, so code first+3
    // starts at 9+3×32=105.
    return file.mid(HeaderSize + (code - first) * size, size);
}

FontFileError parseFontFile(const QByteArray& bytes, UserFont& font)
{
    if (bytes.size() < HeaderSize)
        return FontTooShort;
    if (!bytes.startsWith("SPF1"))
        return FontBadMagic;
    const auto u8 = [&](int i) { return int(quint8(bytes[i])); };
    UserFont f;
    f.width = u8(4);
    f.height = u8(5);
    f.first = u8(6);
    f.count = u8(7) | u8(8) << 8;
    if (f.width < 1 || f.width > FontStore::MaxGlyphWidth || f.height < 1 || f.height > FontStore::MaxGlyphHeight)
        return FontBadSize;
    // Example: first 32 with count 224 reaches code 255 and passes; count 225 fails.
    if (f.count < 1 || f.first + f.count > 256)
        return FontBadRange;
    // All in int: at most 9 + 256 × 64 × 4.
    const qsizetype expected = HeaderSize + qsizetype(f.count) * f.height * f.rowBytes();
    if (bytes.size() != expected)
        return FontBadLength;
    // The bits right of the last dot of each row stay clear, so one font has one file.
    const int spare = f.rowBytes() * 8 - f.width;
    if (spare > 0) {
        const quint8 mask = quint8((1u << spare) - 1);
        for (qsizetype row = HeaderSize + f.rowBytes() - 1; row < bytes.size(); row += f.rowBytes())
            if (quint8(bytes[row]) & mask)
                return FontStrayBits;
    }
    // On any error the caller's font is left untouched.
    f.file = bytes;
    font = f;
    return FontOk;
}

// ---- the store ----

void FontStore::reset(const ModelProfile&)
{
    m_font.reset();
    m_upload.clear();
    m_nextBlock = -1;
}

QJsonValue FontStore::save() const
{
    QJsonObject o;
    if (m_font)
        o[u"user"] = QString::fromLatin1(m_font->file.toBase64());
    return o;
}

void FontStore::load(const QJsonValue& value)
{
    const QString text = value.toObject().value(u"user").toString();
    if (text.isEmpty())
        return;
    // A file that does not parse is one this register never took: no font.
    UserFont f;
    // Parsing again rebuilds width, height and the glyph range from the saved bytes.
    if (parseFontFile(QByteArray::fromBase64(text.toLatin1()), f) == FontOk)
        m_font = f;
}

int FontStore::writeBlock(int number, const QByteArray& data)
{
    // Block 0 always restarts, dropping any unfinished upload.
    if (number == 0) {
        m_upload.clear();
        m_nextBlock = 0;
    }
    // One block out of order cancels the whole upload, so the client must start again from block
    // 0.
    if (m_nextBlock < 0 || number != m_nextBlock) {
        m_nextBlock = -1;
        m_upload.clear();
        return BlockOutOfOrder;
    }
    // MaxFileSize is 9+256×64×4=65545 bytes.
    if (data.size() > MaxBlock || m_upload.size() + data.size() > MaxFileSize) {
        m_nextBlock = -1;
        m_upload.clear();
        return D_BADLENGTH;
    }
    if (!data.isEmpty()) {
        m_upload += data;
        ++m_nextBlock;
        return 0;
    }
    // The end of the file: the font replaces the one before only when it is whole and sound.
    UserFont f;
    const FontFileError error = parseFontFile(m_upload, f);
    // The upload ends here whether or not the file parsed.
    m_upload.clear();
    m_nextBlock = -1;
    if (error != FontOk)
        return BadFontData;
    m_font = f;
    // The device is marked dirty only when the stored font changes.
    m_device.markDirty();
    return 0;
}

int FontStore::resetFont()
{
    m_upload.clear();
    m_nextBlock = -1;
    if (m_font) {
        m_font.reset();
        m_device.markDirty();
    }
    return 0;
}

QString FontStore::hash() const
{
    if (!m_font)
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(m_font->file, QCryptographicHash::Sha256).toHex().toUpper());
}

std::optional<FontMetrics> fontMetrics(Device& d, int font)
{
    const auto& fonts = d.modelProfile().fonts;
    // Model fonts are numbered from 1, so a model with nine or more fonts answers for number 9
    // itself.
    if (font >= 1 && font <= fonts.size())
        return fonts[font - 1];
    const FontStore* store = d.module<FontStore>();
    if (font == FontStore::UserFontNumber && store && store->userFont() && !fonts.isEmpty())
        return FontMetrics{fonts.first().printWidth, store->userFont()->width, store->userFont()->height};
    return std::nullopt;
}

int fontLineWidth(Device& d, int font)
{
    const auto m = fontMetrics(d, font);
    // Example: print width 576 and character width 12 give 48 characters.
    return m && m->charWidth > 0 ? m->printWidth / m->charWidth : 0;
}

void registerFontCommands(Device& d)
{
    auto& store = d.addModule(std::make_unique<FontStore>(d));
    d.addCommand(MethodId::WriteFontBlock, Access::Operator, [&store](Context& c) {
        const int number = c.in.toInt(P::BlockNumber);
        // The highest block number accepted is 65545/240+1=274.
        if (number < 0 || number > FontStore::MaxFileSize / FontStore::MaxBlock + 1)
            return int(D_BADPARAM);
        return store.writeBlock(number, c.in.toBytes(P::BlockData));
    });
    // The register keeps one font of its own: its hash whatever number is asked.
    d.addCommand(MethodId::ReadFontHash, Access::Operator, [&store](Context& c) {
        const QString h = store.hash();
        if (h.isEmpty())
            return int(D_NODATA);
        c.out.set(P::FontHashHex, h);
        return 0;
    });
    d.addCommand(MethodId::ResetFont, Access::Operator, [&store](Context&) { return store.resetFont(); });
}

} // namespace vkkt
