// "КТ 2" and "КТ": the form rules, the code memo's group separator, the decode texts, and a
// marked good through the embedded register: recognised, checked, accepted, sold; its sale
// notification read block by block, checked and confirmed; the whole-notification reader with
// blocks that do not continue each other.
#include "screenshot.h"
#include "driver/binutils.h"
#include "pages/fn/notificationreader.h"
#include "pages/receipt/fnktn.h"
#include "pages/receipt/fnktn2.h"
#include "pages/receipt/markingtexts.h"

#include "protocol/gs1.h"
#include "receipttest.h"
#include "vkkt/fn/marking.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>

using namespace receipttest;

namespace {

// Product code with each group separator written as "<0x1D>", ending in 88 'Q' characters.
// markedSale expects the register to recognise it as a code whose check value is 88 characters
// long.
const QString Code = QStringLiteral("0104601234567893215aB&c!dEf%gHi<0x1D>91EE07<0x1D>92") + QString(88, u'Q');
// Bytes of the code after UnescapeGS, taken as Latin-1. The same bytes are looked for inside a
// notification's raw data and put into the emulated store's set of failing codes, so both places
// see what the register receives.
QByteArray codeBytes(const QString& c = Code) { return UnescapeGS(c).toLatin1(); }
} // namespace

// Drives the "КТ 2" and "КТ" pages against the leased device and reads back the page memos, the
// driver properties and the documents the register wrote.
class TstFNKTN2 : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    // Collects every message passed to the error handler. cleanup fails the test while any remain,
    // so a test that expects an error must clear this list itself.
    QStringList errors;
    // Created anew in init for each test and destroyed in cleanup before the error list is
    // checked.
    std::unique_ptr<TfmFNKTN2> page;

    QComboBox* combo(const char* name) const { return child<QComboBox>(page.get(), name); }
    QCheckBox* check(const char* name) const { return child<QCheckBox>(page.get(), name); }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(page.get(), name); }
    TBarcodeMemo* code() const { return child<TBarcodeMemo>(page.get(), "memBarcode"); }
    // Splits the page's result memo into lines, so checks can address a line by index.
    QStringList result() const { return lines(child<QPlainTextEdit>(page.get(), "memResult")); }

    // Writes row 1 of a table field through the driver and returns WriteTable's result code. A
    // QString value is written as a string. Any other value is written as an integer, and the
    // string property is cleared first so no text from an earlier string write stays set beside
    // it.
    static int writeField(int table, int field, const QVariant& value)
    {
        TDriver& D = Driver();
        D.setTableNumber(table);
        D.setRowNumber(1);
        D.setFieldNumber(field);
        if (value.typeId() == QMetaType::QString) {
            D.setValueOfFieldString(value.toString());
        } else {
            D.setValueOfFieldString(QString());
            D.setValueOfFieldInteger(value.toLongLong());
        }
        return D.WriteTable();
    }

    // Registered with format 1.2, the marking server set, its receipts slow enough to watch.
    void registerForMarking()
    {
        registerAndOpenShift();
        QCOMPARE(writeField(19, 5, QStringLiteral("km.example.test")), 0);
        QCOMPARE(writeField(19, 6, 4443), 0);
        // An hour's delay (3600 × 1000 ms) keeps the emulated server from sending a receipt during
        // the test. A sold marked item's notification therefore stays queued until markedSale
        // confirms it.
        device()->control([](vkkt::Device& d) { d.module<vkkt::MarkingStore>()->serverDelayMs = 3600 * 1000; });
    }

    // A receipt with one item of 100 of the payment object, left open.
    static void openWithItem(const QString& name, int paymentItem = 1)
    {
        TDriver& D = Driver();
        // The open call takes check type 0 and the item takes calculation sign 1; both mean a
        // sale, as checkTypes in the operations test shows.
        D.setCheckType(0);
        QCOMPARE(D.OpenCheck(), 0);
        D.setCheckType(1);
        D.setPrice(*zelmor::Currency::parse(QStringLiteral("100")));
        D.setQuantity(1);
        D.setTax1(1);
        D.setDepartment(1);
        D.setPaymentTypeSign(4);
        D.setPaymentItemSign(paymentItem);
        D.setStringForPrinting(name);
        QCOMPARE(D.FNOperation(), 0);
    }

    // Payment object 33 is the entry the operations page lists as "33. ТМ", one of the codes that
    // enable the marked-goods status. The sale therefore produces a notification for the server.
    void sellMarked()
    {
        openWithItem(QStringLiteral("Обувь"), 33);
        QVERIFY(closeReceipt() > 0);
    }

    // Closes the open receipt paid in cash; its document number.
    static qint64 closeReceipt()
    {
        TDriver& D = Driver();
        // 1000 in cash against the 100 item added by openWithItem.
        D.setSumm1(*zelmor::Currency::parse(QStringLiteral("1000")));
        // Sums 2 to 16 are zeroed by property name so that values left by earlier calls do not add
        // to the payment.
        for (int i = 2; i <= 16; ++i)
            D.setProperty(QStringLiteral("Summ%1").arg(i), 0);
        D.setTaxType(1);
        // Returns -1 on refusal; callers require a positive document number.
        if (D.FNCloseCheckEx() != 0)
            return -1;
        return D.DocumentNumber();
    }

