/*
 * Checks the TLV a caller sends to the FN against the tag dictionary and against where each tag
 * may stand, pads short INNs, and builds a single tag from driver properties. checkTags and
 * checkChild parse the bytes, and checkElement then walks each element. wellFormed first tests
 * that every tag in the tree is known, has a fitting length and is not one the FN forms itself.
 * Only after that does placed test each tag against its parent's list or the top-level rules for
 * the place. The static sets are built once on first use and shared by these checks, while
 * withFullInns and tagFromProperties stand apart from them.
 */
#include "vkkt/fn/tagrules.h"
#include "protocol/ffd.h"

#include <QSet>

#include <cmath>
#include <initializer_list>
#include <map>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

// Tags the FN forms itself (numbers, dates, the fiscal sign, counters): nobody sends them.
const QSet<int>& fnTags()
{
    // wellFormed refuses these at any depth, so a caller can never supply them, not even inside a
    // composite.
    static const QSet<int> s{1012, 1038, 1040, 1041, 1042, 1054, 1077, 1097, 1098, 1111, 1116, 1118, 1020, 2107};
    return s;
}

// What an item carries; the register forms the first group itself from the item's own data.
const QSet<int>& itemFormed()
{
    // Besides being refused at document top level, these are never treated as composites by
    // isComposite, even where the dictionary types them as STLV.
    static const QSet<int> s{1030, 1079, 1023, 1043, 1199, 1200, 1212, 1214, 2108, 1291, 2110, 2102, 2106, 2000, 1059};
    return s;
}
const QSet<int>& itemOnly()
{
    // At top level, a place other than Document or Correction105 takes only these tags, and the
    // two document places refuse them.
    static const QSet<int> s{1162, 1163, 1191, 1197, 1198, 1222, 1223, 1224, 1226, 1229, 1230, 1231, 1260};
    return s;
}

// The children each composite takes.
const std::map<int, QSet<int>>& children()
{
    // A parent missing from this map puts no limit on its children; a listed parent accepts only
    // its set, and each child's own children are checked against the child's entry.
    static const std::map<int, QSet<int>> m{
        {1084, {1085, 1086}},
        {1174, {1177, 1178, 1179}},
        {1223, {1005, 1016, 1026, 1044, 1073, 1074, 1075}},
        {1224, {1171, 1225}},
        {1234, {1235}},
        {1235, {1082, 1236, 1237, 1238}},
        {1256, {1227, 1228, 1243, 1244, 1245, 1246, 1254}},
        {1260, {1262, 1263, 1264, 1265}},
        {1261, {1262, 1263, 1264, 1265}},
        {1270, {1271, 1272, 1273}},
        {1291, {1292, 1293, 1294}},
        {1163, {1300, 1301, 1302, 1303, 1304, 1305, 1306, 1307, 1308, 1309}},
    };
    return m;
}

// Tags that stand only inside their composite.
bool childOnly(int tag)
{
    // These are refused at document top level; the one exception is 1177, which Correction105
    // allows there.
    static const QSet<int> s{1085, 1086, 1177, 1225, 1082, 1236, 1237, 1238, 1243, 1244, 1245, 1246, 1254,
                             1262, 1263, 1264, 1265, 1271, 1272, 1273, 1292, 1293, 1294, 1300, 1301, 1302,
                             1303, 1304, 1305, 1306, 1307, 1308, 1309};
    return s.contains(tag);
}

// The value's length as its type and the dictionary allow it.
bool fits(const ffd::TagInfo& info, const ffd::Tlv& t)
{
    const int n = int(t.value.size());
    // A dictionary length of 0 or less sets no limit, but the type check below still applies.
    if (info.maxLength > 0 && n > info.maxLength)
        return false;
    switch (info.type) {
    case ffd::TagType::UInt16:
        return n == 2;
    case ffd::TagType::UInt32:
    case ffd::TagType::UnixTime:
        return n == 4;
    case ffd::TagType::Byte:
    case ffd::TagType::VLN:
    case ffd::TagType::Bits:
        return n >= 1;
    case ffd::TagType::FVLN:
        // The first byte holds the decimal point's position, so a value needs that byte plus at
        // least one digit byte.
        return n >= 2 && quint8(t.value[0]) <= 8;
    default:
        return true;
    }
}

