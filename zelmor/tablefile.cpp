/*
 * Writes and parses the table-values text format. write builds the magic line, the MODEL line and
 * one line per cell, quoting every string. parse checks the size and the UTF-8 encoding, then
 * walks the lines in a fixed order: magic, then MODEL, then cells. It stops at the first damaged
 * line with a Russian message that names the line. splitLine, parseNumber and parseIndex are the
 * field-level checks parse relies on. On failure, file keeps whatever was filled before the bad
 * line.
 */
#include "zelmor/tablefile.h"

#include <QSet>
#include <QStringView>


namespace zelmor::tablefile {

namespace {

// The first non-empty line must equal this exactly, so a file carrying any other version is
// refused.
const QByteArray Magic = "ZELMOR-TABLES;1";

// Each quote is doubled and the result is wrapped in quotes: a"b becomes "a""b". Control
// characters are not escaped here, because canWrite is what keeps them out.
QString quoted(const QString& s)
{
    QString q = s;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// This covers C0 controls, which include tab, CR and LF, plus DEL. Characters above 0x7F are never
// counted as control characters.
bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// Splits a line at the semicolons outside quotes. False for an unclosed quote or a quote
// that neither opens nor closes a field.
bool splitLine(QStringView line, QVector<QString>& parts, QVector<bool>& wasQuoted)
{
    // Both outputs are cleared and then grow together, so parts[i] and wasQuoted[i] always
    // describe the same field.
    parts.clear();
    wasQuoted.clear();
    qsizetype i = 0;
    const qsizetype n = line.size();
    // Each pass reads one field. The line "a;" gives two parts, the second one empty, and an empty
    // view gives a single empty unquoted part.
    while (true) {
        QString part;
        bool q = false;
        if (i < n && line[i] == u'"') {
            q = true;
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == u'"') {
                    // Inside a quoted field, a doubled quote stands for one literal quote, and a
                    // single quote closes the field.
                    if (i + 1 < n && line[i + 1] == u'"') {
                        part += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                part += line[i++];
            }
            // After the closing quote only a semicolon or the end of the line may follow, so "ab"c
            // is refused.
            if (!closed || (i < n && line[i] != u';'))
                return false;
        } else {
            while (i < n && line[i] != u';') {
                // A quote in the middle of an unquoted field makes the line damaged rather than
                // being taken as text.
                if (line[i] == u'"')
                    return false;
                part += line[i++];
            }
        }
        parts.append(part);
        wasQuoted.append(q);
        if (i >= n)
            return true;
        ++i; // the semicolon
    }
}

bool parseNumber(const QString& s, qint64& out)
{
    // Twenty characters is exactly enough for "-9223372036854775808". An empty field is never a
    // number.
    if (s.isEmpty() || s.size() > 20)
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // Only ASCII digits are accepted, because isDigit alone also accepts digits from other
        // scripts. A minus is allowed only first and never on its own. There is no plus sign and
        // no space, but leading zeros pass: "007" gives 7.
        if (!(c.isDigit() && c.unicode() < 0x80) && !(i == 0 && c == u'-' && s.size() > 1))
            return false;
    }
    bool ok = false;
    // toLongLong reports overflow through ok, so "99999999999999999999" passes the character check
    // and is still refused here.
    out = s.toLongLong(&ok, 10);
    return ok;
}

bool parseIndex(const QString& s, int& out)
{
    qint64 v = 0;
    // Indices run from 1 to MaxNumber, so 0 and negative values are refused.
    if (!parseNumber(s, v) || v < 1 || v > MaxNumber)
        return false;
    out = int(v);
    return true;
}

} // namespace

bool canWrite(const QString& text, QString* why)
{
    for (QChar c : text) {
        if (isControl(c)) {
            if (why)
                *why = QStringLiteral("управляющий символ %1 в строке").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
            return false;
        }
    }
    return true;
}

QByteArray write(const File& file)
{
    // The output has no byte order mark, and every line ends in a bare LF.
    QString text = QString::fromLatin1(Magic) + u'\n';
    // The model is written in decimal, and the description is always quoted, which is what parse
    // demands of it.
    text += QStringLiteral("MODEL;%1;%2\n").arg(file.model).arg(quoted(file.description));
    for (const Cell& c : file.cells) {
        text += QStringLiteral("%1;%2;%3;").arg(c.table).arg(c.row).arg(c.field);
        // Cells are written in vector order. A string cell is always quoted and a number is plain
        // decimal; this quoting is what tells the two kinds apart when the file is parsed.
        text += c.isString ? quoted(c.text) : QString::number(c.number);
        text += u'\n';
    }
    return text.toUtf8();
}

bool parse(const QByteArray& data, File& file, QString& error)
{
    file = File();
    // The size is checked before anything is decoded, so a huge input costs nothing more.
    if (data.size() > MaxFileSize) {
        error = QStringLiteral("файл больше %1 байт").arg(MaxFileSize);
        return false;
    }
    QByteArray bytes = data;
    // A leading UTF-8 byte order mark is dropped before the text is decoded.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    // Bytes that are not UTF-8 come back as replacement characters: a damaged file.
    if (text.contains(QChar::ReplacementCharacter) || text.toUtf8() != bytes) {
        error = QStringLiteral("файл не в кодировке UTF-8");
        return false;
    }
    // Lines are split on LF only, and a trailing CR is removed per line below. Line numbers count
    // every line, blank ones included, starting from 1.
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    auto damaged = [&error](int line, const QString& why) {
        error = QStringLiteral("строка %1: %2").arg(line).arg(why);
        return false;
    };

    int stage = 0; // 0 magic, 1 model, 2 cells
    QSet<qint64> seen;
    QVector<QString> parts;
    QVector<bool> q;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i + 1);
        QStringView line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // This check runs after the CR is chopped, so a tab or stray CR is refused anywhere on the
        // line, even inside quotes.
        for (QChar c : line)
            if (isControl(c))
                return damaged(number, QStringLiteral("управляющий символ"));
        if (stage == 0) {
            if (line != QLatin1String(Magic))
                return damaged(number, QStringLiteral("это не файл таблиц (ожидается \"%1\")").arg(QString::fromLatin1(Magic)));
            stage = 1;
            continue;
        }
        if (!splitLine(line, parts, q))
            return damaged(number, QStringLiteral("непарные кавычки"));
        if (stage == 1) {
            qint64 model = 0;
            // MODEL and the model number must be unquoted, the number must lie between 0 and
            // 0xFFFF, and the description must be quoted.
            if (parts.size() != 3 || q[0] || parts[0] != QLatin1String("MODEL") || q[1] || !parseNumber(parts[1], model)
                || model < 0 || model > 0xFFFF || !q[2])
                return damaged(number, QStringLiteral("ожидается MODEL;<номер модели>;\"<название>\""));
            file.model = int(model);
            file.description = parts[2];
            stage = 2;
            continue;
        }
        if (parts.size() != 4)
            return damaged(number, QStringLiteral("ожидается таблица;ряд;поле;значение"));
        Cell c;
        c.line = number;
        // Table, row and field must be unquoted numbers from 1 to MaxNumber.
        if (q[0] || q[1] || q[2] || !parseIndex(parts[0], c.table) || !parseIndex(parts[1], c.row) || !parseIndex(parts[2], c.field))
            return damaged(number, QStringLiteral("неверный номер таблицы, ряда или поля"));
        // The quoting decides the kind. An empty string value must be written as "", because an
        // empty unquoted value fails parseNumber.
        c.isString = q[3];
        if (c.isString)
            c.text = parts[3];
        else if (!parseNumber(parts[3], c.number))
            return damaged(number, QStringLiteral("неверное число \"%1\"").arg(parts[3]));
        // Each index is at most 65535 and so fits in 16 bits, which means the three parts never
        // overlap. Table 3, row 2, field 5 gives 0x300020005.
        const qint64 key = (qint64(c.table) << 32) | (qint64(c.row) << 16) | c.field;
        if (seen.contains(key))
            return damaged(number, QStringLiteral("поле %1.%2.%3 уже было").arg(c.table).arg(c.row).arg(c.field));
        seen.insert(key);
        file.cells.append(c);
    }
    // Stage 0 here means no non-empty line was found, and stage 1 means the MODEL line is missing.
    // A MODEL line followed by no cells is accepted.
    if (stage < 2) {
        error = stage == 0 ? QStringLiteral("файл пуст") : QStringLiteral("нет строки MODEL");
        return false;
    }
    return true;
}

} // namespace zelmor::tablefile
