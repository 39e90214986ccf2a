/*
 * Turns numeric codes from marking code checks, the check server and the notification exchange
 * into translated text for display. Most functions scan a static table of value and text pairs
 * through lookup, which returns the first match or a per-function fallback: an empty string,
 * "неизвестное значение" or a type-specific text. Two functions decode bit fields instead, giving
 * one quoted line per bit joined by CRLF. KMServerExchangeStatusLines reads several driver
 * properties and formats them as report lines. Table texts are only marked with QT_TRANSLATE_NOOP
 * and are translated when returned.
 */
#include "pages/receipt/markingtexts.h"

#include "driver/untdriver.h"

#include <QCoreApplication>

namespace {

// Uses the "brentatest" context, the one the QT_TRANSLATE_NOOP marks below name, so the marked
// strings are found.
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// One code and its untranslated source text; translation happens only when lookup returns it.
struct Text {
    int value;
    const char* text;
};

// Linear scan where the first equal value wins; on no match it returns other translated, or an
// empty QString when other is null, so MarkingTypeexToStr(4) gives an empty string. N is deduced
// from the array, so tables need no size.
template <size_t N>
QString lookup(const Text (&table)[N], int value, const char* other)
{
    for (const Text& t : table)
        if (t.value == value)
            return tr_(t.text);
    return other ? tr_(other) : QString();
}

// Shared fallback text for the tables that name unlisted values instead of returning nothing.
const char* const Unknown = QT_TRANSLATE_NOOP("brentatest", "неизвестное значение");

// Two leading spaces, then the translated text in double quotes, so each line of the bit-field
// reports is indented.
QString quoted(const char* text) { return QStringLiteral("  \"") + tr_(text) + u'"'; }

} // namespace

// Passes a null fallback, so an unlisted sub-type gives an empty string.
QString MarkingTypeexToStr(int Value)
{
    static const Text t[] = {{0, QT_TRANSLATE_NOOP("brentatest", "КМ-88")},
                             {1, QT_TRANSLATE_NOOP("brentatest", "Симметричный")},
                             {2, QT_TRANSLATE_NOOP("brentatest", "Табачный")},
                             {3, QT_TRANSLATE_NOOP("brentatest", "КМ-44")},
                             {255, QT_TRANSLATE_NOOP("brentatest", "GS-1 без маркировки")}};
    return lookup(t, Value, nullptr);
}

QString MarkingTypeToStr(int MarkingType, int MarkingTypeEx)
{
    // Only this type consults MarkingTypeEx; an unlisted sub-type leaves nothing after the ": ".
    if (MarkingType == 17485)
        return tr_("Код GS1 Data Matrix") + QStringLiteral(": ") + MarkingTypeexToStr(MarkingTypeEx);
    static const Text t[] = {{0, QT_TRANSLATE_NOOP("brentatest", "Нераспознанный код")},
                             {17672, QT_TRANSLATE_NOOP("brentatest", "Код EAN-8, UPC-E")},
                             {17677, QT_TRANSLATE_NOOP("brentatest", "Код EAN-13, UPC-A")},
                             {18702, QT_TRANSLATE_NOOP("brentatest", "Код ITF-14")},
                             {20232, QT_TRANSLATE_NOOP("brentatest", "ОСУ EAN-8")},
                             {20237, QT_TRANSLATE_NOOP("brentatest", "ОСУ EAN-13")},
                             {20238, QT_TRANSLATE_NOOP("brentatest", "ОСУ GTIN ITF14")},
                             {21062, QT_TRANSLATE_NOOP("brentatest", "Код мехового изделия")},
                             {50452, QT_TRANSLATE_NOOP("brentatest", "Код EGAIS 2.0 PDF14")},
                             {50462, QT_TRANSLATE_NOOP("brentatest", "Код EGAIS 3.0 Data Matrix")}};
    // Unlisted types get "Неизвестный тип", while 0 has its own entry.
    return lookup(t, MarkingType, QT_TRANSLATE_NOOP("brentatest", "Неизвестный тип"));
}

