/*
 * Builds and reads the text files of registration and archive closing. It makes file names and
 * line lists for the parameter and report files, and encodes lines as CP1251 with CRLF endings.
 * Decoding accepts a UTF-8 BOM or CP1251 and any line-break style. X5ReadRegParams parses
 * registration parameters through TX5Reader, which finds "name: value" lines and throws
 * TX5FileError for missing or malformed values. The function returns that error's text, or an
 * empty string on success.
 */
#include "wizard/x5/x5files.h"
#include "protocol/codepages.h"

#include <QStringView>

#include <optional>

namespace {

// The separator under report titles; the archive-closing report uses 37 signs instead.
const QString Rule36 = QString(36, u'=');

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
// Example: bit(5, 2) gives "1" and bit(5, 1) gives "0".
QString bit(int value, int n) { return flag((value >> n) & 1); }
QString stamp(const QDateTime& dt) { return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }

// Control characters and characters not allowed in Windows file names become underscores, so a
// serial or factory code cannot add a folder or make the name invalid.
QString safeForFileName(const QString& text)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString out = text;
    for (QChar& ch : out)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F || forbidden.contains(ch))
            ch = u'_';
    // "." and ".." alone would name a folder.
    if (out == u"." || out == u"..")
        out.fill(u'_');
    return out;
}

// A text value of the chain's file goes to the register's tables as it is: it must fit there
// and carry no control characters.
constexpr int MaxTextValue = 256;

struct TX5FileError {
    QString message;
};

class TX5Reader {
public:
    explicit TX5Reader(QStringList lines) : FLines(std::move(lines)) {}

    // The rest of the first line that starts with "<name>:", one leading blank removed.
    QString Value(const QString& name) const
    {
        // The prefix match ignores case. Example: "Порт:  5555" leaves " 5555" after one blank is
        // removed, and Number trims the rest.
        const QString head = name + u':';
        for (const QString& line : FLines)
            if (line.startsWith(head, Qt::CaseInsensitive)) {
                QStringView v = QStringView(line).mid(head.size());
                if (v.startsWith(u' '))
                    v = v.mid(1);
                return v.toString();
            }
        // A missing attribute aborts the whole read of the file.
        throw TX5FileError{QStringLiteral("Не найден атрибут файла: ") + name};
    }
    QString Text(const QString& name) const
    {
        const QString v = Value(name);
        bool control = false;
        for (QChar ch : v)
            control = control || ch.unicode() < 0x20 || ch.unicode() == 0x7F;
        // Example: a value holding a tab, or one of 257 characters, is rejected.
        if (control || v.size() > MaxTextValue)
            Bad(name, v);
        return v;
    }
    // Only exactly "1" after trimming counts as set; "0", "yes" and an empty value all read as
    // off.
    bool Flag(const QString& name) const { return Value(name).trimmed() == u"1"; }
    int Number(const QString& name) const
    {
        const QString v = Value(name);
        bool ok = false;
        // Base 10 makes "010" read as 10; empty or non-numeric text fails.
        const int n = v.trimmed().toInt(&ok, 10);
        if (!ok)
            Bad(name, v);
        return n;
    }
    [[noreturn]] static void Bad(const QString& name, const QString& value)
    {
        // A value the message cannot show whole is cut: the box has to stay readable.
        const QString shown = value.size() > 64 ? value.left(64) + QStringLiteral("...") : value;
        throw TX5FileError{QStringLiteral("Некорректное значение атрибута файла\"%1\": %2").arg(name, shown)};
    }

private:
    QStringList FLines;
};

void setBits(quint8& target, const TX5Reader& f, const std::initializer_list<std::pair<const char16_t*, int>>& flags)
{
    // Cleared first, so bits not named in the list end as zero whatever the target held.
    target = 0;
    for (const auto& [name, n] : flags)
        if (f.Flag(QString::fromUtf16(name)))
            target |= quint8(1u << n);
}

} // namespace

QString X5FileName(int docType, const QString& kktSerial, const QString& factoryCode, const QDateTime& dateTime)
{
    // The result is the date as yyyyMMdd, the document type padded to two digits (3 becomes "03"),
    // the factory code and the serial, joined by underscores.
    return QStringLiteral("%1_%2_%3_%4.txt")
        .arg(dateTime.toString(QStringLiteral("yyyyMMdd")))
        .arg(docType, 2, 10, QLatin1Char('0'))
        .arg(safeForFileName(factoryCode), safeForFileName(kktSerial));
}

QString X5FNModel(int row)
{
    static const char16_t* const versions[] = {u"1", u"1.05", u"1.1"};
    // A row outside 0..2 falls back to the first version.
    return QStringLiteral("ФН Шифровальное (криптографическое) средство защиты фискальных данных фискальный накопитель ФН-")
         + QString::fromUtf16(versions[row >= 0 && row < 3 ? row : 0]);
}

