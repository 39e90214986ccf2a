/*
 * Turns the fiscal storage's numeric codes into texts: error codes, document types under two
 * numberings, and the outcome of a marking-code key update. The document types live in one table
 * whose two columns are chosen by a pointer to member, so each type and its text are listed once
 * for both the archive search and the status query. GetUpdateKeysResult handles a few result codes
 * itself, hands every other code to GetFNErrorDescription, and uses GetKeysCount for the number of
 * keys.
 */
#include "pages/print/printertypes.h"

#include "shell/format.h"

#include <QCoreApplication>

QString GetFNErrorDescription(int Code)
{
    // Codes not listed here, such as 15 or 19, and any negative code reach the fallback after the
    // switch.
    switch (Code) {
    case 1: return QStringLiteral("Неизвестная команда, неверный формат посылки или неизвестные параметры");
    case 2: return QStringLiteral("Другое состояние ФН");
    case 3: return QStringLiteral("Отказ ФН");
    case 4: return QStringLiteral("Отказ КС");
    case 5: return QStringLiteral("Параметры команды не соответствуют сроку жизни ФН");
    case 6: return QStringLiteral("Архив ФН переполнен");
    case 7: return QStringLiteral("Неверные дата и/или время");
    case 8: return QStringLiteral("Нет запрошенных данных");
    case 9: return QStringLiteral("Некорректное значение параметров команды");
    case 10: return QStringLiteral("Некорректная команда");
    case 11: return QStringLiteral("Неразрешенные реквизиты");
    case 12: return QStringLiteral("Дублирование данных");
    case 13: return QStringLiteral("Отсутствуют данные, необходимые для корректного учета в ФН");
    case 14: return QStringLiteral("Количество позиций в документе превысило допустимый предел");
    case 16: return QStringLiteral("Превышение размеров TLV данных");
    case 17: return QStringLiteral("Нет транспортного соединения");
    case 18: return QStringLiteral("Исчерпан ресурс ФН");
    case 20: return QStringLiteral("Ограничение ресурса ФН");
    case 21: return QStringLiteral("Исчерпан ресурс Ожидания передачи сообщения");
    case 22: return QStringLiteral("Продолжительность смены более 24 часов");
    case 23: return QStringLiteral("Некорректные данные о промежутке времени между фискальными документами");
    case 24: return QStringLiteral("Некорректный реквизит, переданный ККТ в ФН");
    case 25: return QStringLiteral("Реквизит не соответствует установкам при регистрации");
    case 32: return QStringLiteral("Ошибка при обработке ответа в ФН");
    case 33: return QStringLiteral("Нет связи с ФН. Фатальная ошибка !!!");
    case 35: return QStringLiteral("Ошибка сервиса обновления ключей проверки кодов маркировки");
    case 36: return QStringLiteral("Неизвестный ответ сервиса обновления ключей проверки");
    case 48: return QStringLiteral("ФН не отвечает");
    case 121: return QStringLiteral("Ошибка часов");
    case 160: return QStringLiteral("Запрещена работа с маркированным товарами");
    case 161: return QStringLiteral("Неверная последовательность команд группы Bxh");
    case 162: return QStringLiteral("Работа с маркированными товарами временно заблокирована");
    case 163: return QStringLiteral("Переполнена таблица хранения КМ");
    case 170: return QStringLiteral("В блоке TLV отсутствуют необходимые реквизиты");
    case 172: return QStringLiteral("В реквизите 2007 содержится КМ, который ранее не проверялся в ФН");
    }
    return QStringLiteral("Неизвестный код ошибки");
}

