// "Запросы": each button against the embedded register, the lines it writes, and the requests
// that fail at their first call or in a capability query.
#include "connecttest.h"
#include "pages/connect/devicestatus.h"
#include "pages/connect/statuslines.h"
#include "pages/print/printertypes.h"
#include "shell/format.h"
#include "protocol/resultcodes.h"
#include "zelmor/driversettings.h"
#include "protocol/wire.h"

#include <QApplication>
#include <QFile>
#include <QTreeWidget>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using namespace connecttest;

namespace {
// Column width handed to nameValue for the plain name/value lines of the status pages. BoolWidth
// is the wider column used for the "[да]"/"[нет]" flag lines. The expected strings must use the
// same widths as the page, or the contains checks never match.
constexpr int Width = 26;
constexpr int BoolWidth = 33;
// The rule line the page writes around each heading. Cases compare it exactly, both as the fourth
// line and as the last line of a listing.
const QString Sep = separator(40);

// Turns a MethodId into its wire command code through methodInfo. injectResult and wire::putCode
// both take that code and not the enum.
std::uint16_t codeOf(zelmor::MethodId id) { return zelmor::methodInfo(id).code; }
} // namespace

// Each private slot is one QtTest case run against the embedded register. Cases drive
// TfmDeviceStatus only by clicking its buttons, then read the memo back as lines.
class TstDeviceStatus : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    // Messages that reach the error handler, which collects them instead of showing a box. Most
    // cases end by requiring it to stay empty.
    QStringList errors;