QStringList X5KKTParamsLines(const TX5KKTParamsRec& r)
{
    return {
        QStringLiteral("Параметры ФР"),
        Rule36,
        QStringLiteral("Код завода: ") + r.FactoryCode,
        QStringLiteral("зав. номер ККТ: ") + r.KKTSerial,
        QStringLiteral("Модель ККТ: ") + r.KKTModel,
        QStringLiteral("зав. номер ФН: ") + r.FNSerial,
        QStringLiteral("Модель ФН: ") + r.FNModel,
        QStringLiteral("Версия модели: ") + r.KKTModelNumber,
        QStringLiteral("Номер автомата: ") + r.AutomatNumber,
        QStringLiteral("Производитель: Varnok"),
    };
}

QStringList X5RegistrationReportLines(const TRegParams& p)
{
    QString tax;
    // The lowest set bit in 0..5 picks the number. Example: TaxSystem 0x06 has bits 1 and 2 set,
    // so the result is "1". With no such bit the value stays empty.
    for (int n = 0; n <= 5 && tax.isEmpty(); ++n)
        if ((p.TaxSystem >> n) & 1)
            tax = QString::number(n);
    QStringList l{
        QStringLiteral("Отчёт о регистрации"),
        Rule36,
        QStringLiteral("наименование пользователя: ") + p.User,
        QStringLiteral("адрес: ") + p.Address,
        QStringLiteral("ИНН пользователя: ") + p.INN,
        QStringLiteral("рег. номер ККТ: ") + p.RNM,
        QStringLiteral("зав. номер ККТ: ") + p.KKTSerial,
        QStringLiteral("системы налогообложения: ") + tax,
        QStringLiteral("признак лотереи: ") + flag(p.LotterySign),
        QStringLiteral("признак проведения игр: ") + flag(p.GameSign),
        QStringLiteral("признак банковского агента: ") + bit(p.Agent, 0),
        QStringLiteral("признак банковского субагента: ") + bit(p.Agent, 1),
        QStringLiteral("признак платежного агента: ") + bit(p.Agent, 2),
        QStringLiteral("признак платежного субагента: ") + bit(p.Agent, 3),
        QStringLiteral("признак развозной торговли: ") + flag(p.DeliveryTradeSign),
        QStringLiteral("признак платежный терминал: ") + flag(p.PayTerminalSign),
        QStringLiteral("признак продажи подакцизных товаров: ") + flag(p.ExciseSign),
        QStringLiteral("Тип документа: ") + QString::number(p.DocType),
        QStringLiteral("автономный режим: ") + bit(p.WorkMode, 1),
        QStringLiteral("признак услуги: ") + bit(p.WorkMode, 3),
        QStringLiteral("признак шифрования: ") + bit(p.WorkMode, 0),
        QStringLiteral("признак расчетов в интернете: ") + bit(p.WorkMode, 5),
        QStringLiteral("автоматический режим: ") + bit(p.WorkMode, 2),
        QStringLiteral("номер автомата: ") + p.AutomatNumber,
        QStringLiteral("ИНН ОФД: ") + p.OFDINN,
    };
    // The reason code appears only on a re-registration.
    if (!p.FirstTime)
        l << QStringLiteral("Код причины перерегистрации: ") + QString::number(p.ReasonCode);
    // The site and the sender as registered (the user may have changed the proposed ones).
    l << QStringLiteral("признак установки принтера в автомате: ") + flag(p.PrinterInAutomat)
      << QStringLiteral("признак АС БСО: ") + bit(p.WorkMode, 4) << QStringLiteral("место расчетов: ") + p.PayPlace
      << QStringLiteral("адрес сайта ФНС: ") + p.TaxOfficeURL
      << QStringLiteral("адрес электронной почты отправителя чека: ") + p.SenderEmail
      << QStringLiteral("наименование ОФД: ") + p.OFDName << QStringLiteral("версия ККТ: ") + p.VersionKKT
      << QStringLiteral("версия ФФД ККТ: ") + QString::number(p.FFD) << QStringLiteral("версия ФФД: ") + QString::number(p.FFD)
      << QStringLiteral("зав. номер ФН: ") + p.FNSerial << QStringLiteral("дата, время: ") + stamp(p.DateTime)
      << QStringLiteral("порядковый номер ФД: ") + QString::number(p.DocNumber)
      << QStringLiteral("ФП документа: ") + p.FiscalSign << QStringLiteral("кассир: ") + p.Cashier;
    return l;
}

QStringList X5CloseFNReportLines(const TX5CloseFNRec& r)
{
    return {
        QStringLiteral("Отчёт о закрытии архива"),
        QString(37, u'='),
        QStringLiteral("Тип документа: 3"),
        QStringLiteral("наименование пользователя: ") + r.UserName,
        QStringLiteral("адрес: ") + r.Address,
        QStringLiteral("место расчетов: ") + r.PayPlace,
        QStringLiteral("ИНН пользователя: ") + r.INN,
        QStringLiteral("рег. номер ККТ: ") + r.RNM,
        QStringLiteral("зав. номер ККТ: ") + r.KKTSerial,
        QStringLiteral("версия ФФД: ") + QString::number(r.FFD),
        QStringLiteral("номер смены: ") + QString::number(r.SessionNumber),
        QStringLiteral("кассир: ") + r.Cashier,
        QStringLiteral("ИНН кассира: ") + r.CashierINN,
        QStringLiteral("зав. номер ФН: ") + r.FNSerial,
        QStringLiteral("дата, время: ") + stamp(r.DateTime),
        QStringLiteral("порядковый номер ФД: ") + QString::number(r.DocNumber),
        QStringLiteral("ФП документа: ") + r.FiscalSign,
    };
}