// Known, of fitting type and length, and none of the FN's own.
bool wellFormed(const ffd::Tlv& t)
{
    const ffd::TagInfo* info = ffd::tagInfo(t.tag);
    if (!info || t.tag < 1000 || fnTags().contains(t.tag) || !fits(*info, t))
        return false;
    for (const ffd::Tlv& c : t.children)
        if (!wellFormed(c))
            return false;
    return true;
}

// The place counts only for top-level tags; below them the parent alone decides, so a child is
// judged the same in every place.
bool placed(const ffd::Tlv& t, int parent, TagPlace place)
{
    if (parent) {
        const auto it = children().find(parent);
        if (it != children().end() && !it->second.contains(t.tag))
            return false;
    } else if (place == TagPlace::Document || place == TagPlace::Correction105) {
        const bool basis = place == TagPlace::Correction105 && t.tag == 1177;
        if (itemFormed().contains(t.tag) || itemOnly().contains(t.tag) || (childOnly(t.tag) && !basis))
            return false;
    } else if (!itemOnly().contains(t.tag)) {
        return false;
    }
    for (const ffd::Tlv& c : t.children)
        if (!placed(c, t.tag, place))
            return false;
    return true;
}

int checkElement(const ffd::Tlv& t, int parent, TagPlace place)
{
    // Form is tested over the whole tree before placement, so a malformed tag anywhere reports
    // TagMalformed even when another tag is also misplaced.
    if (!wellFormed(t))
        return TagMalformed;
    return placed(t, parent, place) ? 0 : TagNotAllowed;
}

bool innTag(int tag)
{
    return tag == 1016 || tag == 1017 || tag == 1018 || tag == 1203 || tag == 1226 || tag == 1228;
}

constexpr int InnWidth = 12;

// An empty value is left as it is; a 10-character INN, for example, gets two spaces appended to
// reach 12.
bool shortInn(const ffd::Tlv& t) { return innTag(t.tag) && !t.value.isEmpty() && t.value.size() < InnWidth; }

bool needsInnPadding(const QVector<ffd::Tlv>& items)
{
    for (const ffd::Tlv& t : items)
        if (shortInn(t) || needsInnPadding(t.children))
            return true;
    return false;
}

// Composites are rebuilt from their children, so the padding reaches INNs at any depth.
ffd::TlvWriter padInns(const QVector<ffd::Tlv>& items)
{
    ffd::TlvWriter w;
    for (const ffd::Tlv& t : items) {
        if (!t.children.isEmpty())
            w.stlv(t.tag, padInns(t.children));
        else if (shortInn(t))
            w.bytes(t.tag, t.value + QByteArray(InnWidth - t.value.size(), ' '));
        else
            w.bytes(t.tag, t.value);
    }
    return w;
}

} // namespace

QByteArray withFullInns(const QByteArray& tlv)
{
    const auto items = ffd::parse(tlv);
    // Unparsable input, or input with nothing to pad, is returned byte for byte unchanged.
    if (!items || !needsInnPadding(*items))
        return tlv;
    return padInns(*items).data();
}

bool isComposite(int tag)
{
    const ffd::TagInfo* info = ffd::tagInfo(tag);
    return info && info->type == ffd::TagType::STLV && tag >= 1000 && !itemFormed().contains(tag);
}

int checkTags(const QByteArray& tlv, TagPlace place)
{
    const auto items = ffd::parse(tlv);
    // An empty list counts as malformed too, and the first failing element decides the result.
    if (!items || items->isEmpty())
        return TagMalformed;
    for (const ffd::Tlv& t : *items)
        if (const int rc = checkElement(t, 0, place))
            return rc;
    return 0;
}

