/*
 * Reads GS1 element strings byte by byte into a packed TMarkingDesc of flags and data offsets, and
 * builds the product-number lookup and the FN-style recognition on top of it. parse_gs1 first
 * classifies some code lengths outright. Any other code it walks as identifier, data and optional
 * separator, until the end or until AI 92 or 93. GetGTIN and RecogniseMarkingCode both run the
 * parser, then cut data out of the original code at offset + 2, so their positions count one byte
 * per character.
 */
#include "protocol/gs1.h"

#include <QRegularExpression>
#include <cstring>

namespace {

// The group separator that ends variable-length data; the "<0x1D>" escapes stand for this byte.
constexpr std::uint8_t GS = 0x1D;

// One row for each identifier the parser accepts; an identifier missing from AiTable makes
// parse_gs1 fail with gs1BadChar.
struct AiInfo {
    int Id;
    bool Fixed;
    int Length; // fixed length, or the maximum of a variable one
};

// Ids are decimal as read, so 240 is the three digits "240" and 8005 the four digits "8005". Each
// must agree with the size gs1_check_ai_size gives for its first two digits, or the parser can
// never read it.
const AiInfo AiTable[] = {
    {0, true, 18},     {1, true, 14},     {2, true, 14},    {10, false, 20},  {11, true, 6},    {13, true, 6},
    {15, true, 6},     {17, false, 6},    {21, false, 20},  {240, false, 30}, {250, false, 30}, {253, false, 30},
    {30, false, 8},    {37, false, 8},    {402, true, 17},  {410, true, 13},  {411, true, 13},  {412, true, 13},
    {413, true, 13},   {414, true, 13},   {7003, false, 10}, {8005, false, 6}, {91, false, 4},   {92, false, 88},
    {93, false, 4},    {94, true, 1},
};

const AiInfo* findAi(int Id)
{
    for (const AiInfo& a : AiTable)
        if (a.Id == Id)
            return &a;
    return nullptr;
}

// The digits an identifier has, by its first two.
int gs1_check_ai_size(int FirstTwo)
{
    // Example: "8005..." starts with 80, so four digits and id 8005; "402..." starts with 40, so
    // three; "21..." stays at two.
    switch (FirstTwo) {
    case 24:
    case 25:
    case 40:
    case 41:
        return 3;
    case 70:
    case 80:
        return 4;
    default:
        return 2;
    }
}

bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

} // namespace

