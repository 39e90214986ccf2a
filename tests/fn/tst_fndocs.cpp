// "Данные", "ОФД" and "Архив ФН" on the embedded register: the document list read by its worker
// (interrupted, refused, the page destroyed under it), the OFD's queue and tickets, the archive
// files, and the notification archive read back by a parser of its documented layout.
#include "pages/fn/fnarchive.h"
#include "pages/fn/fndata.h"
#include "pages/fn/fnofd.h"
#include "pages/fn/notificationarchive.h"
#include "pages/fn/selectfndocumentrange.h"

#include "../receipt/receipttest.h"
#include "shell/busy.h"
#include "shell/operation.h"
#include "shell/servicestate.h"
#include "vkkt/fn/fn.h"
#include "vkkt/fn/marking.h"
#include "vkkt/ofd/ofd.h"
#include "zelmor/fnarchivefile.h"
#include "protocol/gs1.h"
#include "protocol/codepages.h"
#include "driver/binutils.h"
#include "vkkt/server/console.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtEndian>

using namespace receipttest;

namespace {

// The reflected CRC-32 bit by bit, as its definition reads.
quint32 crc32Bitwise(const QByteArray& data)
{
    // Starts from all ones and inverts at the end; each bit is shifted out toward the low end, and
    // the polynomial 0xEDB88320 is folded in whenever the bit that falls out is 1.
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ ((c & 1) ? 0xEDB88320u : 0);
    }
    return ~c;
}

// The most-significant-bit-first CRC-16 with polynomial 0x1021 and initial value 0xFFFF, computed
// bit by bit with no final inversion; notification() and the record check in unloadNotifications
// both use it.
quint16 crc16Bitwise(const QByteArray& data)
{
    quint16 c = 0xFFFF;
    for (char ch : data) {
        // Each byte is brought into the high half, so the top bit of the register is tested and
        // shifted out first.
        c ^= quint16(quint8(ch)) << 8;
        for (int k = 0; k < 8; ++k)
            c = (c & 0x8000) ? quint16((c << 1) ^ 0x1021) : quint16(c << 1);
    }
    return c;
}

// A notification whose third and fourth bytes hold its checksum.
QByteArray notification(int size, char fill = 'N')
{
    QByteArray d(size, fill);
    // The sum covers every byte except the two checksum bytes themselves. For a 100-byte
    // notification that is bytes 0..1 followed by bytes 4..99.
    const quint16 crc = crc16Bitwise(d.left(2) + d.mid(4));
    // The checksum is stored little-endian: its low byte at index 2 and its high byte at index 3.
    d[2] = char(crc & 0xFF);
    d[3] = char(crc >> 8);
    return d;
}

// The notification archive as its layout is documented, read without the writer's code.
struct ParsedNotifications {
    // The fixed-width header fields, kept raw with their padding so the tests can compare them
    // byte for byte.
    QByteArray title, program, id, serial;
    int ffd = 0;
    // The first, last and count values and the stored checksum, each read as a little-endian
    // 32-bit word.
    quint32 first = 0, last = 0, count = 0, crc = 0;
    QVector<QByteArray> records;
    bool crcRight = false;
};
ParsedNotifications parseNotifications(const QByteArray& f)
{
    ParsedNotifications p;
    // 375 is the header size (66 + 256 + 20 + 16 + 1 + 4 × 4). A shorter file returns all fields
    // empty, with crcRight false.
    if (f.size() < 375)
        return p;
    // Assembles four bytes starting at `at`, lowest first; the callers never pass an offset past
    // 371, so all four reads stay inside the 375 bytes checked above.
    auto u32 = [&](int at) { return quint32(quint8(f[at])) | quint32(quint8(f[at + 1])) << 8 | quint32(quint8(f[at + 2])) << 16 | quint32(quint8(f[at + 3])) << 24; };
    // The layout is title 0..65, program 66..321, id 322..341, serial 342..357, the format byte at
    // 358, then first, last, count and checksum at 359, 363, 367 and 371.
    p.title = f.mid(0, 66);
    p.program = f.mid(66, 256);
    p.id = f.mid(322, 20);
    p.serial = f.mid(342, 16);
    p.ffd = quint8(f[358]);
    p.first = u32(359);
    p.last = u32(363);
    p.count = u32(367);
    p.crc = u32(371);
    // The checksum field is zeroed on a copy, so the sum is computed as if the field held nothing.
    QByteArray zeroed = f;
    for (int i = 371; i < 375; ++i)
        zeroed[i] = 0;
    // left(370) keeps bytes 0..369 and mid(374) keeps byte 374 onward. Bytes 370..373 are left
    // out, and byte 374 (zeroed) is kept. notificationFile relies on byte 370 lying outside the
    // sum.
    p.crcRight = crc32Bitwise(zeroed.left(370) + zeroed.mid(374)) == p.crc;
    // Records follow the header as tag, length, data. The loop needs four bytes for the tag and
    // length before it reads them.
    for (int at = 375; at + 4 <= f.size();) {
        // Tag and length are both 16-bit little-endian. In notificationFile, the bytes c9 00 64 00
        // at 375 read as tag 201 and length 100, which ends the record at 375 + 4 + 100 = 479, the
        // file size.
        const int tag = quint8(f[at]) | quint8(f[at + 1]) << 8;
        const int len = quint8(f[at + 2]) | quint8(f[at + 3]) << 8;
        // Any tag other than 201, or a length that runs past the end, stops parsing. The records
        // read so far are kept, and the rest is ignored.
        if (tag != 201 || at + 4 + len > f.size())
            return p;
        p.records << f.mid(at + 4, len);
        at += 4 + len;
    }
    return p;
}

// Reports whatever `state` is set to for any service name; ofdPage switches it between Running and
// NotInstalled to check the page's service line.
class FakeService : public TServiceQuery {
public:
    TServiceState state = TServiceState::NotInstalled;
    TServiceState State(const QString&) override { return state; }
};

