// The "Отчеты" page: its buttons against the embedded register, the memo lines, and what the
// register printed.
#include "pages/print/reports.h"

#include "driver/untdriver.h"
#include "shell/operation.h"
#include "testenv.h"
#include "userdata.h"
#include "vkkt/core/device.h"
#include "vkkt/service/peripherals.h"
#include "vkkt/core/registry.h"
#include "zelmor/driversettings.h"
#include "protocol/innrnm.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace zelmor;

namespace {

// Asks vkkt::deviceFor for the register behind embeddedDataPath() on every call.
std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }

// Renders a command code the way the register's command log writes it: wire::putCode puts it into
// bytes, then wire::toHex formats them, so it can be matched against the start of a log line such
// as "<code> -> 00".
QString codeText(MethodId id)
{
    const auto code = methodInfo(id).code;
    QByteArray bytes;
    wire::putCode(bytes, code);
    return wire::toHex(bytes);
}

// Returns -1 when the short status request fails, otherwise the mode it reported; setShift and the
// tests compare this with 2 and 4.
int currentMode()
{
    TDriver& D = Driver();
    if (D.GetShortECRStatus() != 0)
        return -1;
    return D.ECRMode();
}

// Acts only in the listed modes: opening runs OpenSession in mode 4, closing runs
// PrintReportWithCleaning in modes 2 and 3, and any other mode, including -1 from a failed status
// request, is left alone. A failed QCOMPARE returns from this helper only, so the failure is
// recorded but the caller carries on.
void setShift(bool open)
{
    const int mode = currentMode();
    if (open && mode == 4)
        QCOMPARE(Driver().OpenSession(), 0);
    if (!open && (mode == 2 || mode == 3))
        QCOMPARE(Driver().PrintReportWithCleaning(), 0);
}

// Compares trimmed tape lines with the title, so a padded or centred heading still matches, but a
// line that only contains the title does not.
bool tapeHas(const QString& title)
{
    for (const QString& l : device()->printTape())
        if (l.trimmed() == title)
            return true;
    return false;
}

} // namespace

// A fresh TfmReports is built in init and destroyed in cleanup, so each test and each data row
// starts with a new page; the register is reset only by the calls made in init.
class TstReports : public QObject {
    Q_OBJECT
    QStringList errors;
    std::unique_ptr<TfmReports> page;

