// The report's line builder and the registration report layout, the clock-difference text and
// the printer's line width.
#include "wizard/pages/checkstatus.h"
#include "wizard/pages/fiscalizationinfo.h"
#include "wizard/report/registrationslip.h"
#include "wizard/report/slip.h"

#include <QtTest>

namespace {

// A first registration with every field filled. The expected lines in registrationReport are this
// record laid out at width 40, so changing a value here changes that expected text. In the
// expected report, FFD 2 prints as "ФФД 1.05", TaxSystem 0x05 lists two systems and Agent 0 prints
// " Нет".
TRegParams sampleRecord()
{
    TRegParams p;
    p.FirstTime = true;
    p.DateTime = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9));
    // registrationReport shows this number only when the report header is on, and
    // confirmationLayout checks that it is absent without the header.
    p.DocNumber = 1;
    p.FiscalSign = QStringLiteral("3826843710");
    p.RNM = QStringLiteral("0000000001012345");
    p.KKTSerial = QStringLiteral("0012345678");
    p.FNSerial = QStringLiteral("9999078900001234");
    p.User = QStringLiteral("ООО Ромашка");
    p.INN = QStringLiteral("7728168971");
    p.Cashier = QStringLiteral("Иванова А. Б.");
    p.CashierINN = QStringLiteral("500100732259");
    p.Address = QStringLiteral("г. Москва, ул. Садовая, 1");
    p.PayPlace = QStringLiteral("Магазин");
    p.SenderEmail = QStringLiteral("kassa@example.ru");
    p.TaxOfficeURL = QStringLiteral("www.nalog.gov.ru");
    p.FFD = 2;
    p.OFDName = QStringLiteral("ОФД Пример");
    p.OFDINN = QStringLiteral("7704211201");
    p.OFDUrl = QStringLiteral("ofd.example.ru");
    p.OFDServer = QStringLiteral("k-server.example.ru");
    p.OFDPort = 7777;
    p.ServerKM = QStringLiteral("km.example.ru");
    p.PortKM = 7790;
    p.TaxSystem = 0x05;
    // The report lists automatic mode and then the line " Номер автомата … A-17", so AutomatNumber
    // is printed only because of this mode bit.
    p.WorkMode = 0x04;
    p.AutomatNumber = QStringLiteral("A-17");
    p.WorkModeEx = 0;
    p.Agent = 0;
    // RegistrationReasonText(3) is "Изменение реквизитов". It stays off the report here because
    // FirstTime is true; optionalLines shows it on re-registration.
    p.ReasonCode = 3;
    p.ReasonCodesEx = 0;
    return p;
}

// Builds a slip, sets its alignment and label column, and returns the lines BuildRegistrationSlip
// produced. The defaults, width 40 and right-aligned, give the result page layout. width2 matters
// only when right is false: labels are padded to that column before ": ". For example, "РНМ ККТ:"
// has 8 characters plus 16 blanks, making 24.
QStringList build(const TRegParams& p, bool header, int width = 40, bool right = true, int width2 = 24)
{
    TSlip s(width);
    s.SetRightAligned(right);
    s.SetWidth2(width2);
    BuildRegistrationSlip(s, p, header);
    return s.Lines();
}

// The lines that follow the first line equal to `title`, up to the next line without a leading blank.
QStringList block(const QStringList& lines, const QString& title)
{
    QStringList out;
    // indexOf gives -1 when no line equals the title exactly. The marker text then fails QCOMPARE
    // with the missing title named, instead of an empty list that could match an expected empty
    // block.
    const int at = int(lines.indexOf(title));
    if (at < 0)
        return {QStringLiteral("<no %1>").arg(title)};
    // Titles and labels start at column 0, while bit entries and the automat number start with a
    // blank. The first unindented line therefore ends the block.
    for (int i = at + 1; i < lines.size() && lines[i].startsWith(u' '); ++i)
        out << lines[i];
    return out;
}

} // namespace

