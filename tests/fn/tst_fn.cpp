// "Состояние ФН": its buttons and fields, the memo lines of its requests, and the FN of the
// embedded register driven through it.
#include "pages/fn/fn.h"
#include "userdata.h"

#include "fntest.h"
#include "pages/fn/fnlines.h"
#include "shell/digitedit.h"
#include "vkkt/fn/fn.h"
#include "protocol/innrnm.h"
#include "protocol/resultcodes.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace fntest;

namespace {
const QString Sep = u' ' + QString(40, u'-');
// Builds an expected memo line the way the page's own lines look. The label is padded to 24
// columns before the colon: "Текущий документ" has 16 characters and gets eight spaces, which
// gives the literal " Текущий документ        : 03h, ..." in statusLines_data.
QString L(const QString& label, const QString& value) { return nameValue(label, value, 24); }
} // namespace

// A Qt Test object whose private slots are the tests. Each test gets a page built fresh in init
// and destroyed in cleanup. The first group feeds values straight into the driver and calls the
// page's Show methods. The group after the marker drives the embedded register's FN through the
// page's buttons.
class TstFN : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    // Messages the driver's error handler reported during one test. Cleanup fails the test unless
    // this is empty, so a test that expects an error must check it and then clear it.
    QStringList errors;
    // Rebuilt for every test so no memo text, field value or button state carries over from the
    // previous one.
    std::unique_ptr<TfmFN> page;

    QStringList memo() const { return lines(child<QPlainTextEdit>(page.get(), "Memo")); }
    // Puts a marker text in the memo so a test can tell whether the page cleared it, left it alone
    // or replaced it.
    void fillMemo() { child<QPlainTextEdit>(page.get(), "Memo")->setPlainText(QStringLiteral("старое")); }
    QPushButton* button(const char* name) const { return child<QPushButton>(page.get(), name); }

    template <class R>
    static R fn(const std::function<R(vkkt::FiscalStorage&)>& f)
    {
        // Value-initialised before the lambda runs, so R must be default-constructible and a
        // lambda that never runs leaves R's zero value.
        R r{};
        // Reads the FN model directly through the device's control hook. This goes around the
        // command log, so it does not add to what sent() reports.
        device()->control([&](vkkt::Device& d) { r = f(*d.module<vkkt::FiscalStorage>()); });
        return r;
    }
    // The INN here matches the one registerFN sets, and the register's own serial number goes into
    // the number. The page's found documents are compared against this same text.
    static QString rnm() { return MakeRNM(QStringLiteral("1"), QStringLiteral("7700000009"), device()->serialNumber()); }
    static void registerFN()
    {
        // Registers the FN through the driver with fixed INN, RNM, tax type 1 and work mode 0. The
        // registration report becomes fiscal document 1, which lifeCycle later finds by that
        // number.
        TDriver& D = Driver();
        // An INN and RNM the FN takes: control digits right, the CRC made for the register's factory number.
        D.setINN(QStringLiteral("7700000009"));
        D.setKKTRegistrationNumber(rnm());
        D.setTaxType(1);
        D.setWorkMode(0);
        userdata::fill(*device());
        QCOMPARE(D.FNBuildRegistrationReport(), 0);
        // Clears the log after registering, so sent() in the calling test shows only the commands
        // its own clicks caused.
        device()->clearCommandLog();
    }
    // The memo after the button, which must succeed.
    QStringList after(const char* name)
    {
        click(page.get(), name);
        // QCOMPARE returns from the enclosing function on failure, and after returns a
        // QStringList. Wrapping it in an immediately called void lambda lets the bare return
        // compile; the failure is still recorded.
        [&] { QCOMPARE(Driver().ResultCode(), 0); }();
        return memo();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Holds the embedded register for the whole run rather than per test.
        lease = holdDevice();
        // Collects error messages instead of showing them, so no modal box blocks the tests and
        // cleanup can check the list.
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init()
    {
        freshState(errors);
        // A factory register with a new debug FN.
        device()->setProfile(QStringLiteral("fn"));
        // Cleared before the page is built, so anything the page sends while it is constructed
        // would show up in sent(). Tests such as closeFiscalModeCancelled expect an empty log, so
        // construction must send nothing.
        device()->clearCommandLog();
        page = std::make_unique<TfmFN>();
    }
    void cleanup()
    {
        // Destroys the page before checking the errors, so a message raised while the page is torn
        // down also fails the test.
        page.reset();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
    void cleanupTestCase() { FreeDriver(); }

    void buttons_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("column");
        // Nine slots per column: name, caption and tooltip. The second and third columns fill only
        // seven, and the slots left over are null pointers, which the loop below skips. Two
        // tooltips are not the button's method name: btnCloseSession shows
        // PrintReportWithCleaning, and btnUpdateKeys shows a firmware note.
        const char* const columns[3][9][3] = {
            {{"btnFNGetStatus", "Запрос статуса ФН", "FNGetStatus"},
             {"btnFNGetSerial", "Запрос номера ФН", "FNGetSerial"},
             {"btnFNGetExpirationTime", "Запрос срока действ. ФН", "FNGetExpirationTime"},
             {"btnFNGetVersion", "Запрос версии ФН", "FNGetVersion"},
             {"btnFNGetImplementation", "Запрос исполнения ФН", "FNGetImplementation"},
             {"btnFNGetDocumentSize", "Запрос размера док-та в ФН", "FNGetDocumentSize"},
             {"btnFNGetOSUSupportStatus", "Запрос статуса поддержки ОСУ", "FNGetOSUSupportStatus"},
             {"btnFNGetFreeMemoryResource", "Запр. ресурса своб. памяти ФН", "FNGetFreeMemoryResource"},
             {"btnFNCountersSync", "Синхр регистры со счетч. ФН", "FNCountersSync"}},
            {{"btnFNBeginOpenSession", "Начать откр. смены в ФН", "FNBeginOpenSession"},
             {"btnOpenSession", "Открыть смену в ФН", "OpenSession"},
             {"btnFNBeginCloseSession", "Начать закр. смены в ФН", "FNBeginCloseSession"},
             {"btnCloseSession", "Закрыть смену в ФН", "PrintReportWithCleaning"},
             {"btnFNBeginCalculationStateReport", "Начать отчет о сост. расчетов", "FNBeginCalculationStateReport"},
             {"btnFNBuildCalculationStateReport", "Сформ. отчет о сост. расчетов", "FNBuildCalculationStateReport"},
             {"btnFNResetState", "Сбросить состояние ФН", "FNResetState"}},
            {{"btnFNCancelDocument", "Отменить документ в ФН", "FNCancelDocument"},
             {"btnFNGetCurrentSessionParams", "Параметры текущей смены", "FNGetCurrentSessionParams"},
             {"btnFNBeginCloseFiscalMode", "Начать закр. фиск. режима", "FNBeginCloseFiscalMode"},
             {"btnFNCloseFiscalMode", "Закрыть фиск. режим", "FNCloseFiscalMode"},
             {"btnFNFindDocument", "Найти фиск. документ", "FNFindDocument"},
             {"btnFNReadFiscalBarcode", "Прочитать QR чека", "FNReadFiscalBarcode"},
             {"btnUpdateKeys", "Обновление ключей ОКП", "Требуется прошивка 13.02.23 и новее"}},
        };
        // Each row is named after the button's object name and carries the index of its column, 0
        // to 2.
        for (int c = 0; c < 3; ++c)
            for (const auto& b : columns[c])
                if (b[0])
                    QTest::newRow(b[0]) << QByteArray(b[0]) << QString::fromUtf8(b[1]) << QString::fromUtf8(b[2]) << c;
    }
    // Three columns, each button under the previous one of its column, the caption whole.
    void buttons()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(int, column);
        // Lays the page out at the smallest size its layout allows, so the caption-width check
        // below holds even when the page is at its tightest.
        page->resize(page->minimumSizeHint());
        page->show();
        // Geometry is only settled once the window is exposed; reading x and width earlier could
        // give the unlaid-out values.
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QPushButton* b = button(name.constData());
        QCOMPARE(b->text(), caption);
        QCOMPARE(b->toolTip(), hint);
        // The button must be at least as wide as its caption's rendered width in its own font, so
        // no text is clipped.
        QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(caption), qPrintable(caption));
        // Each column's x is taken from its first button. These x values must increase from left
        // to right, and every button must share the x of its column.
        const int columnX[3] = {button("btnFNGetStatus")->x(), button("btnFNBeginOpenSession")->x(), button("btnFNCancelDocument")->x()};
        QVERIFY(columnX[0] < columnX[1] && columnX[1] < columnX[2]);
        QCOMPARE(b->x(), columnX[column]);
    }

    void fields()
    {
        // A fixed starting size, so the growth of exactly 200 checked below has a known base.
        page->resize(700, 600);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QCOMPARE(page->objectName(), QStringLiteral("fmFN"));
        QCOMPARE(page->windowTitle(), QStringLiteral("Состояние ФН"));
        auto* requestType = child<QLineEdit>(page.get(), "edtRequestType");
        auto* documentNumber = child<QLineEdit>(page.get(), "edtDocumentNumber");
        // Both number fields start at "0", so the reset and search buttons work without any
        // typing.
        QCOMPARE(requestType->text(), QStringLiteral("0"));
        QCOMPARE(documentNumber->text(), QStringLiteral("0"));
        // The edits sit in their columns: the reset code above its button, the number above the search.
        QCOMPARE(requestType->mapTo(page.get(), QPoint()).y() < button("btnFNResetState")->y(), true);
        QVERIFY(requestType->mapTo(page.get(), QPoint()).y() > button("btnFNBuildCalculationStateReport")->y());
        QVERIFY(documentNumber->mapTo(page.get(), QPoint()).y() > button("btnFNCloseFiscalMode")->y());
        QVERIFY(documentNumber->mapTo(page.get(), QPoint()).y() < button("btnFNFindDocument")->y());
        auto* memo = child<QPlainTextEdit>(page.get(), "Memo");
        QVERIFY(memo->isReadOnly());
        // The memo takes what the page gains; the save button stays at the bottom right.
        const QRect before = memo->geometry();
        page->resize(900, 800);
        QApplication::processEvents();
        // Growing the page by 200 in each direction must grow the memo by exactly 200 each way.
        // All the extra space goes to the memo and none to the buttons.
        QCOMPARE(memo->width() - before.width(), 200);
        QCOMPARE(memo->height() - before.height(), 200);
        QPushButton* save = button("btnSave");
        QCOMPARE(save->text(), QStringLiteral("Сохранить..."));
        QVERIFY(save->y() > memo->geometry().bottom());
        // The save button's right edge lines up with the memo's and sits below its bottom edge,
        // also after the resize.
        QCOMPARE(save->geometry().right(), memo->geometry().right());
    }

    void editsTakeDigitsOnly_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("request type") << QByteArray("edtRequestType");
        QTest::newRow("document number") << QByteArray("edtDocumentNumber");
    }
    void editsTakeDigitsOnly()
    {
        QFETCH(QByteArray, name);
        auto* edit = child<QLineEdit>(page.get(), name.constData());
        // Selecting the initial "0" first means the typed text replaces it rather than following
        // it.
        edit->selectAll();
        // Only the digits of "1a-2 ,3x" are accepted, which leaves "123".
        QTest::keyClicks(edit, QStringLiteral("1a-2 ,3x"));
        QCOMPARE(edit->text(), QStringLiteral("123"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Delete);
        // Backspace removes the trailing 3, then Home and Delete remove the leading 1, which
        // leaves "2". Editing keys still work in a digits-only field.
        QCOMPARE(edit->text(), QStringLiteral("2"));
    }

    // An empty field raises the conversion error before anything is sent.
    void emptyFieldSendsNothing_data()
    {
        QTest::addColumn<QByteArray>("edit");
        QTest::addColumn<QByteArray>("button");
        QTest::newRow("reset") << QByteArray("edtRequestType") << QByteArray("btnFNResetState");
        QTest::newRow("find") << QByteArray("edtDocumentNumber") << QByteArray("btnFNFindDocument");
        QTest::newRow("QR") << QByteArray("edtDocumentNumber") << QByteArray("btnFNReadFiscalBarcode");
    }
    void emptyFieldSendsNothing()
    {
        QFETCH(QByteArray, edit);
        QFETCH(QByteArray, button);
        child<QLineEdit>(page.get(), edit.constData())->clear();
        click(page.get(), button.constData());
        // The page reports the failed conversion of the empty string through the error handler.
        // Clearing the list afterwards keeps cleanup from failing the test on this expected
        // message.
        QCOMPARE(errors, QStringList{QStringLiteral("\"\" не является целым числом")});
        errors.clear();
        QCOMPARE(sent(), QStringList());
        // After the error every button is enabled again, so a failed conversion leaves nothing
        // locked.
        QVERIFY(allEnabled(page.get()));
    }

    // The open document's code in hex (upper case) with its text, also for codes without one.
    void statusLines_data()
    {
        QTest::addColumn<int>("document");
        QTest::addColumn<QString>("documentLine");
        // 03h has no document name of its own, so the page falls back to the unknown-type text.
        QTest::newRow("03h") << 0x03 << " Текущий документ        : 03h, Неизвестный тип документа";
        QTest::newRow("17h") << 0x17 << " Текущий документ        : 17h, Отчет о текущем состоянии расчетов";
        QTest::newRow("10h") << 0x10 << " Текущий документ        : 10h, Отчет о закрытии фискального накопителя";
    }
    void statusLines()
    {
        QFETCH(int, document);
        QFETCH(QString, documentLine);
        // Sets the driver's output properties directly and calls ShowStatus, so no command reaches
        // the register.
        TDriver& D = Driver();
        D.setFNLifeState(3);
        D.setFNCurrentDocument(document);
        D.setFNDocumentData(1);
        D.setFNSessionState(0);
        // 10 is shown both ways, hex first: "0Ah, 10".
        D.setFNWarningFlags(10);
        D.setDate(QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
        // Only the time part is used. 1899-12-30 serves as the empty date, and it combines with
        // setDate's day to give "05.03.2026 09:05:00".
        D.setTime(QDateTime(QDate(1899, 12, 30), QTime(9, 5, 0)));
        D.setSerialNumber(QStringLiteral("9999078900001234"));
        // 2147483648 is one past the largest signed 32-bit value, and the page must print it
        // whole.
        D.setDocumentNumber(2147483648LL);
        page->ShowStatus();
        const QStringList l = memo();
        QCOMPARE(l.size(), 15);
        QCOMPARE(l[1], L("Состояние фазы жизни", "03h, 3"));
        // The status has 15 lines, so mid(8) is the last seven, indices 8 to 14, starting with the
        // current document.
        QCOMPARE(l.mid(8), (QStringList{documentLine, L("Данные документа", "01h, Получены данные документа"),
                                        L("Состояние смены", "00h, Смена закрыта"), L("Флаги предупреждения", "0Ah, 10"),
                                        L("Дата и время ФН", "05.03.2026 09:05:00"), L("Номер ФН", "9999078900001234"),
                                        L("Номер последнего ФД", "2147483648")}));
    }

    void freeMemoryResource_data()
    {
        QTest::addColumn<int>("percentage");
        QTest::addColumn<QStringList>("expected");
        // The 5-year resource is set to -1 below and must print as 4294967295, the same 32 bits
        // read unsigned.
        const QStringList resources{" Ресурс данных 5 летнего хранения: 4294967295 документов", " Ресурс данных 30 дневного хранения: 6144 Кб"};
        // A percentage of -1 means the FN did not report one, so the marking line is left out. A
        // value of 0 is still printed.
        QTest::newRow("not reported") << -1 << resources;
        QTest::newRow("empty") << 0
                               << resources + QStringList{" Процент заполнения области хранения увед. о реализации маркир. товара: 0 %"};
        QTest::newRow("filled") << 37
                                << resources + QStringList{" Процент заполнения области хранения увед. о реализации маркир. товара: 37 %"};
    }
    void freeMemoryResource()
    {
        QFETCH(int, percentage);
        QFETCH(QStringList, expected);
        TDriver& D = Driver();
        D.setFN5YearResource(-1);
        D.setFN30DayResource(6144);
        D.setFNMarkingFillPercentage(percentage);
        page->ShowFreeMemoryResource();
        QCOMPARE(memo(), expected);
    }

    // A type without fields of its own: the type and the ticket, nothing after them.
    void foundDocumentOfType41()
    {
        TDriver& D = Driver();
        D.setDocumentType(41);
        D.setOFDTicketReceived(false);
        D.setDocumentNumber(7);
        page->ShowFoundDocument();
        // Type 41 gives exactly two lines. Setting the document number to 7 adds nothing.
        QCOMPARE(memo(), (QStringList{L("Тип фиск. документа", "41, Бланк строгой отчетности коррекции"),
                                      " Получена ли квитанция из ОФД: [нет]"}));
    }

    void keyUpdateAnswerLines_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("expected");
        const QString head = QStringLiteral("Результат обновления ключей ОКП: ");
        // FE is the refusal answer and prints a three-line explanation under the heading.
        QTest::newRow("refused") << QByteArray::fromHex("FE")
                                 << QStringList{head, " Ошибка. См. напечатанное.", " Либо не поддерживается данной прошивкой,",
                                                " либо ключи уже обновлены"};
        QTest::newRow("two keys") << QByteArray::fromHex("02") << QStringList{head, " Успешно. 2 ключа обновлено"};
        QTest::newRow("unknown") << QByteArray::fromHex("03") << QStringList{head, " Неизвестный ответ"};
        // With no answer bytes the page writes nothing at all, not even the heading.
        QTest::newRow("no answer data") << QByteArray() << QStringList();
    }
    void keyUpdateAnswerLines()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, expected);
        page->ShowKeyUpdateAnswer(answer);
        QCOMPARE(memo(), expected);
    }

    // Closing the fiscal mode cannot be undone: the page asks, and Cancel leaves it as it was.
    void closeFiscalModeCancelled()
    {
        fillMemo();
        Question q;
        // Installed before the click because the question box is modal and the click does not
        // return until the box is answered.
        answerQuestion(q, QMessageBox::Cancel, page.get());
        click(page.get(), "btnFNCloseFiscalMode");
        QVERIFY(q.asked);
        QCOMPARE(q.title, QStringLiteral("Закрытие фискального режима?"));
        QCOMPARE(q.text, QStringLiteral("Вы уверены, что хотите произвести закрытие фискального режима?\nДанное действие необратимо."));
        QCOMPARE(q.icon, QMessageBox::Warning);
        // The page's buttons were all still enabled while the question was up. The page asks
        // before it locks anything.
        QVERIFY(q.buttonsEnabled);
        QCOMPARE(sent(), QStringList());
        // Cancel sends no command and leaves the memo's old text in place.
        QCOMPARE(memo(), QStringList{QStringLiteral("старое")});
    }

    // The only request that keeps the memo; its result goes to the result line alone.
    void countersSyncKeepsTheMemo()
    {
        fillMemo();
        // Makes the register answer this command with result 0x37. The driver's result code must
        // then carry that value, and the memo must stay untouched.
        device()->injectResult(codeOf(MethodId::FNCountersSync), 0x37, 1);
        click(page.get(), "btnFNCountersSync");
        QCOMPARE(Driver().ResultCode(), 0x37);
        QCOMPARE(sent(), codes({MethodId::FNCountersSync}));
        QCOMPARE(memo(), QStringList{QStringLiteral("старое")});
        QVERIFY(allEnabled(page.get()));
    }

    // Requests that write only on success end normally on a failure, with an empty memo.
    void failedRequestsWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<int>("method");
        // Each row pairs a button with the single method it sends. The method travels as an int
        // and is cast back to MethodId in the test.
        for (auto [name, id] : {std::pair{"btnFNGetImplementation", MethodId::FNGetImplementation},
                                std::pair{"btnFNGetDocumentSize", MethodId::FNGetDocumentSize},
                                std::pair{"btnFNGetOSUSupportStatus", MethodId::FNGetOSUSupportStatus},
                                std::pair{"btnFNGetFreeMemoryResource", MethodId::FNGetFreeMemoryResource},
                                std::pair{"btnFNGetStatus", MethodId::FNGetStatus},
                                std::pair{"btnFNFindDocument", MethodId::FNFindDocument},
                                std::pair{"btnFNBuildCalculationStateReport", MethodId::FNBuildCalculationStateReport}})
            QTest::newRow(name) << QByteArray(name) << int(id);
    }
    void failedRequestsWriteNothing()
    {
        QFETCH(QByteArray, button);
        QFETCH(int, method);
        // Makes each of these requests fail with result 0x02.
        device()->injectResult(codeOf(MethodId(method)), 0x02, 1);
        fillMemo();
        click(page.get(), button.constData());
        QCOMPARE(Driver().ResultCode(), 0x02);
        // The memo is cleared before the request, so a failure leaves it empty rather than showing
        // the old text.
        QCOMPARE(memo(), QStringList());
        // Exactly one command goes out; a failed request is not retried and no follow-up is sent.
        QCOMPARE(sent(), codes({MethodId(method)}));
        QVERIFY(allEnabled(page.get()));
    }

    void saveWritesTheMemo()
    {
        // The temporary directory and the file saved into it are removed when the test returns.
        QTemporaryDir dir;
        child<QPlainTextEdit>(page.get(), "Memo")->setPlainText(QStringLiteral(" Номер ФН                : 9999\n Дата: 05.03.2026"));
        onModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            dialog->setDirectory(dir.path());
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("fn"));
            // Cast to QDialog because QDialog's public virtual accept can be called through that
            // pointer, and virtual dispatch still reaches the file dialog's own override.
            static_cast<QDialog*>(dialog)->accept();
        });
        click(page.get(), "btnSave");
        // The name typed was "fn", and the file is expected as fn.txt, so the dialog adds the .txt
        // suffix.
        QFile f(dir.filePath(QStringLiteral("fn.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The saved text matches the memo's two lines plus a trailing newline after the last one.
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral(" Номер ФН                : 9999\n Дата: 05.03.2026\n"));
        QCOMPARE(sent(), QStringList());
    }

    // ---- against the embedded register's FN ----

    void freshFN()
    {
        // The serial is read straight from the FN model. This does not enter the command log, so
        // the count at the end covers only the page's clicks.
        const QString serial = fn<QString>([](vkkt::FiscalStorage& s) { return s.serial(); });
        QCOMPARE(serial.size(), 16);
        QStringList l = after("btnFNGetStatus");
        QCOMPARE(l.value(1), L("Состояние фазы жизни", "01h, 1"));
        QCOMPARE(l.mid(8, 3), (QStringList{L("Текущий документ", "00h, Нет открытого документа"),
                                          L("Данные документа", "00h, Нет данных документа"),
                                          L("Состояние смены", "00h, Смена закрыта")}));
        // The last two status lines are the FN number and the last document number, which is 0
        // before any document.
        QCOMPARE(l.mid(13), (QStringList{L("Номер ФН", serial), L("Номер последнего ФД", "0")}));
        QCOMPARE(after("btnFNGetSerial"), QStringList{L("Номер ФН", serial)});
        QCOMPARE(after("btnFNGetVersion").value(1), L("Тип ПО ФН", "00h, Отладочная версия"));
        l = after("btnFNGetExpirationTime");
        // A fresh FN has 30 reregistration reports left and none made. The first line must end in
        // a dd.mm.yyyy date.
        QCOMPARE(l.mid(1), (QStringList{" Кол-во оставшихся отчетов о перерегистрации: 30", " Выполнено отчетов о перерегистрации: 0"}));
        QVERIFY(l.value(0).contains(QRegularExpression(QStringLiteral(": \\d\\d\\.\\d\\d\\.\\d{4}$"))));
        QCOMPARE(after("btnFNGetOSUSupportStatus"), QStringList{" Статус поддержки ОСУ:   : 0, ФН поддерживает ОСУ, функция не активна"});
        QCOMPARE(after("btnFNGetFreeMemoryResource").size(), 3);
        // Six buttons were clicked, so each of them sends exactly one command.
        QCOMPARE(sent().size(), 6);
    }

    // The FN's documents as the page shows them, from registration to the closed fiscal mode.
    void lifeCycle()
    {
        registerFN();
        // Prepares the key-update state that makes the open-session text read "Обновление не
        // требуется".
        vkkt::setKeyUpdate(*device(), 254, 0);
        QCOMPARE(after("btnOpenSession"), (QStringList{"Состояние обновления ключей:", "Обновление не требуется"}));
        // Opening the shift sends the open command and then a short status request, which supplies
        // the key-update lines.
        QCOMPARE(sent(), codes({MethodId::OpenSession, MethodId::GetShortECRStatus}));
        QCOMPARE(after("btnFNGetCurrentSessionParams"), (QStringList{L("Номер смены", "1"), L("Состояние смены", "1"), L("Номер чека", "0")}));
        after("btnCloseSession");
        after("btnFNBeginCalculationStateReport");
        QStringList l = after("btnFNBuildCalculationStateReport");
        // Registration, shift open and shift close were documents 1 to 3, so this report is
        // document 4. The three documents before it are counted as unconfirmed.
        QCOMPARE(l.value(0), L("Номер ФД", "4"));
        QCOMPARE(l.value(2), " Кол-во неподтвержденных документов: 3");

        const auto find = [&](int number) {
            child<QLineEdit>(page.get(), "edtDocumentNumber")->setText(QString::number(number));
            return after("btnFNFindDocument");
        };
        // The expected fiscal sign comes from the FN model's stored document and is printed
        // through UnsignedText, the same as on the page.
        const auto sign = [&](quint32 number) {
            return UnsignedText(fn<qint64>([number](vkkt::FiscalStorage& s) { return qint64(s.document(number)->fiscalSign); }));
        };
        l = find(1);
        QCOMPARE(l.value(0), L("Тип фиск. документа", "1, Отчет о регистрации"));
        QCOMPARE(l.value(1), " Получена ли квитанция из ОФД: [нет]");
        // The INN is padded to 12 characters, ten digits and two spaces, and the registration
        // number is padded to 20.
        QCOMPARE(l.mid(3, 5), (QStringList{L("Номер ФД", "1"), L("Фискальный признак", sign(1)), L("ИНН", "7700000009  "),
                                          L("ИНН ОФД", ""), L("Рег. номер ККТ", rnm().leftJustified(20))}));
        // The registration report prints 27 lines.
        QCOMPARE(l.size(), 2 + 3 + 3 + 7 + 7 + 5);
        // Each find sends its own request. mid(0,1) plus mid(5) keeps the type line and the lines
        // from index 5 on, which here is only the shift number.
        QCOMPARE(find(2).mid(0, 1) + find(2).mid(5), (QStringList{L("Тип фиск. документа", "2, Отчет об открытии смены"), L("Номер смены", "1")}));
        QCOMPARE(find(3).mid(0, 1) + find(3).mid(5), (QStringList{L("Тип фиск. документа", "5, Отчет о закрытии смены"), L("Номер смены", "1")}));
        l = find(4);
        QCOMPARE(l.value(0), L("Тип фиск. документа", "21, Отчет о текущем состоянии расчетов"));
        QCOMPARE(l.value(5), " Кол-во неподтвержд. документов: 3");
        // No receipt among them: none has a QR code.
        fillMemo();
        // The document number field still holds 4 from the last find. None of documents 1 to 5 is
        // a receipt, so reading a QR code fails.
        click(page.get(), "btnFNReadFiscalBarcode");
        QVERIFY(Driver().ResultCode() != 0);
        QCOMPARE(memo(), QStringList());

        Question q;
        // Ok confirms the irreversible close, so the page goes on to send the command.
        answerQuestion(q, QMessageBox::Ok, page.get());
        l = after("btnFNCloseFiscalMode");
        QVERIFY(q.asked);
        // Closing the fiscal mode writes document 5 and prints only its number and fiscal sign.
        QCOMPARE(l, (QStringList{L("Номер ФД", "5"), L("Фискальный признак", sign(5))}));
        // After the close the FN's life state reads 7.
        QCOMPARE(after("btnFNGetStatus").value(1), L("Состояние фазы жизни", "07h, 7"));
        QCOMPARE(find(5).mid(0, 1) + find(5).mid(5), (QStringList{L("Тип фиск. документа", "6, Отчет о закрытии фискального накопителя"),
                                                                 L("ИНН", "7700000009  "), L("Рег. номер ККТ", rnm().leftJustified(20))}));
    }

    // The shift's open document through Begin, then cancelled.
    void beginAndCancel()
    {
        registerFN();
        after("btnFNBeginOpenSession");
        // Begin leaves the shift-open report as the FN's open document; the shift is not open yet.
        QCOMPARE(after("btnFNGetStatus").value(8), L("Текущий документ", "02h, Отчет об открытии смены"));
        after("btnFNCancelDocument");
        // Cancel removes the open document, and the status shows no open document again.
        QCOMPARE(after("btnFNGetStatus").value(8), L("Текущий документ", "00h, Нет открытого документа"));
    }

    void resetState_data()
    {
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QString>("requestType");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("lifeState");
        // Only a debug FN accepts the reset, and only with code 0; its life state goes from 3
        // after registration back to 1.
        QTest::newRow("debug FN, code 0") << true << "0" << 0 << 1;
        // Code 1 is refused with the bad-parameters result, and the registered state 3 stays.
        QTest::newRow("debug FN, code 1") << true << "1" << int(vkkt::FnBadParams) << 3;
        // A serial FN refuses the command outright with the bad-command result.
        QTest::newRow("serial FN") << false << "0" << int(vkkt::FnBadCommand) << 3;
    }
    void resetState()
    {
        QFETCH(bool, debug);
        QFETCH(QString, requestType);
        QFETCH(int, result);
        QFETCH(int, lifeState);
        // The FN is replaced by the chosen kind before registering, so the registration happens on
        // the FN under test.
        device()->control([debug](vkkt::Device& d) { d.module<vkkt::FiscalStorage>()->replace(debug); });
        registerFN();
        child<QLineEdit>(page.get(), "edtRequestType")->setText(requestType);
        click(page.get(), "btnFNResetState");
        QCOMPARE(Driver().ResultCode(), result);
        QCOMPARE(fn<int>([](vkkt::FiscalStorage& s) { return s.lifeState(); }), lifeState);
    }

    // The raw command reaches the register with the administrator's password; its answer byte
    // is the result.
    void updateKeys_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("keysStatus");
        QTest::addColumn<QStringList>("expected");
        const QString head = QStringLiteral("Результат обновления ключей ОКП: ");
        QTest::newRow("no server") << "" << 1 << QStringList{head, " Нет связи с сервером ОКП"};
        QTest::newRow("keys updated") << "keys.example" << 1 << QStringList{head, " Успешно. 2 ключа обновлено"};
        QTest::newRow("nothing to update")
            << "keys.example" << 0
            << QStringList{head, " Ошибка. См. напечатанное.", " Либо не поддерживается данной прошивкой,", " либо ключи уже обновлены"};
    }
    void updateKeys()
    {
        QFETCH(QString, server);
        QFETCH(int, keysStatus);
        QFETCH(QStringList, expected);
        // Stores the row's server name in the register's tables; an empty name gives the no-link
        // answer.
        device()->control([&](vkkt::Device& d) { d.tables().setValue(19, 1, 8, server); });
        vkkt::setKeyUpdate(*device(), 0, keysStatus);
        QCOMPARE(after("btnUpdateKeys"), expected);
        // The command goes out raw, and the log shows it as these two bytes.
        QCOMPARE(sent(), QStringList{QStringLiteral("FE E1")});
    }

    void updateKeysOnOldFirmware()
    {
        // Marks the FN as running old firmware.
        device()->control([](vkkt::Device& d) { d.module<vkkt::FiscalStorage>()->oldFirmware = true; });
        fillMemo();
        click(page.get(), "btnUpdateKeys");
        // The driver reports the call as not supported, clears the memo and re-enables every
        // button.
        QCOMPARE(Driver().ResultCode(), int(zelmor::D_NOTSUPPORTED));
        QCOMPARE(memo(), QStringList());
        QVERIFY(allEnabled(page.get()));
    }

    void openSessionKeyTexts_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("expected");
        const QString head = QStringLiteral("Состояние обновления ключей:");
        // Result 0 with status 0x0A prints two lines under the heading: two keys updated, and the
        // check update not done.
        QTest::newRow("two keys, urgent") << 0 << 0x0A
                                          << QStringList{head, "ОБНОВЛЕНО КЛЮЧЕЙ: 2, ОШИБОК НЕТ",
                                                         "Обновление ключей проверки не выполнено. Обратитесь в службу технической поддержки"};
        // Result 255 reports no link. A result of 3 gives the FN-refusal line only.
        QTest::newRow("no link") << 255 << 1 << QStringList{head, "НЕТ СВЯЗИ", "Обновление ключей проверки не выполнено."};
        QTest::newRow("FN error") << 3 << 0 << QStringList{head, "Отказ ФН"};
    }
    void openSessionKeyTexts()
    {
        QFETCH(int, result);
        QFETCH(int, status);
        QFETCH(QStringList, expected);
        registerFN();
        vkkt::setKeyUpdate(*device(), result, status);
        QCOMPARE(after("btnOpenSession"), expected);
    }

    // Shift already open: the page stops at the refusal and writes nothing.
    void openSessionRefused()
    {
        registerFN();
        // Opens the shift through the driver first and then clears the log, so the page's click
        // meets a shift that is already open.
        QCOMPARE(Driver().OpenSession(), 0);
        device()->clearCommandLog();
        fillMemo();
        click(page.get(), "btnOpenSession");
        QVERIFY(Driver().ResultCode() != 0);
        // Only the open command goes out: after the refusal the page sends no status request.
        QCOMPARE(sent(), codes({MethodId::OpenSession}));
        QCOMPARE(memo(), QStringList());
    }
};

// Creates the application and runs every private slot. The moc include is needed because the
// Q_OBJECT class lives in this source file.
QTEST_MAIN(TstFN)
#include "tst_fn.moc"
