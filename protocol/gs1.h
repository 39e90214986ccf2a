#pragma once
// Marking codes: the GS1 element parser, the product number cut out of a code, the "<0x1D>"
// escaping of the group separator, and the recognition of a code's kind that the FN reports.
// Codes come from scanners and users: everything here reads untrusted bytes and never past
// their end.
#include <QByteArray>
#include <QString>
#include <cstdint>

// Marking type codes (the first two bytes of tag 1162).
enum TMarkingTypeCode : int {
    mtUnknown = 0,
    mtGS1DataMatrix = 17485,
    mtEAN8 = 17672,
    mtEAN13 = 17677,
    mtITF14 = 18702,
    mtOsuEAN8 = 20232,
    mtOsuEAN13 = 20237,
    mtOsuITF14 = 20238,
    mtFur = 21062,
    mtEgais20 = 50452,
    mtEgais30 = 50462,
};

// What parse_gs1 found: nine one-byte flags, then unsigned 16-bit offsets and lengths. An
// offset is the position of the element's data minus 2.
#pragma pack(push, 1)
struct TMarkingDesc {
    std::uint8_t HasGTIN;   // AI 01
    std::uint8_t HasSSCC;   // AI 00
    std::uint8_t HasSerial; // AI 21
    std::uint8_t Has93;
    std::uint8_t Has91;
    std::uint8_t Reserved1;
    std::uint8_t Reserved2;
    std::uint8_t ShortCode; // 29 characters
    std::uint8_t Has17;
    std::uint16_t Offset91or93;
    std::uint16_t Offset92;
    std::uint16_t Offset01or00;
    std::uint16_t Offset17;
    std::uint16_t Offset21;
    std::uint16_t SerialLength;
    std::uint16_t Offset8005;
    std::uint16_t Length8005;
    std::uint16_t MarkingType;
};
#pragma pack(pop)
static_assert(sizeof(TMarkingDesc) == 27);

// Results of parse_gs1.
enum TGs1Result : int {
    gs1Ok = 0,
    gs1BadChar = 1,    // a non-digit in an identifier, or an identifier the parser does not know
    gs1Truncated = 2,  // an identifier or a fixed-length element cut off by the end of the code
    gs1EmptyValue = 3, // a group separator right after a variable-length identifier
    gs1BadFur = 5,     // 20 characters without "-" at the 3rd and 10th places
};

// 0 on success. A clean end of the code without AI 92 or 93 is success too.
int parse_gs1(const std::uint8_t* Data, int Length, TMarkingDesc& Desc);
int parse_gs1(const QByteArray& Data, TMarkingDesc& Desc);
// The 14-digit product number of a marking code, or empty: the first 14 characters of a short
// code of 29, else the data of AI 01 when it is there with 14 digits.
QString GetGTIN(const QString& Code);

// "<0x1D>" (any letter case) to the group separator, and back.
QString UnescapeGS(const QString& Text);
QString EscapeGS(const QString& Text);

// The kind of a marking code as the FN reports it when it recognises the code.
struct TMarkingRecognition {
    int MarkingType = mtUnknown;
    int MarkingTypeEx = 0;   // 0 КМ-88, 1 symmetric, 2 tobacco, 3 КМ-44, 255 GS1 without marking
    int MarkingType2 = 0;    // 0 not identified, 1 short, 2..5 by the check code, 255 not checked
    bool Checkable = false;  // the FN checks its check code with its key
    QByteArray CheckKey;     // AI 91 data
    QByteArray CheckCode;    // AI 92 (or 93) data
};
// osu: the register works with the OSU; a product code of EAN or ITF then has the OSU types.
TMarkingRecognition RecogniseMarkingCode(const QByteArray& Code, bool Osu);
