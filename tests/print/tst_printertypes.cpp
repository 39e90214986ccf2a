// The FN code texts and the key-update text.
#include "pages/print/printertypes.h"
#include "shell/language.h"
#include "testenv.h"

#include <QtTest>

// Qt Test runs these slots in declaration order after initTestCase, so english has to stay last:
// the catalogue it installs is never removed, and the Russian texts expected by the earlier rows
// would no longer match.
class TstPrinterTypes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }

    // Codes next to the gaps of the table, the texts with their own spelling, and codes it lacks.
    void fnErrors_data()
    {
        // Each row pairs one code with the exact text GetFNErrorDescription must return, and every
        // code missing from the table shares the same unknown text.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        const QString unknown = QStringLiteral("Неизвестный код ошибки");
        QTest::newRow("0") << 0 << unknown;
        QTest::newRow("1") << 1 << "Неизвестная команда, неверный формат посылки или неизвестные параметры";
        QTest::newRow("14") << 14 << "Количество позиций в документе превысило допустимый предел";
        // 15 sits between the known codes 14 and 16, so it checks a gap inside the table rather
        // than past its end.
        QTest::newRow("15") << 15 << unknown;
        QTest::newRow("16") << 16 << "Превышение размеров TLV данных";
        QTest::newRow("19") << 19 << unknown;
        QTest::newRow("21") << 21 << "Исчерпан ресурс Ожидания передачи сообщения";
        QTest::newRow("22") << 22 << "Продолжительность смены более 24 часов";
        // 26 falls between the run that ends at 22 and the next known code, 33.
        QTest::newRow("26") << 26 << unknown;
        QTest::newRow("33") << 33 << "Нет связи с ФН. Фатальная ошибка !!!";
        QTest::newRow("34") << 34 << unknown;
        QTest::newRow("36") << 36 << "Неизвестный ответ сервиса обновления ключей проверки";
        QTest::newRow("48") << 48 << "ФН не отвечает";
        QTest::newRow("121") << 121 << "Ошибка часов";
        QTest::newRow("160") << 160 << "Запрещена работа с маркированным товарами";
        QTest::newRow("163") << 163 << "Переполнена таблица хранения КМ";
        QTest::newRow("164") << 164 << unknown;
        QTest::newRow("170") << 170 << "В блоке TLV отсутствуют необходимые реквизиты";
        // 171 lies between two known codes, 170 and 172, one on each side.
        QTest::newRow("171") << 171 << unknown;
        QTest::newRow("172") << 172 << "В реквизите 2007 содержится КМ, который ранее не проверялся в ФН";
        QTest::newRow("254") << 254 << unknown;
        // -1 and 257 lie outside the table on both sides; 257 must come back unknown, not as the
        // text of code 1 that keeping only its low byte would give.
        QTest::newRow("-1") << -1 << unknown;
        QTest::newRow("256+1") << 257 << unknown;
    }
    void fnErrors()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        // QCOMPARE on QString shows both texts when a row fails, so a wrong or shifted table entry
        // is visible at once.
        QCOMPARE(GetFNErrorDescription(code), text);
    }

    // One text under two numberings; a code of one numbering means nothing in the other.
    void documentTypes_data()
    {
        // found is the text FNFindDocumentTypeToStr must give for the code, and open is the text
        // FNStatusDocumentTypeToStr must give for the same code.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("open");
        const QString unknown = QStringLiteral("Неизвестный тип документа");
        QTest::newRow("0") << 0 << "Нет открытого документа" << "Нет открытого документа";
        QTest::newRow("1") << 1 << "Отчет о регистрации" << "Отчет о регистрации";
        QTest::newRow("2") << 2 << "Отчет об открытии смены" << "Отчет об открытии смены";
        // The same document has different numbers: 3 is the receipt in the found numbering but
        // unknown in the open one, where the receipt is 4, and 4 in turn is the strict reporting
        // form in the found numbering.
        QTest::newRow("3") << 3 << "Кассовый чек" << unknown;
        QTest::newRow("4") << 4 << "Бланк строгой отчетности" << "Кассовый чек";
        QTest::newRow("5") << 5 << "Отчет о закрытии смены" << unknown;
        QTest::newRow("6") << 6 << "Отчет о закрытии фискального накопителя" << unknown;
        QTest::newRow("7") << 7 << "Подтверждение оператора" << unknown;
        QTest::newRow("8") << 8 << unknown << "Отчет о закрытии смены";
        QTest::newRow("11") << 11 << "Отчет об изменении параметров регистрации" << unknown;
        QTest::newRow("16") << 16 << unknown << "Отчет о закрытии фискального накопителя";
        QTest::newRow("17") << 17 << unknown << "Бланк строгой отчетности";
        QTest::newRow("18") << 18 << unknown << "Отчет об изменении параметров регистрации в связи с заменой ФН";
        QTest::newRow("19") << 19 << unknown << "Отчет об изменении параметров регистрации";
        QTest::newRow("20") << 20 << unknown << "Кассовый чек коррекции";
        // 21 is known in both numberings but names a different document in each.
        QTest::newRow("21") << 21 << "Отчет о текущем состоянии расчетов" << "Бланк строгой отчетности коррекции";
        QTest::newRow("23") << 23 << unknown << "Отчет о текущем состоянии расчетов";
        QTest::newRow("31") << 31 << "Кассовый чек коррекции" << unknown;
        QTest::newRow("41") << 41 << "Бланк строгой отчетности коррекции" << unknown;
        // -1 and 255 are unknown to both functions.
        QTest::newRow("-1") << -1 << unknown << unknown;
        QTest::newRow("255") << 255 << unknown << unknown;
    }
    void documentTypes()
    {
        QFETCH(int, code);
        QFETCH(QString, found);
        QFETCH(QString, open);
        QCOMPARE(FNFindDocumentTypeToStr(code), found);
        QCOMPARE(FNStatusDocumentTypeToStr(code), open);
    }

    void updateKeysResult_data()
    {
        // result is the first argument of GetUpdateKeysResult, status the second, which carries
        // the key count and two flag bits.
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        const QString notDone = QStringLiteral("\r\nОбновление ключей проверки не выполнено.");
        const QString support = QStringLiteral("\r\nОбновление ключей проверки не выполнено. Обратитесь в службу технической поддержки");
        QTest::newRow("updated, none") << 0 << 0 << "ОБНОВЛЕНО КЛЮЧЕЙ: 0, ОШИБОК НЕТ";
        // 13 is binary 1101: the two low bits are 01, so the not-done text is added, and 13 >> 2 =
        // 3 keys are counted.
        QTest::newRow("count with bit 0") << 0 << 13 << "ОБНОВЛЕНО КЛЮЧЕЙ: 3, ОШИБОК НЕТ" + notDone;
        // 0x0A is binary 1010: bit 1 is set, which adds the support text, and 0x0A >> 2 = 2 keys
        // are counted.
        QTest::newRow("count with bit 1") << 0 << 0x0A << "ОБНОВЛЕНО КЛЮЧЕЙ: 2, ОШИБОК НЕТ" + support;
        QTest::newRow("not needed") << 254 << 0 << "Обновление не требуется";
        QTest::newRow("no link, bit 0") << 255 << 1 << "НЕТ СВЯЗИ" + notDone;
        // Status 3 sets both low bits, and only the support text is added, so bit 1 takes
        // precedence over bit 0.
        QTest::newRow("no link, both bits") << 255 << 3 << "НЕТ СВЯЗИ" + support;
        // A result that is not 0, 254 or 255 is described through the FN error table: 35 finds its
        // entry, while 15 lands in a gap of that table.
        QTest::newRow("FN error") << 35 << 0 << "Ошибка сервиса обновления ключей проверки кодов маркировки";
        QTest::newRow("code outside the FN table") << 15 << 0 << "Неизвестный код ошибки";
        // The status word is unsigned: its top bits count keys, never a negative number.
        QTest::newRow("all bits") << 0 << -1 << "ОБНОВЛЕНО КЛЮЧЕЙ: 1073741823, ОШИБОК НЕТ" + support;
    }
    void updateKeysResult()
    {
        QFETCH(int, result);
        QFETCH(int, status);
        QFETCH(QString, text);
        // The whole text is compared, including the line break that starts each appended sentence.
        QCOMPARE(GetUpdateKeysResult(result, status), text);
    }

    // Last: the English catalogue stays installed. Document types are translated, FN texts are not.
    void english()
    {
        // The language is set before the catalogue is installed.
        SetLanguage(QStringLiteral("EN"));
        // The catalogue path comes from the ZELMOR_TEST_BIN environment variable, and QVERIFY
        // stops the slot if installation fails.
        QVERIFY(InstallTranslations(*QCoreApplication::instance(), qEnvironmentVariable("ZELMOR_TEST_BIN") + QStringLiteral("/locale")));
        QCOMPARE(FNFindDocumentTypeToStr(3), QStringLiteral("Receipt"));
        // 99 is in neither numbering, so the translated unknown-type text is expected.
        QCOMPARE(FNStatusDocumentTypeToStr(99), QStringLiteral("Unknown document type"));
        // Code 3's FN text stays in Russian with the English catalogue installed.
        QCOMPARE(GetFNErrorDescription(3), QStringLiteral("Отказ ФН"));
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, which is enough here because no widget is
// made.
QTEST_GUILESS_MAIN(TstPrinterTypes)
#include "tst_printertypes.moc"