// With a non-zero parent the place passed down is never consulted, so only the parent's list of
// children and each tag's form count here.
int checkChild(int parent, const QByteArray& childTlv)
{
    const auto items = ffd::parse(childTlv);
    if (!items || items->isEmpty())
        return TagMalformed;
    for (const ffd::Tlv& t : *items)
        if (const int rc = checkElement(t, parent, TagPlace::Document))
            return rc;
    return 0;
}

QByteArray tagFromProperties(const FieldValues& in, int& error)
{
    // The preset makes every refusal below report 0x09, except an over-long string, which reports
    // TagMalformed.
    error = 0x09; // a value that does not fit the type
    const int tag = in.toInt(P::TagNumber);
    if (tag < 1 || tag > 0xFFFF)
        return {};
    ffd::TlvWriter w;
    const qint64 n = in.toInt64(P::TagValueInt);
    switch (ffd::TagType(in.toInt(P::TagType))) {
    case ffd::TagType::Byte:
        if (n < 0 || n > 0xFF)
            return {};
        w.byte(tag, quint8(n));
        break;
    case ffd::TagType::UInt16:
        if (n < 0 || n > 0xFFFF)
            return {};
        w.u16(tag, quint16(n));
        break;
    case ffd::TagType::UInt32:
        w.u32(tag, quint32(n)); // the driver keeps the low 32 bits
        break;
    case ffd::TagType::VLN: {
        // An amount as text: roubles with kopecks, or a whole number of kopecks.
        const QString text = in.toString(P::TagValueVLN).trimmed();
        const auto c = Currency::parse(text);
        // Negative amounts and amounts above 10^14 units are refused.
        if (!c || *c < Currency() || c->units() > 100000000000000LL)
            return {};
        // With a separator the raw value is rounded half up by adding 50 before dividing by 100;
        // without one the number is taken as units, as written.
        if (text.contains(u'.') || text.contains(u','))
            w.vln(tag, quint64((c->raw() + 50) / 100));
        else
            w.vln(tag, quint64(c->units()));
        break;
    }
    case ffd::TagType::FVLN: {
        const double v = in.toDouble(P::TagValueFVLND);
        // Writing the test as !(v >= 0) refuses NaN as well as negatives.
        if (!(v >= 0) || v > 1e12)
            return {};
        // At most six decimals are kept and trailing zeros dropped: 1.25 gives "1.250000", then
        // "1.25", 2 decimals and mantissa 125, while 3.0 leaves "3." and 0 decimals.
        QString digits = QString::number(v, 'f', 6);
        while (digits.endsWith(u'0'))
            digits.chop(1);
        const int decimals = int(digits.size() - digits.indexOf(u'.') - 1);
        w.fvln(tag, qRound64(v * std::pow(10.0, decimals)), decimals);
        break;
    }
    case ffd::TagType::UnixTime:
        if (!in.toDateTime(P::TagValueDateTime).isValid())
            return {};
        w.unixTime(tag, in.toDateTime(P::TagValueDateTime));
        break;
    case ffd::TagType::String: {
        const QString s = in.toString(P::TagValueStr);
        const ffd::TagInfo* info = ffd::tagInfo(tag);
        // The writer would cut a long text to the tag's length: the FN refuses it instead.
        if (info && info->maxLength > 0 && s.size() > info->maxLength) {
            error = TagMalformed;
            return {};
        }
        w.string(tag, s);
        if (w.isEmpty()) // an empty string is no tag
            return {};
        break;
    }
    case ffd::TagType::Bits:
    case ffd::TagType::ByteArray:
        // An empty value is refused rather than written as an empty tag.
        if (in.toBytes(P::TagValueBin).isEmpty())
            return {};
        w.bytes(tag, in.toBytes(P::TagValueBin));
        break;
    // STLV and any other type cannot be formed from a single property value.
    default:
        return {};
    }
    error = 0;
    return w.data();
}

} // namespace vkkt
