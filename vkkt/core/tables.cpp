/*
 * Defines the device's settings tables and stores their values. Builder helpers make field and
 * table definitions with ranges and defaults. tableDefinitions assembles the set for a model, adds
 * the FN-only tables when the profile has an FN, and trims and renumbers tables according to the
 * profile's layout. TableStore keeps only the values that differ from their defaults, keyed by
 * table, row and field. It follows linked cells to the cell that keeps the value, checks every
 * write against the field's type and range, and round-trips stored values through JSON under keys
 * such as "18.1.7".
 */
#include "vkkt/core/tables.h"

#include "vkkt/core/profiles.h"

#include <QJsonValue>
#include <QStringList>

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>

namespace vkkt {

namespace {

// Upper bounds for two-byte and four-byte unsigned fields.
constexpr qint64 U16 = 0xFFFF;
constexpr qint64 U32 = 0xFFFFFFFFLL;
// JSON numbers are doubles: larger values are saved as decimal text.
constexpr qint64 JsonExactLimit = qint64(1) << 53;

// A numeric field: min and max are the inclusive range that normalized enforces, and size is not
// consulted for numbers in this file. The default is stored as a qlonglong, so defaultValue reads
// it back with toLongLong.
FieldDef num(const char* name, int size, qint64 min, qint64 max, qint64 def)
{
    FieldDef f;
    f.name = QString::fromUtf8(name);
    f.isString = false;
    f.size = size;
    f.min = min;
    f.max = max;
    f.defaultValue = qlonglong(def);
    return f;
}

// byte and flag are one-byte shorthands; a flag accepts only 0 or 1.
FieldDef byte(const char* name, qint64 min, qint64 max, qint64 def) { return num(name, 1, min, max, def); }
FieldDef flag(const char* name, qint64 def) { return num(name, 1, 0, 1, def); }

// A text field: size caps its length in QString characters when a value is written; min and max
// stay 0 and are never consulted for strings.
FieldDef str(const char* name, int size, const char* def = "")
{
    FieldDef f;
    f.name = QString::fromUtf8(name);
    f.isString = true;
    f.size = size;
    f.min = 0;
    f.max = 0;
    f.defaultValue = QString::fromUtf8(def);
    return f;
}

// The table-level writeAccess defaults to 1. Tables 10 and 20 pass 2, and tableDefinitions can set
// single fields of table 10 back to 1.
TableDef table(int number, const char* name, int rows, QVector<FieldDef> fields, int writeAccess = 1)
{
    TableDef t;
    t.number = number;
    t.name = QString::fromUtf8(name);
    t.rows = rows;
    t.fields = std::move(fields);
    t.writeAccess = writeAccess;
    return t;
}

// Four one-byte fields of an IPv4 address, first octet first.
void addOctets(QVector<FieldDef>& fields, const char* prefix, std::array<int, 4> defaults)
{
    for (int i = 0; i < 4; ++i) {
        // The names come out as the prefix followed by ", БАЙТ 1" through ", БАЙТ 4", so the four
        // octets of one address are consecutive fields.
        const QByteArray name = QByteArray(prefix) + ", БАЙТ " + QByteArray::number(i + 1);
        fields.append(byte(name.constData(), 0, 255, defaults[size_t(i)]));
    }
}

// Row defaults for the operators table. Field 2 names row 30 the administrator and every other row
// by its number, so row 5 gives "КАССИР 5". An invalid QVariant hands the choice back to the
// field's own default.
QVariant operatorDefault(int row, int field)
{
    if (field == 1)
        return qlonglong(row); // password = operator number until changed
    if (field == 2)
        return row == 30 ? QStringLiteral("СИС. АДМИНИСТРАТОР") : QStringLiteral("КАССИР %1").arg(row);
    return {};
}

// Rows 1 to 10 take their names from the list in order; any other row or field falls back to the
// field default.
QVariant operationNameDefault(int row, int field)
{
    static const char* const names[] = {"ПРИХОД", "ВОЗВРАТ ПРИХОДА", "РАСХОД", "ВОЗВРАТ РАСХОДА", "ВНЕСЕНИЕ",
                                        "ВЫПЛАТА", "СТОРНО", "СКИДКА", "НАДБАВКА", "ЧЕК АННУЛИРОВАН"};
    if (field == 1 && row >= 1 && row <= int(std::size(names)))
        return QString::fromUtf8(names[row - 1]);
    return {};
}

// Field 1 names the payment type, and rows without a fixed name become "ВИД ОПЛАТЫ n". Field 2
// maps each row to an FN kind: row 1 gives 1, rows 14, 15 and 16 give 3, 4 and 5, and all others
// give 2.
QVariant paymentDefault(int row, int field)
{
    if (field == 1) {
        switch (row) {
        case 1: return QStringLiteral("НАЛИЧНЫМИ");
        case 2: return QStringLiteral("КАРТОЙ");
        case 3: return QStringLiteral("ЭЛЕКТРОННЫМИ");
        case 14: return QStringLiteral("ПРЕДОПЛАТА (АВАНС)");
        case 15: return QStringLiteral("ПОСТОПЛАТА (КРЕДИТ)");
        case 16: return QStringLiteral("ВСТРЕЧНОЕ ПРЕДОСТАВЛЕНИЕ");
        default: return QStringLiteral("ВИД ОПЛАТЫ %1").arg(row);
        }
    }
    if (field == 2) {
        // The FN keeps totals in five kinds: cash, electronic, advance, credit, counter-provision.
        switch (row) {
        case 1: return qlonglong(1);
        case 14: return qlonglong(3);
        case 15: return qlonglong(4);
        case 16: return qlonglong(5);
        default: return qlonglong(2);
        }
    }
    return {};
}

// Rates are in hundredths of a percent, and row n takes entry n-1. For example, row 5 gives 2200
// and "НДС 22/122", and row 4 gives 0 under its own name.
QVariant taxDefault(int row, int field)
{
    struct Rate {
        int hundredths;
        const char* name;
    };
    static const Rate rates[] = {{2200, "НДС 22%"},    {1000, "НДС 10%"},    {0, "НДС 0%"},
                                 {0, "БЕЗ НДС"},       {2200, "НДС 22/122"}, {1000, "НДС 10/110"},
                                 {500, "НДС 5%"},      {700, "НДС 7%"},      {500, "НДС 5/105"},
                                 {700, "НДС 7/107"}};
    if (row < 1 || row > int(std::size(rates)))
        return {};
    if (field == 1)
        return qlonglong(rates[row - 1].hundredths);
    if (field == 2)
        return QString::fromUtf8(rates[row - 1].name);
    return {};
}

// Each department row is named by its number, so row 3 gives "ОТДЕЛ 3".
QVariant departmentDefault(int row, int field)
{
    if (field == 1)
        return QStringLiteral("ОТДЕЛ %1").arg(row);
    return {};
}

// Fields are numbered from 1 in the order listed, because field lookups use index number minus
// one; inserting or moving a field renumbers every later one.
TableDef table1()
{
    return table(1, "Тип и режим кассы", 1,
                 {
                     byte("НОМЕР КАССЫ В МАГАЗИНЕ", 1, 99, 1),
                     flag("АВТОМАТИЧЕСКОЕ ОБНУЛЕНИЕ НАЛИЧНОСТИ", 1),
                     flag("ЗВУКОВОЙ СИГНАЛ", 1),
                     flag("АВТОМАТИЧЕСКАЯ ОТРЕЗКА ЧЕКА", 1),
                     flag("ТИП ОТРЕЗКИ (0 ПОЛНАЯ, 1 НЕПОЛНАЯ)", 1),
                     flag("ОТКРЫТИЕ ДЕНЕЖНОГО ЯЩИКА ПРИ ЗАКРЫТИИ ЧЕКА", 1),
                     flag("ПЕЧАТЬ ЕДИНИЧНОГО КОЛИЧЕСТВА", 0),
                     flag("ПЕЧАТЬ НЕОБНУЛЯЕМОЙ СУММЫ", 1),
                     byte("ПЕЧАТЬ КЛИШЕ (0 НЕТ, 1 В НАЧАЛЕ, 2 В КОНЦЕ ЧЕКА)", 0, 2, 1),
                     flag("ПЕЧАТЬ РЕКЛАМНОГО ТЕКСТА", 1),
                     flag("ПЕЧАТЬ ОТДЕЛОВ В ЧЕКЕ", 0),
                     byte("СТРОК ПРОТЯЖКИ ПЕРЕД ОТРЕЗКОЙ", 0, 20, 4),
                     flag("ПРОДОЛЖЕНИЕ ПЕЧАТИ ПОСЛЕ ЗАПРАВКИ ЛЕНТЫ", 1),
                     flag("ПЕЧАТЬ НАИМЕНОВАНИЯ ВИДА ОПЛАТЫ", 1),
                     flag("СЖАТЫЙ ШРИФТ", 0),
                     byte("ФОРМА ПЕЧАТИ ЧЕКА (1 КЛАССИЧЕСКАЯ, 3 КОМПАКТНАЯ)", 0, 3, 1),
                     flag("ПЕЧАТЬ ИМЕНИ КАССИРА", 1),
                     flag("НАЧИСЛЕНИЕ НАЛОГОВ (0 НА ОПЕРАЦИЮ, 1 НА ИТОГ)", 0),
                     flag("ПЕЧАТЬ НАЛОГОВ В ЧЕКЕ", 1),
                     byte("ОКРУГЛЕНИЕ ИТОГА ЧЕКА (0 НЕТ, 1 ДО 10 КОП., 2 ДО РУБЛЯ)", 0, 2, 0),
                     flag("ОТЧЕТ ПО ОТДЕЛАМ В ОТЧЕТЕ О ЗАКРЫТИИ СМЕНЫ", 0),
                     flag("ОТЧЕТ ПО НАЛОГАМ В ОТЧЕТЕ О ЗАКРЫТИИ СМЕНЫ", 0),
                     flag("ОТЧЕТ ПО КАССИРАМ В ОТЧЕТЕ О ЗАКРЫТИИ СМЕНЫ", 0),
                     flag("ПОЧАСОВОЙ ОТЧЕТ В ОТЧЕТЕ О ЗАКРЫТИИ СМЕНЫ", 0),
                     flag("ОТЧЕТ ПО ТОВАРАМ В ОТЧЕТЕ О ЗАКРЫТИИ СМЕНЫ", 0),
                     flag("СОХРАНЕНИЕ СТРОК В БУФЕРЕ ЧЕКА", 0),
                     flag("ПЕЧАТЬ ГРАФИЧЕСКОГО ЛОГОТИПА", 0),
                     flag("ВЫДВИЖЕНИЕ ЧЕКА ПОСЛЕ ОТРЕЗКИ", 0),
                     byte("ШАБЛОН ПЕЧАТИ ЧЕКА (4 КЛАССИЧЕСКИЙ, 2 КОМПАКТНЫЙ)", 0, 7, 4),
                     flag("ПЕЧАТЬ ДАТЫ И ВРЕМЕНИ В ЗАГОЛОВКЕ", 1),
                 });
}

// 30 rows, one per operator; defaultForRow supplies each row's password and name, and the ИНН
// starts empty.
TableDef table2()
{
    TableDef t = table(2, "Кассиры и администраторы", 30,
                       {
                           num("ПАРОЛЬ", 4, 0, 99999999, 0),
                           str("ИМЯ", 64),
                           str("ИНН", 12),
                       });
    t.defaultForRow = operatorDefault;
    return t;
}

TableDef table3()
{
    TableDef t = table(3, "Наименования типов операций", 10, {str("НАИМЕНОВАНИЕ", 24)});
    t.defaultForRow = operationNameDefault;
    return t;
}

TableDef table4()
{
    // Rows 1-6 print before the receipt (cliché), rows 7-12 after it (advertising).
    return table(4, "Клише и рекламный текст", 12,
                 {
                     str("ТЕКСТ", 64),
                     byte("ВЫРАВНИВАНИЕ (0 ВЛЕВО, 1 ПО ЦЕНТРУ, 2 ВПРАВО)", 0, 2, 1),
                 });
}

// Field 2 is limited to 1..5, the range of FN kinds that paymentDefault spreads the rows over.
TableDef table5()
{
    TableDef t = table(5, "Наименования типов оплаты", 16,
                       {
                           str("НАИМЕНОВАНИЕ", 24),
                           byte("ВИД ОПЛАТЫ В ФН", 1, 5, 2),
                       });
    t.defaultForRow = paymentDefault;
    return t;
}

// The range 0..10000 covers 0% to 100% in hundredths.
TableDef table6()
{
    TableDef t = table(6, "Налоговые ставки", 10,
                       {
                           num("СТАВКА, 0.01%", 2, 0, 10000, 0),
                           str("НАИМЕНОВАНИЕ", 24),
                       });
    t.defaultForRow = taxDefault;
    return t;
}

TableDef table7()
{
    TableDef t = table(7, "Наименования отделов", 16, {str("НАИМЕНОВАНИЕ", 24)});
    t.defaultForRow = departmentDefault;
    return t;
}

// One font-choice field per printed element, followed by a final default-font field, 25 fields in
// all. Each accepts 1..fontCount, so a model with fewer fonts narrows every range.
TableDef table8(int fontCount)
{
    static const char* const elements[] = {
        "КЛИШЕ",
        "НОМЕР ДОКУМЕНТА",
        "ДАТА И ВРЕМЯ",
        "КАССИР",
        "НАИМЕНОВАНИЕ",
        "КОЛИЧЕСТВО И ЦЕНА",
        "СТОИМОСТЬ",
        "ОТДЕЛ",
        "НАЛОГ ПОЗИЦИИ",
        "СКИДКА И НАДБАВКА",
        "СТОРНО",
        "ПОДЫТОГ",
        "НАЛОГИ ЧЕКА",
        "ВИДЫ ОПЛАТЫ",
        "СДАЧА",
        "РЕКВИЗИТЫ ФН",
        "РЕКВИЗИТЫ ОФД",
        "ИТОГ",
        "НЕФИСКАЛЬНЫЙ ТЕКСТ",
        "ЗАГОЛОВКИ ОТЧЕТОВ",
        "СТРОКИ ОТЧЕТОВ",
        "ВНЕСЕНИЕ И ВЫПЛАТА",
        "РЕКЛАМНЫЙ ТЕКСТ",
        "СЛУЖЕБНЫЕ СТРОКИ",
    };
    QVector<FieldDef> fields;
    for (int i = 0; i < int(std::size(elements)); ++i) {
        const QByteArray name = QByteArray("ШРИФТ: ") + elements[i];
        // Classic form: the total in the large font, service lines in the smallest.
        const int def = i + 1 == 18 ? 2 : i + 1 == 24 ? 5 : 1;
        fields.append(byte(name.constData(), 1, fontCount, def));
    }
    fields.append(byte("ШРИФТ ПО УМОЛЧАНИЮ", 1, fontCount, 1));
    return table(8, "Шрифты", 1, fields);
}

// Fields 5 and 6 are two-byte values limited to 10..1000 ms.
TableDef table9()
{
    return table(9, "Периферийные устройства", 1,
                 {
                     byte("РЕЖИМ ПРЕЗЕНТЕРА (0 НЕТ, 1 ВЫДАЧА, 2 С УДЕРЖАНИЕМ)", 0, 2, 0),
                     byte("ДЕЙСТВИЕ С ЧЕКОМ (0 ВЫДАТЬ, 1 ЗАДЕРЖАТЬ, 2 ВЫДАТЬ С ФИКСАЦИЕЙ)", 0, 2, 0),
                     byte("ВРЕМЯ УДЕРЖАНИЯ ЧЕКА, С", 0, 255, 30),
                     flag("ЗАБИРАТЬ НЕВЗЯТЫЙ ЧЕК", 0),
                     num("ИМПУЛЬС ДЕНЕЖНОГО ЯЩИКА, МС", 2, 10, 1000, 100),
                     num("ПАУЗА МЕЖДУ ИМПУЛЬСАМИ, МС", 2, 10, 1000, 100),
                     flag("КОНТРОЛЬ ДАТЧИКА ДЕНЕЖНОГО ЯЩИКА", 0),
                     flag("ДИСПЛЕЙ ПОКУПАТЕЛЯ", 0),
                 });
}

// narrowTape only sets field 7's default. Fields 4 and 29 are the cells the cash-core layout names
// as the format version in force and the next one, and tableDefinitions may open some fields at
// writeAccess 1.
TableDef table10(bool narrowTape)
{
    return table(10, "Сервисные параметры", 1,
                 {
                     byte("ТИП ПЕЧАТАЮЩЕГО МЕХАНИЗМА", 0, 15, 0),
                     byte("ТИП ОТРЕЗЧИКА", 0, 3, 1),
                     flag("ТЕМПЕРАТУРНАЯ КОМПЕНСАЦИЯ", 1),
                     byte("ВЕРСИЯ ФФД", 0, 4, 4),
                     byte("СКОРОСТЬ ПЕЧАТИ", 1, 10, 5),
                     flag("ТЕСТОВЫЙ РЕЖИМ", 0),
                     flag("УЗКАЯ ЛЕНТА (1 - 57 ММ, 0 - 80 ММ)", narrowTape ? 1 : 0),
                     flag("КОНТРОЛЬ КРЫШКИ", 1),
                     flag("КОНТРОЛЬ ДАТЧИКА БУМАГИ", 1),
                     byte("ТАЙМАУТ ОБМЕНА С ФН, С", 1, 60, 2),
                     byte("ЧУВСТВИТЕЛЬНОСТЬ ДАТЧИКА ЧЕКОВОЙ ЛЕНТЫ", 0, 255, 130),
                     byte("ЧУВСТВИТЕЛЬНОСТЬ ДАТЧИКА ОТРЕЗЧИКА", 0, 255, 130),
                     byte("СКОРОСТЬ ОБМЕНА С ФН (КОД)", 0, 3, 0),
                     flag("ОБХОД ОШИБКИ ФН", 0),
                     byte("ЖУРНАЛИРОВАНИЕ (0 ВЫКЛ, 1 COM, 2 СЕТЬ, 3 SD)", 0, 3, 0),
                     byte("УРОВЕНЬ ЖУРНАЛИРОВАНИЯ", 0, 5, 1),
                     num("ПОРТ ЖУРНАЛИРОВАНИЯ ПО СЕТИ", 2, 0, U16, 0),
                     flag("РЕЖИМ ЭНЕРГОСБЕРЕЖЕНИЯ", 0),
                     num("ЗАДЕРЖКА ПЕРЕД ОТРЕЗКОЙ, МС", 2, 0, 5000, 0),
                     byte("ПРОТЯЖКА ПОСЛЕ ОТРЕЗКИ, ММ", 0, 50, 0),
                     flag("ЗАВОДСКОЙ РЕЖИМ", 0),
                     flag("ETHERNET 100 МБИТ", 0),
                     flag("СТОРОЖЕВОЙ ТАЙМЕР", 1),
                     flag("КОНТРОЛЬ НАПРЯЖЕНИЯ ПИТАНИЯ", 1),
                     num("МИН. НАПРЯЖЕНИЕ ПИТАНИЯ, 0.1 В", 2, 0, 500, 200),
                     flag("ПЕЧАТЬ ТЕСТА ПРИ ВКЛЮЧЕНИИ", 0),
                     byte("ЯЗЫК СООБЩЕНИЙ (0 РУССКИЙ, 1 АНГЛИЙСКИЙ)", 0, 1, 0),
                     flag("ЗАЩИТА ОТ ПЕРЕГРЕВА", 1),
                     byte("ВЕРСИЯ ФФД (ЗАПИСЬ)", 0, 4, 4),
                     flag("ОЧИСТКА ЖУРНАЛА ПРИ ЗАПУСКЕ", 0),
                     flag("ПРОВЕРКА ПОДПИСИ ПРОШИВКИ", 1),
                     flag("ПОДГОТОВКА К РЕГИСТРАЦИИ", 0),
                 },
                 2);
}

// Fields 1, 2, 4 and 7 are the serial speed and time-out, the Bluetooth speed and the USB
// time-out. Their ranges, 0..9 and 1..60000, match ExchangeRecord's speed codes and MaxTimeoutMs.
TableDef table11()
{
    return table(11, "Параметры обмена", 1,
                 {
                     byte("СКОРОСТЬ RS-232 (КОД)", 0, 9, 6),
                     num("ТАЙМАУТ RS-232, МС", 2, 1, 60000, 150),
                     byte("ПРОТОКОЛ ОБМЕНА", 0, 1, 0),
                     byte("СКОРОСТЬ BLUETOOTH (КОД)", 0, 9, 6),
                     str("ИМЯ BLUETOOTH", 32),
                     str("PIN-КОД BLUETOOTH", 8),
                     num("ТАЙМАУТ USB, МС", 2, 1, 60000, 150),
                     byte("РЕЖИМ USB (0 VCOM, 1 RNDIS, 2 VCOM И RNDIS)", 0, 2, 0),
                 });
}

// Field 6's default of 1 selects the second of its two code pages.
TableDef table12()
{
    return table(12, "Параметры печати", 1,
                 {
                     byte("ЯРКОСТЬ ПЕЧАТИ", 0, 5, 3),
                     byte("СКОРОСТЬ ПРОТЯЖКИ", 0, 3, 2),
                     byte("МЕЖСТРОЧНЫЙ ИНТЕРВАЛ, ТОЧЕК", 0, 20, 2),
                     num("ЛЕВОЕ ПОЛЕ, ТОЧЕК", 2, 0, 100, 0),
                     flag("ЭКОНОМИЧНЫЙ РЕЖИМ ПЕЧАТИ", 0),
                     byte("КОДОВАЯ СТРАНИЦА (0 CP866, 1 CP1251)", 0, 1, 1),
                     flag("ПЕЧАТЬ ШТРИХКОДА ПОД ЧЕКОМ", 0),
                 });
}

// Fields 21 and 22 are the cells the cash-core layout uses for the extended work modes and the
// re-registration reasons; both take full four-byte values.
TableDef table13()
{
    return table(13, "Параметры кассового ядра", 1,
                 {
                     byte("РЕЖИМ РАБОТЫ ЯДРА", 0, 2, 0),
                     flag("ПЕЧАТЬ ДОКУМЕНТОВ ЯДРОМ", 1),
                     num("ТАЙМАУТ ОТВЕТА ЯДРА, МС", 2, 100, 60000, 5000),
                     flag("ПРОВЕРКА ЦЕЛОСТНОСТИ ДАННЫХ", 1),
                     byte("СНО ПО УМОЛЧАНИЮ", 0, 63, 0),
                     byte("СПОСОБ РАСЧЕТА ПО УМОЛЧАНИЮ", 1, 7, 4),
                     byte("ПРЕДМЕТ РАСЧЕТА ПО УМОЛЧАНИЮ", 1, 33, 1),
                     byte("СТАВКА НДС ПО УМОЛЧАНИЮ", 1, 10, 4),
                     byte("ОТДЕЛ ПО УМОЛЧАНИЮ", 1, 16, 1),
                     byte("МЕРА КОЛИЧЕСТВА ПО УМОЛЧАНИЮ", 0, 255, 0),
                     flag("КОНТРОЛЬ НАЛИЧНОСТИ В КАССЕ", 1),
                     flag("ПРОДАЖА С НУЛЕВОЙ ЦЕНОЙ", 0),
                     num("МАКС. СУММА ЧЕКА, РУБ. (0 БЕЗ ОГРАНИЧЕНИЯ)", 4, 0, U32, 0),
                     num("МАКС. КОЛИЧЕСТВО ПОЗИЦИЙ В ЧЕКЕ", 2, 1, U16, 1000),
                     flag("ПОДТВЕРЖДЕНИЕ ОТМЕНЫ ЧЕКА", 1),
                     flag("АВТОЗАКРЫТИЕ ЧЕКА ПРИ ОПЛАТЕ", 1),
                     flag("ВОЗВРАТ БЕЗ ЧЕКА ПРОДАЖИ", 1),
                     flag("ПЕЧАТЬ КОПИИ ЧЕКА", 0),
                     flag("ПРОВЕРКА ДАТЫ ПРИ ОТКРЫТИИ СМЕНЫ", 1),
                     byte("ПРИЗНАК АГЕНТА ПО УМОЛЧАНИЮ", 0, 127, 0),
                     num("РАСШИРЕННЫЕ ПРИЗНАКИ РАБОТЫ", 4, 0, U32, 0),
                     num("КОДЫ ПРИЧИН ИЗМЕНЕНИЯ СВЕДЕНИЙ О ККТ", 4, 0, U32, 0),
                 });
}

TableDef table14()
{
    return table(14, "Карта памяти", 1,
                 {
                     flag("НАЛИЧИЕ КАРТЫ ПАМЯТИ", 0),
                     flag("ЗАПИСЬ ЖУРНАЛА НА КАРТУ", 0),
                     flag("КОПИРОВАНИЕ ФД НА КАРТУ", 0),
                     flag("ОБНОВЛЕНИЕ ПО С КАРТЫ ПРИ ВКЛЮЧЕНИИ", 0),
                 });
}

// The four text fields start empty; the two counters are four-byte fields bounded by U32.
TableDef table15()
{
    return table(15, "Параметры обслуживания", 1,
                 {
                     str("ИНН ЦТО", 12),
                     str("НАИМЕНОВАНИЕ ЦТО", 64),
                     str("ТЕЛЕФОН ЦТО", 20),
                     str("ДАТА СЛЕДУЮЩЕГО ТО", 10),
                     flag("НАПОМИНАНИЕ О ТО", 0),
                     num("СЧЕТЧИК ОТРЕЗОК", 4, 0, U32, 0),
                     num("ПРОБЕГ ЛЕНТЫ, СМ", 4, 0, U32, 0),
                 });
}

TableDef table16()
{
    // The virtual register answers on loopback: its wired address defaults to 127.0.0.1, already
    // obtained, so a network check finds it without being configured first.
    QVector<FieldDef> f{
        byte("РЕЖИМ АДРЕСАЦИИ (0 DHCP, 1 СТАТИЧЕСКИЙ)", 0, 1, 0),
        byte("СОСТОЯНИЕ DHCP (10 АДРЕС ПОЛУЧЕН)", 0, 255, 10),
    };
    // Fields 3-6 hold the address, 7-10 the gateway, 11-14 the mask and 15-18 DNS; field 19 is the
    // SOCKS5 flag, 20-23 its address and 24 its port.
    addOctets(f, "IP-АДРЕС", {127, 0, 0, 1});
    addOctets(f, "ШЛЮЗ", {0, 0, 0, 0});
    addOctets(f, "МАСКА", {255, 0, 0, 0});
    addOctets(f, "DNS", {0, 0, 0, 0});
    f.append(flag("SOCKS5 КЛИЕНТ", 0));
    addOctets(f, "IP SOCKS5", {0, 0, 0, 0});
    f.append(num("ПОРТ SOCKS5", 2, 0, U16, 1080));
    return table(16, "Сетевые параметры", 1, f);
}

// In the default layout, field 17 holds the format version: both ffd and ffdNext point to it. Its
// range of 1..4 is narrower than the 0..4 that table 10 allows.
TableDef table17()
{
    return table(17, "Региональные параметры", 1,
                 {
                     flag("ПЕЧАТЬ РЕКВИЗИТОВ ПОЛЬЗОВАТЕЛЯ", 1),
                     flag("ПЕЧАТЬ ИНН КАССИРА", 1),
                     byte("РЕЖИМ ФОРМИРОВАНИЯ ФД", 0, 3, 2),
                     flag("НЕ ПЕЧАТАТЬ ЧЕК ПРИ ОТПРАВКЕ ПОКУПАТЕЛЮ", 0),
                     flag("ПЕЧАТЬ QR-КОДА", 1),
                     byte("РАЗМЕР МОДУЛЯ QR-КОДА", 1, 8, 4),
                     flag("ПЕЧАТЬ КОЛИЧЕСТВА НЕПЕРЕДАННЫХ ФД", 1),
                     byte("ПРЕДУПРЕЖДЕНИЕ О РЕСУРСЕ ФН, ДНЕЙ", 0, 255, 30),
                     byte("ПРЕДУПРЕЖДЕНИЕ О ЗАПОЛНЕНИИ ФН, %", 0, 100, 90),
                     byte("БЛОКИРОВКА ПРИ НЕПЕРЕДАННЫХ ФД, ДНЕЙ", 0, 30, 30),
                     flag("ПЕЧАТЬ РЕКВИЗИТОВ ОФД", 1),
                     num("МАСКА ПЕЧАТИ РЕКВИЗИТОВ", 4, 0, 0x7FFFF, 0),
                     flag("ПЕЧАТЬ СИСТЕМЫ НАЛОГООБЛОЖЕНИЯ", 1),
                     flag("ПЕЧАТЬ ПРИЗНАКА СПОСОБА РАСЧЕТА", 1),
                     flag("ПЕЧАТЬ ПРИЗНАКА ПРЕДМЕТА РАСЧЕТА", 1),
                     flag("ПЕЧАТЬ МЕРЫ КОЛИЧЕСТВА", 1),
                     byte("ВЕРСИЯ ФФД (2 - 1.05, 4 - 1.2)", 1, 4, 4),
                     byte("ФОРМАТ ПЕЧАТИ ФИСКАЛЬНЫХ ДАННЫХ", 0, 7, 0),
                     flag("ПЕЧАТЬ НОМЕРА СМЕНЫ И ЧЕКА", 1),
                     flag("ПЕЧАТЬ АДРЕСА САЙТА ФНС", 1),
                     flag("ПЕЧАТЬ ЭЛ. АДРЕСА ОТПРАВИТЕЛЯ", 1),
                     flag("АВТООТПРАВКА ДОКУМЕНТОВ В ОФД", 1),
                     flag("ПРОВЕРКА ИНН ПОКУПАТЕЛЯ", 0),
                     flag("КОНТРОЛЬ СУММЫ ПОЗИЦИИ", 1),
                     byte("ОКРУГЛЕНИЕ СУММЫ ПОЗИЦИИ", 0, 2, 0),
                     byte("ДОПУСТИМОЕ РАСХОЖДЕНИЕ СУММЫ, КОП.", 0, 99, 1),
                     flag("НАЧИСЛЕНИЕ НДС (0 НА ПОЗИЦИЮ, 1 НА ЧЕК)", 0),
                     num("МИНИМИЗАЦИЯ ЭФ", 2, 0, 0x1FFF, 0),
                     flag("ПЕЧАТЬ ДАННЫХ АГЕНТА", 1),
                     flag("ПЕЧАТЬ ДАННЫХ ПОСТАВЩИКА", 1),
                     flag("ПЕЧАТЬ КОДА ТОВАРА", 1),
                     flag("ПЕЧАТЬ РЕЗУЛЬТАТА ПРОВЕРКИ КМ", 1),
                     flag("ПРОВЕРКА КМ ПЕРЕД ПРОДАЖЕЙ", 1),
                     flag("ПЕЧАТЬ КОДА МАРКИРОВКИ", 0),
                     flag("ПРОДАЖА БЕЗ ОТВЕТА СЕРВЕРА КМ", 1),
                     num("ЛИМИТ КМ В ЧЕКЕ", 2, 1, 1000, 100),
                     flag("ОТЧЕТ О СОСТОЯНИИ РАСЧЕТОВ ПРИ ЗАКРЫТИИ СМЕНЫ", 0),
                     flag("ПЕЧАТЬ ПАРАМЕТРОВ ОФД В ОТЧЕТАХ", 1),
                     flag("ПЕЧАТЬ ОТЧЕТА ОБ ОТКРЫТИИ СМЕНЫ", 1),
                     flag("ПЕЧАТЬ ОТЧЕТА О ЗАКРЫТИИ СМЕНЫ", 1),
                     flag("СОКРАЩЕННЫЙ ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ", 0),
                     flag("ПЕЧАТЬ СЧЕТЧИКОВ ФН В ОТЧЕТАХ", 1),
                     flag("ПЕЧАТЬ ПРИЗНАКА РАСЧЕТА В СЕТИ ИНТЕРНЕТ", 1),
                     flag("ПЕЧАТЬ ТЕЛЕФОНА ИЛИ E-MAIL ПОКУПАТЕЛЯ", 1),
                     flag("ПЕЧАТЬ НАИМЕНОВАНИЯ ПОКУПАТЕЛЯ", 1),
                     flag("ПЕЧАТЬ ИНН ПОКУПАТЕЛЯ", 0),
                     flag("ПЕЧАТЬ ОТРАСЛЕВОГО РЕКВИЗИТА", 1),
                     flag("ПЕЧАТЬ ОПЕРАЦИОННОГО РЕКВИЗИТА", 1),
                     flag("ПЕЧАТЬ ДОП. РЕКВИЗИТА ПОЛЬЗОВАТЕЛЯ", 1),
                     flag("ПЕЧАТЬ СУММЫ НДС ЧЕКА", 1),
                     flag("ПЕЧАТЬ СКИДОК И НАДБАВОК", 1),
                     flag("ПЕЧАТЬ СДАЧИ", 1),
                     flag("ИТОГ КРУПНЫМ ШРИФТОМ", 1),
                     byte("ВЫРАВНИВАНИЕ ФИСКАЛЬНЫХ ДАННЫХ", 0, 2, 0),
                     byte("РАЗДЕЛИТЕЛЬ ПОЗИЦИЙ (0 НЕТ, 1 ЛИНИЯ, 2 ПУСТАЯ СТРОКА)", 0, 2, 1),
                     byte("ФОРМАТ ПЕЧАТИ ПОЗИЦИИ", 0, 7, 0),
                     flag("КОЛИЧЕСТВО И ЦЕНА В ОДНУ СТРОКУ", 0),
                     flag("ПЕЧАТЬ НАЗВАНИЯ ДОКУМЕНТА", 1),
                     flag("ПЕЧАТЬ НОМЕРА ФН", 1),
                     flag("ПЕЧАТЬ РЕГИСТРАЦИОННОГО НОМЕРА ККТ", 1),
                     flag("ПЕЧАТЬ ЗАВОДСКОГО НОМЕРА ККТ", 1),
                     flag("ПЕЧАТЬ ВЕРСИИ ФФД", 0),
                     flag("ОТКРЫТИЕ СМЕНЫ ПРИ ПЕРВОМ ЧЕКЕ", 1),
                     flag("ЗАКРЫТИЕ СМЕНЫ ПО ИСТЕЧЕНИИ 24 ЧАСОВ", 0),
                     flag("ПЕЧАТЬ ЧАСОВОЙ ЗОНЫ", 0),
                     byte("ЧАСОВАЯ ЗОНА МЕСТА РАСЧЕТОВ", 1, 12, 2),
                     flag("ПЕЧАТЬ АДРЕСА ПОКУПАТЕЛЯ", 0),
                     byte("ФОРМАТ ДАТЫ В ЧЕКЕ", 0, 2, 0),
                 });
}

// Has 23 fields; a layout whose fnFields is below 23 cuts the tail. For example, fnFields 20 drops
// fields 21-23: the extended modes, the reason codes and the extra registration field.
TableDef table18()
{
    // A sample user, address and place of settlement from the factory: the FN registers nobody
    // without them, and a fresh register registers with its factory settings.
    return table(18, "Параметры ФН", 1,
                 {
                     str("ЗАВОДСКОЙ НОМЕР ККТ", 20),
                     str("ИНН", 12),
                     str("РЕГИСТРАЦИОННЫЙ НОМЕР ККТ", 20),
                     str("НОМЕР ФН", 16),
                     byte("СИСТЕМА НАЛОГООБЛОЖЕНИЯ", 0, 63, 0),
                     byte("РЕЖИМ РАБОТЫ", 0, 255, 0),
                     str("ПОЛЬЗОВАТЕЛЬ", 256, "ООО \"ПРИМЕР\""),
                     str("КАССИР", 64),
                     str("АДРЕС РАСЧЕТОВ", 256, "г. Москва, ул. Примерная, д. 1"),
                     str("НАИМЕНОВАНИЕ ОФД", 256),
                     str("АДРЕС САЙТА ОФД", 64),
                     str("ИНН ОФД", 12),
                     str("АДРЕС САЙТА ФНС", 64, "www.nalog.gov.ru"),
                     str("МЕСТО РАСЧЕТОВ", 256, "Торговый зал"),
                     str("АДРЕС ЭЛ. ПОЧТЫ ОТПРАВИТЕЛЯ ЧЕКА", 64),
                     num("ПРИЗНАК АГЕНТА", 4, 0, U32, 0),
                     byte("ВЕРСИЯ ФФД ФН", 0, 4, 4),
                     str("ИНН КАССИРА", 12),
                     str("ДАТА И ВРЕМЯ РЕГИСТРАЦИИ", 16),
                     byte("КОД ПРИЧИНЫ ПЕРЕРЕГИСТРАЦИИ", 0, 255, 0),
                     num("РАСШИРЕННЫЕ ПРИЗНАКИ РАБОТЫ", 4, 0, U32, 0),
                     num("КОДЫ ПРИЧИН ИЗМЕНЕНИЯ СВЕДЕНИЙ О ККТ", 4, 0, U32, 0),
                     str("ДОП. РЕКВИЗИТ ОТЧЕТА О РЕГИСТРАЦИИ", 32),
                 });
}

// Port fields accept 0..65535, while the time-outs and intervals start at 1.
TableDef table19()
{
    return table(19, "Параметры ОФД", 1,
                 {
                     str("СЕРВЕР ОФД", 64),
                     num("ПОРТ ОФД", 2, 0, U16, 0),
                     num("ТАЙМАУТ ЧТЕНИЯ ОТВЕТА ОФД, С", 2, 1, 600, 30),
                     num("ИНТЕРВАЛ ОБМЕНА С ОФД, С", 2, 1, 3600, 60),
                     str("СЕРВЕР КМ", 64),
                     num("ПОРТ КМ", 2, 0, U16, 0),
                     byte("ТАЙМАУТ ОТВЕТА СЕРВЕРА КМ, С", 1, 60, 10),
                     str("СЕРВЕР ОБНОВЛЕНИЯ КЛЮЧЕЙ", 64),
                     num("ПОРТ СЕРВЕРА ОБНОВЛЕНИЯ КЛЮЧЕЙ", 2, 0, U16, 0),
                 });
}

// Seven status fields come first, then ten log lines as fields 8 to 17.
TableDef table20()
{
    QVector<FieldDef> f{
        byte("СОСТОЯНИЕ ТРАНСПОРТНОГО СОЕДИНЕНИЯ", 0, 255, 0),
        num("КОЛИЧЕСТВО НЕПЕРЕДАННЫХ ФД", 4, 0, U32, 0),
        num("НОМЕР ПЕРВОГО НЕПЕРЕДАННОГО ФД", 4, 0, U32, 0),
        str("ДАТА ПЕРВОГО НЕПЕРЕДАННОГО ФД", 16),
        num("КОЛИЧЕСТВО ПОПЫТОК СОЕДИНЕНИЯ", 2, 0, U16, 0),
        flag("ОШИБКА ОФД", 0),
        byte("КОД ОШИБКИ ОФД", 0, 255, 0),
    };
    for (int i = 1; i <= 10; ++i) {
        const QByteArray name = "ЖУРНАЛ ОБМЕНА, СТРОКА " + QByteArray::number(i);
        f.append(str(name.constData(), 64));
    }
    // Filled by the register itself as it talks to the OFD.
    return table(20, "Состояние обмена с ОФД", 1, f, 2);
}

// Field 4's range starts at 1, so the TCP port can never be written as 0.
TableDef table21()
{
    return table(21, "Сетевые интерфейсы", 1,
                 {
                     byte("КАНАЛ ОБМЕНА С ОФД (0 ПК, 1 ETHERNET, 2 WIFI, 3 GSM)", 0, 3, 0),
                     flag("ПОДКЛЮЧЕНИЕ К ПК ПО СЕТИ", 1),
                     flag("СЕТЕВОЙ ИНТЕРФЕЙС ВКЛЮЧЕН", 1),
                     num("TCP-ПОРТ", 2, 1, U16, 7779),
                     num("ТАЙМАУТ БЕЗДЕЙСТВИЯ СОЕДИНЕНИЯ, С", 2, 0, 3600, 60),
                     flag("WIFI (0 ETHERNET ИЛИ RNDIS, 1 WIFI)", 0),
                     str("ИМЯ СЕТИ WIFI", 32),
                     str("ПАРОЛЬ WIFI", 64),
                     flag("RNDIS", 0),
                     str("ИМЯ УСТРОЙСТВА В СЕТИ", 32),
                 });
}

// Addresses here are 15-character text fields, long enough for a dotted IPv4 address, unlike the
// byte octets of the wired network table.
TableDef table22()
{
    return table(22, "Параметры WiFi", 1,
                 {
                     byte("РЕЖИМ АДРЕСАЦИИ (0 DHCP, 1 СТАТИЧЕСКИЙ)", 0, 1, 0),
                     str("IP-АДРЕС", 15),
                     str("МАСКА", 15),
                     str("ШЛЮЗ", 15),
                     str("DNS", 15),
                 });
}

// Field 4 is limited to 1..1440 minutes, so a poll interval of 0 is refused.
TableDef table23()
{
    return table(23, "Удаленное администрирование", 1,
                 {
                     flag("РАЗРЕШЕНО", 0),
                     str("АДРЕС СЕРВЕРА", 64),
                     num("ПОРТ СЕРВЕРА", 2, 0, U16, 0),
                     num("ИНТЕРВАЛ ОПРОСА, МИН", 2, 1, 1440, 60),
                 });
}

// Field 1 is the automat number the layout's automatTable points to; tableDefinitions adds this
// table only for a model with an FN.
TableDef table24()
{
    return table(24, "Параметры автомата", 1,
                 {
                     str("НОМЕР АВТОМАТА", 20),
                     flag("ПРИНТЕР УСТАНОВЛЕН В АВТОМАТЕ", 0),
                 });
}

// Every integer QVariant type counts, signed or unsigned; floating-point and bool do not, so a
// double or a bool is never accepted as a table value.
bool isIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The value in the field's stored form (qlonglong or QString), or an invalid QVariant when the
// field cannot take it.
QVariant normalized(const FieldDef& f, const QVariant& v)
{
    // For a text field, integers are accepted as their decimal text, so 42 becomes "42"; text
    // longer than size characters is refused.
    const int type = v.typeId();
    if (f.isString) {
        QString s;
        if (type == QMetaType::QString)
            s = v.toString();
        else if (isIntegerType(type))
            s = v.toString();
        else
            return {};
        if (s.size() > f.size)
            return {};
        return s;
    }

    qint64 n = 0;
    // Unsigned 64-bit values above the qint64 maximum are refused before the conversion could wrap
    // them to a negative number.
    if (type == QMetaType::ULongLong || type == QMetaType::ULong) {
        const qulonglong u = v.toULongLong();
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return {};
        n = qint64(u);
    } else if (isIntegerType(type)) {
        n = v.toLongLong();
    } else if (type == QMetaType::QString) {
        // Table pages and the wizard write numbers as the text of an edit.
        bool ok = false;
        // The text must be a whole base-10 integer once trimmed: " 15 " gives 15, while "15a" or
        // "1.5" fails.
        n = v.toString().trimmed().toLongLong(&ok, 10);
        if (!ok)
            return {};
    } else {
        return {};
    }
    // The range check comes last and is inclusive at both ends, so a flag takes 0 and 1 only.
    if (n < f.min || n > f.max)
        return {};
    return qlonglong(n);
}

// Keys are "table.row.field" in decimal: "18.1.7" gives 18, 1 and 7. A key with other than three
// parts, or with any part that is not a number, is rejected.
bool parseKey(const QString& key, int& t, int& r, int& f)
{
    const QStringList parts = key.split(u'.');
    if (parts.size() != 3)
        return false;
    bool ok1 = false, ok2 = false, ok3 = false;
    t = parts[0].toInt(&ok1);
    r = parts[1].toInt(&ok2);
    f = parts[2].toInt(&ok3);
    return ok1 && ok2 && ok3;
}

} // namespace

// Tables 17-20 and 24 exist only for an FN model, so a profile without an FN gets tables 1-16 and
// 21-23.
QVector<TableDef> tableDefinitions(const ModelProfile& profile)
{
    // The compact form uses font 5, so a model never offers fewer than five.
    const int fontCount = profile.fonts.isEmpty() ? 7 : std::max<int>(5, int(profile.fonts.size()));
    // 384 dots is a 57 mm head; 80 mm heads have 512 or 576.
    const bool narrow = !profile.fonts.isEmpty() && profile.fonts.first().printWidth <= 384;

    // Tables 1-16 come first for every model; the FN-only tables are appended around 21-23, and
    // the final sort puts them in order.
    QVector<TableDef> defs{table1(),  table2(),  table3(),  table4(),  table5(),          table6(),
                           table7(),  table8(fontCount), table9(), table10(narrow), table11(), table12(),
                           table13(), table14(), table15(), table16()};
    if (profile.capFN)
        defs << table17() << table18() << table19() << table20();
    defs << table21() << table22() << table23();
    if (profile.capFN)
        defs << table24();

    // Other model families keep the same tables under numbers of their own.
    const TableLayout& layout = profile.layout;
    // Only tables 16, 18, 19 and 24 move. The fn20 layout turns 18, 19 and 24 into 25, 26 and 27;
    // the cash-core layout swaps 16 and 24. Each table is looked up once by its original number,
    // so a swap does not chain.
    const std::map<int, int> numbers{{16, layout.netTable}, {18, layout.fnTable}, {19, layout.ofdTable}, {24, layout.automatTable}};
    for (TableDef& t : defs) {
        // Listed admin fields of table 10 get writeAccess 1, and numbers outside the field count
        // are ignored; the cash-core layout opens fields 29 and 32.
        if (t.number == 10)
            for (int field : layout.adminServiceFields)
                if (field >= 1 && field <= t.fields.size())
                    t.fields[field - 1].writeAccess = 1;
        // Table 18 is trimmed while it still has its original number, before the renumbering
        // below; a negative fnFields empties it.
        if (t.number == 18 && layout.fnFields < t.fields.size())
            t.fields.resize(std::max(0, layout.fnFields));
        if (const auto it = numbers.find(t.number); it != numbers.end())
            t.number = it->second;
    }
    // Sorted by final number; TableStore::reset sorts again, so callers may pass the definitions
    // in any order.
    std::sort(defs.begin(), defs.end(), [](const TableDef& a, const TableDef& b) { return a.number < b.number; });
    return defs;
}

// Replaces the definitions and drops every stored value, so each cell reads its default until it
// is written or loaded.
void TableStore::reset(const QVector<TableDef>& defs, const QVector<QPair<TableCell, TableCell>>& links)
{
    m_defs = defs;
    std::sort(m_defs.begin(), m_defs.end(), [](const TableDef& a, const TableDef& b) { return a.number < b.number; });
    m_values.clear();
    m_links.clear();
    // Links are checked only after m_defs is sorted, because field() searches it. A link is kept
    // only when both its shown cell and its keeping cell exist, so a link naming a missing table
    // is dropped.
    for (const auto& [shown, keeper] : links)
        if (field(shown.table, shown.field) && field(keeper.table, keeper.field))
            m_links[{shown.table, shown.field}] = {keeper.table, keeper.field};
}

// Maps a shown cell to the cell that keeps its value, and an unlinked cell to itself; kept itself
// resolves one step.
std::pair<int, int> TableStore::kept(int tableNumber, int fieldNumber) const
{
    const auto it = m_links.find({tableNumber, fieldNumber});
    return it == m_links.end() ? std::make_pair(tableNumber, fieldNumber) : it->second;
}

// Binary search over m_defs, which reset keeps sorted by number.
const TableDef* TableStore::table(int number) const
{
    const auto it = std::lower_bound(m_defs.cbegin(), m_defs.cend(), number,
                                     [](const TableDef& t, int n) { return t.number < n; });
    if (it == m_defs.cend() || it->number != number)
        return nullptr;
    return &*it;
}

// Fields count from 1; field 0, or a field past the end, gives null.
const FieldDef* TableStore::field(int tableNumber, int fieldNumber) const
{
    const TableDef* t = table(tableNumber);
    if (!t || fieldNumber < 1 || fieldNumber > t->fields.size())
        return nullptr;
    return &t->fields[fieldNumber - 1];
}

// The row default comes first, then the field's default. The result is coerced to the stored form,
// so a text field always yields a QString (empty when there is no default) and a numeric field a
// qlonglong. The caller must pass a field number in range.
QVariant TableStore::defaultValue(const TableDef& t, int row, int fieldNumber) const
{
    const FieldDef& f = t.fields[fieldNumber - 1];
    QVariant v;
    if (t.defaultForRow)
        v = t.defaultForRow(row, fieldNumber);
    if (!v.isValid())
        v = f.defaultValue;
    if (f.isString)
        return v.isValid() ? v.toString() : QString();
    return qlonglong(v.toLongLong());
}

// A cell out of range yields an invalid QVariant. A value stored under the keeping cell wins;
// otherwise a linked cell reads the keeper's value, its default included. For example, with the
// link 18.21→13.21, reading row 1, field 21 of table 18 looks up 13.1.21 and, if that is unset,
// returns table 13's default for field 21.
QVariant TableStore::value(int tableNumber, int row, int fieldNumber) const
{
    const TableDef* t = table(tableNumber);
    if (!t || row < 1 || row > t->rows || fieldNumber < 1 || fieldNumber > t->fields.size())
        return {};
    const auto [keptTable, keptField] = kept(tableNumber, fieldNumber);
    const auto it = m_values.find({keptTable, row, keptField});
    if (it != m_values.end())
        return it->second;
    if (keptTable != tableNumber || keptField != fieldNumber)
        return value(keptTable, row, keptField);
    return defaultValue(*t, row, fieldNumber);
}

// Checks the value against the shown cell's own definition: 93 for a table, row or field that does
// not exist, 51 for a value normalized refuses, and 0 otherwise.
int TableStore::check(int tableNumber, int row, int fieldNumber, const QVariant& v) const
{
    const TableDef* t = table(tableNumber);
    if (!t || row < 1 || row > t->rows || fieldNumber < 1 || fieldNumber > t->fields.size())
        return 93;
    if (!normalized(t->fields[fieldNumber - 1], v).isValid())
        return 51;
    return 0;
}

int TableStore::setValue(int tableNumber, int row, int fieldNumber, const QVariant& v)
{
    const int rc = check(tableNumber, row, fieldNumber, v);
    if (rc != 0)
        return rc;
    // The value is normalized by the shown field's definition but stored under the keeping cell.
    // The keeper's row count is checked again because the two tables may have different row
    // counts.
    const QVariant stored = normalized(table(tableNumber)->fields[fieldNumber - 1], v);
    const auto [keptTable, keptField] = kept(tableNumber, fieldNumber);
    const TableDef* keeper = table(keptTable);
    if (row > keeper->rows)
        return 93;
    const auto key = std::make_tuple(keptTable, row, keptField);
    // A value equal to the keeper's default is erased rather than stored, so m_values holds only
    // changes and toJson writes only those. For example, writing 1 back to a flag whose default is
    // 1 removes its entry.
    if (stored == defaultValue(*keeper, row, keptField))
        m_values.erase(key);
    else
        m_values[key] = stored;
    return 0;
}

// Clears the stored values of every table not listed, returning them to their defaults. Keys carry
// the keeper's table number, so a linked cell is reset or kept along with its keeper's table.
void TableStore::resetValues(std::initializer_list<int> keepTables)
{
    for (auto it = m_values.begin(); it != m_values.end();) {
        const int t = std::get<0>(it->first);
        if (std::find(keepTables.begin(), keepTables.end(), t) != keepTables.end())
            ++it;
        else
            it = m_values.erase(it);
    }
}

// Writes each stored value under "table.row.field". Numbers within ±2^53 become JSON numbers and
// larger ones decimal text, which fromJson accepts back because normalized parses text for numeric
// fields.
QJsonObject TableStore::toJson() const
{
    QJsonObject o;
    for (const auto& [key, v] : m_values) {
        const auto& [t, r, f] = key;
        const QString name = QStringLiteral("%1.%2.%3").arg(t).arg(r).arg(f);
        if (v.typeId() == QMetaType::QString) {
            o.insert(name, v.toString());
        } else {
            const qint64 n = v.toLongLong();
            if (n > -JsonExactLimit && n < JsonExactLimit)
                o.insert(name, double(n));
            else
                o.insert(name, QString::number(n));
        }
    }
    return o;
}

void TableStore::fromJson(const QJsonObject& o)
{
    // Starts from all defaults, then replays each entry through setValue, so every loaded value is
    // checked against the current definitions just like a live write.
    m_values.clear();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        int t = 0, r = 0, f = 0;
        // A key that does not parse, or that names no existing field, is skipped without error;
        // rows are checked later by setValue.
        if (!parseKey(it.key(), t, r, f))
            continue;
        const FieldDef* fd = field(t, f);
        if (!fd)
            continue;
        const QJsonValue jv = it.value();
        QVariant v;
        if (fd->isString) {
            // Text fields accept only JSON strings; a number in their place is skipped here, even
            // though setValue would take an integer.
            if (!jv.isString())
                continue;
            v = jv.toString();
        } else if (jv.isDouble()) {
            const double d = jv.toDouble();
            // The range test is negated so that NaN, which fails both comparisons, lands in the
            // skip. Inside the bound the cast to qint64 is defined, and comparing back catches a
            // fraction such as 2.5.
            if (!(d > -double(JsonExactLimit) && d < double(JsonExactLimit)) || d != double(qint64(d)))
                continue; // fractions, NaN and values JSON cannot hold exactly
            v = qlonglong(d);
        } else if (jv.isString()) {
            // Large numbers that toJson saved as text come back here and are parsed by normalized.
            v = jv.toString();
        } else {
            continue;
        }
        setValue(t, r, f, v); // a value out of today's limits is dropped
    }
}

} // namespace vkkt