private Q_SLOTS:
    // QtTest calls this once, before any case.
    void initTestCase()
    {
        // The lease is kept in a member so the device stays held until the object is destroyed.
        lease = holdDevice();
        // The lambda captures this, so it appends to the member list for as long as the test
        // object lives.
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    // Runs before every case and before every data row, so each row starts from the state that
    // freshState sets up.
    void init() { freshState(errors); }
    void cleanupTestCase() { FreeDriver(); }

    void longRequestWithFN()
    {
        TfmDeviceStatus page;
        click(&page, "btnLongRequest");
        const QStringList l = lines(page.Memo());
        // The first seven lines are a fixed header. Here the mode value carries two leading
        // blanks. The short request below expects only one.
        QCOMPARE(l.mid(0, 7), (QStringList{"", Sep, " Запрос состояния:", Sep, " Режим: ", "  4, Закрытая смена", Sep}));
        TDriver& d = Driver();
        // Asks again through the driver so its properties hold current values. Most expected lines
        // are then built from those properties rather than fixed texts.
        QCOMPARE(d.GetECRStatus(), 0);
        // Only the room number, the interface, the paper roll and the drawer are fixed values. For
        // the flags line, a value of 532 would read as 0214h followed by 532.
        const QStringList expected{
            nameValue("Версия ПО", d.ECRSoftVersion(), Width),
            nameValue("Сборка ПО", QString::number(d.ECRBuild()), Width),
            nameValue("Дата ПО", d.ECRSoftDate().toString("dd.MM.yyyy"), Width),
            nameValue("Подрежим", "0, " + d.ECRAdvancedModeDescription(), Width),
            nameValue("Номер ККМ в зале", "1", Width),
            nameValue("Интерфейс подключения", "0, RS-232", Width),
            nameValue("Последняя закрытая смена", QString::number(d.SessionNumber()), Width),
            nameValue("Заводской номер", d.SerialNumber().isEmpty() ? "не введен" : d.SerialNumber(), Width),
            nameValue("Флаги кассовой техники", Format("%.4xh, %d", {d.ECRFlags(), d.ECRFlags()}), Width),
            nameValue("Рулон чековой ленты", "[да]", BoolWidth),
            nameValue("Денежный ящик открыт", "[нет]", BoolWidth),
        };
        // Each line is checked with contains, so the order of these lines is not tested.
        for (const QString& line : expected)
            QVERIFY2(l.contains(line), qPrintable(line));
        // A register with an FN has no fiscal memory, no EKLZ and no fiscalization counters.
        for (const QString& line : l)
            QVERIFY2(!line.contains("ФП") && !line.contains("ЭКЛЗ") && !line.contains("фискализаций"), qPrintable(line));
        QCOMPARE(l.last(), Sep);
        // The cursor is expected at the start of the memo after the page has written it.
        QCOMPARE(page.Memo()->textCursor().position(), 0);
        QVERIFY(errors.isEmpty());
    }

    void longRequestWithoutFN()
    {
        // The "fm" profile is the register without an FN. The fixed values checked below ("B.2",
        // "01h, 1", zero fiscalizations) come from that profile.
        device()->setProfile(QStringLiteral("fm"));
        TfmDeviceStatus page;
        click(&page, "btnLongRequest");
        const QStringList l = lines(page.Memo());
        for (const QString& line : {nameValue("Версия ПО ФП", "B.2", Width), nameValue("Количество фискализаций", "0", Width),
                                    nameValue("Флаги ФП", "01h, 1", Width), nameValue("ФП1 есть", "[да]", BoolWidth),
                                    nameValue("Батарея ФП заряжена более 80 %", "[да]", BoolWidth),
                                    nameValue("ЭКЛЗ есть", "[да]", BoolWidth)})
            QVERIFY2(l.contains(line), qPrintable(line));
    }

    // What the register senses reaches both requests.
    void sensorsOnBothRequests_data()
    {
        // One row per button, so the same sensor expectations run once for the long request and
        // once for the short one.
        QTest::addColumn<QByteArray>("button");
        QTest::newRow("long") << QByteArray("btnLongRequest");
        QTest::newRow("short") << QByteArray("btnShortRequest");
    }
    void sensorsOnBothRequests()
    {
        QFETCH(QByteArray, button);
        // Both sensors are changed before the page is created and clicked, so the chosen request
        // reads them.
        vkkt::setReceiptPaper(*device(), false);
        vkkt::setLidOpen(*device(), true);
        TfmDeviceStatus page;
        click(&page, button.constData());
        const QStringList l = lines(page.Memo());
        // The lid is closed again before the checks run, because a failing QVERIFY returns at once
        // and would skip any later restore.
        vkkt::setLidOpen(*device(), false);
        // With no paper the subregime is expected to be 1, passive lack of paper, on both
        // requests.
        for (const QString& line : {nameValue("Рулон чековой ленты", "[нет]", BoolWidth),
                                    nameValue("Оптический датчик чека", "[нет]", BoolWidth),
                                    nameValue("Крышка корпуса поднята", "[да]", BoolWidth),
                                    nameValue("Рычаг термоголовки чека опущен", "[нет]", BoolWidth),
                                    nameValue("Подрежим", "1, Пассивное отсутствие бумаги", Width)})
            QVERIFY2(l.contains(line), qPrintable(line));
    }

    void shortRequest()
    {
        TfmDeviceStatus page;
        click(&page, "btnShortRequest");
        const QStringList l = lines(page.Memo());
        // This is the same header as the long request, except for the single blank before the mode
        // value.
        QCOMPARE(l.mid(0, 7), (QStringList{"", Sep, " Краткий запрос состояния:", Sep, " Режим: ", " 4, Закрытая смена", Sep}));
        // These voltages and the zero operation count are the default profile's values.
        for (const QString& line : {nameValue("Напряжение батареи, В", "3.02", Width), nameValue("Напряжение источника, В", "23.91", Width),
                                    nameValue("Количество операций в чеке", "0", Width)})
            QVERIFY2(l.contains(line), qPrintable(line));
        // The default profile reports no key update, so no line may mention keys.
        for (const QString& line : l)
            QVERIFY2(!line.contains("ключей"), qPrintable(line)); // only model 254 updates keys
        QCOMPARE(l.last(), Sep);
    }

    // In the rows, status carries the key count from bit 2 up. Its low two bits give the status
    // text: 0 is empty, 1 is update required, 2 and 3 are urgent update.
    void keyUpdateLinesOfModel254_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("resultText");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<QString>("count");
        // Here (3 << 2) | 2 = 14, so the low bits are 2 (urgent) and the count is 3. Result 0 puts
        // that count into the result text.
        QTest::newRow("updated") << 0 << ((3 << 2) | 2) << "ОБНОВЛЕНО КЛЮЧЕЙ: 3, ОШИБОК НЕТ" << "Требуется срочное обновление" << "3";
        QTest::newRow("not needed") << 254 << 0 << "Обновление не производилось, потому что не требуется" << "" << "0";
        QTest::newRow("no server") << 255 << 1 << "Нет связи с сервером АС ОКП" << "Требуется обновление" << "0";
        QTest::newRow("FN code") << 2 << 3 << "Другое состояние ФН" << "Требуется срочное обновление" << "0";
        // Code 200 has no text of its own. Status 4 gives a count of 1 and low bits 0, so the
        // status text is empty.
        QTest::newRow("unknown FN code") << 200 << (1 << 2) << "Неизвестный код ошибки" << "" << "1";
    }
    void keyUpdateLinesOfModel254()
    {
        QFETCH(int, result);
        QFETCH(int, status);
        QFETCH(QString, resultText);
        QFETCH(QString, statusText);
        QFETCH(QString, count);
        // The "fn254" profile is the model that reports key updates. setKeyUpdate makes its short
        // status return these two values.
        device()->setProfile(QStringLiteral("fn254"));
        vkkt::setKeyUpdate(*device(), result, status);
        TfmDeviceStatus page;
        click(&page, "btnShortRequest");
        const QStringList l = lines(page.Memo());
        for (const QString& line : {nameValue("Код ошибки при обновлении ключей", QString::number(result) + ", " + resultText, Width),
                                    nameValue("Статус обновления ключей", QString::number(status) + ", " + statusText, Width),
                                    nameValue("Кол-во обновленных ключей", count, Width)})
            QVERIFY2(l.contains(line), qPrintable(line));
        // The free function must give the same text the page printed, so both are tied to one
        // source.
        QCOMPARE(StatusKeysResultText(result, status), resultText);
    }

    // The status page has texts of its own where the shift's key-update text has others.
    void keyTextsDifferFromTheShiftReport()
    {
        // 254 and 255 have texts of their own here, different from GetUpdateKeysResult, which the
        // shift report uses.
        QCOMPARE(StatusKeysResultText(254, 0), QStringLiteral("Обновление не производилось, потому что не требуется"));
        QVERIFY(StatusKeysResultText(254, 0) != GetUpdateKeysResult(254, 0));
        QVERIFY(StatusKeysResultText(255, 0) != GetUpdateKeysResult(255, 0));
        // The status word's bits are a line of their own here, not appended to the result.
        QCOMPARE(StatusKeysResultText(0, 2 | (1 << 2)), QStringLiteral("ОБНОВЛЕНО КЛЮЧЕЙ: 1, ОШИБОК НЕТ"));
        // A status of 0 maps to an empty text, not to a placeholder.
        QCOMPARE(StatusKeysStatusText(0), QString());
    }

    // The first call of a request fails: the memo was cleared and stays empty, no box, the
    // buttons are back, the code is the driver's.
    void firstCallFails_data()
    {
        // The last three buttons all make GetDeviceMetrics their first call, so failing that one
        // command covers them.
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<int>("method");
        QTest::newRow("long") << QByteArray("btnLongRequest") << int(zelmor::MethodId::GetECRStatus);
        QTest::newRow("short") << QByteArray("btnShortRequest") << int(zelmor::MethodId::GetShortECRStatus);
        QTest::newRow("metrics") << QByteArray("btnDeviceMetrics") << int(zelmor::MethodId::GetDeviceMetrics);
        QTest::newRow("model parameters") << QByteArray("btnModelParams") << int(zelmor::MethodId::GetDeviceMetrics);
        QTest::newRow("error texts") << QByteArray("btnErrorDescriptions") << int(zelmor::MethodId::GetDeviceMetrics);
        QTest::newRow("serial number") << QByteArray("btnSerialNumber") << int(zelmor::MethodId::ReadSerialNumber);
    }
    void firstCallFails()
    {
        QFETCH(QByteArray, button);
        QFETCH(int, method);
        TfmDeviceStatus page;
        // Text is put in the memo first, to prove the request clears it before calling.
        page.Memo()->setPlainText(QStringLiteral("old"));
        // The next GetXxx call of that command code is made to return 0x37 instead of succeeding.
        device()->injectResult(codeOf(zelmor::MethodId(method)), 0x37, 1);
        click(&page, button.constData());
        // The memo is empty: cleared, with nothing written after the failure.
        QCOMPARE(page.Memo()->toPlainText(), QString());
        // ResultCode still holds the injected 0x37, so the failure stays visible in the driver
        // afterward.
        QCOMPARE(Driver().ResultCode(), 0x37);
        QVERIFY(errors.isEmpty());
        // Every push button on the page must be enabled again once the failed request returns.
        for (QPushButton* b : page.findChildren<QPushButton*>())
            QVERIFY(b->isEnabled());
    }

    // A capability query that fails ends the request with what it had written. The driver asks
    // the register only when the register would not list its model at connection.
    void failedCapabilityQueryEndsTheRequest()
    {
        // The case reconnects with an empty model cache and a failed ReadModelParam. Connect still
        // succeeds, but the driver does not learn the model.
        TfmDeviceStatus page;
        Driver().Disconnect();
        // A register the driver has not met before.
        QFile::remove(zelmor::modelCachePath());
        device()->injectResult(codeOf(zelmor::MethodId::ReadModelParam), 0x37, 1);
        QCOMPARE(Driver().Connect(), 0);
        // The failure is armed for the query made during the request, not the one made at
        // connection.
        device()->injectResult(codeOf(zelmor::MethodId::ReadModelParamValue), 0x37, 1);
        click(&page, "btnLongRequest");
        const QStringList l = lines(page.Memo());
        // Everything written up to the software date line stays; the capability query follows that
        // line.
        QVERIFY2(l.last().startsWith(" Дата ПО "), qPrintable(l.last()));
        QCOMPARE(Driver().ResultCode(), 0x37);
        QVERIFY(errors.isEmpty());
    }

    // The whole memo is compared exactly, with the labels padded so the colons line up.
    void deviceMetrics()
    {
        TfmDeviceStatus page;
        click(&page, "btnDeviceMetrics");
        TDriver& d = Driver();
        QCOMPARE(lines(page.Memo()),
                 (QStringList{"", Sep, " Параметры принтера:", Sep, " Кодовая страница    : " + QString::number(d.UCodePage()) + ", " + d.UCodePageText(),
                              " Описание устройства : " + d.UDescription(),
                              " Версия протокола    : " + QString::number(d.UMajorProtocolVersion()),
                              " Подверсия протокола : " + QString::number(d.UMinorProtocolVersion()),
                              " Тип устройства      : " + QString::number(d.UMajorType()),
                              " Подтип устройства   : " + QString::number(d.UMinorType()),
                              " Модель устройства   : " + QString::number(d.UModel())}));
        // This guards against the description line matching only because both sides are empty.
        QVERIFY(!d.UDescription().isEmpty());
    }

    void modelParams()
    {
        TfmDeviceStatus page;
        click(&page, "btnModelParams");
        const QStringList l = lines(page.Memo());
        TDriver& d = Driver();
        // The header is four lines, then exactly one line per parameter the driver counts.
        QCOMPARE(l.mid(0, 4), (QStringList{"", Sep, " Параметры Модели:", Sep}));
        QCOMPARE(l.size(), 4 + d.ModelParamCount());
        // Booleans read "[да]"/"[нет]", numbers as numbers.
        QVERIFY(l.contains(nameValue("  71. Фискальный накопитель", "[да]", 44)));
        QVERIFY(l.contains(nameValue("   7. Верхний датчик подкладного документа", "[нет]", 44)));
        QVERIFY(l.contains(nameValue("  24. Ширина шрифта 1", "48", 44)));
    }

    void modelParamListingStopsAtAFailure()
    {
        TfmDeviceStatus page;
        // The first ReadModelParam fails, so only the four header lines remain and the code stays
        // in the driver.
        device()->injectResult(codeOf(zelmor::MethodId::ReadModelParam), 0x37, 1);
        click(&page, "btnModelParams");
        QCOMPARE(lines(page.Memo()).size(), 4);
        QCOMPARE(Driver().ResultCode(), 0x37);
    }

    void driverVersion()
    {
        TfmDeviceStatus page;
        // The version lines use a 14-wide column, narrower than the status pages.
        click(&page, "btnDriverVersion");
        TDriver& d = Driver();
        QCOMPARE(lines(page.Memo()),
                 (QStringList{"", Sep, " Версия драйвера:", Sep, nameValue("Версия", QString::number(d.DriverMajorVersion()), 14),
                              nameValue("Подверсия", QString::number(d.DriverMinorVersion()), 14),
                              nameValue("Релиз", QString::number(d.DriverRelease()), 14),
                              nameValue("Сборка", QString::number(d.DriverBuild()), 14),
                              nameValue("Полная версия", d.DriverVersion(), 14)}));
    }

    void errorDescriptions()
    {
        TfmDeviceStatus page;
        click(&page, "btnErrorDescriptions");
        const QStringList l = lines(page.Memo());
        QCOMPARE(l.mid(0, 4), (QStringList{"", Sep, " Описания ошибок", Sep}));
        // There is one line for each code from 00 to FF, 256 lines after the four-line header.
        QCOMPARE(l.size(), 4 + 256);
        QCOMPARE(l[4], " 00: " + zelmor::deviceErrorDescription(0));
        // Hex upper case, as on every page.
        QCOMPARE(l[4 + 0x5d], " 5D: " + zelmor::deviceErrorDescription(0x5d));
        QCOMPARE(l.last(), " FF: " + zelmor::deviceErrorDescription(0xff));
    }

    // "Передано"/"Принято" show the request the button made, not the capability questions
    // asked after it (the driver answers those from the model it learned).
    void resultLineShowsTheRequest_data()
    {
        // The two short rows differ only in their tag. The test body switches profile when the tag
        // contains "keys".
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<int>("method");
        QTest::newRow("long") << QByteArray("btnLongRequest") << int(zelmor::MethodId::GetECRStatus);
        QTest::newRow("short") << QByteArray("btnShortRequest") << int(zelmor::MethodId::GetShortECRStatus);
        QTest::newRow("short, model with keys") << QByteArray("btnShortRequest") << int(zelmor::MethodId::GetShortECRStatus);
    }
    void resultLineShowsTheRequest()
    {
        QFETCH(QByteArray, button);
        QFETCH(int, method);
        if (QByteArray(QTest::currentDataTag()).contains("keys")) {
            device()->setProfile(QStringLiteral("fn254"));
            // GetModelID makes the driver learn model 254 before the page runs, so the page asks
            // nothing extra.
            QCOMPARE(Driver().GetModelID(), 254); // the driver learns the new model here
        }
        TfmDeviceStatus page;
        // The log is cleared after the page is built, so only the commands sent by the click are
        // counted.
        device()->clearCommandLog();
        click(&page, button.constData());
        TDriver& d = Driver();
        QCOMPARE(d.ResultCode(), 0);
        QByteArray code;
        zelmor::wire::putCode(code, codeOf(zelmor::MethodId(method)));
        const QString sent = zelmor::wire::toHex(code);
        // The trailing blank keeps a shorter code from matching as a prefix of a longer one.
        QVERIFY2(d.ECRInput().startsWith(sent + u' '), qPrintable(d.ECRInput()));
        // The answer must begin with a zero result byte.
        QVERIFY2(d.ECROutput().startsWith(QStringLiteral("00 ")), qPrintable(d.ECROutput()));
        // The request was the only command.
        QCOMPARE(device()->commandLog().size(), 1);
    }

    // The flags in hex are upper case too: an open drawer sets a bit that shows as a letter.
    void flagsInUpperCaseHex()
    {
        // The drawer is marked open in the register's peripheral state before the page asks.
        device()->control([](vkkt::Device& d) { d.module<vkkt::Peripherals>()->drawerOpened = d.now(); });
        TfmDeviceStatus page;
        click(&page, "btnLongRequest");
        const int flags = Driver().ECRFlags();
        // Flags of 2564 would give "0A04". The next check requires at least one letter, so the
        // case of the hex actually matters.
        const QString hex = QStringLiteral("%1").arg(flags, 4, 16, QLatin1Char('0')).toUpper();
        QVERIFY2(hex.contains(QRegularExpression(QStringLiteral("[A-F]"))), qPrintable(hex));
        QVERIFY(lines(page.Memo()).contains(nameValue("Флаги кассовой техники", hex + QStringLiteral("h, ") + QString::number(flags), Width)));
    }

    void serialNumber()
    {
        TfmDeviceStatus page;
        click(&page, "btnSerialNumber");
        // This button writes a single line with no header, and "не введен" when the serial is
        // empty.
        const QString serial = device()->serialNumber();
        QCOMPARE(lines(page.Memo()), QStringList{nameValue("Заводской номер", serial.isEmpty() ? "не введен" : serial, Width)});
    }

    // The reset ends an open document and leaves the memo alone.
    void resetLeavesTheMemo()
    {
        device()->setMode(8);
        TfmDeviceStatus page;
        page.Memo()->setPlainText(QStringLiteral("kept"));
        // The reset must succeed without touching the memo text set above.
        click(&page, "btnResetECR");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(page.Memo()->toPlainText(), QStringLiteral("kept"));
        // A fresh short status refreshes ECRMode. 4 is the closed-shift mode the headers above
        // print.
        QCOMPARE(Driver().GetShortECRStatus(), 0);
        QCOMPARE(Driver().ECRMode(), 4);
    }

    void tablesOpensTheDriversEditor()
    {
        TfmDeviceStatus page;
        QString shown;
        // The -1 sentinel survives if the tree is not found, so the size check then fails.
        int tables = -1;
        // click blocks while the modal editor runs. This timer fires inside that loop, records
        // what it sees and closes the dialog so click can return.
        QTimer::singleShot(200, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                shown = w->objectName();
                if (auto* tree = w->findChild<QTreeWidget*>(QStringLiteral("tvTables")))
                    tables = tree->topLevelItemCount();
                w->close();
            }
        });
        click(&page, "btnTables");
        QCOMPARE(shown, QStringLiteral("fmTables"));
        // If no modal widget was active, shown stays empty and the comparison fails.
        QVERIFY(tables > 10);
        QCOMPARE(Driver().ResultCode(), 0);
    }
};

// QTEST_MAIN supplies main with a QApplication for the widgets. The .moc include is needed because
// the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TstDeviceStatus)
#include "tst_devicestatus.moc"
