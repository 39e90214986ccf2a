// The FN pages' decode tables and memo blocks, from values as the driver leaves them.
#include "pages/fn/fnlines.h"

#include "driver/untdriver.h"
#include "shell/memowriter.h"
#include "testenv.h"

#include <QtTest>

#include <functional>

using Text = std::function<QString(int)>;
// Registering Text as a metatype lets QTest::addColumn<Text> and QFETCH carry std::function
// decoders as column values, so one data-driven slot can check several decode tables.
Q_DECLARE_METATYPE(Text)

namespace {

// A space and 40 dashes: AddFNLifeState puts it before the head line, after it and after the four
// flag lines.
const QString Sep = u' ' + QString(40, u'-');
// " Label<to 24>: value" and " Label<to 40>: [да]", counted here, not taken from the code.
QString L(const QString& label, const QString& value) { return u' ' + label.leftJustified(24) + QStringLiteral(": ") + value; }
// The label is padded to 40, then ": [да]" or ": [нет]" is added; leftJustified does not cut
// longer labels, so ": " follows them directly.
QString B(const QString& label, bool flag) { return u' ' + label.leftJustified(40) + (flag ? QStringLiteral(": [да]") : QStringLiteral(": [нет]")); }

} // namespace

// Each slot feeds the FN-page line builders a MemoWriter that appends to lines, then compares the
// captured lines with the expected text.
class TstFNLines : public QObject {
    Q_OBJECT
    std::unique_ptr<TDriver> d;
    QStringList lines;
    // memo holds a reference to lines, so lines must be declared above it: members are built in
    // declaration order.
    MemoWriter memo{lines};

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }
    void init()
    {
        // Cleared per test so each comparison sees only that test's output.
        lines.clear();
        // A fresh driver per test keeps the setters of documentData out of calculationState, which
        // relies on the driver's defaults.
        d = std::make_unique<TDriver>();
    }

    void codeTexts_data()
    {
        QTest::addColumn<Text>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("expected");
        const Text data = FNDocumentDataToStr, session = FNSessionStateToStr, soft = FNVersionTypeToStr, osu = OSUSupportStatusToStr;
        QTest::newRow("no document data") << data << 0 << "Нет данных документа";
        QTest::newRow("document data") << data << 1 << "Получены данные документа";
        // A code outside a table's known values falls back to "Неизвестное значение": 2 here, -1
        // for the session state and 2 for the version type.
        QTest::newRow("document data 2") << data << 2 << "Неизвестное значение";
        QTest::newRow("shift closed") << session << 0 << "Смена закрыта";
        QTest::newRow("shift open") << session << 1 << "Смена открыта";
        QTest::newRow("shift -1") << session << -1 << "Неизвестное значение";
        QTest::newRow("debug FN") << soft << 0 << "Отладочная версия";
        QTest::newRow("serial FN") << soft << 1 << "Серийная версия";
        QTest::newRow("FN type 2") << soft << 2 << "Неизвестное значение";
        // OSU texts lead with the decimal code and ", ", also for the unknown code 2.
        QTest::newRow("ОСУ inactive") << osu << 0 << "0, ФН поддерживает ОСУ, функция не активна";
        QTest::newRow("ОСУ active") << osu << 1 << "1, ФН поддерживает ОСУ, функция активна";
        QTest::newRow("no ОСУ") << osu << 255 << "255, ФН не поддерживает ОСУ";
        QTest::newRow("ОСУ 2") << osu << 2 << "2, Неизвестный код ответа";
        // Upper-case hex with at least two digits and an "h" suffix, then ", " and the text: 10
        // gives "0Ah, x".
        QTest::newRow("hex, upper case") << Text([](int v) { return HexCodeText(v, QStringLiteral("x")); }) << 10 << "0Ah, x";
        // Two is a minimum, not a width: 0x123 keeps all three digits.
        QTest::newRow("hex, two digits at least") << Text([](int v) { return HexCodeText(v, QStringLiteral("x")); }) << 0x123
                                                  << "123h, x";
        // The int's 32 bits are read as unsigned: int(0x80000000) is -2147483648 but shows
        // 2147483648, and -1 shows 4294967295.
        QTest::newRow("unsigned top bit") << Text([](int v) { return UnsignedText(v); }) << int(0x80000000) << "2147483648";
        QTest::newRow("unsigned -1") << Text([](int v) { return UnsignedText(v); }) << -1 << "4294967295";
    }
    void codeTexts()
    {
        QFETCH(Text, text);
        QFETCH(int, value);
        QFETCH(QString, expected);
        QCOMPARE(text(value), expected);
    }

    void lifeState()
    {
        // State 3 sets bits 0 and 1, so the head reads "03h, 3" (hex, then decimal) and the first
        // two flags read [да].
        AddFNLifeState(memo, 3);
        QCOMPARE(lines, (QStringList{Sep,
                                     " Состояние фазы жизни    : 03h, 3",
                                     Sep,
                                     // The labels are longer than 24: not cut, ": " right after them.
                                     "   Проведена настройка ФН: [да]",
                                     "   Открыт фискальный режим: [да]",
                                     "   Закрыт фискальный режим: [нет]",
                                     "   Закончена передача фискальных данных в ОФД: [нет]",
                                     Sep}));
    }

    void lifeStateBits_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QStringList>("flags");
        // Flag lines follow bits 0 to 3 in order: 0x07 sets bits 0 to 2, so the first three read
        // [да].
        QTest::newRow("ready") << 0x01 << "01h, 1" << QStringList{"[да]", "[нет]", "[нет]", "[нет]"};
        QTest::newRow("closed") << 0x07 << "07h, 7" << QStringList{"[да]", "[да]", "[да]", "[нет]"};
        QTest::newRow("all sent") << 0x0F << "0Fh, 15" << QStringList{"[да]", "[да]", "[да]", "[да]"};
        QTest::newRow("factory") << 0x00 << "00h, 0" << QStringList{"[нет]", "[нет]", "[нет]", "[нет]"};
    }
    void lifeStateBits()
    {
        QFETCH(int, state);
        QFETCH(QString, head);
        QFETCH(QStringList, flags);
        AddFNLifeState(memo, state);
        // Four separators, the head line and four flags make 8; the head is at index 1 and the
        // flags at 3 to 6.
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines[1], L("Состояние фазы жизни", head));
        // Only the endings are checked because the flag labels run past the padding width;
        // QVERIFY2 prints the failing line.
        for (int bit = 0; bit < 4; ++bit)
            QVERIFY2(lines[3 + bit].endsWith(QStringLiteral(": ") + flags[bit]), qPrintable(lines[3 + bit]));
    }

    // The status page shows six work modes and four extended ones, the fiscalization page eight.
    void registrationMasks()
    {
        // 0x29 is 41, bits 0, 3 and 5: ОСН, ЕНВД and Патент are set; the head shows the decimal
        // value.
        AddTaxSystem(memo, 0x29);
        // 0xC4 is 196, but with a count of 6 only bits 0 to 5 are listed, so bit 2 is the only one
        // shown set; bits 6 and 7 get no line.
        AddWorkMode(memo, 0xC4, 6);
        // 0x88 with a count of 4 shows only bit 3 set; bit 7 is past the count.
        AddWorkModeEx(memo, 0x88, 4);
        QCOMPARE(lines, (QStringList{" Код сист. налогообложения: 41",
                                     B("  ОСН", true), B("  УСН доход", false), B("  УСН доход минус расход", false),
                                     B("  ЕНВД", true), B("  ЕСХН", false), B("  Патент", true),
                                     L("Режим работы", "196"),
                                     B("  Шифрование", false), B("  Автономный режим", false), B("  Автоматический режим", true),
                                     B("  Применение в сфере услуг", false), B("  Режим БСО", false), B("  Применение в Интернет", false),
                                     " Расширенные признаки работы ККТ: 136",
                                     B("  Продажа подакцизного товара", false), B("  Признак проведения азартных игр", false),
                                     B("  Признак проведения лотереи", false), B("  Признак установки принтера в автомате", true)}));
        lines.clear();
        // With a count of 8 each block is a head plus 8 bits, 18 lines in all: bits 6 and 7 of
        // 0xC0 land at indexes 7 and 8, and bit 7 of 0x80 at 17.
        AddWorkMode(memo, 0xC0, 8);
        AddWorkModeEx(memo, 0x80, 8);
        QCOMPARE(lines.size(), 18);
        QCOMPARE(lines[7], B("  ККТ в общественном питании", true));
        QCOMPARE(lines[8], B("  Оптовая торговля с организациями и ИП", true));
        QCOMPARE(lines[14], B("  Признак торговли маркиров. товарами (1.2)", false));
        QCOMPARE(lines[17], B("  ККТ с торговым автоматом (1.2)", true));
    }

    void reasonCodes_data()
    {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QStringList>("expected");
        const QString head = QStringLiteral(" Код причины изменения сведений о ККТ: ");
        // Only set bits that have a text get a line: bit 31 gives "Иные причины".
        QTest::newRow("only bit 31") << qint64(0x80000000LL) << QStringList{head + "2147483648", B("  Иные причины", true)};
        QTest::newRow("bits 0 and 21")
            << qint64(0x200001) << QStringList{head + "2097153", B("  Замена фискального накопителя", true), B("  Изменение версии ФФД", true)};
        // 0x7FC00000 sets bits 22 to 30, none of which has a text, so only the head line appears.
        QTest::newRow("bits without a text") << qint64(0x7FC00000) << QStringList{head + "2143289344"};
        QTest::newRow("none") << qint64(0) << QStringList{head + "0"};
        // Arriving as a negative 32-bit number, the mask is still shown unsigned.
        QTest::newRow("negative") << qint64(-2147483647 - 1) << QStringList{head + "2147483648", B("  Иные причины", true)};
    }
    void reasonCodes()
    {
        QFETCH(qint64, code);
        QFETCH(QStringList, expected);
        AddRegistrationReasonCodeEx(memo, code);
        QCOMPARE(lines, expected);
    }

    // A found document's lines by its type, from one set of properties.
    void documentData_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("expected");
        // Shared head: the document number 3000000000 is past the int32 range and is still shown
        // whole; fiscal sign -1 shows unsigned as 4294967295.
        const QStringList head{L("Дата", "05.03.2026 14:07:09"), L("Номер ФД", "3000000000"), L("Фискальный признак", "4294967295")};
        // Tax 1 sets only ОСН; work mode 0x84 (132) shows bit 2 of six; 0x81 (129) shows bit 0 of
        // four. INN and RNM keep their trailing spaces.
        const QStringList registration = head
            + QStringList{L("ИНН", "7700000001  "), L("ИНН ОФД", "7704358518"), L("Рег. номер ККТ", "0000000001012345    "),
                          " Код сист. налогообложения: 1", B("  ОСН", true), B("  УСН доход", false),
                          B("  УСН доход минус расход", false), B("  ЕНВД", false), B("  ЕСХН", false), B("  Патент", false),
                          L("Режим работы", "132"), B("  Шифрование", false), B("  Автономный режим", false),
                          B("  Автоматический режим", true), B("  Применение в сфере услуг", false), B("  Режим БСО", false),
                          B("  Применение в Интернет", false), " Расширенные признаки работы ККТ: 129",
                          B("  Продажа подакцизного товара", true), B("  Признак проведения азартных игр", false),
                          B("  Признак проведения лотереи", false), B("  Признак установки принтера в автомате", false)};
        QTest::newRow("1 registration") << 1 << registration;
        QTest::newRow("2 shift opened") << 2 << head + QStringList{L("Номер смены", "12")};
        QTest::newRow("5 shift closed") << 5 << head + QStringList{L("Номер смены", "12")};
        // Types 3, 4 and 31 give the same operation-type and sum lines.
        for (int type : {3, 4, 31})
            QTest::addRow("%d receipt", type) << type << head + QStringList{L("Тип операции", "2"), L("Сумма операции", "1234.50")};
        QTest::newRow("6 FN closed") << 6 << head + QStringList{L("ИНН", "7700000001  "), L("Рег. номер ККТ", "0000000001012345    ")};
        // Type 11 extends the registration lines with reason code 3 and the mask 0x80000001
        // (2147483649), bits 0 and 31.
        QTest::newRow("11 re-registration")
            << 11
            << registration
                + QStringList{L("Код причины перерегистрации", "3"), " Код причины изменения сведений о ККТ: 2147483649",
                              B("  Замена фискального накопителя", true), B("  Иные причины", true)};
        QTest::newRow("21 calculation state")
            << 21 << head + QStringList{L("Кол-во неподтвержд. документов", "5"), L("Дата 1-го неподтвержд. документа", "01.02.2026 08:09:10")};
        // Types with no branch add no lines, so the expected list is empty.
        QTest::newRow("41 BSO correction") << 41 << QStringList();
        QTest::newRow("7 operator confirmation") << 7 << QStringList();
    }
    void documentData()
    {
        QFETCH(int, type);
        QFETCH(QStringList, expected);
        // The date comes from Date and the time of day from Time; the output joins them as
        // "05.03.2026 14:07:09", and the date part of Time is not shown.
        d->setDate(QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
        d->setTime(QDateTime(QDate(1899, 12, 30), QTime(14, 7, 9)));
        d->setDocumentNumber(3000000000LL);
        d->setFiscalSign(-1);
        d->setINN(QStringLiteral("7700000001  "));
        d->setINNOFD(QStringLiteral("7704358518"));
        d->setKKTRegistrationNumber(QStringLiteral("0000000001012345    "));
        d->setTaxType(1);
        // Bits beyond the status page's six and four are not shown there.
        d->setWorkMode(0x84);
        d->setWorkModeEx(0x81);
        d->setSessionNumber(12);
        d->setOperationType(2);
        // 1234 units plus 50 kopecks prints as "1234.50".
        d->setSumm1(zelmor::Currency::fromUnits(1234) + zelmor::Currency::fromKopecks(50));
        d->setRegistrationReasonCode(3);
        d->setRegistrationReasonCodeEx(0x80000001LL);
        d->setDocumentCount(5);
        d->setDate2(QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
        d->setTime2(QDateTime(QDate(1899, 12, 30), QTime(8, 9, 10)));
        AddDocumentData(memo, *d, type);
        QCOMPARE(lines, expected);
    }

    void calculationState()
    {
        // -1 prints as 4294967295 and 2147483648 passes through unchanged; labels past 24
        // characters keep their own spacing.
        d->setDocumentNumber(-1);
        d->setFiscalSign(2147483648LL);
        d->setDocumentCount(0);
        AddCalculationState(memo, *d);
        QCOMPARE(lines, (QStringList{L("Номер ФД", "4294967295"), L("Фискальный признак", "2147483648"),
                                     " Кол-во неподтвержденных документов: 0", " Дата первого неподтвержденного документа: "}));
    }

    void keyUpdateAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("text");
        // Only the first byte decides the text, and the noun form follows the count: 0, 1 and 2
        // give different endings.
        QTest::newRow("0") << QByteArray::fromHex("00") << "Успешно. 0 ключей обновлено";
        QTest::newRow("1") << QByteArray::fromHex("01") << "Успешно. 1 ключ обновлен";
        QTest::newRow("2") << QByteArray::fromHex("02") << "Успешно. 2 ключа обновлено";
        QTest::newRow("FE") << QByteArray::fromHex("FE")
                            << "Ошибка. См. напечатанное.\r\n Либо не поддерживается данной прошивкой,\r\n либо ключи уже обновлены";
        QTest::newRow("FF") << QByteArray::fromHex("FF") << "Нет связи с сервером ОКП";
        QTest::newRow("3") << QByteArray::fromHex("03") << "Неизвестный ответ";
        // Bytes after the first are ignored: 01 02 reads as one key.
        QTest::newRow("first byte only") << QByteArray::fromHex("0102") << "Успешно. 1 ключ обновлен";
        // An empty answer yields an empty string, not the unknown-answer text.
        QTest::newRow("empty") << QByteArray() << "";
    }
    void keyUpdateAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, text);
        QCOMPARE(KeyUpdateAnswerToStr(answer), text);
    }

    // toHex(' ').toUpper() gives spaced upper-case pairs, so the expected bytes read as written.
    void keyUpdateCommand() { QCOMPARE(KeyUpdateCommand().toHex(' ').toUpper(), QByteArray("FE E1 1E 00 00 00")); }
};

// QTEST_MAIN builds a main that runs every private slot; the moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TstFNLines)
#include "tst_fnlines.moc"