QByteArray X5EncodeLines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        // Every line, the last one included, ends with CRLF.
        out += UnicodeToCp1251(line);
        out += "\r\n";
    }
    return out;
}

QStringList X5DecodeLines(const QByteArray& data)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    // The BOM is stripped and the rest decoded as UTF-8; any file without it is read as CP1251.
    const QString text = data.startsWith(bom) ? QString::fromUtf8(data.mid(bom.size())) : Cp1251ToUnicode(data);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch != u'\r' && ch != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // CRLF counts as one break, while a lone CR or LF each end a line. Example: "a\r\n\r\nb"
        // gives "a", "", "b".
        if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // Text after the last break is kept; a trailing break adds no empty line.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QString X5ReadRegParams(const QByteArray& data, TRegParams& p)
{
    // The size is checked before any decoding.
    if (data.size() > X5MaxFileSize)
        return QStringLiteral("Файл слишком большой для файла параметров регистрации: %1 байт").arg(data.size());
    // Everything goes into a copy first: a file that fails halfway changes nothing.
    TRegParams r = p;
    try {
        const TX5Reader f(X5DecodeLines(data));
        r.User = f.Text(QStringLiteral("наименование пользователя"));
        r.Address = f.Text(QStringLiteral("Адрес"));
        r.INN = f.Text(QStringLiteral("ИНН пользователя"));
        r.RNM = f.Text(QStringLiteral("рег. номер ККТ"));
        const QString taxName = QStringLiteral("системы налогообложения");
        const int tax = f.Number(taxName);
        if (tax < 0 || tax > 5)
            throw TX5FileError{QStringLiteral("Некорректная система налогообложения: %1").arg(tax)};
        // The number is stored as one bit, the inverse of the writer: 2 becomes 0x04.
        r.TaxSystem = quint8(1u << tax);
        // Names are matched ignoring case, so the differing capitals here find the same lines the
        // writer produces.
        setBits(r.Agent, f,
                {{u"Признак банковского агента", 0}, {u"Признак банковского субагента", 1}, {u"признак платежного агента", 2},
                 {u"Признак платежного субагента", 3}});
        setBits(r.WorkMode, f,
                {{u"автономный режим", 1}, {u"признак АС БСО", 4}, {u"признак шифрования", 0}, {u"автоматический режим", 2},
                 {u"признак услуги", 3}, {u"признак расчетов в интернете", 5}});
        r.LotterySign = f.Flag(QStringLiteral("признак лотереи"));
        r.DeliveryTradeSign = f.Flag(QStringLiteral("признак развозной торговли"));
        r.ExciseSign = f.Flag(QStringLiteral("признак продажи подакцизных товаров"));
        r.GameSign = f.Flag(QStringLiteral("признак проведения игр"));
        r.PayTerminalSign = f.Flag(QStringLiteral("признак платежный терминал"));
        r.PrinterInAutomat = f.Flag(QStringLiteral("признак установки принтера в автомате"));
        r.PayPlace = f.Text(QStringLiteral("место расчетов"));
        r.OFDName = f.Text(QStringLiteral("наименование ОФД"));
        r.OFDINN = f.Text(QStringLiteral("ИНН ОФД"));
        r.OFDServer = f.Text(QStringLiteral("Сервер ОФД"));
        const QString portName = QStringLiteral("Порт");
        const int port = f.Number(portName);
        // A port outside 1..65535 is reported with its raw text through Bad.
        if (port < 1 || port > 65535)
            TX5Reader::Bad(portName, f.Value(portName));
        r.OFDPort = port;
    } catch (const TX5FileError& e) {
        return e.message;
    }
    // The extended work mode follows the signs the file gives (the rest are off), and a
    // re-registration names no extended reasons: nothing of an earlier job is registered.
    r.WorkModeEx = quint8((r.ExciseSign ? 0x01 : 0) | (r.GameSign ? 0x02 : 0) | (r.LotterySign ? 0x04 : 0) | (r.PrinterInAutomat ? 0x08 : 0));
    r.ReasonCodesEx = 0;
    // Written back only after every value was read without error.
    p = r;
    return {};
}

int X5FFDCodeOfRow(int row)
{
    // By the row's text: "1.0" is the released 1.0, "1.0 beta" the earlier one.
    static const int codes[] = {1, 0, 2, 3};
    // Row 1 gives 0, and a row outside 0..3 gives 2.
    return row >= 0 && row < 4 ? codes[row] : 2;
}