    // Returns null for an unknown name; click() checks for that, but direct uses such as toolTip()
    // do not.
    QPushButton* button(const QString& name) { return page->findChild<QPushButton*>(name); }
    QStringList memo() const
    {
        const QString text = page->findChild<QPlainTextEdit*>(QStringLiteral("memResult"))->toPlainText();
        // An empty memo gives an empty list; splitting an empty string would give one empty line,
        // which would not compare equal to QStringList().
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }
    // Writes "старое" first, so a test can tell whether a handler cleared the memo or never
    // touched it.
    void fillMemo() { page->findChild<QPlainTextEdit*>(QStringLiteral("memResult"))->setPlainText(QStringLiteral("старое")); }
    // True only when no push button on the page is disabled, that is, no handler left the buttons
    // locked after it finished or failed.
    bool allEnabled()
    {
        for (QPushButton* b : page->findChildren<QPushButton*>())
            if (!b->isEnabled())
                return false;
        return true;
    }
    void click(const QString& name)
    {
        QPushButton* b = button(name);
        // On failure this returns from click() only and reports the name that was not found.
        QVERIFY2(b, qPrintable(name));
        b->click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init()
    {
        errors.clear();
        // Every test starts on the "fn" profile; the key-update and failure rows switch profiles
        // themselves.
        device()->setProfile(QStringLiteral("fn"));
        device()->clearInjections();
        device()->clearPrintTape();
        device()->clearCommandLog();
        page = std::make_unique<TfmReports>();
    }
    void cleanup()
    {
        // The page is destroyed before the error check, so messages raised while it is torn down
        // are counted as well.
        page.reset();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    void layout()
    {
        QCOMPARE(page->objectName(), QStringLiteral("fmReports"));
        QCOMPARE(page->windowTitle(), QStringLiteral("Отчеты"));
        // The tab order runs down the left column, then the right one, then the memo.
        const QStringList order{"btnOpenSession",          "btnPrintReportWithCleaning", "btnPrintReportWithoutCleaning",
                                "btnBuildCalculationStateReport", "btnPrintDepartmentReport", "btnPrintTaxReport",
                                "btnPrintZReportInBuffer", "btnPrintZReportFromBuffer",  "btnPrintCashierReport",
                                "btnPrintHourlyReport",    "btnPrintWareReport",         "btnPrintOperationReg",
                                "memResult"};
        // Walks the focus chain from the first button and skips widgets without Qt::TabFocus, as
        // the Tab key does; each stop must be the next name in the list, so an extra focusable
        // widget or a swapped pair fails here.
        QWidget* w = button(order[0]);
        for (int i = 1; i < order.size(); ++i) {
            w = w->nextInFocusChain();
            while (w && !(w->focusPolicy() & Qt::TabFocus))
                w = w->nextInFocusChain();
            QVERIFY(w);
            QCOMPARE(w->objectName(), order[i]);
        }
        auto* memo = page->findChild<QPlainTextEdit*>(QStringLiteral("memResult"));
        QVERIFY(memo->isReadOnly());
        // The tooltip carries the driver method's name; plainButtons checks the same thing for
        // every report button.
        QCOMPARE(button(QStringLiteral("btnBuildCalculationStateReport"))->toolTip(), QStringLiteral("BuildCalculationStateReport"));
    }

    // Each plain button clears the memo, sends its own command and nothing else, and the
    // register prints the report.
    void plainButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("title");
        QTest::newRow("X") << "btnPrintReportWithoutCleaning" << int(MethodId::PrintReportWithoutCleaning) << "ОТЧЕТ БЕЗ ГАШЕНИЯ";
        QTest::newRow("departments") << "btnPrintDepartmentReport" << int(MethodId::PrintDepartmentReport) << "ОТЧЕТ ПО ОТДЕЛАМ";
        QTest::newRow("taxes") << "btnPrintTaxReport" << int(MethodId::PrintTaxReport) << "ОТЧЕТ ПО НАЛОГАМ";
        QTest::newRow("cashiers") << "btnPrintCashierReport" << int(MethodId::PrintCashierReport) << "ОТЧЕТ ПО КАССИРАМ";
        QTest::newRow("hourly") << "btnPrintHourlyReport" << int(MethodId::PrintHourlyReport) << "ПОЧАСОВОЙ ОТЧЕТ";
        QTest::newRow("wares") << "btnPrintWareReport" << int(MethodId::PrintWareReport) << "ОТЧЕТ ПО ТОВАРАМ";
        QTest::newRow("operation registers") << "btnPrintOperationReg" << int(MethodId::PrintOperationReg) << "ОПЕРАЦИОННЫЕ РЕГИСТРЫ";
        QTest::newRow("Z") << "btnPrintReportWithCleaning" << int(MethodId::PrintReportWithCleaning) << "ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ";
    }
    void plainButtons()
    {
        QFETCH(QString, name);
        QFETCH(int, method);
        QFETCH(QString, title);
        // Opens the shift first, so every row, the Z report included, runs with an open shift
        // whatever the previous row left behind.
        setShift(true);
        device()->clearPrintTape();
        device()->clearCommandLog();
        fillMemo();
        click(name);
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(memo(), QStringList());
        // Exactly one log line: the button's own command with result 00. Any status query or extra
        // command would add a line and fail this check.
        QCOMPARE(device()->commandLog(), QStringList{codeText(MethodId(method)) + QStringLiteral(" -> 00")});
        QCOMPARE(button(name)->toolTip(), methodInfo(MethodId(method)).name);
        QVERIFY(tapeHas(title));
        QVERIFY(allEnabled());
    }

    // A plain button never stops early and shows no message: the result line tells.
    void plainButtonLeavesErrorsToTheResultLine()
    {
        // PrintTaxReport is made to return 80; no shift is opened first, so the click gets the
        // injected code back.
        device()->injectResult(methodInfo(MethodId::PrintTaxReport).code, 80, 1);
        fillMemo();
        click(QStringLiteral("btnPrintTaxReport"));
        // The code stays in the driver's result, no message is raised (cleanup would see one), and
        // the memo is still cleared.
        QCOMPARE(Driver().ResultCode(), 80);
        QCOMPARE(memo(), QStringList());
        QVERIFY(allEnabled());
        QVERIFY(!tapeHas(QStringLiteral("ОТЧЕТ ПО НАЛОГАМ")));
    }

    void openSessionOnAnotherModelWritesNothing()
    {
        // Closing the shift first lets OpenSession succeed; on the "fn" profile the handler writes
        // no key-update lines, unlike the "fn254" rows below.
        setShift(false);
        device()->clearPrintTape();
        fillMemo();
        click(QStringLiteral("btnOpenSession"));
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(memo(), QStringList());
        // Mode 2 after the click is one of the modes setShift treats as an open shift.
        QCOMPARE(currentMode(), 2);
        QVERIFY(tapeHas(QStringLiteral("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ")));
    }

    void openSessionShowsTheKeyUpdate_data()
    {
        // Each row pairs the key-update result and status given to the register with the memo
        // lines expected: a header, a line chosen by the result, and for some statuses a line
        // saying the update was not done.
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines");
        const QString head = QStringLiteral("Состояние обновления ключей:");
        QTest::newRow("not needed") << 254 << 0 << QStringList{head, "Обновление не требуется"};
        QTest::newRow("updated, not finished") << 0 << 13 << QStringList{head, "ОБНОВЛЕНО КЛЮЧЕЙ: 3, ОШИБОК НЕТ", "Обновление ключей проверки не выполнено."};
        QTest::newRow("no link, urgent")
            << 255 << 3 << QStringList{head, "НЕТ СВЯЗИ", "Обновление ключей проверки не выполнено. Обратитесь в службу технической поддержки"};
        // 15 is not in the FN result table the page uses, so the page reports it as an unknown
        // code.
        QTest::newRow("code outside the FN table") << 15 << 0 << QStringList{head, "Неизвестный код ошибки"};
    }
    void openSessionShowsTheKeyUpdate()
    {
        QFETCH(int, result);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        device()->setProfile(QStringLiteral("fn254"));
        // The result and status are set before the click, so opening the shift reports them in the
        // memo.
        vkkt::setKeyUpdate(*device(), result, status);
        fillMemo();
        click(QStringLiteral("btnOpenSession"));
        // The shift still opens with result 0 whatever the key update returned.
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(memo(), lines);
        QCOMPARE(currentMode(), 2);
    }

    // A failed step ends the handler silently: nothing after it runs, nothing is written.
    void openSessionStopsAtAFailure_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("shiftOpen");
        QTest::addColumn<int>("statusError");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("statusAsked");
        // In the already-open rows setShift leaves the shift open, so OpenSession fails with 0x3C.
        // In the middle row the shift is closed and the injected status failure becomes the
        // handler's result.
        QTest::newRow("shift already open") << "fn254" << true << 0 << 0x3C << false;
        QTest::newRow("status request fails") << "fn254" << false << 0x50 << 0x50 << true;
        QTest::newRow("shift already open, other model") << "fn" << true << 0 << 0x3C << false;
    }
    void openSessionStopsAtAFailure()
    {
        QFETCH(QString, profile);
        QFETCH(bool, shiftOpen);
        QFETCH(int, statusError);
        QFETCH(int, result);
        QFETCH(bool, statusAsked);
        device()->setProfile(profile);
        setShift(shiftOpen);
        // Injected after setShift, whose own status request would otherwise get the failure.
        if (statusError)
            device()->injectResult(methodInfo(MethodId::GetShortECRStatus).code, statusError, 1);
        // Clearing the log here leaves in it only what the click sends.
        device()->clearCommandLog();
        fillMemo();
        click(QStringLiteral("btnOpenSession"));
        QCOMPARE(Driver().ResultCode(), result);
        QCOMPARE(memo(), QStringList());
        QVERIFY(allEnabled());
        // Looks for any GetShortECRStatus line; in the already-open rows the handler stops before
        // it asks for status.
        bool asked = false;
        for (const QString& l : device()->commandLog())
            asked = asked || l.startsWith(codeText(MethodId::GetShortECRStatus) + QStringLiteral(" ->"));
        QCOMPARE(asked, statusAsked);
    }

