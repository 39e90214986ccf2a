// The user font file reader: whatever the bytes, it ends; a font it accepts has every glyph of
// its range whole inside the file, and none outside it.
#include "vkkt/print/fonts.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    vkkt::UserFont font;
    if (vkkt::parseFontFile(bytes, font) != vkkt::FontOk)
        return 0;
    if (font.width < 1 || font.width > vkkt::FontStore::MaxGlyphWidth || font.height < 1
        || font.height > vkkt::FontStore::MaxGlyphHeight || font.count < 1 || font.first + font.count > 256
        || bytes.size() > vkkt::FontStore::MaxFileSize)
        __builtin_trap();
    for (int code = 0; code < 256; ++code) {
        const bool inside = code >= font.first && code < font.first + font.count;
        if (font.glyph(code).size() != (inside ? font.rowBytes() * font.height : 0))
            __builtin_trap();
    }
    return 0;
}