// Desc is zeroed first, so every flag and offset not set below reads 0. Codes of 8, 13, 14, 20 and
// 29 bytes are classified by length alone. They are never walked as elements, and their bytes go
// unchecked except for the fur dashes.
int parse_gs1(const std::uint8_t* Data, int Length, TMarkingDesc& Desc)
{
    std::memset(&Desc, 0, sizeof Desc);
    if (!Data || Length <= 0)
        return gs1Truncated;
    switch (Length) {
    case 8:
        Desc.MarkingType = mtEAN8;
        return gs1Ok;
    case 13:
        Desc.MarkingType = mtEAN13;
        return gs1Ok;
    case 14:
        Desc.MarkingType = mtITF14;
        return gs1Ok;
    case 20:
        // Only the two dash positions are checked; the other 18 bytes may be anything.
        if (Data[2] != '-' || Data[9] != '-')
            return gs1BadFur;
        Desc.MarkingType = mtFur;
        return gs1Ok;
    case 29:
        Desc.MarkingType = mtGS1DataMatrix;
        // A 29-byte code returns here with no offsets; the callers handle it from ShortCode alone.
        Desc.ShortCode = 1;
        return gs1Ok;
    default:
        break;
    }
    Desc.MarkingType = mtGS1DataMatrix;
    int pos = 0;
    while (pos < Length) {
        // The identifier: two to four digits, its size known from the first two.
        int id = 0, count = 0, size = 2;
        // size starts at 2 and is reset once two digits are in, so the loop goes on to a third or
        // fourth digit only for the prefixes gs1_check_ai_size lists.
        while (count < size) {
            if (pos >= Length)
                return gs1Truncated;
            if (!isDigit(Data[pos]))
                return gs1BadChar;
            id = id * 10 + (Data[pos] - '0');
            ++pos;
            ++count;
            if (count == 2)
                size = gs1_check_ai_size(id);
        }
        const AiInfo* ai = findAi(id);
        if (!ai)
            return gs1BadChar;
        const int start = pos;
        int length;
        if (ai->Fixed) {
            // Fixed data is taken whole, with no digit check, and no separator is skipped after
            // it, so the next byte must begin an identifier.
            if (Length - pos < ai->Length)
                return gs1Truncated;
            length = ai->Length;
            pos += length;
        } else {
            if (pos >= Length)
                return gs1Truncated;
            if (Data[pos] == GS)
                return gs1EmptyValue;
            // Stops at a separator, at the end, or at the table's maximum. Example: AI 91 (maximum
            // 4) over "ABCDE" takes "ABCD", and "E" must then begin the next identifier.
            while (pos < Length && Data[pos] != GS && pos - start < ai->Length)
                ++pos;
            length = pos - start;
            // One separator after variable data belongs to it, whether it ended the data or
            // follows data of the full length.
            if (pos < Length && Data[pos] == GS)
                ++pos;
        }
        // start is at least 2, since an identifier has two digits or more. Example: "01..." puts
        // AI 01 data at 2, so its offset is 0, and callers add 2 back. For a three- or four-digit
        // identifier the offset is not where the identifier begins.
        const auto offset = std::uint16_t(start - 2);
        switch (id) {
        case 0:
            Desc.HasSSCC = 1;
            // AI 00 and 01 share this offset, and whichever comes later keeps it.
            Desc.Offset01or00 = offset;
            break;
        case 1:
            Desc.HasGTIN = 1;
            Desc.Offset01or00 = offset;
            break;
        case 17:
            Desc.Has17 = 1;
            Desc.Offset17 = offset;
            break;
        case 21:
            Desc.HasSerial = 1;
            Desc.Offset21 = offset;
            Desc.SerialLength = std::uint16_t(length);
            break;
        case 91:
            Desc.Has91 = 1;
            Desc.Offset91or93 = offset;
            break;
        case 92:
            // AI 92 sets no flag; only its offset records that it was seen.
            Desc.Offset92 = offset;
            return gs1Ok; // the check code ends the marking code
        case 93:
            // AI 93 also ends the walk; its data is found through the offset it shares with AI 91.
            Desc.Has93 = 1;
            Desc.Offset91or93 = offset;
            return gs1Ok;
        case 8005:
            Desc.Offset8005 = offset;
            Desc.Length8005 = std::uint16_t(length);
            break;
        default:
            break;
        }
    }
    return gs1Ok;
}

int parse_gs1(const QByteArray& Data, TMarkingDesc& Desc)
{
    // Bytes are passed as unsigned, so a byte above 0x7F is simply a non-digit and never a
    // negative char.
    return parse_gs1(reinterpret_cast<const std::uint8_t*>(Data.constData()), int(Data.size()), Desc);
}