QString MarkingTypeToStr2(int Value)
{
    static const Text t[] = {
        {0, QT_TRANSLATE_NOOP("brentatest", "Тип КМ не идентифицирован")},
        {1, QT_TRANSLATE_NOOP("brentatest", "Короткий КМ")},
        {2, QT_TRANSLATE_NOOP("brentatest", "КМ со значением кода проверки длиной 88 символов, подлежащим проверке в ФН")},
        {3, QT_TRANSLATE_NOOP("brentatest", "КМ со значением кода проверки длиной 44 символа, не подлежащим проверке в ФН")},
        {4, QT_TRANSLATE_NOOP("brentatest", "КМ со значением кода проверки длиной 44 символа, подлежащим проверке в ФН")},
        {5, QT_TRANSLATE_NOOP("brentatest", "КМ со значением кода проверки длиной 4 символа, не подлежащим проверке в ФН")},
        {255, QT_TRANSLATE_NOOP("brentatest", "КМ не подлежит проверке")}};
    return lookup(t, Value, Unknown);
}

QString CheckItemLocalErrorToStr(int Value)
{
    static const Text t[] = {
        {0, QT_TRANSLATE_NOOP("brentatest", "КМ проверен в ФН")},
        {1, QT_TRANSLATE_NOOP("brentatest", "КМ данного типа не подлежит проверке в ФН")},
        {2, QT_TRANSLATE_NOOP("brentatest", "ФН не содержит ключ проверки кода проверки этого КМ")},
        {3, QT_TRANSLATE_NOOP("brentatest", "Проверка невозможна, так как отсутствуют теги 91 и / или 92 или их формат неверный")},
        {4, QT_TRANSLATE_NOOP("brentatest", "Внутренняя ошибка в ФН при проверке этого КМ")}};
    return lookup(t, Value, Unknown);
}

QString CheckItemLocalResultToStr(int Value)
{
    // Bit 0 picks the first line. A second line follows if bit 1 is set (positive) or else if bit
    // 0 is set (negative): 3 gives checked plus positive, 1 gives checked plus negative, 2 gives
    // cannot be checked plus positive, and 0 gives the single cannot be checked line.
    QString s = (Value & 1)
                    ? quoted(QT_TRANSLATE_NOOP("brentatest", "код маркировки проверен фискальным накопителем с использованием ключа проверки КП"))
                    : quoted(QT_TRANSLATE_NOOP("brentatest",
                                               "код маркировки не может быть проверен фискальным накопителем с использованием ключа проверки КП"));
    if (Value & 2)
        s += QStringLiteral("\r\n")
             + quoted(QT_TRANSLATE_NOOP("brentatest",
                                        "результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП положительный"));
    else if (Value & 1)
        s += QStringLiteral("\r\n")
             + quoted(QT_TRANSLATE_NOOP("brentatest",
                                        "результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП отрицательный"));
    return s;
}

QString KMServerErrorCodeToStr(int Value)
{
    static const Text t[] = {
        {0, QT_TRANSLATE_NOOP("brentatest", "Ошибок нет")},
        {255, QT_TRANSLATE_NOOP("brentatest", "Сервер не ответил в течение таймаута или онлайн-проверка не выполнялась")}};
    // Only 0 and 255 are named; any other code yields an empty string.
    return lookup(t, Value, nullptr);
}

QString KMServerCheckingStatusToStr(int Value)
{
    // Row b describes bit b; column 0 is the text for a set bit and column 1 for a clear one.
    static const char* const Lines[5][2] = {
        {QT_TRANSLATE_NOOP("brentatest", "код маркировки проверен"),
         QT_TRANSLATE_NOOP("brentatest", "код маркировки не был проверен ФН и (или) ОИСМ")},
        {QT_TRANSLATE_NOOP("brentatest", "результат проверки КП КМ положительный"),
         QT_TRANSLATE_NOOP("brentatest", "результат проверки КП КМ отрицательный или код маркировки не был проверен")},
        {QT_TRANSLATE_NOOP("brentatest", "проверка статуса ОИСМ выполнена"),
         QT_TRANSLATE_NOOP("brentatest", "сведения о статусе товара от ОИСМ не получены")},
        {QT_TRANSLATE_NOOP("brentatest", "от ОИСМ получены сведения, что планируемый статус товара корректен"),
         QT_TRANSLATE_NOOP("brentatest", "от ОИСМ получены сведения, что планируемый статус товара некорректен или сведения о статусе "
                                         "товара от ОИСМ не получены")},
        {QT_TRANSLATE_NOOP("brentatest", "результат проверки КП КМ сформирован ККТ, работающей в автономном режиме"),
         QT_TRANSLATE_NOOP("brentatest", "результат проверки КП КМ и статуса товара сформирован ККТ, работающей в режиме передачи данных")},
    };
    QStringList lines;
    for (int bit = 0; bit < 5; ++bit)
        lines << quoted(Lines[bit][(Value >> bit) & 1 ? 0 : 1]);
    return lines.join(QStringLiteral("\r\n"));
}

