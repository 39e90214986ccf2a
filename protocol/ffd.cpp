/*
 * Holds the fiscal tag dictionary as a sorted compile-time table and builds TLV byte strings from
 * it, parses them back into trees, and renders them as text. TlvWriter appends elements through
 * put(), and its string() method takes length limits from the table. parse() reads the bytes
 * recursively, and it descends only into tags that the table marks as STLV. valueText() picks a
 * number, date, string or hex rendering from the tag's table type, and documentText() walks the
 * parsed tree line by line. The table is reached by binary search through entry(); tagInfo() and
 * allTags() expose it as TagInfo values in the same order, so an index in one is an index in the
 * other.
 */
#include "protocol/ffd.h"

#include "protocol/codepages.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <iterator>

namespace zelmor::ffd {

namespace {

// One row of the dictionary; name is a UTF-8 literal that allTags() turns into a QString once.
struct Entry {
    int tag;
    TagType type;
    int maxLength;
    const char* name; // UTF-8
    // Set only by M(), so only VLN rows built with M() count as money for isMoneyTag() and
    // valueText().
    bool money = false;
};

// Short aliases that keep each table row on one line.
constexpr TagType B = TagType::Byte;
constexpr TagType U16 = TagType::UInt16;
constexpr TagType U32 = TagType::UInt32;
constexpr TagType V = TagType::VLN;
constexpr TagType F = TagType::FVLN;
constexpr TagType Bt = TagType::Bits;
constexpr TagType T = TagType::UnixTime;
constexpr TagType S = TagType::String;
constexpr TagType St = TagType::STLV;
constexpr TagType A = TagType::ByteArray;

// Builds a money row: the type is always VLN and money is true, so the value prints as roubles
// with two decimals.
constexpr Entry M(int tag, int maxLength, const char* name)
{
    return Entry{tag, TagType::VLN, maxLength, name, true};
}

// Formats 1.05 to 1.2. Sorted by tag (checked below), looked up by binary search.
constexpr Entry Table[] = {
    {1, St, 2048, "ОТЧЕТ О РЕГИСТРАЦИИ"},
    {2, St, 2048, "ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ"},
    {3, St, 32768, "КАССОВЫЙ ЧЕК"},
    {4, St, 32768, "БСО"},
    {5, St, 2048, "ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ"},
    {6, St, 2048, "ОТЧЕТ О ЗАКРЫТИИ ФН"},
    {7, St, 512, "ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА"},
    {11, St, 2048, "ОТЧЕТ ОБ ИЗМЕНЕНИИ ПАРАМЕТРОВ РЕГИСТРАЦИИ"},
    {21, St, 2048, "ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ"},
    {31, St, 32768, "КАССОВЫЙ ЧЕК КОРРЕКЦИИ"},
    {41, St, 32768, "БСО КОРРЕКЦИИ"},

    {1001, B, 1, "ПРИЗНАК АВТОМАТИЧЕСКОГО РЕЖИМА"},
    {1002, B, 1, "ПРИЗНАК АВТОНОМНОГО РЕЖИМА"},
    {1005, S, 256, "АДРЕС ОПЕРАТОРА ПЕРЕВОДА"},
    {1008, S, 64, "ТЕЛЕФОН ИЛИ ЭЛЕКТРОННЫЙ АДРЕС ПОКУПАТЕЛЯ"},
    {1009, S, 256, "АДРЕС РАСЧЕТОВ"},
    {1011, B, 1, "ЧАСОВАЯ ЗОНА"},
    {1012, T, 4, "ДАТА, ВРЕМЯ"},
    {1013, S, 20, "ЗАВОДСКОЙ НОМЕР ККТ"},
    {1016, S, 12, "ИНН ОПЕРАТОРА ПЕРЕВОДА"},
    {1017, S, 12, "ИНН ОФД"},
    {1018, S, 12, "ИНН ПОЛЬЗОВАТЕЛЯ"},
    M(1020, 6, "СУММА РАСЧЕТА"),
    {1021, S, 64, "КАССИР"},
    {1022, B, 1, "КОД ОТВЕТА ОФД"},
    {1023, F, 8, "КОЛИЧЕСТВО"},
    {1026, S, 64, "НАИМЕНОВАНИЕ ОПЕРАТОРА ПЕРЕВОДА"},
    {1030, S, 128, "НАИМЕНОВАНИЕ ПРЕДМЕТА РАСЧЕТА"},
    M(1031, 6, "СУММА ПО ЧЕКУ (БСО) НАЛИЧНЫМИ"),
    {1036, S, 20, "НОМЕР АВТОМАТА"},
    {1037, S, 20, "РЕГИСТРАЦИОННЫЙ НОМЕР ККТ"},
    {1038, U32, 4, "НОМЕР СМЕНЫ"},
    {1040, U32, 4, "НОМЕР ФД"},
    {1041, S, 16, "НОМЕР ФН"},
    {1042, U32, 4, "НОМЕР ЧЕКА ЗА СМЕНУ"},
    M(1043, 6, "СТОИМОСТЬ ПРЕДМЕТА РАСЧЕТА"),
    {1044, S, 24, "ОПЕРАЦИЯ ПЛАТЕЖНОГО АГЕНТА"},
    {1046, S, 256, "НАИМЕНОВАНИЕ ОФД"},
    {1048, S, 256, "НАИМЕНОВАНИЕ ПОЛЬЗОВАТЕЛЯ"},
    {1050, B, 1, "ПРИЗНАК ИСЧЕРПАНИЯ РЕСУРСА ФН"},
    {1051, B, 1, "ПРИЗНАК НЕОБХОДИМОСТИ СРОЧНОЙ ЗАМЕНЫ ФН"},
    {1052, B, 1, "ПРИЗНАК ПЕРЕПОЛНЕНИЯ ПАМЯТИ ФН"},
    {1053, B, 1, "ПРИЗНАК ПРЕВЫШЕНИЯ ВРЕМЕНИ ОЖИДАНИЯ ОТВЕТА ОФД"},
    {1054, B, 1, "ПРИЗНАК РАСЧЕТА"},
    {1055, B, 1, "ПРИМЕНЯЕМАЯ СИСТЕМА НАЛОГООБЛОЖЕНИЯ"},
    {1056, B, 1, "ПРИЗНАК ШИФРОВАНИЯ"},
    {1057, Bt, 1, "ПРИЗНАК АГЕНТА"},
    {1059, St, 1024, "ПРЕДМЕТ РАСЧЕТА"},
    {1060, S, 256, "АДРЕС САЙТА ФНС"},
    {1062, Bt, 1, "СИСТЕМЫ НАЛОГООБЛОЖЕНИЯ"},
    {1068, St, 169, "СООБЩЕНИЕ ОПЕРАТОРА ДЛЯ ФН"},
    {1073, S, 19, "ТЕЛЕФОН ПЛАТЕЖНОГО АГЕНТА"},
    {1074, S, 19, "ТЕЛЕФОН ОПЕРАТОРА ПО ПРИЕМУ ПЛАТЕЖЕЙ"},
    {1075, S, 19, "ТЕЛЕФОН ОПЕРАТОРА ПЕРЕВОДА"},
    {1077, A, 6, "ФПД"},
    {1078, A, 18, "ФПО"},
    M(1079, 6, "ЦЕНА ЗА ЕДИНИЦУ ПРЕДМЕТА РАСЧЕТА"),
    M(1081, 6, "СУММА ПО ЧЕКУ (БСО) БЕЗНАЛИЧНЫМИ"),
    M(1082, 6, "СУММА ОПЛАТЫ БЕЗНАЛИЧНЫМИ"),
    {1084, St, 320, "ДОПОЛНИТЕЛЬНЫЙ РЕКВИЗИТ ПОЛЬЗОВАТЕЛЯ"},
    {1085, S, 64, "НАИМЕНОВАНИЕ ДОПОЛНИТЕЛЬНОГО РЕКВИЗИТА ПОЛЬЗОВАТЕЛЯ"},
    {1086, S, 256, "ЗНАЧЕНИЕ ДОПОЛНИТЕЛЬНОГО РЕКВИЗИТА ПОЛЬЗОВАТЕЛЯ"},
    {1097, U32, 4, "КОЛИЧЕСТВО НЕПЕРЕДАННЫХ ФД"},
    {1098, T, 4, "ДАТА ПЕРВОГО ИЗ НЕПЕРЕДАННЫХ ФД"},
    {1101, B, 1, "КОД ПРИЧИНЫ ПЕРЕРЕГИСТРАЦИИ"},
    M(1102, 6, "СУММА НДС ЧЕКА ПО СТАВКЕ 22%"),
    M(1103, 6, "СУММА НДС ЧЕКА ПО СТАВКЕ 10%"),
    M(1104, 6, "СУММА РАСЧЕТА ПО ЧЕКУ С НДС ПО СТАВКЕ 0%"),
    M(1105, 6, "СУММА РАСЧЕТА ПО ЧЕКУ БЕЗ НДС"),
    M(1106, 6, "СУММА НДС ЧЕКА ПО РАСЧ. СТАВКЕ 22/122"),
    M(1107, 6, "СУММА НДС ЧЕКА ПО РАСЧ. СТАВКЕ 10/110"),
    {1108, B, 1, "ПРИЗНАК ККТ ДЛЯ РАСЧЕТОВ ТОЛЬКО В ИНТЕРНЕТ"},
    {1109, B, 1, "ПРИЗНАК РАСЧЕТОВ ЗА УСЛУГИ"},
    {1110, B, 1, "ПРИЗНАК АС БСО"},
    {1111, U32, 4, "ОБЩЕЕ КОЛИЧЕСТВО ФД ЗА СМЕНУ"},
    {1116, U32, 4, "НОМЕР ПЕРВОГО НЕПЕРЕДАННОГО ДОКУМЕНТА"},
    {1117, S, 64, "АДРЕС ЭЛЕКТРОННОЙ ПОЧТЫ ОТПРАВИТЕЛЯ ЧЕКА"},
    {1118, U32, 4, "КОЛИЧЕСТВО КАССОВЫХ ЧЕКОВ (БСО) ЗА СМЕНУ"},
    {1125, B, 1, "ПРИЗНАК РАСЧЕТА В СЕТИ «ИНТЕРНЕТ»"},
    {1126, B, 1, "ПРИЗНАК ПРОВЕДЕНИЯ ЛОТЕРЕИ"},
    {1129, St, 116, "СЧЕТЧИКИ ОПЕРАЦИЙ «ПРИХОД»"},
    {1130, St, 116, "СЧЕТЧИКИ ОПЕРАЦИЙ «ВОЗВРАТ ПРИХОДА»"},
    {1131, St, 116, "СЧЕТЧИКИ ОПЕРАЦИЙ «РАСХОД»"},
    {1132, St, 116, "СЧЕТЧИКИ ОПЕРАЦИЙ «ВОЗВРАТ РАСХОДА»"},
    {1133, St, 396, "СЧЕТЧИКИ ОПЕРАЦИЙ ПО ЧЕКАМ КОРРЕКЦИИ (БСО КОРРЕКЦИИ)"},
    {1134, U32, 4, "КОЛИЧЕСТВО ЧЕКОВ (БСО) СО ВСЕМИ ПРИЗНАКАМИ РАСЧЕТОВ"},
    {1135, U32, 4, "КОЛИЧЕСТВО ЧЕКОВ (БСО) ПО ПРИЗНАКУ РАСЧЕТОВ"},
    M(1136, 8, "ИТОГОВАЯ СУММА В ЧЕКАХ (БСО) НАЛИЧНЫМИ"),
    M(1138, 8, "ИТОГОВАЯ СУММА В ЧЕКАХ (БСО) БЕЗНАЛИЧНЫМИ"),
    M(1139, 8, "СУММА НДС ПО СТАВКЕ 22%"),
    M(1140, 8, "СУММА НДС ПО СТАВКЕ 10%"),
    M(1141, 8, "СУММА НДС ПО РАСЧ. СТАВКЕ 22/122"),
    M(1142, 8, "СУММА НДС ПО РАСЧ. СТАВКЕ 10/110"),
    M(1143, 8, "СУММА РАСЧЕТОВ С НДС ПО СТАВКЕ 0%"),
    {1144, U32, 4, "КОЛИЧЕСТВО ЧЕКОВ КОРРЕКЦИИ (БСО КОРРЕКЦИИ)"},
    {1145, St, 100, "СЧЕТЧИКИ КОРРЕКЦИЙ «ПРИХОД»"},
    {1146, St, 100, "СЧЕТЧИКИ КОРРЕКЦИЙ «РАСХОД»"},
    {1157, St, 708, "СЧЕТЧИКИ ИТОГОВ ФН"},
    {1158, St, 708, "СЧЕТЧИКИ ИТОГОВ НЕПЕРЕДАННЫХ ФД"},
    {1162, A, 32, "КОД ТОВАРНОЙ НОМЕНКЛАТУРЫ"},
    {1163, St, 1024, "КОД ТОВАРА"},
    {1171, S, 19, "ТЕЛЕФОН ПОСТАВЩИКА"},
    {1173, B, 1, "ТИП КОРРЕКЦИИ"},
    {1174, St, 292, "ОСНОВАНИЕ ДЛЯ КОРРЕКЦИИ"},
    {1177, S, 256, "ОПИСАНИЕ КОРРЕКЦИИ"},
    {1178, T, 4, "ДАТА СОВЕРШЕНИЯ КОРРЕКТИРУЕМОГО РАСЧЕТА"},
    {1179, S, 32, "НОМЕР ПРЕДПИСАНИЯ НАЛОГОВОГО ОРГАНА"},
    M(1183, 8, "СУММА РАСЧЕТОВ БЕЗ НДС"),
    {1187, S, 256, "МЕСТО РАСЧЕТОВ"},
    {1188, S, 8, "ВЕРСИЯ ККТ"},
    {1189, B, 1, "ВЕРСИЯ ФФД ККТ"},
    {1190, B, 1, "ВЕРСИЯ ФФД ФН"},
    {1191, S, 64, "ДОПОЛНИТЕЛЬНЫЙ РЕКВИЗИТ ПРЕДМЕТА РАСЧЕТА"},
    {1192, S, 16, "ДОПОЛНИТЕЛЬНЫЙ РЕКВИЗИТ ЧЕКА (БСО)"},
    {1193, B, 1, "ПРИЗНАК ПРОВЕДЕНИЯ АЗАРТНЫХ ИГР"},
    {1194, St, 708, "СЧЕТЧИКИ ИТОГОВ СМЕНЫ"},
    {1197, S, 16, "ЕДИНИЦА ИЗМЕРЕНИЯ ПРЕДМЕТА РАСЧЕТА"},
    M(1198, 6, "РАЗМЕР НДС ЗА ЕДИНИЦУ ПРЕДМЕТА РАСЧЕТА"),
    {1199, B, 1, "СТАВКА НДС"},
    M(1200, 6, "СУММА НДС ЗА ПРЕДМЕТ РАСЧЕТА"),
    M(1201, 8, "ОБЩАЯ ИТОГОВАЯ СУММА В ЧЕКАХ (БСО)"),
    {1203, S, 12, "ИНН КАССИРА"},
    {1205, Bt, 4, "КОДЫ ПРИЧИН ИЗМЕНЕНИЯ СВЕДЕНИЙ О ККТ"},
    {1206, Bt, 1, "СООБЩЕНИЕ ОПЕРАТОРА"},
    {1207, B, 1, "ПРИЗНАК ТОРГОВЛИ ПОДАКЦИЗНЫМИ ТОВАРАМИ"},
    {1208, S, 256, "САЙТ ЧЕКОВ"},
    {1209, B, 1, "ВЕРСИЯ ФФД"},
    {1212, B, 1, "ПРИЗНАК ПРЕДМЕТА РАСЧЕТА"},
    {1213, U16, 2, "РЕСУРС КЛЮЧЕЙ ФП"},
    {1214, B, 1, "ПРИЗНАК СПОСОБА РАСЧЕТА"},
    M(1215, 6, "СУММА ПО ЧЕКУ (БСО) ПРЕДОПЛАТОЙ (ЗАЧЕТОМ АВАНСА)"),
    M(1216, 6, "СУММА ПО ЧЕКУ (БСО) ПОСТОПЛАТОЙ (В КРЕДИТ)"),
    M(1217, 6, "СУММА ПО ЧЕКУ (БСО) ВСТРЕЧНЫМ ПРЕДОСТАВЛЕНИЕМ"),
    M(1218, 8, "ИТОГОВАЯ СУММА В ЧЕКАХ (БСО) ПРЕДОПЛАТАМИ (АВАНСАМИ)"),
    M(1219, 8, "ИТОГОВАЯ СУММА В ЧЕКАХ (БСО) ПОСТОПЛАТАМИ (КРЕДИТАМИ)"),
    M(1220, 8, "ИТОГОВАЯ СУММА В ЧЕКАХ (БСО) ВСТРЕЧНЫМИ ПРЕДОСТАВЛЕНИЯМИ"),
    {1221, B, 1, "ПРИЗНАК УСТАНОВКИ ПРИНТЕРА В АВТОМАТЕ"},
    {1222, Bt, 1, "ПРИЗНАК АГЕНТА ПО ПРЕДМЕТУ РАСЧЕТА"},
    {1223, St, 512, "ДАННЫЕ АГЕНТА"},
    {1224, St, 512, "ДАННЫЕ ПОСТАВЩИКА"},
    {1225, S, 256, "НАИМЕНОВАНИЕ ПОСТАВЩИКА"},
    {1226, S, 12, "ИНН ПОСТАВЩИКА"},
    {1227, S, 256, "ПОКУПАТЕЛЬ"},
    {1228, S, 12, "ИНН ПОКУПАТЕЛЯ"},
    M(1229, 6, "АКЦИЗ"),
    {1230, S, 3, "КОД СТРАНЫ ПРОИСХОЖДЕНИЯ ТОВАРА"},
    {1231, S, 32, "НОМЕР ТАМОЖЕННОЙ ДЕКЛАРАЦИИ"},
    {1232, St, 100, "СЧЕТЧИКИ КОРРЕКЦИЙ «ВОЗВРАТ ПРИХОДА»"},
    {1233, St, 100, "СЧЕТЧИКИ КОРРЕКЦИЙ «ВОЗВРАТ РАСХОДА»"},
    {1234, St, 1024, "СВЕДЕНИЯ ОБО ВСЕХ ОПЛАТАХ ПО ЧЕКУ БЕЗНАЛИЧНЫМИ"},
    {1235, St, 512, "СВЕДЕНИЯ ОБ ОПЛАТЕ БЕЗНАЛИЧНЫМИ"},
    {1236, B, 1, "ПРИЗНАК СПОСОБА ОПЛАТЫ БЕЗНАЛИЧНЫМИ"},
    {1237, S, 256, "ИДЕНТИФИКАТОРЫ БЕЗНАЛИЧНОЙ ОПЛАТЫ"},
    {1238, S, 256, "ДОПОЛНИТЕЛЬНЫЕ СВЕДЕНИЯ О БЕЗНАЛИЧНОЙ ОПЛАТЕ"},
    {1243, S, 10, "ДАТА РОЖДЕНИЯ ПОКУПАТЕЛЯ"},
    {1244, S, 3, "ГРАЖДАНСТВО"},
    {1245, S, 2, "КОД ВИДА ДОКУМЕНТА, УДОСТОВЕРЯЮЩЕГО ЛИЧНОСТЬ"},
    {1246, S, 64, "ДАННЫЕ ДОКУМЕНТА, УДОСТОВЕРЯЮЩЕГО ЛИЧНОСТЬ"},
    {1254, S, 256, "АДРЕС ПОКУПАТЕЛЯ"},
    {1256, St, 1024, "СВЕДЕНИЯ О ПОКУПАТЕЛЕ"},
    {1260, St, 512, "ОТРАСЛЕВОЙ РЕКВИЗИТ ПРЕДМЕТА РАСЧЕТА"},
    {1261, St, 512, "ОТРАСЛЕВОЙ РЕКВИЗИТ ЧЕКА"},
    {1262, S, 3, "ИДЕНТИФИКАТОР ФОИВ"},
    {1263, S, 10, "ДАТА ДОКУМЕНТА ОСНОВАНИЯ"},
    {1264, S, 32, "НОМЕР ДОКУМЕНТА ОСНОВАНИЯ"},
    {1265, S, 256, "ЗНАЧЕНИЕ ОТРАСЛЕВОГО РЕКВИЗИТА"},
    {1270, St, 144, "ОПЕРАЦИОННЫЙ РЕКВИЗИТ ЧЕКА"},
    {1271, B, 1, "ИДЕНТИФИКАТОР ОПЕРАЦИИ"},
    {1272, S, 64, "ДАННЫЕ ОПЕРАЦИИ"},
    {1273, T, 4, "ДАТА, ВРЕМЯ ОПЕРАЦИИ"},
    {1274, S, 32, "ДОПОЛНИТЕЛЬНЫЙ РЕКВИЗИТ ОР"},
    {1275, A, 32, "ДОПОЛНИТЕЛЬНЫЕ ДАННЫЕ ОР"},
    {1276, S, 32, "ДОПОЛНИТЕЛЬНЫЙ РЕКВИЗИТ ООС"},
    {1277, A, 32, "ДОПОЛНИТЕЛЬНЫЕ ДАННЫЕ ООС"},
    {1278, S, 32, "ДОПОЛНИТЕЛЬНЫЙ РЕКВИЗИТ ОЗС"},
    {1279, A, 32, "ДОПОЛНИТЕЛЬНЫЕ ДАННЫЕ ОЗС"},
    {1280, S, 32, "ДОПОЛНИТЕЛЬНЫЙ РЕКВИЗИТ ОТР"},
    {1281, A, 32, "ДОПОЛНИТЕЛЬНЫЕ ДАННЫЕ ОТР"},
    {1282, S, 32, "ДОПОЛНИТЕЛЬНЫЙ РЕКВИЗИТ ОЗФН"},
    {1283, A, 32, "ДОПОЛНИТЕЛЬНЫЕ ДАННЫЕ ОЗФН"},
    {1290, Bt, 4, "ПРИЗНАКИ УСЛОВИЙ ПРИМЕНЕНИЯ ККТ"},
    {1291, St, 48, "ДРОБНОЕ КОЛИЧЕСТВО МАРКИРОВАННОГО ТОВАРА"},
    {1292, S, 32, "ДРОБНАЯ ЧАСТЬ"},
    {1293, V, 8, "ЧИСЛИТЕЛЬ"},
    {1294, V, 8, "ЗНАМЕНАТЕЛЬ"},
    {1300, S, 30, "КТ Н"},
    {1301, V, 8, "КТ EAN-8"},
    {1302, V, 8, "КТ EAN-13"},
    {1303, V, 8, "КТ ITF-14"},
    {1304, S, 38, "КТ GS1.0"},
    {1305, S, 200, "КТ GS1.M"},
    {1306, S, 38, "КТ КМК"},
    {1307, S, 20, "КТ МИ"},
    {1308, S, 23, "КТ ЕГАИС-2.0"},
    {1309, S, 14, "КТ ЕГАИС-3.0"},

    {2000, S, 256, "КОД МАРКИРОВКИ"},
    {2003, B, 1, "ПЛАНИРУЕМЫЙ СТАТУС ТОВАРА"},
    {2004, Bt, 1, "РЕЗУЛЬТАТ ПРОВЕРКИ КМ"},
    {2005, Bt, 1, "РЕЗУЛЬТАТЫ ОБРАБОТКИ ЗАПРОСА"},
    {2007, St, 1024, "ДАННЫЕ О МАРКИРОВАННОМ ТОВАРЕ"},
    {2100, B, 1, "ТИП КОДА МАРКИРОВКИ"},
    {2101, S, 44, "ИДЕНТИФИКАТОР ТОВАРА"},
    {2102, B, 1, "РЕЖИМ ОБРАБОТКИ КОДА МАРКИРОВКИ"},
    {2104, U32, 4, "КОЛИЧЕСТВО НЕПЕРЕДАННЫХ УВЕДОМЛЕНИЙ"},
    {2105, B, 1, "КОДЫ ОБРАБОТКИ ЗАПРОСА"},
    {2106, Bt, 1, "РЕЗУЛЬТАТ ПРОВЕРКИ СВЕДЕНИЙ О ТОВАРЕ"},
    {2107, B, 1, "РЕЗУЛЬТАТЫ ПРОВЕРКИ ТОВАРОВ"},
    {2108, B, 1, "МЕРА КОЛИЧЕСТВА ПРЕДМЕТА РАСЧЕТА"},
    {2109, B, 1, "ОТВЕТ ОИСМ О СТАТУСЕ ТОВАРА"},
    {2110, B, 1, "ПРИСВОЕННЫЙ СТАТУС ТОВАРА"},
    {2111, B, 1, "КОДЫ ОБРАБОТКИ УВЕДОМЛЕНИЯ"},
    {2112, Bt, 1, "ПРИЗНАК НЕКОРРЕКТНЫХ КОДОВ МАРКИРОВКИ"},
    {2113, Bt, 1, "ПРИЗНАК НЕКОРРЕКТНЫХ ЗАПРОСОВ И УВЕДОМЛЕНИЙ"},
    {2114, T, 4, "ДАТА И ВРЕМЯ ЗАПРОСА"},
};

// Runs at compile time through the static_assert, so a row inserted out of order or a duplicated
// tag stops the build rather than breaking lower_bound in entry().
constexpr bool sortedUnique()
{
    for (size_t i = 1; i < std::size(Table); ++i)
        if (Table[i - 1].tag >= Table[i].tag)
            return false;
    return true;
}
static_assert(sortedUnique(), "the tag table must stay sorted by tag for the binary search");

// Binary search over the sorted table; lower_bound gives the first row whose tag is not less than
// the one asked for, and the exact match is then checked, so an unknown tag gives nullptr rather
// than its neighbour.
const Entry* entry(int tag)
{
    const auto* it = std::lower_bound(std::begin(Table), std::end(Table), tag,
                                      [](const Entry& e, int t) { return e.tag < t; });
    return it != std::end(Table) && it->tag == tag ? it : nullptr;
}

// Decides whether parseInto() descends into a value; unknown tags are never treated as containers.
bool isStlv(int tag)
{
    const Entry* e = entry(tag);
    return e && e->type == TagType::STLV;
}

// Reads at most the first 8 bytes, from the last one backwards, so bytes 34 12 give 0x1234. An
// empty value gives 0, and bytes past the eighth are ignored.
quint64 littleEndian(const QByteArray& v)
{
    quint64 n = 0;
    const qsizetype len = std::min<qsizetype>(v.size(), 8);
    for (qsizetype i = len - 1; i >= 0; --i)
        n = (n << 8) | quint8(v[i]);
    return n;
}

// Writes exactly count bytes, lowest first. Higher bytes of v that do not fit are dropped, so
// littleEndianBytes(0x1234, 1) gives the single byte 34.
QByteArray littleEndianBytes(quint64 v, int count)
{
    QByteArray b(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i, v >>= 8)
        b[i] = char(v & 0xFF);
    return b;
}

// The smallest byte count, between 1 and 8, that holds v: 0 and 255 need 1, 256 and 0x1234 need 2.
// Zero still takes one byte, so a VLN is never empty.
int fewestBytes(quint64 v)
{
    int n = 1;
    while (n < 8 && (v >> (8 * n)) != 0)
        ++n;
    return n;
}

// Reads d[i] and d[i + 1] without bounds checks; parseInto() first makes sure at least 4 bytes
// remain.
quint16 u16At(const QByteArray& d, qsizetype i)
{
    return quint16(quint8(d[i]) | (quint8(d[i + 1]) << 8));
}

// `levels`: the STLVs around `data`.
bool parseInto(const QByteArray& data, int levels, QVector<Tlv>& out)
{
    // Each loop pass consumes one whole element, and an input that ends exactly on an element
    // boundary returns true; an empty input gives an empty list.
    qsizetype pos = 0;
    while (pos < data.size()) {
        // Fewer than 4 bytes left cannot hold a tag and a length, so trailing bytes make the whole
        // input malformed.
        if (data.size() - pos < 4)
            return false;
        Tlv t;
        t.tag = u16At(data, pos);
        const qsizetype len = u16At(data, pos + 2);
        pos += 4;
        // A declared length running past the end of the buffer fails instead of being cut short.
        // For example, a length of 12 with 10 bytes left fails.
        if (len > data.size() - pos)
            return false;
        t.value = data.mid(pos, len);
        pos += len;
        // The top level is levels 0, and each STLV passes levels + 1 to its children, so STLVs may
        // sit at levels 0 to MaxDepth - 1 and one more is refused. A malformed child fails the
        // parent and, in turn, the whole parse.
        if (isStlv(t.tag) && (levels >= MaxDepth || !parseInto(t.value, levels + 1, t.children)))
            return false;
        out.append(std::move(t));
    }
    return true;
}

// A whole number of minor units with the point `decimals` digits from the right.
QString withDecimals(quint64 minor, int decimals)
{
    // Pads with zeros so that at least one digit stays left of the point. withDecimals(5, 2) pads
    // "5" to "005" and gives "0.05"; withDecimals(12345, 2) gives "123.45"; a decimals value of 0
    // or less gives the plain number.
    QString digits = QString::number(minor);
    if (decimals <= 0)
        return digits;
    if (digits.size() <= decimals)
        digits = QString(decimals + 1 - digits.size(), QLatin1Char('0')) + digits;
    digits.insert(digits.size() - decimals, QLatin1Char('.'));
    return digits;
}

// Upper-case hex with blanks between bytes, for example "0A FF". An empty value gives an empty
// string.
QString hexText(const QByteArray& v)
{
    return QString::fromLatin1(v.toHex(' ').toUpper());
}

// Depth-first rendering: an STLV gives a line with its name only, then its children indented by
// two more blanks through recursion; every other element gets ": " and valueText().
void appendLines(const QVector<Tlv>& items, int indent, bool showTags, QStringList& lines)
{
    const QString pad(indent, QLatin1Char(' '));
    for (const Tlv& t : items) {
        QString line = pad;
        if (showTags)
            line += QStringLiteral("(%1) ").arg(t.tag);
        line += tagName(t.tag);
        if (isStlv(t.tag)) {
            lines << line;
            appendLines(t.children, indent + 2, showTags, lines);
        } else {
            lines << line + QStringLiteral(": ") + valueText(t);
        }
    }
}

} // namespace

// Converts the table row's position into an index into allTags(), which relies on both having the
// same order.
const TagInfo* tagInfo(int tag)
{
    const Entry* e = entry(tag);
    return e ? &allTags()[e - std::begin(Table)] : nullptr;
}

// Built on first use by a function-local static, which C++ initialises once even with concurrent
// callers; after that, the returned reference and the pointers from tagInfo() stay valid.
const QVector<TagInfo>& allTags()
{
    // Same order as the table, so an entry's index is its index here.
    static const QVector<TagInfo> tags = [] {
        QVector<TagInfo> v;
        v.reserve(qsizetype(std::size(Table)));
        for (const Entry& e : Table)
            v.append(TagInfo{e.tag, e.type, e.maxLength, QString::fromUtf8(e.name)});
        return v;
    }();
    return tags;
}

// Unknown tags still get a readable label that includes their number, so documentText() never
// shows a blank name.
QString tagName(int tag)
{
    const TagInfo* info = tagInfo(tag);
    return info ? info->name : QStringLiteral("ТЕГ %1").arg(tag);
}

// True only for rows built with M(); other VLN tags, such as 1293, print as plain integers.
bool isMoneyTag(int tag)
{
    const Entry* e = entry(tag);
    return e && e->money;
}

// Every writer method ends here: a 2-byte tag, then a 2-byte length, then the value, all
// little-endian. Tag 1018 with a 12-byte value starts with FA 03 0C 00.
TlvWriter& TlvWriter::put(int tag, const QByteArray& value)
{
    // The length field has 16 bits, so a longer value is cut to 65535 bytes, and the stored length
    // always matches the bytes appended.
    const qsizetype len = std::min<qsizetype>(value.size(), 0xFFFF);
    m_data += littleEndianBytes(quint16(tag), 2);
    m_data += littleEndianBytes(quint64(len), 2);
    m_data += value.left(len);
    return *this;
}

TlvWriter& TlvWriter::byte(int tag, quint8 v)
{
    return put(tag, littleEndianBytes(v, 1));
}

TlvWriter& TlvWriter::u16(int tag, quint16 v)
{
    return put(tag, littleEndianBytes(v, 2));
}

TlvWriter& TlvWriter::u32(int tag, quint32 v)
{
    return put(tag, littleEndianBytes(v, 4));
}

TlvWriter& TlvWriter::vln(int tag, quint64 v)
{
    // Uses the fewest bytes that hold v: vln(1020, 12345) stores 39 30, which reads back as 12345
    // and is shown as "123.45".
    return put(tag, littleEndianBytes(v, fewestBytes(v)));
}

TlvWriter& TlvWriter::fvln(int tag, qint64 mantissa, int decimals)
{
    // A negative mantissa becomes 0 and decimals is limited to 0..255 to fit the first byte.
    // fvln(1023, 1500, 3) stores 03 DC 05, which valueText() shows as "1.500".
    const quint64 m = mantissa < 0 ? 0 : quint64(mantissa);
    return put(tag, littleEndianBytes(quint64(std::clamp(decimals, 0, 255)), 1) + littleEndianBytes(m, fewestBytes(m)));
}

TlvWriter& TlvWriter::unixTime(int tag, const QDateTime& wallClock)
{
    // The register keeps no time zone: its local date and time are written as if they were UTC.
    const qint64 secs = QDateTime(wallClock.date(), wallClock.time(), Qt::UTC).toSecsSinceEpoch();
    // Seconds outside what 4 unsigned bytes can hold are clamped, so a time before 1970 is written
    // as 0. toDateTime() undoes the as-if-UTC step, so a wall clock of 12:00 comes back as 12:00
    // local.
    return put(tag, littleEndianBytes(quint64(std::clamp<qint64>(secs, 0, 0xFFFFFFFF)), 4));
}

TlvWriter& TlvWriter::string(int tag, const QString& text)
{
    // No element at all is written for empty text, so an optional string tag is simply absent from
    // the document.
    if (text.isEmpty())
        return *this;
    QByteArray b = UnicodeToCp866(text);
    // The cut is applied to the encoded CP866 bytes, which is the unit maxLength counts. Tags
    // unknown to the dictionary are limited only by put()'s 65535 bytes.
    if (const TagInfo* info = tagInfo(tag); info && info->maxLength > 0)
        b.truncate(info->maxLength);
    return put(tag, b);
}

TlvWriter& TlvWriter::bytes(int tag, const QByteArray& v)
{
    return put(tag, v);
}

// The inner writer's bytes become the value unchanged, so nested STLVs are built inside out.
TlvWriter& TlvWriter::stlv(int tag, const TlvWriter& inner)
{
    return put(tag, inner.data());
}

// Appended without any framing or check; the caller must supply whole, correctly framed elements,
// or parse() will later reject the result.
TlvWriter& TlvWriter::raw(const QByteArray& tlv)
{
    m_data += tlv;
    return *this;
}

// All or nothing: a malformed element anywhere gives nullopt, never a partial list.
std::optional<QVector<Tlv>> parse(const QByteArray& data)
{
    QVector<Tlv> out;
    if (!parseInto(data, 0, out))
        return std::nullopt;
    return out;
}

// Checks each element before its children, so a tag at the top level is found before a deeper one
// that comes earlier in the list. The pointer points into items and is valid only while items is
// not changed.
const Tlv* find(const QVector<Tlv>& items, int tag)
{
    for (const Tlv& t : items) {
        if (t.tag == tag)
            return &t;
        if (const Tlv* inner = find(t.children, tag))
            return inner;
    }
    return nullptr;
}

quint64 toUInt(const Tlv& t)
{
    return littleEndian(t.value);
}

QString toString(const Tlv& t)
{
    return Cp866ToUnicode(t.value);
}

QDateTime toDateTime(const Tlv& t)
{
    // The stored seconds are read as UTC and then relabelled as local time with the same date and
    // time, which reverses unixTime().
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(qint64(toUInt(t)), Qt::UTC);
    return QDateTime(utc.date(), utc.time(), Qt::LocalTime);
}

QString valueText(const Tlv& t)
{
    // The fiscal sign is the number a reader compares with the register's display.
    if (t.tag == 1077) {
        // The last four bytes are read big-endian, unlike the other integers here; a value shorter
        // than four bytes uses all its bytes.
        const QByteArray last = t.value.right(4);
        quint32 n = 0;
        for (char c : last)
            n = (n << 8) | quint8(c);
        return QString::number(n);
    }
    const TagInfo* info = tagInfo(t.tag);
    if (!info)
        return hexText(t.value);
    switch (info->type) {
    case TagType::Byte:
    case TagType::UInt16:
    case TagType::UInt32:
    case TagType::Bits:
        return QString::number(toUInt(t));
    case TagType::VLN:
        // Money amounts are in kopecks, so 12345 is shown as "123.45".
        return isMoneyTag(t.tag) ? withDecimals(toUInt(t), 2) : QString::number(toUInt(t));
    case TagType::FVLN:
        // An empty FVLN has no decimal-places byte, so it is shown as empty rather than read out
        // of range.
        if (t.value.isEmpty())
            return QString();
        // Byte 0 is the number of decimal places and the rest is the mantissa, so 02 7B 00 gives
        // 123 with 2 places, "1.23".
        return withDecimals(littleEndian(t.value.mid(1)), quint8(t.value[0]));
    case TagType::UnixTime:
        return toDateTime(t).toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    case TagType::String:
        return toString(t);
    case TagType::STLV:
        // Containers have no value of their own; appendLines() prints their children instead.
        return QString();
    case TagType::ByteArray:
        break;
    }
    return hexText(t.value);
}

// Malformed input gives an empty string rather than partial text, because parse() is all or
// nothing.
QString documentText(const QByteArray& tlv, bool showTags)
{
    const auto items = parse(tlv);
    if (!items)
        return QString();
    QStringList lines;
    appendLines(*items, 0, showTags, lines);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace zelmor::ffd
