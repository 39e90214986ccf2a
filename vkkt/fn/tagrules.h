#pragma once
// Which tags the FN takes from the register, and where: every element is checked against the
// dictionary (type and length) and against its place (the document, an item, or inside a
// composite tag).
#include "protocol/wire.h"

#include <QByteArray>

namespace vkkt {

// Correction105: the document of a correction receipt of format 1.05, whose basis may also come
// as separate tags (the FN puts them into 1174).
enum class TagPlace { Document, Item, Correction105 };

// FN error codes of the checks.
constexpr int TagMalformed = 0x18;  // unknown, a value that does not fit its type or length
constexpr int TagNotAllowed = 0x0B; // a tag where it may not stand

// 0, or the FN's error code, for elements sent into the open document or bound to an item.
int checkTags(const QByteArray& tlv, TagPlace place);
// 0 when child may stand inside the composite tag parent.
int checkChild(int parent, const QByteArray& childTlv);
// Composite tags that take children (FNBeginSTLVTag).
bool isComposite(int tag);
// The elements with every INN at its full twelve characters (a ten-digit INN padded with
// blanks), also inside composites; the bytes as they were when nothing needs it.
QByteArray withFullInns(const QByteArray& tlv);

// One element from the driver's tag properties (TagNumber, TagType, TagValue…). Empty, with the
// FN's error code in error, when the type is unknown or the value does not fit it; a text longer
// than the tag allows is refused, never cut.
QByteArray tagFromProperties(const zelmor::FieldValues& in, int& error);

} // namespace vkkt