namespace {

// A row's text is found through either numbering; -1 in a column keeps the row out of lookups by
// that column.
struct DocumentType {
    int findCode;   // -1: not reported by a document search
    int statusCode; // -1: never the open document of the FN status
    const char* text;
};

// One text, two numberings: the archive's document types and the FN status's open document.
const DocumentType DocumentTypes[] = {
    {0, 0, QT_TRANSLATE_NOOP("brentatest", "Нет открытого документа")},
    {1, 1, QT_TRANSLATE_NOOP("brentatest", "Отчет о регистрации")},
    {2, 2, QT_TRANSLATE_NOOP("brentatest", "Отчет об открытии смены")},
    {3, 4, QT_TRANSLATE_NOOP("brentatest", "Кассовый чек")},
    {4, 17, QT_TRANSLATE_NOOP("brentatest", "Бланк строгой отчетности")},
    {5, 8, QT_TRANSLATE_NOOP("brentatest", "Отчет о закрытии смены")},
    {6, 16, QT_TRANSLATE_NOOP("brentatest", "Отчет о закрытии фискального накопителя")},
    {7, -1, QT_TRANSLATE_NOOP("brentatest", "Подтверждение оператора")},
    {11, 19, QT_TRANSLATE_NOOP("brentatest", "Отчет об изменении параметров регистрации")},
    {-1, 18, QT_TRANSLATE_NOOP("brentatest", "Отчет об изменении параметров регистрации в связи с заменой ФН")},
    {21, 23, QT_TRANSLATE_NOOP("brentatest", "Отчет о текущем состоянии расчетов")},
    {31, 20, QT_TRANSLATE_NOOP("brentatest", "Кассовый чек коррекции")},
    {41, 21, QT_TRANSLATE_NOOP("brentatest", "Бланк строгой отчетности коррекции")},
};

QString documentTypeText(int code, int DocumentType::*column)
{
    // Negative codes are refused up front, so -1 never matches the rows that hold -1 as a marker.
    if (code >= 0) {
        // Linear scan where the first matching row wins; each code appears once per column. Code 4
        // gives "Бланк строгой отчетности" by findCode but "Кассовый чек" by statusCode.
        for (const DocumentType& t : DocumentTypes)
            if (t.*column == code)
                return QCoreApplication::translate("brentatest", t.text);
    }
    return QCoreApplication::translate("brentatest", "Неизвестный тип документа");
}

} // namespace

QString FNFindDocumentTypeToStr(int Code) { return documentTypeText(Code, &DocumentType::findCode); }

QString FNStatusDocumentTypeToStr(int Code) { return documentTypeText(Code, &DocumentType::statusCode); }

// The cast to unsigned makes the shift bring in zeros: Status 13 (binary 1101) gives 3, and a
// negative Status gives a large positive count rather than a negative one.
int GetKeysCount(int Status) { return int(quint32(Status) >> 2); }

QString GetUpdateKeysResult(int ResultCode, int Status)
{
    QString text;
    // 254 and 255 are handled here, before the FN error table, which has no entry for them.
    switch (ResultCode) {
    case 0:
        text = Format(QStringLiteral("ОБНОВЛЕНО КЛЮЧЕЙ: %d, ОШИБОК НЕТ"), {GetKeysCount(Status)});
        break;
    case 254:
        text = QStringLiteral("Обновление не требуется");
        break;
    case 255:
        text = QStringLiteral("НЕТ СВЯЗИ");
        break;
    default:
        // Any other code, whether 1 to 253, negative or above 255, takes the FN's error text.
        text = GetFNErrorDescription(ResultCode);
    }
    // Bit 1 takes precedence, so Status 3 adds only the longer line. ResultCode 0 with Status 9
    // gives "ОБНОВЛЕНО КЛЮЧЕЙ: 2, ОШИБОК НЕТ" plus the short line, since 9>>2 is 2 and bit 0 is
    // set.
    if (Status & 0x02)
        text += QStringLiteral("\r\nОбновление ключей проверки не выполнено. Обратитесь в службу технической поддержки");
    else if (Status & 0x01)
        text += QStringLiteral("\r\nОбновление ключей проверки не выполнено.");
    return text;
}