private Q_SLOTS:
    void initTestCase()
    {
        lease = holdDevice();
        // Messages go into the errors list instead of being shown, so each test can assert what
        // was reported.
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init()
    {
        freshState(errors);
        device()->setProfile(QStringLiteral("fn"));
        // Clearing the log makes sent() report only the commands of this test.
        device()->clearCommandLog();
        page = std::make_unique<TfmFNKTN2>();
    }
    void cleanup()
    {
        // The page is destroyed before the check, so errors raised while it closes are counted
        // too.
        page.reset();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
    void cleanupTestCase() { FreeDriver(); }

    // Which fields each planned status enables.
    void formRules_data()
    {
        // Index -1 leaves no planned status selected.
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("fractional");
        // The letters are appended in the fixed order M, Q, F, N, so the expected string must
        // follow that order.
        QTest::addColumn<QString>("enabled"); // M measure, Q quantity, F fractional box, N fraction
        QTest::addColumn<bool>("ticked");
        QTest::newRow("no item") << -1 << false << "F" << false;
        QTest::newRow("1") << 0 << false << "F" << false;
        QTest::newRow("2") << 1 << false << "MQF" << false;
        QTest::newRow("2 fractional") << 1 << true << "MFN" << true;
        QTest::newRow("3 fractional") << 2 << true << "F" << true;
        QTest::newRow("4") << 3 << false << "MQF" << false;
        // With status 5 the fraction box is ticked even though the row sets it unticked, and only
        // the numerator and denominator stay enabled.
        QTest::newRow("5 forces the fraction") << 4 << false << "N" << true;
        QTest::newRow("6 fractional") << 5 << true << "FN" << true;
    }
    void formRules()
    {
        QFETCH(int, index);
        QFETCH(bool, fractional);
        QFETCH(QString, enabled);
        QFETCH(bool, ticked);
        // The box is set before the status, then UpdateState recomputes the form from both.
        check("chkDivisionalQuantity")->setChecked(fractional);
        combo("cbItemStatus")->setCurrentIndex(index);
        page->UpdateState();
        QString e;
        if (combo("cbMeasureUnit")->isEnabled())
            e += u'M';
        if (edit("edtQuantity")->isEnabled())
            e += u'Q';
        if (check("chkDivisionalQuantity")->isEnabled())
            e += u'F';
        // N counts only when both the numerator and the denominator are enabled.
        if (edit("edtNumerator")->isEnabled() && edit("edtDenominator")->isEnabled())
            e += u'N';
        QCOMPARE(e, enabled);
        QCOMPARE(check("chkDivisionalQuantity")->isChecked(), ticked);
    }

    void separateNeedsOsu()
    {
        // The separate-code box starts disabled. It is enabled only while the OSU box is ticked,
        // and unticking OSU also unticks it.
        QVERIFY(!check("chkSeparateKT")->isEnabled());
        check("chkOSUSign")->setChecked(true);
        check("chkSeparateKT")->setChecked(true);
        QVERIFY(check("chkSeparateKT")->isEnabled());
        check("chkOSUSign")->setChecked(false);
        QVERIFY(!check("chkSeparateKT")->isEnabled());
        QVERIFY(!check("chkSeparateKT")->isChecked());
    }

    // Ctrl+] and a pasted separator show as "<0x1D>"; the clipboard keeps what it held.
    void groupSeparator()
    {
        code()->clear();
        code()->setFocus();
        QTest::keyClicks(code(), QStringLiteral("01"));
        // Ctrl+] inserts a group separator, which the memo shows as the text "<0x1D>" between the
        // typed digits.
        QTest::keyClick(code(), Qt::Key_BracketRight, Qt::ControlModifier);
        QTest::keyClicks(code(), QStringLiteral("91"));
        QCOMPARE(code()->toPlainText(), QStringLiteral("01<0x1D>91"));
        const QString pasted = QStringLiteral("21AB") + QChar(0x1D) + QStringLiteral("92");
        QApplication::clipboard()->setText(pasted);
        // A raw 0x1D character in pasted text is shown the same way. The clipboard is compared
        // afterwards to prove that pasting does not rewrite it.
        code()->paste();
        QCOMPARE(code()->toPlainText(), QStringLiteral("01<0x1D>9121AB<0x1D>92"));
        QCOMPARE(QApplication::clipboard()->text(), pasted);
    }

    void texts()
    {
        // An unknown second argument keeps the prefix and leaves the suffix empty; an unknown
        // first argument yields "Неизвестный тип".
        QCOMPARE(MarkingTypeToStr(17485, 3), QStringLiteral("Код GS1 Data Matrix: КМ-44"));
        QCOMPARE(MarkingTypeToStr(17485, 9), QStringLiteral("Код GS1 Data Matrix: "));
        QCOMPARE(MarkingTypeToStr(20238, 0), QStringLiteral("ОСУ GTIN ITF14"));
        QCOMPARE(MarkingTypeToStr(1, 0), QStringLiteral("Неизвестный тип"));
        QCOMPARE(MarkingTypeToStr2(255), QStringLiteral("КМ не подлежит проверке"));
        QCOMPARE(MarkingTypeToStr2(6), QStringLiteral("неизвестное значение"));
        QCOMPARE(CheckItemLocalErrorToStr(3),
                 QStringLiteral("Проверка невозможна, так как отсутствуют теги 91 и / или 92 или их формат неверный"));
        // Result 0 gives a single line. Results 1 and 3 end with the negative and the positive FN
        // check line, each indented and quoted.
        QCOMPARE(CheckItemLocalResultToStr(0).count(QStringLiteral("\r\n")), 0);
        QCOMPARE(CheckItemLocalResultToStr(1).split(QStringLiteral("\r\n")).last(),
                 QStringLiteral("  \"результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП отрицательный\""));
        QCOMPARE(CheckItemLocalResultToStr(3).split(QStringLiteral("\r\n")).last(),
                 QStringLiteral("  \"результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП положительный\""));
        // Status 0x11 gives five quoted lines joined by "\r\n".
        const QStringList status = KMServerCheckingStatusToStr(0x11).split(QStringLiteral("\r\n"));
        QCOMPARE(status.size(), 5);
        QCOMPARE(status[0], QStringLiteral("  \"код маркировки проверен\""));
        QCOMPARE(status[2], QStringLiteral("  \"сведения о статусе товара от ОИСМ не получены\""));
        QCOMPARE(status[4], QStringLiteral("  \"результат проверки КП КМ сформирован ККТ, работающей в автономном режиме\""));
        // These codes give an empty text rather than the "неизвестное значение" fallback used by
        // ReasonErrorToStr and MarkingTypeToStr2.
        QCOMPARE(KMServerErrorCodeToStr(7), QString());
        QCOMPARE(ReasonErrorToStr(5), QStringLiteral("Неверный CRC блока данных"));
        QCOMPARE(ReasonErrorToStr(6), QStringLiteral("неизвестное значение"));
        QCOMPARE(MCCheckStatusToStr(4), QStringLiteral("получен ответ на запрос о статусе КМ в команде B6h"));
        QCOMPARE(MCStorageSizeToStr(1), QStringLiteral("от 50 до 80%"));
        QCOMPARE(MessageStateToStr(2), QStringLiteral("ожидание квитанции на уведомление"));
        QCOMPARE(MarkingTypeexToStr(4), QString());
    }

    // The whole path on the embedded register, as the page's buttons drive it.
    void markedSale()
    {
        registerForMarking();
        code()->setPlainText(Code);
        // Sending the code only recognises it. No online-check text appears yet.
        click(page.get(), "btnFNSendItemBarcode");
        QStringList r = result();
        QCOMPARE(r.value(0), QStringLiteral("Распознанный тип КТ: Код GS1 Data Matrix: КМ-88"));
        QVERIFY(r.contains(QStringLiteral("Распознанный тип КМ          : 2, КМ со значением кода проверки длиной 88 символов, подлежащим проверке в ФН")));
        QVERIFY(!r.join(u'\n').contains(QStringLiteral("онлайн")));

        // Index 0 is planned status "1", the first row of formRules.
        combo("cbItemStatus")->setCurrentIndex(0);
        click(page.get(), "btnFNCheckItemBarcode");
        r = result();
        // Local status 3 and FN online code 0 mean the check went through. The last line starts
        // with the hex of the server's response tags.
        QCOMPARE(r.value(0), QStringLiteral("Статус локальной проверки    : 3"));
        QVERIFY(r.contains(QStringLiteral("Код ответа ФН на команду онлайн-проверки: 0, Ошибок нет")));
        QVERIFY(r.contains(QStringLiteral("Результат проверки КМ        : 15")));
        QVERIFY(r.last().startsWith(QStringLiteral("Реквизиты ответа сервера     : 3A08")));

        // Accepting keeps the result 15 from the check, and the work status then counts one saved
        // result.
        click(page.get(), "btnFNAcceptMakringCode");
        QCOMPARE(result().value(0), QStringLiteral("Сохраненный результат проверки КМ: 15"));
        QCOMPARE(result().size(), 6);
        click(page.get(), "btnFNGetMarkingCodeWorkStatus");
        QVERIFY(result().contains(QStringLiteral("Кол-во сохр. результатов проверки КМ: 1")));

        sellMarked();
        click(page.get(), "btnFNGetKMServerExchangeStatus");
        QVERIFY(result().contains(QStringLiteral("Количество уведомлений в очереди : 1")));
        QVERIFY(result().value(3).startsWith(QStringLiteral("Дата и время текущего уведомления: ")));
        QVERIFY(!result().value(3).contains(QStringLiteral("квитанция")));

        click(page.get(), "btnFNBeginReadNotifications");
        QCOMPARE(result().value(0), QStringLiteral("Количество уведомлений    : 1"));
        const int size = result().value(2).section(QStringLiteral(": "), 1).toInt();
        QVERIFY(size > vkkt::MarkingStore::BlockSize);
        // The FN's size of the notification in line for the server is that one's.
        QCOMPARE(Driver().FNGetDocumentSize(), 0);
        QCOMPARE(Driver().NotificationSize(), size);
        click(page.get(), "btnFNReadNotificationBlock");
        QCOMPARE(result().value(1), QStringLiteral("Смещение текущего уведомления: 0"));
        // One block shows offset 0 and BlockSize bytes as space-separated hex.
        QCOMPARE(result().value(4).split(u' ').size(), vkkt::MarkingStore::BlockSize);

        // Begun again, the whole notification: its CRC is the one it keeps in bytes 3 and 4.
        click(page.get(), "btnFNBeginReadNotifications");
        click(page.get(), "btnReadNotification");
        r = result();
        QCOMPARE(r.value(0), QStringLiteral("Уведомление: 1"));
        const QByteArray data = BinUtils::HexToStr(r.value(3));
        QCOMPARE(data.size(), size);
        // The CRC is little-endian in bytes 2 and 3. For example, bytes 0x34 and 0x12 give 0x1234,
        // which is 4660.
        const int kept = quint8(data[2]) | quint8(data[3]) << 8;
        QCOMPARE(r.value(1), QStringLiteral("CRC: %1").arg(kept));
        QVERIFY(data.contains(codeBytes()));
        // The page fills the number and checksum fields from the read, and the confirmation below
        // succeeds without typing them.
        QCOMPARE(edit("edtNotificationNumber")->text(), QStringLiteral("1"));
        QCOMPARE(edit("edtCheckSum")->text(), QString::number(kept));

        QVERIFY(screenshot(page.get(), "fnktn2"));
        // After the confirmation the queue is empty, both sizes drop to 0, and the status reports
        // a receipt for every notification.
        click(page.get(), "btnFNConfirmNotificationRead");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(Driver().FNGetDocumentSize(), 0);
        QCOMPARE(Driver().NotificationSize(), 0);
        click(page.get(), "btnFNGetKMServerExchangeStatus");
        QVERIFY(result().contains(QStringLiteral("Количество уведомлений в очереди : 0")));
        QVERIFY(result().contains(QStringLiteral("Дата и время текущего уведомления: на все уведомления получена квитанция")));
    }

    // With the server off the register answers for itself; a code set to fail is refused.
    void serverOffAndFailingCode()
    {
        registerForMarking();
        device()->control([](vkkt::Device& d) {
            // With the server off, the online answer is 255 and the register's own local status is
            // 1. The code in failingCodes makes acceptance and a later marked item fail with 0xA4.
            d.module<vkkt::MarkingStore>()->serverOn = false;
            d.module<vkkt::MarkingStore>()->failingCodes.insert(codeBytes());
        });
        code()->setPlainText(Code);
        combo("cbItemStatus")->setCurrentIndex(0);
        click(page.get(), "btnFNCheckItemBarcode");
        const QStringList r = result();
        QVERIFY(r.contains(QStringLiteral("Статус локальной проверки    : 1")));
        QVERIFY(r.contains(
            QStringLiteral("Код ответа ФН на команду онлайн-проверки: 255, Сервер не ответил в течение таймаута или онлайн-проверка не выполнялась")));
        click(page.get(), "btnFNAcceptMakringCode");
        QCOMPARE(Driver().ResultCode(), 0xA4);
        TDriver& D = Driver();
        D.setCheckType(0);
        QCOMPARE(D.OpenCheck(), 0);
        D.setPaymentItemSign(33);
        D.setCheckType(1);
        D.setQuantity(1);
        D.setTax1(1);
        QCOMPARE(D.FNOperation(), 0xA4);
        // The receipt opened for the refused item is cancelled, and the cancellation must succeed.
        QCOMPARE(D.SysAdminCancelCheck(), 0);
    }

    // A refusing server: the reason and its text.
    void serverRefuses()
    {
        registerForMarking();
        // Refusal reason 4 appears in the last result line with its text.
        device()->control([](vkkt::Device& d) { d.module<vkkt::MarkingStore>()->serverRefusal = 4; });
        code()->setPlainText(Code);
        combo("cbItemStatus")->setCurrentIndex(0);
        click(page.get(), "btnFNCheckItemBarcode");
        QCOMPARE(result().last(), QStringLiteral("Причина ошибки             : 4, Неверный номер ФН"));
    }

    // Measured goods: the quantity tags go with the check; a fraction through the composite.
    void quantityTags()
    {
        registerForMarking();
        code()->setPlainText(Code);
        // Index 1 is planned status "2", which enables the measure and quantity fields. The first
        // check sends 0.5 of the third measure entry.
        combo("cbItemStatus")->setCurrentIndex(1);
        combo("cbMeasureUnit")->setCurrentIndex(2); // 11. Килограмм
        edit("edtQuantity")->setText(QStringLiteral("0.5"));
        click(page.get(), "btnFNCheckItemBarcode");
        QCOMPARE(Driver().ResultCode(), 0);
        check("chkDivisionalQuantity")->setChecked(true);
        edit("edtNumerator")->setText(QStringLiteral("1"));
        edit("edtDenominator")->setText(QStringLiteral("3"));
        // The fraction 1/3 goes only after UpdateState has switched the form to the numerator and
        // denominator.
        page->UpdateState();
        click(page.get(), "btnFNCheckItemBarcode");
        QCOMPARE(Driver().ResultCode(), 0);
        // Planned status "no item" sends nothing.
        combo("cbItemStatus")->setCurrentIndex(-1);
        // The log and errors are reset so that only this click counts. With no status the page
        // sends no command and reports exactly one error, which is cleared so cleanup passes.
        device()->clearCommandLog();
        errors.clear();
        click(page.get(), "btnFNCheckItemBarcode");
        QCOMPARE(sent(), QStringList());
        QCOMPARE(errors.size(), 1);
        errors.clear();
    }

    // Only with the OSU sign and the box the product number goes instead of the code.
    void separateProductNumber()
    {
        registerForMarking();
        code()->setPlainText(Code);
        check("chkOSUSign")->setChecked(true);
        check("chkSeparateKT")->setChecked(true);
        click(page.get(), "btnFNSendItemBarcode");
        // With both boxes ticked, the barcode sent is the 14 digits following the leading "01" of
        // Code, and the code is recognised as ITF14.
        QCOMPARE(Driver().BarCode(), QStringLiteral("04601234567893"));
        QCOMPARE(result().value(0), QStringLiteral("Распознанный тип КТ: ОСУ GTIN ITF14"));
    }

    // The reader on the register's blocks: whole over several, started inside, ended early, and
    // with a block of another notification or a gap.
    void reader()
    {
        registerForMarking();
        TDriver& D = Driver();
        // Two marked sales with serials S1 and S2 queue two notifications. Item status and TLV
        // data are set on each pass so nothing carries over from the page or the previous pass.
        for (const QString serial : {QStringLiteral("S1"), QStringLiteral("S2")}) {
            D.setBarCode(UnescapeGS(QStringLiteral("010460123456789321") + serial + QStringLiteral("<0x1D>91EE07<0x1D>92") + QString(88, u'Q')));
            D.setItemStatus(1);
            D.setTLVDataHex(QString());
            QCOMPARE(D.FNCheckItemBarcode(), 0);
            QCOMPARE(D.FNAcceptMakringCode(), 0);
            sellMarked();
        }
        QCOMPARE(D.FNBeginReadNotifications(), 0);
        QVector<TNotificationBlock> blocks;
        // Blocks are read until the driver returns a non-zero code.
        for (TNotificationBlock b = ReadNotificationBlock(D); b.rc == 0; b = ReadNotificationBlock(D))
            blocks.append(b);
        // Each notification is larger than BlockSize, so each takes at least two blocks.
        // firstOfSecond is the index of the first block not numbered 1.
        QVERIFY(blocks.size() >= 4);
        int firstOfSecond = 0;
        while (blocks[firstOfSecond].number == 1)
            ++firstOfSecond;
        QVERIFY(firstOfSecond >= 2);

        // Builds a block source that returns the listed blocks in order. Every call after the last
        // returns a block with rc 8. Each call to script starts its own counter at 0.
        const auto script = [](QVector<TNotificationBlock> list) {
            return [list, i = 0]() mutable {
                if (i < list.size())
                    return list[i++];
                TNotificationBlock end;
                end.rc = 8;
                return end;
            };
        };
        TNotificationRead r;
        // All blocks from the start give one complete notification: number 1, with the CRC kept in
        // its data bytes 2 and 3.
        QCOMPARE(ReadNotification(script(blocks), r), 0);
        QCOMPARE(r.outcome, TNotificationRead::Complete);
        QCOMPARE(r.number, 1);
        QCOMPARE(int(r.crc), quint8(r.data[2]) | quint8(r.data[3]) << 8);

        // Starting at the second block, which is inside the notification, reads nothing. The first
        // block alone ends with EndOfData.
        QCOMPARE(ReadNotification(script(blocks.mid(1)), r), 0);
        QCOMPARE(r.outcome, TNotificationRead::NothingRead);
        QCOMPARE(ReadNotification(script(blocks.mid(0, 1)), r), 0);
        QCOMPARE(r.outcome, TNotificationRead::EndOfData);
        // A block of the second notification, a repeated block or a block with no data after the
        // first block each interrupt the reading.
        QCOMPARE(ReadNotification(script({blocks[0], blocks[firstOfSecond]}), r), 0);
        QCOMPARE(r.outcome, TNotificationRead::Interrupted);
        QCOMPARE(ReadNotification(script({blocks[0], blocks[0]}), r), 0);
        QCOMPARE(r.outcome, TNotificationRead::Interrupted);
        TNotificationBlock empty = blocks[1];
        empty.data.clear();
        QCOMPARE(ReadNotification(script({blocks[0], empty}), r), 0);
        QCOMPARE(r.outcome, TNotificationRead::Interrupted);
        TNotificationBlock big = blocks[0];
        // A declared size of 10 against a first block carrying more data than that gives Overrun.
        big.size = 10;
        QCOMPARE(ReadNotification(script({big}), r), 0);
        QCOMPARE(r.outcome, TNotificationRead::Overrun);
        TNotificationBlock refused;
        // A non-zero block code becomes ReadNotification's own return value.
        refused.rc = 0x02;
        QCOMPARE(ReadNotification(script({refused}), r), 0x02);

        // On the page, a reading that starts inside a notification leaves the fields alone.
        QCOMPARE(D.FNBeginReadNotifications(), 0);
        // One block is read first, so the page's reading starts inside the notification. It shows
        // the text of a default result and leaves the number 77 untouched.
        QCOMPARE(D.FNReadNotificationBlock(), 0);
        edit("edtNotificationNumber")->setText(QStringLiteral("77"));
        click(page.get(), "btnReadNotification");
        QCOMPARE(result(), QStringList{NotificationReadText(TNotificationRead())});
        QCOMPARE(edit("edtNotificationNumber")->text(), QStringLiteral("77"));
    }

    // "КТ": the type's label and GTIN field. A product code belongs to the item added just
    // before it: with no receipt open it is refused and never turns up on a later receipt; the
    // frame carries the fields of its type only, not what other pages left in the others.
    void productCodePage()
    {
        TfmFNKTN kt;
        auto* types = child<QComboBox>(&kt, "cbMarkingType");
        // Of the eight types, index 4 enables the GTIN field and index 5 disables it, each with
        // its own hint.
        QCOMPARE(types->count(), 8);
        types->setCurrentIndex(4);
        QVERIFY(child<QLineEdit>(&kt, "edtGTIN")->isEnabled());
        QCOMPARE(child<QLabel>(&kt, "lblBarcodeHint")->text(), QStringLiteral("Серийный номер (и GTIN)"));
        types->setCurrentIndex(5);
        QVERIFY(!child<QLineEdit>(&kt, "edtGTIN")->isEnabled());
        QCOMPARE(child<QLabel>(&kt, "lblBarcodeHint")->text(), QStringLiteral("Код мехового изделия. 20 символов (СС-ЦЦЦЦЦЦ-СССССССССС)"));

        QCOMPARE(writeField(17, 17, 2), 0);
        registerAndOpenShift();
        TDriver& D = Driver();
        const QString serial = device()->serialNumber();
        auto* memo = child<QPlainTextEdit>(&kt, "memBarcode");
        // True when the text's Latin-1 bytes, as upper-case hex separated by spaces, appear in the
        // driver's ECRInput.
        const auto inFrame = [&D](const QString& text) { return D.ECRInput().contains(QString::fromLatin1(text.toLatin1().toHex(' ').toUpper())); };

        // No receipt: the receipt's refusal; the FN's number the status left in SerialNumber
        // stays out of the frame.
        QCOMPARE(D.FNGetStatus(), 0);
        // FNGetStatus leaves the FN's number in SerialNumber. Sending the code with no receipt
        // open is refused with 0x55, and that number must not be in the frame.
        const QString fnSerial = D.SerialNumber();
        types->setCurrentIndex(2);
        memo->setPlainText(QStringLiteral("4601234567893"));
        click(&kt, "btnFNSendItemCodeData");
        QCOMPARE(D.ResultCode(), 0x55);
        QVERIFY(inFrame(QStringLiteral("4601234567893")));
        QVERIFY2(!inFrame(fnSerial), qPrintable(D.ECRInput()));
        openWithItem(QStringLiteral("Хлеб"));
        qint64 doc = closeReceipt();
        // The refused code must not reach the next receipt as a 1162 tag.
        QVERIFY2(documentTags(doc).filter(QStringLiteral("1162")).isEmpty(), qPrintable(documentTags(doc).join(u'\n')));

        // After an item: that item's, inside it.
        openWithItem(QStringLiteral("Шуба"));
        click(&kt, "btnFNSendItemCodeData");
        QCOMPARE(D.ResultCode(), 0);
        doc = closeReceipt();
        // The regular expression matches 1162 only on an indented line, that is, inside the item.
        QCOMPARE(documentTags(doc).filter(QRegularExpression(QStringLiteral("^ +1162="))).size(), 1);

        // A DataMatrix code: the serial and GTIN go, the code another page left does not; the
        // register's own serial stays as it was.
        openWithItem(QStringLiteral("Сыр"));
        // A barcode left in the driver must not be sent with a DataMatrix code, and the register's
        // serial number must stay as it was.
        D.setBarCode(QStringLiteral("LEFTOVER-CODE"));
        types->setCurrentIndex(4);
        child<QLineEdit>(&kt, "edtGTIN")->setText(QStringLiteral("04601234567893"));
        memo->setPlainText(QStringLiteral("SER1"));
        click(&kt, "btnFNSendItemCodeData");
        QCOMPARE(D.ResultCode(), 0);
        QVERIFY(inFrame(QStringLiteral("SER1")));
        QVERIFY2(!inFrame(QStringLiteral("LEFTOVER-CODE")), qPrintable(D.ECRInput()));
        QCOMPARE(device()->serialNumber(), serial);
        QCOMPARE(D.ReadSerialNumber(), 0);
        QCOMPARE(D.SerialNumber(), serial);
        // In hex, the serial's bytes; for the next item.
        D.setCheckType(1);
        D.setStringForPrinting(QStringLiteral("Сыр 2"));
        QCOMPARE(D.FNOperation(), 0);
        child<QRadioButton>(&kt, "rbHEX")->setChecked(true);
        memo->setPlainText(QStringLiteral("53 45 52 32"));
        click(&kt, "btnFNSendItemCodeData");
        QCOMPARE(D.SerialNumber(), QStringLiteral("SER2"));
        QCOMPARE(D.ResultCode(), 0);
        doc = closeReceipt();
        QCOMPARE(documentTags(doc).filter(QRegularExpression(QStringLiteral("^ +1162="))).size(), 2);
        QVERIFY(screenshot(&kt, "fnktn"));
    }
};

QTEST_MAIN(TstFNKTN2)
#include "tst_fnktn2.moc"