namespace {

// Keeping one byte per character makes byte i match character i, so the parser's offsets index the
// QString directly; characters above U+00FF lose their high bits.
QByteArray lowBytes(const QString& s)
{
    QByteArray b;
    b.reserve(s.size());
    for (QChar c : s)
        b.append(char(c.unicode() & 0xFF));
    return b;
}

bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString GetGTIN(const QString& Code)
{
    // EAN, ITF and fur codes pass this length test but fail the type check below.
    if (Code.size() <= 7)
        return {};
    TMarkingDesc d;
    if (parse_gs1(lowBytes(Code), d) != gs1Ok || d.MarkingType != mtGS1DataMatrix)
        return {};
    QString gtin;
    // A 29-character code has no offsets, so its product number is taken by position; otherwise
    // the AI 01 data starts two past the stored offset.
    if (Code.size() == 29)
        gtin = Code.left(14);
    else if (d.HasGTIN)
        gtin = Code.mid(d.Offset01or00 + 2, 14);
    // The parser does not check that fixed data is digits, so this is where a non-numeric product
    // number is refused.
    return gtin.size() == 14 && allDigits(gtin) ? gtin : QString();
}

QString UnescapeGS(const QString& Text)
{
    // Built once and reused on every call; it matches "<0x1d>" and "<0X1D>" alike.
    static const QRegularExpression gs(QStringLiteral("<0x1D>"), QRegularExpression::CaseInsensitiveOption);
    QString t = Text;
    return t.replace(gs, QString(QChar(GS)));
}

QString EscapeGS(const QString& Text)
{
    QString t = Text;
    // Always writes the upper-case form, so running UnescapeGS and then EscapeGS turns "<0x1d>"
    // into "<0x1D>".
    return t.replace(QChar(GS), QStringLiteral("<0x1D>"));
}

TMarkingRecognition RecogniseMarkingCode(const QByteArray& Code, bool Osu)
{
    TMarkingRecognition r;
    TMarkingDesc d;
    if (parse_gs1(Code, d) != gs1Ok) {
        // 23 and 68 characters are the alcohol stamps, whose data no GS1 parser reads.
        if (Code.size() == 23)
            r.MarkingType = mtEgais20;
        else if (Code.size() == 68 || Code.size() == 150)
            r.MarkingType = Code.size() == 68 ? mtEgais20 : mtEgais30;
        // Only a code that fails GS1 parsing reaches the length tests above. A stamp whose bytes
        // happen to parse is therefore reported as GS1. A failed code of any other length stays
        // mtUnknown with 0.
        r.MarkingType2 = r.MarkingType ? 255 : 0;
        return r;
    }
    r.MarkingType = d.MarkingType;
    switch (d.MarkingType) {
    case mtEAN8:
    case mtEAN13:
    case mtITF14:
        if (Osu)
            r.MarkingType = d.MarkingType == mtEAN8 ? mtOsuEAN8 : d.MarkingType == mtEAN13 ? mtOsuEAN13 : mtOsuITF14;
        r.MarkingType2 = 255;
        return r;
    case mtFur:
        r.MarkingType2 = 255;
        return r;
    default:
        break;
    }
    if (d.ShortCode) {
        // A tobacco pack: product number, serial and a short check code, no separators.
        r.MarkingTypeEx = 2;
        r.MarkingType2 = 1;
        return r;
    }
    // dataAt returns everything from the element's data to the end of the code, separators
    // included, so each use below cuts it down.
    const auto dataAt = [&](int offset) { return Code.mid(offset + 2); };
    if (d.Has93) {
        r.MarkingTypeEx = 1;
        r.MarkingType2 = 5;
        // AI 93 ends parsing, so here the check code is taken without a key and without the AI 92
        // requirement.
        r.CheckCode = dataAt(d.Offset91or93).left(4);
        return r;
    }
    // An Offset92 of 0 would mean AI 92 at the very start. Parsing then stops before any AI 01, so
    // HasGTIN already fails such a code.
    if (d.Offset92 == 0 || !d.Has91 || !d.HasGTIN || !d.HasSerial) {
        r.MarkingTypeEx = 255; // a GS1 code that is not a marking code
        r.MarkingType2 = 0;
        return r;
    }
    // split(GS).value(0) keeps the data up to the first separator; element 0 exists even when the
    // data is empty.
    r.CheckKey = dataAt(d.Offset91or93).split(char(GS)).value(0).left(4);
    r.CheckCode = dataAt(d.Offset92).split(char(GS)).value(0).left(88);
    // Only check codes of 88 or 44 bytes are Checkable; a 60-byte one, for example, gets
    // MarkingTypeEx 3 and MarkingType2 3.
    switch (r.CheckCode.size()) {
    case 88:
        r.MarkingTypeEx = 0;
        r.MarkingType2 = 2;
        r.Checkable = true;
        break;
    case 44:
        r.MarkingTypeEx = 3;
        r.MarkingType2 = 4;
        r.Checkable = true;
        break;
    default:
        r.MarkingTypeEx = 3;
        r.MarkingType2 = 3; // the FN has no key for a check code of this length
        break;
    }
    return r;
}