// Each *_data slot fills a table whose columns the same-named test reads with QFETCH, so the test
// body runs once per row.
class TestSlip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lines_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rightAligned");
        // With "centre", the rows show half the spare width put before the text, rounded down, and
        // no blanks after it. Width 20 minus the 5 characters of "ОТЧЕТ" leaves 15, so 7 blanks.
        // An empty text at width 6 gives 3 blanks.
        QTest::addColumn<QString>("op"); // str, centre, pair, pair2
        QTest::addColumn<QString>("s1");
        QTest::addColumn<QString>("s2");
        QTest::addColumn<QStringList>("expected");
        const QString abc = QStringLiteral("АБВГДЕЖЗИКЛМ");
        QTest::newRow("centred") << 20 << false << "centre" << "ОТЧЕТ" << "" << QStringList{QString(7, u' ') + "ОТЧЕТ"};
        QTest::newRow("centred, odd rest rounds down") << 10 << false << "centre" << "АБВ" << "" << QStringList{"   АБВ"};
        QTest::newRow("centred, longer than the line: no blanks, not cut")
            << 5 << false << "centre" << "ОТЧЕТ О РЕГИСТРАЦИИ" << "" << QStringList{"ОТЧЕТ О РЕГИСТРАЦИИ"};
        QTest::newRow("centred, one longer: no blanks") << 4 << false << "centre" << "АБВГД" << "" << QStringList{"АБВГД"};
        QTest::newRow("cut into pieces of the width") << 5 << false << "str" << abc << "" << QStringList{"АБВГД", "ЕЖЗИК", "ЛМ"};
        QTest::newRow("exactly two widths") << 6 << false << "str" << abc << "" << QStringList{"АБВГДЕ", "ЖЗИКЛМ"};
        QTest::newRow("empty text adds no line") << 5 << false << "str" << "" << "" << QStringList{};
        QTest::newRow("empty centred text is a line of blanks") << 6 << false << "centre" << "" << "" << QStringList{"   "};
        // A right-aligned pair fills the line exactly: "ИНН:" (4) plus "7728168971" (10) at width
        // 20 leaves 6 blanks between them. At width 15 the 14 characters still get one blank.
        QTest::newRow("right-aligned pair ends at the line's end")
            << 20 << true << "pair" << "ИНН:" << "7728168971" << QStringList{"ИНН:      7728168971"};
        QTest::newRow("right-aligned pair exactly the width: one blank")
            << 15 << true << "pair" << "ИНН:" << "7728168971" << QStringList{"ИНН: 7728168971"};
        // Label, one blank and value make 13 + 1 + 11 = 25 characters. These are then cut into
        // pieces of 10, 10 and 5, like plain text.
        QTest::newRow("right-aligned pair longer than the line: one blank, then cut")
            << 10 << true << "pair" << "Пользователь:" << "ООО Ромашка"
            << QStringList{"Пользовате", "ль: ООО Ро", "машка"};
        QTest::newRow("right-aligned pair with an empty value") << 8 << true << "pair" << "ФПД:" << "" << QStringList{"ФПД:    "};
        // A pair that is not right-aligned uses the same layout as AddPair2: the label is padded
        // to width2 (10 in lines()) and followed by ": ". "ИНН" therefore gets 7 blanks.
        QTest::newRow("pair not right-aligned: two columns")
            << 40 << false << "pair" << "ИНН" << "7728168971" << QStringList{"ИНН       : 7728168971"};
        QTest::newRow("two columns: label padded to the column")
            << 40 << false << "pair2" << "РНМ ККТ:" << "0000000001012345" << QStringList{"РНМ ККТ:  : 0000000001012345"};
        // A label of 21 characters is longer than the 10-character column. It gets no padding, and
        // ": " follows it directly.
        QTest::newRow("two columns: a longer label is kept whole")
            << 40 << false << "pair2" << "Причина перерегистр.:" << "Замена ОФД" << QStringList{"Причина перерегистр.:: Замена ОФД"};
        QTest::newRow("two columns: never cut to the width")
            << 10 << false << "pair2" << "Адрес" << "г. Москва, ул. Садовая, 1"
            << QStringList{"Адрес     : г. Москва, ул. Садовая, 1"};
    }
    void lines()
    {
        QFETCH(int, width);
        QFETCH(bool, rightAligned);
        QFETCH(QString, op);
        QFETCH(QString, s1);
        QFETCH(QString, s2);
        QFETCH(QStringList, expected);
        TSlip s(width);
        // The fixed label column width for every pair and pair2 row in the table above.
        s.SetWidth2(10);
        s.SetRightAligned(rightAligned);
        if (op == u"str")
            s.AddStr(s1);
        else if (op == u"centre")
            s.AddStr(s1, true);
        else if (op == u"pair")
            s.AddPair(s1, s2);
        else
            s.AddPair2(s1, s2);
        QCOMPARE(s.Lines(), expected);
        // Clear must drop every line, so a reused slip starts empty.
        s.Clear();
        QVERIFY(s.Lines().isEmpty());
    }

    // A printer that reports no width must not make the builder loop on empty pieces.
    void noWidthFallsBackTo40_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("0") << 0;
        QTest::newRow("negative") << -3;
    }
    // A width of zero or below gives 40, both from the constructor and from SetWidth. Setting 48
    // first proves SetWidth(width) replaces the width rather than ignoring the bad value.
    void noWidthFallsBackTo40()
    {
        QFETCH(int, width);
        TSlip s(width);
        QCOMPARE(s.Width(), 40);
        s.SetWidth(48);
        s.SetWidth(width);
        QCOMPARE(s.Width(), 40);
        s.AddStr(QString(50, u'ж'));
        // Fifty characters at the fallback width are cut into 40 and 10.
        QCOMPARE(s.Lines(), (QStringList{QString(40, u'ж'), QString(10, u'ж')}));
        s.SetRightAligned(true);
        s.AddPair(QStringLiteral("А"), QStringLiteral("Б"));
        // One-character label and value at width 40 leave 38 blanks, the same fill rule as any
        // right-aligned pair.
        QCOMPARE(s.Lines().last(), QStringLiteral("А") + QString(38, u' ') + QStringLiteral("Б"));
    }

    // expected is printWidth / charWidth rounded to nearest with halves to even. 576 / 11 = 52.36
    // gives 52, and 45 / 10 = 4.5 gives 4. A zero divisor, a result that rounds to 0 (5 / 12 =
    // 0.42) or a negative result falls back to 40.
    void printerLineWidth_data()
    {
        QTest::addColumn<int>("printWidth");
        QTest::addColumn<int>("charWidth");
        QTest::addColumn<int>("expected");
        QTest::newRow("576 / 12") << 576 << 12 << 48;
        QTest::newRow("rounded") << 576 << 11 << 52;
        QTest::newRow("a half goes to the even number") << 45 << 10 << 4;
        QTest::newRow("character width 0") << 576 << 0 << 40;
        QTest::newRow("print width 0") << 0 << 12 << 40;
        QTest::newRow("less than half a character") << 5 << 12 << 40;
        QTest::newRow("negative") << -576 << 12 << 40;
    }
    void printerLineWidth()
    {
        QFETCH(int, printWidth);
        QFETCH(int, charWidth);
        QFETCH(int, expected);
        QCOMPARE(PrinterLineWidth(printWidth, charWidth), expected);
    }

    // The sign of the difference is dropped, so -125 reads as "2 мин. 5 сек.". Minutes are never
    // carried into hours: 3661 gives 61 min 1 s. Below 60 seconds the minutes part is left out but
    // its separating blank stays.
    void clockDifference_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("green");
        QTest::newRow("none") << qint64(0) << "время совпадает" << true;
        QTest::newRow("59 s: no minutes, a leading blank") << qint64(59) << " 59 сек." << false;
        QTest::newRow("60 s") << qint64(60) << "1 мин. 0 сек." << false;
        QTest::newRow("1 s behind") << qint64(-1) << " 1 сек." << false;
        QTest::newRow("an hour and more stays in minutes") << qint64(3661) << "61 мин. 1 сек." << false;
        QTest::newRow("behind by 2 min 5 s") << qint64(-125) << "2 мин. 5 сек." << false;
    }
    void clockDifference()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QFETCH(bool, green);
        QCOMPARE(ClockDifferenceText(seconds), text);
        // Only an exact match (0 seconds) is the dark green QColor(0, 128, 0). Any other
        // difference, ahead or behind, is Qt::red.
        QCOMPARE(ClockDifferenceColor(seconds), green ? QColor(0, 128, 0) : QColor(Qt::red));
    }

    // The whole report of a first registration as the result page prints it.
    void registrationReport()
    {
        // Every right-aligned line is exactly 40 characters. "Номер ФД:" (9) + 30 blanks + "1"
        // makes 40, and the address line fills 40 with its single blank. The title has 19
        // characters, so 21 spare give 10 leading blanks.
        const QStringList expected{
            QStringLiteral("          ОТЧЕТ О РЕГИСТРАЦИИ"),
            QStringLiteral("Дата, Время:         05.03.2026 14:07:09"),
            QStringLiteral("Номер ФД:                              1"),
            QStringLiteral("ФПД:                          3826843710"),
            QStringLiteral("РНМ ККТ:                0000000001012345"),
            QStringLiteral("ЗН ККТ:                       0012345678"),
            QStringLiteral("ЗН ФН:                  9999078900001234"),
            QStringLiteral("Пользователь:                ООО Ромашка"),
            QStringLiteral("ИНН пользователя:             7728168971"),
            QStringLiteral("Кассир:                    Иванова А. Б."),
            QStringLiteral("ИНН кассира:                500100732259"),
            QStringLiteral("Адрес расчета: г. Москва, ул. Садовая, 1"),
            QStringLiteral("Место расчета:                   Магазин"),
            QStringLiteral("E-mail отправит.:       kassa@example.ru"),
            QStringLiteral("Сайт налог. органа:     www.nalog.gov.ru"),
            QStringLiteral("Версия ФФД:                     ФФД 1.05"),
            QStringLiteral("Имя ОФД:                      ОФД Пример"),
            QStringLiteral("ИНН ОФД:                      7704211201"),
            QStringLiteral("Сайт ОФД:                 ofd.example.ru"),
            QStringLiteral("Сервер ОФД:          k-server.example.ru"),
            QStringLiteral("Порт ОФД:                           7777"),
            QStringLiteral("Системы налогообложения"),
            QStringLiteral(" [ОСН]"),
            QStringLiteral(" [УСН доход минус расход]"),
            QStringLiteral("Режим работы"),
            QStringLiteral(" [Автоматический режим]"),
            QStringLiteral(" Номер автомата                     A-17"),
            QStringLiteral("Признак агента"),
            QStringLiteral(" Нет"),
        };
        // FirstTime is true and FFD is 2, so no reason or KM lines belong in the expected report.
        QCOMPARE(build(sampleRecord(), true), expected);
    }

    // The confirmation page: no document header, two columns at width 80.
    void confirmationLayout()
    {
        // With no header, the first line is the RNM pair, so the title, date, FD number and ФПД
        // lines that come before it in the full report are gone. Left-aligned pairs use the
        // 24-character column, as in " Номер автомата" (15) plus 9 blanks.
        const QStringList lines = build(sampleRecord(), false, 80, false, 24);
        QCOMPARE(lines.first(), QStringLiteral("РНМ ККТ:                : 0000000001012345"));
        QVERIFY(!lines.join(u'\n').contains(QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ")));
        QVERIFY(!lines.join(u'\n').contains(QStringLiteral("Номер ФД")));
        QVERIFY(lines.contains(QStringLiteral(" Номер автомата         : A-17")));
    }

    // Which optional lines a record brings.
    void optionalLines_data()
    {
        // reasonLine is exactly 43 characters: the 21-character label, 2 blanks and the
        // 20-character reason. In these rows the old reason appears only on re-registration
        // without a new FN. Extended reasons appear on re-registration with FFD codes 3 and 4,
        // even with a new FN. KM lines appear for code 4 only.
        QTest::addColumn<bool>("firstTime");
        QTest::addColumn<bool>("newFN");
        QTest::addColumn<int>("ffd");
        QTest::addColumn<QString>("cashierINN");
        QTest::addColumn<QString>("ofdUrl");
        QTest::addColumn<QString>("reasonLine"); // the whole line at width 43; empty: none
        QTest::addColumn<bool>("extended");
        QTest::addColumn<bool>("km");
        QTest::newRow("registration, FFD 1.05") << true << false << 2 << "1" << "u" << "" << false << false;
        QTest::newRow("registration, FFD 1.2: KM, no reasons") << true << false << 4 << "1" << "u" << "" << false << true;
        QTest::newRow("re-registration, FFD 1.05: the old reason only")
            << false << false << 2 << "1" << "u" << "Причина перерегистр.:  Изменение реквизитов" << false << false;
        QTest::newRow("re-registration, FFD 1.2: both")
            << false << false << 4 << "1" << "u" << "Причина перерегистр.:  Изменение реквизитов" << true << true;
        QTest::newRow("re-registration, FFD 1.1") << false << false << 3 << "1" << "u" << "Причина перерегистр.:  Изменение реквизитов" << true << false;
        QTest::newRow("new FN, FFD 1.2: no old reason") << false << true << 4 << "1" << "u" << "" << true << true;
        QTest::newRow("no cashier INN, no OFD site") << true << false << 2 << "" << "" << "" << false << false;
    }
    void optionalLines()
    {
        QFETCH(bool, firstTime);
        QFETCH(bool, newFN);
        QFETCH(int, ffd);
        QFETCH(QString, cashierINN);
        QFETCH(QString, ofdUrl);
        QFETCH(QString, reasonLine);
        QFETCH(bool, extended);
        QFETCH(bool, km);
        TRegParams p = sampleRecord();
        p.FirstTime = firstTime;
        p.NewFN = newFN;
        p.FFD = ffd;
        p.CashierINN = cashierINN;
        p.OFDUrl = ofdUrl;
        // Sets only bit 2, so when the extended list is printed it holds the bit-2 entry checked
        // below.
        p.ReasonCodesEx = 0x4;
        const QStringList lines = build(p, true, 43);
        const QString text = lines.join(u'\n');
        QCOMPARE(text.contains(QStringLiteral("ИНН кассира:")), !cashierINN.isEmpty());
        QCOMPARE(text.contains(QStringLiteral("Сайт ОФД:")), !ofdUrl.isEmpty());
        QCOMPARE(text.contains(QStringLiteral("Причина перерегистр.:")), !reasonLine.isEmpty());
        if (!reasonLine.isEmpty())
            QCOMPARE(lines.filter(QStringLiteral("Причина перерегистр.:")).value(0), reasonLine);
        QCOMPARE(text.contains(QStringLiteral("Расширенные коды причин")), extended);
        // The bit-2 entry is longer than 43 characters, so the slip cuts it. Only its first piece,
        // the left 43 characters, is expected as a whole line.
        QCOMPARE(lines.contains(QStringLiteral("  2 [Изменение наименования пользователя контрольно-кассовой техники]").left(43)), extended);
        QCOMPARE(text.contains(QStringLiteral("Сервер КМ:")), km);
        QCOMPARE(text.contains(QStringLiteral("Порт КМ:")), km);
        const QString ffdLine = lines.filter(QStringLiteral("Версия ФФД:")).value(0);
        // The text after the first ':' of the FFD line must equal FFDText for the same code, tying
        // the report to that lookup.
        QCOMPARE(ffdLine.section(u':', 1).trimmed(), FFDText(ffd));
    }

    // Codes 1 to 4 have texts. Zero and codes above 4 (5 and 255 here) give an empty string.
    void reasonTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "";
        QTest::newRow("1") << 1 << "Замена ФН";
        QTest::newRow("2") << 2 << "Замена ОФД";
        QTest::newRow("3") << 3 << "Изменение реквизитов";
        QTest::newRow("4") << 4 << "Изменение настроек ККТ";
        QTest::newRow("5") << 5 << "";
        QTest::newRow("255") << 255 << "";
    }
    void reasonTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(RegistrationReasonText(code), text);
    }

    // Codes 0 to 4 have texts. Codes past either end (5, -1) give an empty string.
    void ffdTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "ФФД 1.0 beta";
        QTest::newRow("1") << 1 << "ФФД 1.0 new";
        QTest::newRow("2") << 2 << "ФФД 1.05";
        QTest::newRow("3") << 3 << "ФФД 1.1";
        QTest::newRow("4") << 4 << "ФФД 1.2";
        QTest::newRow("5") << 5 << "";
        QTest::newRow("-1") << -1 << "";
    }
    void ffdTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(FFDText(code), text);
    }

    // Every meaningful reason bit in bit order (wide enough that no reason is cut); the bits without a meaning (22..30) list nothing.
    void extendedReasons()
    {
        TRegParams p = sampleRecord();
        p.FirstTime = false;
        p.FFD = 4;
        p.ReasonCodesEx = 0xFFFFFFFFu;
        const QStringList reasons = block(build(p, true, 1000), QStringLiteral("Расширенные коды причин изменения сведений о ККТ:"));
        // All 32 bits set: bits 0 to 21 and bit 31 make 23 entries, each written as two blanks,
        // the decimal bit number and the text in brackets.
        QCOMPARE(reasons.size(), 23);
        QCOMPARE(reasons.first(), QStringLiteral("  0 [Замена фискального накопителя]"));
        QCOMPARE(reasons.at(1), QStringLiteral("  1 [Замена оператора фискальных данных]"));
        QCOMPARE(reasons.at(21), QStringLiteral("  21 [Изменение версии ФФД]"));
        QCOMPARE(reasons.last(), QStringLiteral("  31 [Иные причины]"));
        // Bit 25 next to bit 31 adds nothing, so only the bit-31 entry remains.
        p.ReasonCodesEx = 0x80000000u | (1u << 25);
        QCOMPARE(block(build(p, true, 1000), QStringLiteral("Расширенные коды причин изменения сведений о ККТ:")),
                 QStringList{QStringLiteral("  31 [Иные причины]")});
    }

    void bitLines_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("tax");
        QTest::addColumn<int>("workMode");
        QTest::addColumn<int>("workModeEx");
        QTest::addColumn<int>("agent");
        QTest::addColumn<QStringList>("expected");
        // 0x3F sets the six low bits, and the six tax systems follow in bit order.
        QTest::newRow("every tax system") << "Системы налогообложения" << 0x3F << 0 << 0 << 0
                                          << QStringList{" [ОСН]", " [УСН доход]", " [УСН доход минус расход]", " [ЕНВД]", " [ЕСХН]", " [ПСН]"};
        // 0xFB sets every work-mode bit except the automatic-mode one, giving seven lines and no
        // automat number line. All eight WorkModeEx bits then add eight lines after them, 15 in
        // all.
        QTest::newRow("work modes then extended modes")
            << "Режим работы" << 1 << 0xFB << 0xFF << 0
            << QStringList{" [Шифрование]", " [Автономный режим]", " [Примен. в сф. услуг]", " [Режим БСО]", " [Примен. в Интернет]",
                           " [ККТ в общественном питании]", " [Оптовая торговля с организациями и ИП]", " [Продажа подакцизного товара]",
                           " [Проведение азартных игр]", " [Проведение лотереи]", " [Установка принтера в автомате]",
                           " [Торговля маркированными товарами]", " [Ломбардная деятельность]", " [Страховая деятельность]",
                           " [ККТ с торговым автоматом]"};
        // At width 80 the right-aligned number line is " Номер автомата" (15) + 61 blanks + "A-17"
        // (4).
        QTest::newRow("automatic mode brings its number")
            << "Режим работы" << 1 << 0x05 << 0 << 0
            << QStringList{" [Шифрование]", " [Автоматический режим]", " Номер автомата" + QString(61, u' ') + "A-17"};
        // With no agent bit set the block holds just " Нет" instead of an empty list.
        QTest::newRow("agent none") << "Признак агента" << 1 << 0 << 0 << 0 << QStringList{" Нет"};
        QTest::newRow("agents")
            << "Признак агента" << 1 << 0 << 0 << 0x7F
            << QStringList{" [Банк. плат. агент]", " [Банк. плат. субагент]", " [Плат. агент]", " [Плат. субагент]", " [Поверенный]",
                           " [Комиссионер]", " [Агент]"};
        // 0x10 alone yields only " [Поверенный]", the fifth entry of the 0x7F row above.
        QTest::newRow("one agent") << "Признак агента" << 1 << 0 << 0 << 0x10 << QStringList{" [Поверенный]"};
    }
    void bitLines()
    {
        QFETCH(QString, title);
        QFETCH(int, tax);
        QFETCH(int, workMode);
        QFETCH(int, workModeEx);
        QFETCH(int, agent);
        QFETCH(QStringList, expected);
        // Only the bit fields differ from the sample record, so the automat number stays "A-17"
        // for the automatic-mode row.
        TRegParams p = sampleRecord();
        p.TaxSystem = quint8(tax);
        p.WorkMode = quint8(workMode);
        p.WorkModeEx = quint8(workModeEx);
        p.Agent = quint8(agent);
        // Width 80 keeps every bit entry on one line, so block returns whole entries.
        QCOMPARE(block(build(p, true, 80), title), expected);
    }
};

// Creates a QCoreApplication rather than a QApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestSlip)
#include "tst_slip.moc"