QString ReasonErrorToStr(int Value)
{
    static const Text t[] = {{1, QT_TRANSLATE_NOOP("brentatest", "Неверный фискальный признак")},
                             {2, QT_TRANSLATE_NOOP("brentatest", "Неверный формат ответа")},
                             {3, QT_TRANSLATE_NOOP("brentatest", "Неверный номер запроса в ответе")},
                             {4, QT_TRANSLATE_NOOP("brentatest", "Неверный номер ФН")},
                             {5, QT_TRANSLATE_NOOP("brentatest", "Неверный CRC блока данных")},
                             {7, QT_TRANSLATE_NOOP("brentatest", "Неверная длина ответа")}};
    // Code 6 has no entry and falls to "неизвестное значение" like any other unlisted code.
    return lookup(t, Value, Unknown);
}

QString MCCheckStatusToStr(int Value)
{
    static const Text t[] = {{0, QT_TRANSLATE_NOOP("brentatest", "работа с КМ временно заблокирована")},
                             {1, QT_TRANSLATE_NOOP("brentatest", "нет КМ на проверке")},
                             {2, QT_TRANSLATE_NOOP("brentatest", "передан КМ в команде B1h")},
                             {3, QT_TRANSLATE_NOOP("brentatest", "сформирован запрос о статусе КМ в команде B5h")},
                             {4, QT_TRANSLATE_NOOP("brentatest", "получен ответ на запрос о статусе КМ в команде B6h")}};
    return lookup(t, Value, Unknown);
}

QString MCNotificationStatusToStr(int Value)
{
    static const Text t[] = {{0, QT_TRANSLATE_NOOP("brentatest", "уведомление о реализации не формируется")},
                             {1, QT_TRANSLATE_NOOP("brentatest", "начато формирование уведомления о реализации")}};
    return lookup(t, Value, Unknown);
}

QString MCStorageSizeToStr(int Value)
{
    static const Text t[] = {{0, QT_TRANSLATE_NOOP("brentatest", "менее чем 50%")},
                             {1, QT_TRANSLATE_NOOP("brentatest", "от 50 до 80%")},
                             {2, QT_TRANSLATE_NOOP("brentatest", "от 80 до 90%")},
                             {3, QT_TRANSLATE_NOOP("brentatest", "более чем 90%")}};
    return lookup(t, Value, Unknown);
}

QString MessageStateToStr(int Value)
{
    static const Text t[] = {{0, QT_TRANSLATE_NOOP("brentatest", "нет активного обмена")},
                             {1, QT_TRANSLATE_NOOP("brentatest", "начато чтение уведомления")},
                             {2, QT_TRANSLATE_NOOP("brentatest", "ожидание квитанции на уведомление")}};
    return lookup(t, Value, Unknown);
}

QStringList KMServerExchangeStatusLines(TDriver& D)
{
    // Local lambda with the same context as the file-level tr_, which it hides inside this
    // function.
    const auto tr_ = [](const char* t) { return QCoreApplication::translate("brentatest", t); };
    QStringList lines;
    // MessageState is read twice, once as the number and once for its text.
    lines << tr_("Состояние передачи уведомлений   : ") + QString::number(D.MessageState()) + QStringLiteral(", ")
                 + MessageStateToStr(D.MessageState());
    lines << tr_("Количество уведомлений в очереди : ") + QString::number(D.MessageCount());
    lines << tr_("Номер текущего уведомления       : ") + QString::number(D.MessageNumber());
    // If either the date or the time is valid, the date part of Date() and the time part of Time()
    // are joined into one timestamp; if neither is valid, the line says every notification has its
    // receipt.
    if (D.Date().isValid() || D.Time().isValid())
        lines << tr_("Дата и время текущего уведомления: ")
                     + QDateTime(D.Date().date(), D.Time().time()).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    else
        lines << tr_("Дата и время текущего уведомления: на все уведомления получена квитанция");
    // The driver's FreeMemorySize is printed as it is, followed by a percent sign.
    lines << tr_("Заполн. обл. хранения уведомлений  : ") + QString::number(D.FreeMemorySize()) + QStringLiteral("%");
    return lines;
}