// Waits, with events running, until done() or the time is up.
bool waitFor(const std::function<bool()>& done, int ms = 20000)
{
    // Events are processed in 10 ms slices so that the page's worker reports and timers are
    // delivered while the test waits.
    QElapsedTimer t;
    t.start();
    // done() is checked once more after the loop, so a condition that becomes true in the last
    // slice still counts as success.
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Answers the range dialog with first..last (or cancels it).
void answerRange(int first, int last, bool ok = true)
{
    // Arms a handler for the next modal window. A window of any other kind is closed, so a
    // different dialog cannot block the test.
    onModal([=](QWidget* w) {
        auto* dlg = qobject_cast<TfmSelectFNDocumentRange*>(w);
        if (!dlg) {
            w->close();
            return;
        }
        // Both spin boxes are set before accept, so the dialog's own check sees the final range.
        dlg->udFirstDocumentNumber->setValue(first);
        dlg->udLastDocumentNumber->setValue(last);
        if (ok)
            dlg->accept();
        else
            dlg->reject();
    });
}

// Answers the next save dialog with a name in dir, choosing the filter at index.
void answerSave(const QString& path, int filter = 0)
{
    onModal([=](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        if (!dlg) {
            w->close();
            return;
        }
        // An out-of-range filter index leaves the dialog's default filter selected.
        const QStringList filters = dlg->nameFilters();
        if (filter < filters.size())
            dlg->selectNameFilter(filters[filter]);
        // The directory and the bare file name are set separately, because the dialog's name field
        // takes only the name.
        const QFileInfo fi(path);
        dlg->setDirectory(fi.absolutePath());
        dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(fi.fileName());
        static_cast<QDialog*>(dlg)->accept();
    });
}

// Opens with check type 2 for a return and 0 otherwise, then sets the requested type for the item;
// the table tests rely on this for types 1 and 2.
void cashReceipt(int checkType, const char* price)
{
    TDriver& D = Driver();
    D.setCheckType(checkType == 2 ? 2 : 0);
    QCOMPARE(D.OpenCheck(), 0);
    D.setCheckType(checkType);
    // The price string is expected to parse; the optional is dereferenced without a check.
    D.setPrice(*zelmor::Currency::parse(QString::fromLatin1(price)));
    D.setQuantity(1);
    D.setTax1(1);
    D.setDepartment(1);
    D.setPaymentTypeSign(4);
    D.setPaymentItemSign(1);
    D.setStringForPrinting(QStringLiteral("Товар"));
    QCOMPARE(D.FNOperation(), 0);
    D.setSumm1(*zelmor::Currency::parse(QString::fromLatin1(price)));
    // Clears payment sums 2..16 so that only Summ1, equal to the price, pays the receipt.
    for (int i = 2; i <= 16; ++i)
        D.setProperty(QStringLiteral("Summ%1").arg(i), 0);
    D.setTaxType(1);
    QCOMPARE(D.FNCloseCheckEx(), 0);
}

// A correction of income made without a receipt: opened as a correction, with its basis.
void correctionReceipt(const char* price)
{
    TDriver& D = Driver();
    D.setCheckType(0);
    // Opened as a correction; tags 1173 and 1178 are sent right after the opening and before the
    // item is added.
    QCOMPARE(D.FNOpenCheckCorrection(), 0);
    D.setTagNumber(1173);
    D.setTagType(0);
    D.setTagValueInt(0);
    QCOMPARE(D.FNSendTag(), 0);
    D.setTagNumber(1178);
    D.setTagType(6);
    // The tag type is set to 6 in the line above, and this tag is given a date-time value.
    D.setTagValueDateTime(QDateTime(QDate(2026, 1, 5), QTime(0, 0)));
    QCOMPARE(D.FNSendTag(), 0);
    D.setCheckType(1);
    D.setPrice(*zelmor::Currency::parse(QString::fromLatin1(price)));
    D.setQuantity(1);
    D.setTax1(1);
    D.setDepartment(1);
    D.setPaymentTypeSign(4);
    D.setPaymentItemSign(1);
    D.setStringForPrinting(QStringLiteral("Выручка без чека"));
    QCOMPARE(D.FNOperation(), 0);
    D.setSumm1(*zelmor::Currency::parse(QString::fromLatin1(price)));
    for (int i = 2; i <= 16; ++i)
        D.setProperty(QStringLiteral("Summ%1").arg(i), 0);
    D.setTaxType(1);
    QCOMPARE(D.FNCloseCheckEx(), 0);
}

} // namespace