    void zReportThroughTheBuffer()
    {
        setShift(true);
        device()->clearPrintTape();
        // The Z report goes into the buffer: the mode becomes 4, the value setShift treats as a
        // closed shift, but nothing is printed yet.
        click(QStringLiteral("btnPrintZReportInBuffer"));
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(currentMode(), 4);
        QVERIFY(!tapeHas(QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ")));
        click(QStringLiteral("btnPrintZReportFromBuffer"));
        QCOMPARE(Driver().ResultCode(), 0);
        QVERIFY(tapeHas(QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ")));
        // A second print from the buffer fails with 0x34, and the buttons stay enabled.
        click(QStringLiteral("btnPrintZReportFromBuffer"));
        QCOMPARE(Driver().ResultCode(), 0x34);
        QVERIFY(allEnabled());
    }

    // Before registration the FN refuses and the page writes nothing; after it the report is an
    // FN document whose number and sign the page shows.
    void calculationStateReport()
    {
        fillMemo();
        click(QStringLiteral("btnBuildCalculationStateReport"));
        // Before registration the click fails with 0x02 and leaves the memo empty, with not even
        // "старое" left in it.
        QCOMPARE(Driver().ResultCode(), 0x02);
        QCOMPARE(memo(), QStringList());
        QVERIFY(allEnabled());

        TDriver& D = Driver();
        // Registration data: the INN, an RNM built by MakeRNM from "1", that INN and the
        // register's serial number, tax type 1 and work mode 0; userdata::fill supplies the rest
        // before FNBuildRegistrationReport.
        D.setINN(QStringLiteral("7728168971"));
        D.setKKTRegistrationNumber(MakeRNM(QStringLiteral("1"), QStringLiteral("7728168971"), device()->serialNumber()));
        D.setTaxType(1);
        D.setWorkMode(0);
        userdata::fill(*device());
        QCOMPARE(D.FNBuildRegistrationReport(), 0);
        click(QStringLiteral("btnBuildCalculationStateReport"));
        QCOMPARE(D.ResultCode(), 0);
        // FNGetStatus refreshes DocumentNumber, and the page must have written the same number; 2
        // is the value this sequence of calls gives.
        QCOMPARE(D.FNGetStatus(), 0);
        const QString number = QString::number(D.DocumentNumber());
        QCOMPARE(number, QStringLiteral("2"));
        bool shown = false;
        // A line matches when it contains "Номер ФД" and its trimmed text ends with a space and
        // the number, so 12 cannot pass for 2.
        for (const QString& l : memo())
            shown = shown || (l.contains(QStringLiteral("Номер ФД")) && l.trimmed().endsWith(u' ' + number));
        QVERIFY2(shown, qPrintable(memo().join(u'\n')));
        QVERIFY(tapeHas(QStringLiteral("ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ")));
    }

    // The lines from the properties as a successful report leaves them.
    void calculationStateLines_data()
    {
        // number, sign and count are qint64 so that the rows can hold both -1 and 3000000000.
        QTest::addColumn<qint64>("number");
        QTest::addColumn<qint64>("sign");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QStringList>("lines");
        // The shown timestamp takes the day from date and the clock from time. The second value
        // carries only a time, on the zero day 1899-12-30, which is ignored.
        QTest::newRow("plain") << qint64(17) << qint64(123456) << qint64(2) << QDateTime(QDate(2026, 3, 5), QTime(0, 0))
                               << QDateTime(QDate(1899, 12, 30), QTime(14, 7, 9))
                               << QStringList{" Номер ФД                : 17", " Фискальный признак      : 123456",
                                              " Кол-во неподтвержденных документов: 2",
                                              " Дата первого неподтвержденного документа: 05.03.2026 14:07:09"};
        // Values with the top bit set arrive as negative 32-bit numbers or above 2^31: both unsigned.
        QTest::newRow("top bit, nothing unconfirmed")
            << qint64(-1) << qint64(3000000000LL) << qint64(0) << QDateTime() << QDateTime()
            << QStringList{" Номер ФД                : 4294967295", " Фискальный признак      : 3000000000",
                           " Кол-во неподтвержденных документов: 0", " Дата первого неподтвержденного документа: "};
    }
    // ShowCalculationState formats from driver properties only, so the rows set them directly and
    // send no command. -1 shows as 4294967295, its unsigned 32-bit value, and an invalid date and
    // time leave the field empty after the colon.
    void calculationStateLines()
    {
        QFETCH(qint64, number);
        QFETCH(qint64, sign);
        QFETCH(qint64, count);
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, time);
        QFETCH(QStringList, lines);
        TDriver& D = Driver();
        D.setDocumentNumber(number);
        D.setFiscalSign(sign);
        D.setDocumentCount(count);
        D.setDate(date);
        D.setTime(time);
        page->ShowCalculationState();
        QCOMPARE(memo(), lines);
    }
};

QTEST_MAIN(TstReports)
#include "tst_reports.moc"
