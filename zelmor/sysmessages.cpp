/*
 * Translates English error texts from the operating system and Qt into Russian using one shared
 * table. systemErrorText looks an entry up by its errno number and falls back to the C library's
 * own strerror text. russianSystemMessage looks an entry up by its whole English text, ignoring
 * case, surrounding spaces and one trailing full stop, and returns an unknown message unchanged.
 * Entries whose number is 0 are reached only through the text lookup.
 */
#include "zelmor/sysmessages.h"

#include <QHash>

#include <cerrno>
#include <cstring>

namespace zelmor {

namespace {

// One row of the table: an errno number, or 0 when no number applies, with the same message in
// both languages.
struct Text {
    int errnum; // 0: a text of Qt's, not of errno
    const char* english;
    const char* russian;
};

// The failures a register's link, a file or a socket meets.
const Text Texts[] = {
    {ENOENT, "No such file or directory", "Нет такого файла или каталога"},
    {EACCES, "Permission denied", "Доступ запрещен"},
    {EPERM, "Operation not permitted", "Операция не позволена"},
    {ECONNREFUSED, "Connection refused", "В соединении отказано"},
    {ETIMEDOUT, "Connection timed out", "Время ожидания соединения истекло"},
    {EHOSTUNREACH, "No route to host", "Нет маршрута до узла"},
    {ENETUNREACH, "Network is unreachable", "Сеть недоступна"},
    {ECONNRESET, "Connection reset by peer", "Соединение сброшено другой стороной"},
    {EPIPE, "Broken pipe", "Канал разорван"},
    {EBUSY, "Device or resource busy", "Устройство или ресурс занято"},
    {ENODEV, "No such device", "Нет такого устройства"},
    {ENXIO, "No such device or address", "Нет такого устройства или адреса"},
    {EIO, "Input/output error", "Ошибка ввода-вывода"},
    {EISDIR, "Is a directory", "Это каталог"},
    {ENOTDIR, "Not a directory", "Это не каталог"},
    {ENOSPC, "No space left on device", "На устройстве не осталось места"},
    {EROFS, "Read-only file system", "Файловая система доступна только для чтения"},
    {EEXIST, "File exists", "Файл уже существует"},
    {EADDRINUSE, "Address already in use", "Адрес уже используется"},
    {EADDRNOTAVAIL, "Cannot assign requested address", "Невозможно назначить запрошенный адрес"},
    {EAGAIN, "Resource temporarily unavailable", "Ресурс временно недоступен"},
    {EINVAL, "Invalid argument", "Недопустимый аргумент"},
    {EMFILE, "Too many open files", "Слишком много открытых файлов"},
    {ENAMETOOLONG, "File name too long", "Слишком длинное имя файла"},
    {ENOTTY, "Inappropriate ioctl for device", "Устройство не поддерживает эту операцию"},
    {0, "Unknown error", "Неизвестная ошибка"},
    {0, "Host not found", "Узел не найден"},
    {0, "The remote host closed the connection", "Удаленный узел закрыл соединение"},
    {0, "Socket operation timed out", "Время ожидания операции сокета истекло"},
    {0, "Network unreachable", "Сеть недоступна"},
    {0, "The address is protected", "Адрес защищен"},
    {0, "The bound address is already in use", "Адрес уже используется"},
    {0, "The address is not available", "Адрес недоступен"},
    {0, "Operation on socket is not supported", "Операция с сокетом не поддерживается"},
    {0, "Unsupported image format", "Неподдерживаемый формат изображения"},
    {0, "Unable to read image data", "Не удалось прочитать данные изображения"},
    {0, "File not found", "Файл не найден"},
    {0, "Invalid file size", "Неверный размер файла"},
};

} // namespace

QString systemErrorText(int errnum)
{
    // This is a linear scan where the first match wins. Rows numbered 0 are skipped, so errnum 0
    // never picks up a Qt-only text.
    for (const Text& t : Texts)
        if (t.errnum != 0 && t.errnum == errnum)
            return QString::fromUtf8(t.russian);
    // An errno that is not in the table gets the C library's text, decoded from the local 8-bit
    // encoding and left untranslated.
    return QString::fromLocal8Bit(std::strerror(errnum));
}

QString russianSystemMessage(const QString& message)
{
    // The map is built once, on the first call, from every row of the table. Its keys are the
    // case-folded English texts, and a later row with the same folded key would replace an earlier
    // one.
    static const QHash<QString, QString> byText = [] {
        QHash<QString, QString> h;
        for (const Text& t : Texts)
            h.insert(QString::fromLatin1(t.english).toCaseFolded(), QString::fromUtf8(t.russian));
        return h;
    }();
    // Example: " Connection refused. " is trimmed, loses one dot to become "Connection refused",
    // and is then folded to "connection refused", which is found. Only a single trailing dot is
    // removed.
    QString key = message.trimmed();
    if (key.endsWith(u'.'))
        key.chop(1);
    // If the text is not found, the original message is returned with its spaces and dot still in
    // place.
    return byText.value(key.toCaseFolded(), message);
}

} // namespace zelmor