class TstFNDocs : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    // Messages caught by the error handler. cleanup() fails the test if any are left, so each test
    // clears the ones it expects.
    QStringList errors;
    // A temporary directory for the files written by the save dialogs.
    QTemporaryDir dir;

    // Always writes row 1 of the table. A QString value goes in as a string, and anything else is
    // converted with toLongLong, so 7777 is written as an integer.
    static int writeField(int table, int field, const QVariant& value)
    {
        TDriver& D = Driver();
        D.setTableNumber(table);
        D.setRowNumber(1);
        D.setFieldNumber(field);
        // typeId() checks the exact type, so a QString is the only value sent as text.
        if (value.typeId() == QMetaType::QString)
            D.setValueOfFieldString(value.toString());
        else
            D.setValueOfFieldInteger(value.toLongLong());
        return D.WriteTable();
    }
    static void ofd(const std::function<void(vkkt::OfdModel&)>& f)
    {
        // The callback runs on the device's OfdModel inside device()->control.
        device()->control([&](vkkt::Device& d) { f(*d.module<vkkt::OfdModel>()); });
    }
    // Registration, a shift, receipts of income and its return, the shift closed: documents
    // 1 (registration), 2 (shift opened), 3.. receipts, then the closing. With a correction,
    // it comes after the receipts.
    static int makeDocuments(int receipts, bool correction = false)
    {
        // Registration and the shift opening produce documents 1 and 2, so the first receipt is
        // document 3.
        registerAndOpenShift();
        // Even indexes sell at 100 (type 1); odd ones make a return of 10.50 (type 2). This is why
        // rows 2 and 3 in listsEveryDocument differ.
        for (int i = 0; i < receipts; ++i)
            cashReceipt(i % 2 ? 2 : 1, i % 2 ? "10.5" : "100");
        if (correction) {
            correctionReceipt("500");
            ++receipts;
        }
        // Password 30 is set for the report that closes the shift.
        Driver().setPassword(30);
        // QCOMPARE returns from the enclosing function when it fails, which cannot compile in a
        // function returning int. The void lambda gives it somewhere to return.
        [] { QCOMPARE(Driver().PrintReportWithCleaning(), 0); }();
        // Clears the log, so sent() in the caller lists only commands made after the documents
        // were set up.
        device()->clearCommandLog();
        // Adds registration, shift opening and closing to the receipts. For example, 296 receipts
        // plus a correction give 297 + 3 = 300.
        return receipts + 3;
    }
    static void sellMarked(const QString& serial)
    {
        TDriver& D = Driver();
        // The GS1 code embeds the given serial, so each call produces a different marked item;
        // `<0x1D>` is turned into the group separator by UnescapeGS.
        D.setBarCode(UnescapeGS(QStringLiteral("010460123456789321") + serial + QStringLiteral("<0x1D>91EE07<0x1D>92") + QString(88, u'Q')));
        D.setItemStatus(1);
        D.setTLVDataHex(QString());
        // The code is checked and then accepted before the receipt is opened, which is the order
        // in which the receipt can carry it.
        QCOMPARE(D.FNCheckItemBarcode(), 0);
        QCOMPARE(D.FNAcceptMakringCode(), 0);
        D.setCheckType(0);
        QCOMPARE(D.OpenCheck(), 0);
        D.setCheckType(1);
        D.setPrice(*zelmor::Currency::parse(QStringLiteral("100")));
        D.setQuantity(1);
        D.setTax1(1);
        D.setDepartment(1);
        D.setPaymentTypeSign(4);
        // Sets the payment item sign for the marked item, where cashReceipt uses 1.
        D.setPaymentItemSign(33);
        D.setStringForPrinting(QStringLiteral("Обувь"));
        QCOMPARE(D.FNOperation(), 0);
        D.setSumm1(*zelmor::Currency::parse(QStringLiteral("100")));
        for (int i = 2; i <= 16; ++i)
            D.setProperty(QStringLiteral("Summ%1").arg(i), 0);
        D.setTaxType(1);
        QCOMPARE(D.FNCloseCheckEx(), 0);
    }
    // Looks up the page's widgets by object name each time, so the helpers can be used with any
    // page instance.
    QTreeWidget* list(TfmFNData& p) { return child<QTreeWidget>(&p, "lvDocuments"); }
    QString label(TfmFNData& p) { return child<QLabel>(&p, "lblDocuments")->text(); }
    // The number the progress shows ("Чтение n/N"); 0 when it shows none. Progress skips
    // numbers when the window is slower than the worker.
    static int reading(TfmFNData& p)
    {
        const QString t = child<QLabel>(&p, "lblDocuments")->text();
        // Checks that the text begins with the 7-character "Чтение ", then takes the number before
        // '/'. For example, "Чтение 12/300" gives 12, and any other text gives 0.
        return t.startsWith(QStringLiteral("Чтение ")) ? t.mid(7).section(u'/', 0, 0).toInt() : 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        lease = holdDevice();
        // Error boxes are captured as text instead of being shown, and cleanup() checks them
        // afterwards.
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    // Each test starts with the "fn" profile, no link delay, no injected results and an empty
    // command log.
    void init()
    {
        freshState(errors);
        device()->setProfile(QStringLiteral("fn"));
        device()->setLinkDelay(0);
        device()->clearInjections();
        device()->clearCommandLog();
    }
    void cleanup() { QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n'))); }

    // The list's type texts and cells.
    void typeTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("check");
        QTest::addColumn<int>("session");
        QTest::addColumn<QString>("text");
        QTest::newRow("income") << 3 << 1 << 4 << "чек прихода";
        QTest::newRow("return of income") << 3 << 2 << 4 << "чек возвр. прихода";
        QTest::newRow("expense BSO") << 4 << 3 << 1 << "БСО расхода";
        QTest::newRow("correction return of expense") << 31 << 4 << 1 << "чек корр. возвр. расхода";
        // An operation code outside the known ones leaves only the document kind, "БСО корр.",
        // with no operation text.
        QTest::newRow("BSO correction, unknown operation") << 41 << 9 << 1 << "БСО корр.";
        // The session number appears only in shift-opening and shift-closing texts; in the other
        // rows it is ignored.
        QTest::newRow("shift opened") << 2 << 0 << 5 << "откр. смены №5";
        QTest::newRow("shift closed") << 5 << 1 << 7 << "закр. смены №7";
        QTest::newRow("registration") << 1 << 1 << 0 << "регистрация ФН";
        QTest::newRow("re-registration") << 11 << 0 << 0 << "изм. парам. регистрации";
        QTest::newRow("calculation state") << 21 << 0 << 0 << "отч. о тек. сост. расч.";
        QTest::newRow("operator confirmation") << 7 << 0 << 0 << "подтв. оператора";
        QTest::newRow("FN closed") << 6 << 0 << 0 << "закр. фн";
        QTest::newRow("unknown") << 99 << 1 << 0 << "неизв.";
    }
    void typeTexts()
    {
        QFETCH(int, type);
        QFETCH(int, check);
        QFETCH(int, session);
        QFETCH(QString, text);
        QCOMPARE(FNDocumentTypeToStr(type, check, session), text);
    }
    void rowCells()
    {
        TDocumentRec r;
        // The number is above the signed 32-bit range, so the cell checks that it is shown in full
        // without wrapping.
        r.DocNumber = 4000000000u;
        r.DocDate = QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7));
        r.DocType = 3;
        r.CheckType = 2;
        r.DocSum = *zelmor::Currency::parse(QStringLiteral("10.5"));
        r.DocFS = QStringLiteral("3000000000");
        QCOMPARE(DocumentRowTexts(r), (QStringList{"4000000000", "01.03.2026 09:05:07", "чек возвр. прихода", "10.50", "3000000000"}));
        // A shift closing shows "-" in the sum column instead of a value.
        r.DocType = 5;
        r.SessionNumber = 2;
        QCOMPARE(DocumentRowTexts(r).value(3), QStringLiteral("-"));
    }

    // The whole list of a few hundred documents, then a row's text; reading an empty FN asks nothing.
    void listsEveryDocument()
    {
        TfmFNData page;
        // On an empty FN the page reports the error and sends only a status request, without
        // opening the range dialog.
        click(&page, "btnRefresh");
        QCOMPARE(errors, QStringList{"В ФН нет документов"});
        errors.clear();
        QCOMPARE(sent(), codes({MethodId::FNGetStatus}));

        // 296 receipts plus the correction give 300 documents in total, as shown in makeDocuments.
        const int total = makeDocuments(296, true);
        QCOMPARE(total, 300);
        answerRange(1, total);
        click(&page, "btnRefresh");
        // While reading, the refresh button becomes "Прервать" and stays enabled so it can stop
        // the worker; the TLV button is disabled.
        QVERIFY(page.InReadingState());
        QCOMPARE(child<QPushButton>(&page, "btnRefresh")->text(), QStringLiteral("Прервать"));
        QVERIFY(!child<QPushButton>(&page, "btnFNSendTLV")->isEnabled());
        QVERIFY(child<QPushButton>(&page, "btnRefresh")->isEnabled());
        QVERIFY(waitFor([&] { return !page.InReadingState(); }));
        QCOMPARE(list(page)->topLevelItemCount(), total);
        QCOMPARE(label(page), QStringLiteral("Документы ФН:"));
        // Row 0 is registration and row 1 is the shift opening. Rows 2 and 3 are the first sale
        // and the first return, and the last two rows are the correction and the closing.
        QCOMPARE(list(page)->topLevelItem(0)->text(2), QStringLiteral("регистрация ФН"));
        QCOMPARE(list(page)->topLevelItem(1)->text(2), QStringLiteral("откр. смены №1"));
        QCOMPARE(list(page)->topLevelItem(2)->text(2), QStringLiteral("чек прихода"));
        QCOMPARE(list(page)->topLevelItem(2)->text(3), QStringLiteral("100.00"));
        QCOMPARE(list(page)->topLevelItem(3)->text(2), QStringLiteral("чек возвр. прихода"));
        QCOMPARE(list(page)->topLevelItem(3)->text(3), QStringLiteral("10.50"));
        QCOMPARE(list(page)->topLevelItem(total - 2)->text(2), QStringLiteral("чек корр. прихода"));
        QCOMPARE(list(page)->topLevelItem(total - 2)->text(3), QStringLiteral("500.00"));
        QCOMPARE(list(page)->topLevelItem(total - 1)->text(2), QStringLiteral("закр. смены №1"));
        QCOMPARE(list(page)->topLevelItem(total - 1)->text(3), QStringLiteral("-"));
        QVERIFY(!list(page)->topLevelItem(2)->text(4).isEmpty());
        // The first row is selected and shown as text.
        QVERIFY(waitFor([&] { return !child<QPlainTextEdit>(&page, "Memo")->toPlainText().isEmpty(); }));
        QCOMPARE(child<QLineEdit>(&page, "edtDocumentNumber")->text(), QStringLiteral("1"));
        QVERIFY(child<QPlainTextEdit>(&page, "Memo")->toPlainText().contains(QStringLiteral("1040")));

        // The range 5..5 reads exactly one document.
        answerRange(5, 5);
        // The log is cleared so that the single-document range can be checked by counting
        // FNFindDocument calls.
        device()->clearCommandLog();
        click(&page, "btnRefresh");
        QVERIFY(waitFor([&] { return !page.InReadingState(); }));
        QCOMPARE(list(page)->topLevelItemCount(), 1);
        QCOMPARE(sent().count(codeText(MethodId::FNFindDocument)), 1);
    }

    // "Прервать" stops the worker; a refusal ends it; both keep what was read.
    void interruptedAndRefused()
    {
        // 37 receipts give 40 documents.
        const int total = makeDocuments(37);
        TfmFNData page;
        // A 15 ms delay per command slows the worker down, so the stop and the refusal land
        // partway through the list.
        device()->setLinkDelay(15);
        answerRange(1, total);
        click(&page, "btnRefresh");
        // reading() may skip numbers, so the test waits for at least 3 rather than exactly 3.
        QVERIFY(waitFor([&] { return reading(page) >= 3; }));
        // No other page's operation while the worker reads.
        QVERIFY(TShellBusy::Instance().IsBusy());
        // A page of another kind on which to try an operation; RunOperation refuses it while the
        // shell is busy, so its body never runs.
        TfmFNOFD other;
        bool ran = false;
        QVERIFY(!RunOperation(&other, [&] { ran = true; }));
        QVERIFY(!ran);
        // The second click hits the same button, which now reads "Прервать", and stops the worker.
        click(&page, "btnRefresh");
        QVERIFY(waitFor([&] { return !page.InReadingState(); }));
        const int read = list(page)->topLevelItemCount();
        // Documents already read stay in the list: at least the 3 seen in the progress, and fewer
        // than the total.
        QVERIFY2(read >= 3 && read < total, qPrintable(QString::number(read)));
        QVERIFY(!TShellBusy::Instance().IsBusy());
        QCOMPARE(child<QPushButton>(&page, "btnRefresh")->text(), QStringLiteral("Обновить список"));
        QVERIFY(child<QPushButton>(&page, "btnFNSendTLV")->isEnabled());

        answerRange(1, total);
        click(&page, "btnRefresh");
        QVERIFY(waitFor([&] { return reading(page) >= 4; }));
        // Injects a result for the next FNFindDocument call, so that call is refused and the
        // reading ends early.
        device()->injectResult(zelmor::methodInfo(MethodId::FNFindDocument).code, 2, 1);
        QVERIFY(waitFor([&] { return !page.InReadingState(); }));
        const int kept = list(page)->topLevelItemCount();
        QVERIFY2(kept >= 4 && kept < total, qPrintable(QString::number(kept)));
        device()->setLinkDelay(0);
        QVERIFY(waitFor([&] { return !child<QPlainTextEdit>(&page, "Memo")->toPlainText().isEmpty(); }));
        // Range dialog: an inverted range is refused at OK.
        onModal([this](QWidget* w) {
            // Inside this handler a failing QVERIFY returns only from the lambda, not from the
            // test method.
            auto* dlg = qobject_cast<TfmSelectFNDocumentRange*>(w);
            QVERIFY(dlg);
            dlg->udFirstDocumentNumber->setValue(7);
            dlg->udLastDocumentNumber->setValue(5);
            dlg->accept();
            // OK with an inverted range keeps the dialog open, and the error goes through the
            // test's handler.
            QVERIFY(dlg->isVisible());
            QCOMPARE(errors, QStringList{"Номер последнего документа не может быть меньше номера первого документа"});
            errors.clear();
            // An arrow step is refused while the range is inverted.
            dlg->udLastDocumentNumber->stepBy(1);
            // While the range is inverted, stepping the last number up is refused and the value
            // stays 5.
            QCOMPARE(dlg->udLastDocumentNumber->value(), 5);
            dlg->reject();
        });
        device()->clearCommandLog();
        click(&page, "btnRefresh");
        // A cancelled range dialog sends only the status request and leaves the list as it was.
        QCOMPARE(sent(), codes({MethodId::FNGetStatus}));
        QCOMPARE(list(page)->topLevelItemCount(), kept);
    }

    // The page destroyed during a reading stops and joins its worker first.
    void destroyedWhileReading()
    {
        // 60 receipts give 63 documents, enough to keep the worker busy under the delay below.
        const int total = makeDocuments(60);
        auto page = std::make_unique<TfmFNData>();
        device()->setLinkDelay(20);
        answerRange(1, total);
        click(page.get(), "btnRefresh");
        QVERIFY(waitFor([&] { return reading(*page) >= 2; }));
        QElapsedTimer t;
        t.start();
        // Destroying the page has to stop and join the worker within 2 s and release the busy
        // flag.
        page.reset();
        QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!TShellBusy::Instance().IsBusy());
        // Runs any report the worker queued before the join, after its page is gone.
        QCoreApplication::processEvents(); // a late report finds no page
        device()->setLinkDelay(0);
    }

    // TLV of a document: the header, all elements, and a first read at the end leaving the memo empty.
    void documentTlv()
    {
        makeDocuments(1);
        TfmFNData page;
        // makeDocuments(1) gives documents 1 to 4; number 3 is the single receipt.
        child<QLineEdit>(&page, "edtDocumentNumber")->setText(QStringLiteral("3"));
        click(&page, "btnFNRequestFiscalDocumentTLV");
        const QStringList head = lines(child<QPlainTextEdit>(&page, "Memo"));
        QCOMPARE(head.value(0), QStringLiteral("Тип документа: 3"));
        QVERIFY(head.value(1).startsWith(QStringLiteral("Длина док-та: ")));
        // The length is the last space-separated word of the second header line.
        const int length = head.value(1).section(u' ', -1).toInt();
        // Reading to the end leaves result code 8, and the hex in the memo decodes to exactly the
        // announced length.
        click(&page, "btnFNReadFiscalDocumentTLV");
        QCOMPARE(Driver().ResultCode(), 8);
        const QByteArray bytes = BinUtils::HexToStr(child<QPlainTextEdit>(&page, "Memo")->toPlainText());
        QCOMPARE(bytes.size(), length);
        // Read through: the next reading starts again at the first element... of a missing document none.
        child<QLineEdit>(&page, "edtDocumentNumber")->setText(QStringLiteral("999"));
        // The request for 999 is never made, so this read only checks that nothing left from the
        // last reading comes back for another number.
        click(&page, "btnFNReadFiscalDocumentTLV");
        QCOMPARE(child<QPlainTextEdit>(&page, "Memo")->toPlainText(), QString());

        // The save dialog: ".hex" added to a bare name, an existing one kept.
        child<QPlainTextEdit>(&page, "Memo")->setPlainText(QStringLiteral("01 02"));
        // A bare name gets ".hex" appended. A name that already ends in ".hex" is kept as is, with
        // no doubled extension.
        answerSave(dir.filePath(QStringLiteral("doc")));
        click(&page, "btnSaveToFile");
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("doc.hex"))));
        answerSave(dir.filePath(QStringLiteral("two.hex")));
        click(&page, "btnSaveToFile");
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("two.hex"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("two.hex.hex"))));
    }

    // "ОФД": the queue shrinks as the virtual OFD confirms; a ticket for a confirmed document,
    // an error for one that is not.
    void ofdPage()
    {
        // A one-hour OFD delay keeps every document in the queue until confirm() is called.
        ofd([](vkkt::OfdModel& o) { o.setDelayMs(3600 * 1000); });
        makeDocuments(2);
        // The OFD host and port are stored in fields 1 and 2 of table 19; ofdPage later finds them
        // in the extended status.
        QCOMPARE(writeField(19, 1, QStringLiteral("ofd.example.test")), 0);
        QCOMPARE(writeField(19, 2, 7777), 0);
        FakeService service;
        SetServiceQuery(&service);
        TfmFNOFD page;
        auto memo = [&] { return lines(child<QPlainTextEdit>(&page, "Memo")); };
        // Two receipts give 5 documents, so the queue holds 5 messages and starts at document 1.
        click(&page, "btnFNGetInfoExchangeStatus");
        QVERIFY(memo().contains(nameValue(QStringLiteral("Статус инф. обмена"), QStringLiteral("7h"), 24)));
        QVERIFY(memo().contains(nameValue(QStringLiteral("Количество сообщений для ОФД"), QStringLiteral("5"), 24)));
        QVERIFY(memo().contains(nameValue(QStringLiteral("Номер документа для ОФД первого в очереди"), QStringLiteral("1"), 24)));
        QVERIFY(memo().contains(nameValue(QStringLiteral("Транспортное соединение установлено"), QStringLiteral("[да]"), 40)));

        // Document 2 is not confirmed yet, so asking for its ticket ends with result code 8 and an
        // empty memo.
        child<QLineEdit>(&page, "edtDocumentNumber")->setText(QStringLiteral("2"));
        click(&page, "btnFNGetOFDTicketByDocNumber");
        QCOMPARE(Driver().ResultCode(), 8);
        QVERIFY(memo().isEmpty());

        // After confirming up to document 3, two of the 5 are still unconfirmed, and document 2
        // now has a ticket.
        ofd([](vkkt::OfdModel& o) { o.confirm(3); });
        click(&page, "btnFNGetUnconfirmedDocCount");
        QCOMPARE(memo(), QStringList{nameValue(QStringLiteral("Кол-во неподтвержденных документов"), QStringLiteral("2"), 24)});
        click(&page, "btnFNGetOFDTicketByDocNumber");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(memo().value(1), QStringLiteral("Квитанция"));
        QVERIFY(memo().contains(nameValue(QStringLiteral("Номер ФД"), QStringLiteral("2"), 24)));
        const QString sign = memo().filter(QStringLiteral("Фискальный признак ОФД")).value(0);
        // The sign is split into space-separated bytes after ": ", and their number must equal
        // TicketSignSize.
        QCOMPARE(sign.section(QStringLiteral(": "), 1).split(u' ').size(), vkkt::OfdModel::TicketSignSize);

        device()->clearPrintTape();
        click(&page, "btnFNPrintOperatorConfirm");
        QVERIFY(device()->printTape().join(u'\n').contains(QStringLiteral("ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА")));

        // The extended view: the log, the OFD and network settings, the service.
        QVERIFY(vkkt::runConsoleCommand(*device(), QStringLiteral("ofd refuse 5")) == QStringLiteral("ok"));
        // With the OFD refusing with code 5 and the service reported as running, the extended view
        // shows the OFD's answer and the service line.
        service.state = TServiceState::Running;
        click(&page, "btnFNGetInfoExchangeStatusEx");
        const QStringList ex = memo();
        QVERIFY(ex.contains(QStringLiteral(" Код ответа ОФД: 5, Неверный CRC")));
        QVERIFY(ex.contains(QStringLiteral(" Сервер ОФД : ofd.example.test")));
        QVERIFY(ex.contains(QStringLiteral(" Порт ОФД   : 7777")));
        QVERIFY(ex.contains(QStringLiteral(" quillon    : Служба запущена")));
        QVERIFY(ex.join(u'\n').contains(QStringLiteral("квитанция получена")));
        QVERIFY(ex.join(u'\n').contains(QStringLiteral("ошибка ОФД 5")));
        // The same view shows a different service text when the service state changes.
        service.state = TServiceState::NotInstalled;
        click(&page, "btnFNGetInfoExchangeStatusEx");
        QVERIFY(memo().contains(QStringLiteral(" quillon    : Служба не установлена")));
        // The service query, the OFD refusal and the OFD delay are all reset here, since init()
        // resets none of them.
        SetServiceQuery(nullptr);
        QVERIFY(vkkt::runConsoleCommand(*device(), QStringLiteral("ofd refuse 0")) == QStringLiteral("ok"));
        ofd([](vkkt::OfdModel& o) { o.setDelayMs(0); });
        click(&page, "btnFNGetInfoExchangeStatus");
        QVERIFY(memo().contains(nameValue(QStringLiteral("Статус инф. обмена"), QStringLiteral("0h"), 24)));
    }

    // "Архив ФН": both formats, read back; the marking filter; the range error; a stop writes nothing.
    void archivePage()
    {
        // 4 receipts give 7 documents, and the page reads 7 as the last number.
        const int total = makeDocuments(4);
        TfmFNArchive page;
        // Stop stays disabled outside the saving loop, both before and after reading the last
        // number.
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());
        click(&page, "btnReadLastDocumentNumber");
        QCOMPARE(child<QSpinBox>(&page, "seLastDocumentNumber")->value(), total);
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());

        Boxes boxes;
        answerSave(dir.filePath(QStringLiteral("arc")), 0);
        click(&page, "btnSaveArchive");
        // readCrpt gets the file's bytes, or empty bytes when the file cannot be opened.
        const auto crpt = zelmor::readCrpt([&] {
            QFile f(dir.filePath(QStringLiteral("arc.crpt")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }());
        QVERIFY(crpt);
        QCOMPARE(crpt->documents.size(), total);
        {
            // What is not whole and intact is refused with its reason.
            QFile f(dir.filePath(QStringLiteral("arc.crpt")));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // Writing the parsed archive again reproduces the file byte for byte.
            QCOMPARE(zelmor::writeCrpt(*crpt), bytes);
            QString why;
            // A file one byte short is refused with a non-empty reason.
            QVERIFY(!zelmor::readCrpt(bytes.left(bytes.size() - 1), &why));
            QVERIFY(!why.isEmpty());
            QByteArray flipped = bytes;
            // One bit flipped at byte 40 is refused with the checksum message.
            flipped[40] = char(flipped[40] ^ 0x01);
            QVERIFY(!zelmor::readCrpt(flipped, &why));
            QCOMPARE(why, QStringLiteral("неверная контрольная сумма"));
        }
        // Index 2 is the third document, the first receipt, numbered 3.
        QCOMPARE(crpt->documents[2].type, 3);
        QCOMPARE(crpt->documents[2].number, 3u);
        // The stored fiscal sign matches the one the driver reads for document 3.
        QCOMPARE(QString::number(crpt->documents[2].fiscalSign), [] {
            Driver().setDocumentNumber(3);
            Driver().FNFindDocument();
            return Driver().FiscalSignAsString();
        }());
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());
        // Stop is disabled again after the save, and the progress label shows 100%.
        QCOMPARE(child<QLabel>(&page, "lblPercent")->text(), QStringLiteral("100%"));

        // An existing extension is not doubled; the text form names each document.
        answerSave(dir.filePath(QStringLiteral("arc.txt")), 1);
        // Filter index 1 writes the text form, and the ".txt" already in the name is not doubled.
        click(&page, "btnSaveArchive");
        QFile txt(dir.filePath(QStringLiteral("arc.txt")));
        QVERIFY(txt.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(txt.readAll());
        QVERIFY(text.contains(QStringLiteral("==== ФД 3: Кассовый чек")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("arc.txt.txt"))));

        // Receipts with marking data only: none here.
        child<QCheckBox>(&page, "chkIncludeMarkingOnly")->setChecked(true);
        // With the marking filter on, receipts without marking data are left out. None of these
        // receipts carry any, so the archive is empty.
        answerSave(dir.filePath(QStringLiteral("marked.crpt")), 0);
        click(&page, "btnSaveArchive");
        QFile marked(dir.filePath(QStringLiteral("marked.crpt")));
        QVERIFY(marked.open(QIODevice::ReadOnly));
        QCOMPARE(zelmor::readCrpt(marked.readAll())->documents.size(), 0);
        // Three saves have run since boxes was created, and it holds three entries.
        QCOMPARE(boxes.seen.size(), 3);

        // First 7, last 5: the range error after the dialog, nothing read.
        child<QSpinBox>(&page, "seFirstDocumentNumber")->setValue(7);
        // First 7 and last 5 fail the range check after the save dialog; only the status request
        // has been sent.
        child<QSpinBox>(&page, "seLastDocumentNumber")->setValue(5);
        answerSave(dir.filePath(QStringLiteral("bad")), 0);
        device()->clearCommandLog();
        click(&page, "btnSaveArchive");
        QCOMPARE(errors, QStringList{"Номер последнего документа не может быть меньше номера первого документа"});
        errors.clear();
        QCOMPARE(sent(), codes({MethodId::FNGetStatus}));

        // "Прервать" is enabled exactly while the loop runs, and a stop writes no file.
        child<QSpinBox>(&page, "seFirstDocumentNumber")->setValue(1);
        // The full range again, with a 30 ms delay so that the saving loop is still running when
        // the timer looks.
        child<QSpinBox>(&page, "seLastDocumentNumber")->setValue(total);
        device()->setLinkDelay(30);
        bool stopSeenEnabled = false;
        // Every 5 ms, clicks Stop whenever it is enabled. The click on Save returns only after the
        // save ends, so any tick lands during the loop.
        QTimer stopper;
        stopper.setInterval(5);
        connect(&stopper, &QTimer::timeout, this, [&] {
            auto* stop = child<QPushButton>(&page, "btnStop");
            if (stop->isEnabled()) {
                stopSeenEnabled = true;
                stop->click();
            }
        });
        answerSave(dir.filePath(QStringLiteral("stopped")), 0);
        stopper.start();
        click(&page, "btnSaveArchive");
        // The timer is stopped before the checks, so it cannot click anything later.
        stopper.stop();
        device()->setLinkDelay(0);
        QVERIFY(stopSeenEnabled);
        // A stopped save leaves no file behind.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("stopped.crpt"))));
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());
    }

    void archiveNameAndPercent()
    {
        // The serial is trimmed and left-padded with zeros to 16 digits, and both numbers are
        // written with two digits.
        QCOMPARE(TfmFNArchive::ArchiveFileName(QStringLiteral(" 9999000012345678 "), 1, 30), QStringLiteral("Arc_9999000012345678_01_30"));
        QCOMPARE(TfmFNArchive::ArchiveFileName(QStringLiteral("12"), 1, 2), QStringLiteral("Arc_0000000000000012_01_02"));
        // Values near the int maximum give exact results. 1073741824 of 2147483647 rounds to 50,
        // so the multiplication does not overflow.
        QCOMPARE(TfmFNArchive::Percent(2147483647, 2147483647), 100);
        QCOMPARE(TfmFNArchive::Percent(1073741824, 2147483647), 50);
        // Percentages round to the nearest integer: 1/3 gives 33 and 2/3 gives 67.
        QCOMPARE(TfmFNArchive::Percent(1, 3), 33);
        QCOMPARE(TfmFNArchive::Percent(2, 3), 67);
        // A zero total gives 0 instead of dividing by zero.
        QCOMPARE(TfmFNArchive::Percent(0, 0), 0);
    }

    // The notification file byte by byte, read by the test's own parser of its layout.
    void notificationFile()
    {
        TFNNotificationArchive a(QStringLiteral("Ulmar-ELECTRO: Brenta 1.0"), "0000000001063583", "9999000012345678", 4);
        // Building with no notifications added throws.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, a.Build());
        // A 100-byte notification with a valid checksum, made by the helper above.
        const QByteArray data = notification(100);
        a.Add(7, data);
        const QByteArray f = a.Build();
        // The size is the 375-byte header plus one record of 4 + 100 bytes.
        QCOMPARE(f.size(), 479);
        const ParsedNotifications p = parseNotifications(f);
        QVERIFY(p.crcRight);
        QCOMPARE(p.title, UnicodeToCp866(QStringLiteral("Отчет о реализации маркированного товара").leftJustified(66)));
        QCOMPARE(p.program, QByteArray("Ulmar-ELECTRO: Brenta 1.0").leftJustified(256));
        // The id is padded with spaces to 20 bytes; the serial fills its 16 bytes exactly.
        QCOMPARE(p.id, QByteArray("0000000001063583    "));
        QCOMPARE(p.serial, QByteArray("9999000012345678"));
        QCOMPARE(p.ffd, 4);
        QCOMPARE(p.first, 7u);
        QCOMPARE(p.last, 7u);
        QCOMPARE(p.count, 1u);
        QCOMPARE(p.records, QVector<QByteArray>{data});
        QCOMPARE(f.mid(375, 4), QByteArray::fromHex("c9006400"));
        // The count's top byte is outside the sum: a file differing only there has the same CRC.
        QByteArray other = f;
        // Byte 370 is the top byte of the count. Changing it leaves the checksum right, because
        // the sum skips bytes 370..373.
        other[370] = 1;
        QVERIFY(parseNotifications(other).crcRight);
        other = f;
        // Byte 366 is the top byte of `last`, which is inside the sum, so changing it breaks the
        // checksum.
        other[366] = 1;
        QVERIFY(!parseNotifications(other).crcRight);

        // Refused, never cut or read past its end.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, a.Add(8, notification(65536)));
        // Sizes below 4 cannot hold the two checksum bytes at 2 and 3, and are refused with the
        // notification's number in the message.
        for (int size : {0, 1, 3}) {
            try {
                a.Add(9, QByteArray(size, '\0'));
                QFAIL("a short notification was taken");
            } catch (const std::runtime_error& e) {
                QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Notification 9: Invalid CRC"));
            }
        }
        // A changed data byte makes the stored checksum wrong, so the notification is refused.
        QByteArray bad = data;
        bad[50] = 'X';
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, a.Add(10, bad));
        // None of the refused notifications were added; only the first one remains.
        QCOMPARE(a.Count(), 1);
        // A two-byte value is written little-endian, so 0x1234 becomes 34 12. A size of 9 throws.
        QCOMPARE(Int2ValueTLV(2, 0x1234), QByteArray::fromHex("3412"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Int2ValueTLV(9, 1));
    }

    // The register's notifications unloaded: the file reads back with every CRC right, then they
    // are confirmed and gone. A count that comes to nothing reads nothing and writes no file.
    void unloadNotifications()
    {
        // Registering and opening a shift gives the marked sales somewhere to go.
        registerAndOpenShift();
        // Fields 5 and 6 of table 19 are set to a server name and port 4443 before any marked
        // sale.
        QCOMPARE(writeField(19, 5, QStringLiteral("km.example.test")), 0);
        QCOMPARE(writeField(19, 6, 4443), 0);
        // A one-hour server delay keeps the three notifications unconfirmed, so they can be read
        // back.
        device()->control([](vkkt::Device& d) { d.module<vkkt::MarkingStore>()->serverDelayMs = 3600 * 1000; });
        sellMarked(QStringLiteral("S1"));
        sellMarked(QStringLiteral("S2"));
        sellMarked(QStringLiteral("S3"));

        TfmFNArchive page;
        // With "download all" off, the first-notification field is enabled.
        child<QCheckBox>(&page, "chkDownloadAll")->setChecked(false);
        QVERIFY(child<QLineEdit>(&page, "edtFirstNotification")->isEnabled());
        click(&page, "btnFNBeginReadNotifications");
        // The three marked sales give three notifications.
        QCOMPARE(child<QLineEdit>(&page, "edtNotificationCount")->text(), QStringLiteral("3"));
        // The FN's first is 1: asking from 0 for one leaves nothing to read.
        child<QLineEdit>(&page, "edtFirstNotification")->setText(QStringLiteral("0"));
        // Asking for one notification starting at 0 covers nothing, since the FN's first is 1. No
        // block is read and no .crpt2 file is written.
        child<QLineEdit>(&page, "edtNotificationCount")->setText(QStringLiteral("1"));
        device()->clearCommandLog();
        click(&page, "btnUnloadNotifications");
        QVERIFY(!sent().contains(codeText(MethodId::FNReadNotificationBlock)));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.crpt2")}, QDir::Files), QStringList());

        // With "download all" on, the page sets the range itself and proposes a file name.
        child<QCheckBox>(&page, "chkDownloadAll")->setChecked(true);
        Boxes boxes;
        QString proposed;
        onModal([&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            QVERIFY(dlg);
            // Records the proposed name before replacing it with "notes".
            proposed = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            dlg->setDirectory(dir.path());
            dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("notes"));
            static_cast<QDialog*>(dlg)->accept();
        });
        click(&page, "btnUnloadNotifications");
        // The serial comes from table 18, row 1, field 4, with its padding trimmed.
        const QString serial = Driver().ReadTableStr(18, 1, 4).trimmed();
        // The proposed name starts with the serial followed by the first and last notification
        // numbers, 1 and 3.
        QVERIFY2(proposed.startsWith(serial + QStringLiteral("_1_3")), qPrintable(proposed + u'|' + serial));
        QFile f(dir.filePath(QStringLiteral("notes.crpt2")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const ParsedNotifications p = parseNotifications(f.readAll());
        QVERIFY(p.crcRight);
        QCOMPARE(p.count, 3u);
        QCOMPARE(p.first, 1u);
        QCOMPARE(p.last, 3u);
        QCOMPARE(p.records.size(), 3);
        // Each record's own CRC-16 is checked the same way notification() computes it.
        for (const QByteArray& r : p.records)
            QCOMPARE(crc16Bitwise(r.left(2) + r.mid(4)), quint16(quint8(r[2]) | quint8(r[3]) << 8));
        QCOMPARE(QString::fromLatin1(p.serial).trimmed(), serial);
        QCOMPARE(boxes.seen.size(), 1);
        // After the unload the notifications are confirmed, so starting a new read returns 8.
        QCOMPARE(Driver().FNBeginReadNotifications(), 8); // confirmed and gone
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());
    }
};

// Creates the application and runs every private slot of TstFNDocs as a test, with the data
// functions first.
QTEST_MAIN(TstFNDocs)
#include "tst_fndocs.moc"
