// "Атрибуты чека" and "Печать реквизитов": the attributes sent into a receipt and read back
// from the FN, the fields refused before anything is sent, and the print mask's bits.
#include "pages/receipt/fncheckattributes.h"
#include "pages/receipt/printcheckattributeparams.h"

#include "receipttest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

using namespace receipttest;

// As in the agent page's test, init builds a new page for each test and cleanup fails on any
// collected message; the device lease spans the whole run.
class TstFNCheckAttributes : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    QStringList errors;
    std::unique_ptr<TfmFNCheckAttributes> page;

    void set(const char* name, const QString& text) { child<QLineEdit>(page.get(), name)->setText(text); }
    // Takes the parent widget because it also serves the separate TfmPrintCheckAttributeParams
    // form.
    QCheckBox* box(QWidget* w, const char* name) const { return child<QCheckBox>(w, name); }
    void ok(const char* name)
    {
        click(page.get(), name);
        QVERIFY2(Driver().ResultCode() == 0, qPrintable(QString::fromLatin1(name) + u' ' + Driver().ResultCodeDescription()));
    }
    // A receipt (or a correction receipt) open with one item.
    void openWithItem(bool correction = false)
    {
        registerAndOpenShift();
        TDriver& D = Driver();
        D.setCheckType(0);
        // Both kinds of receipt get the same item of 10 units, so closeAndRead can close either
        // one with the same sum.
        QCOMPARE(correction ? D.FNOpenCheckCorrection() : D.OpenCheck(), 0);
        D.setCheckType(1);
        D.setPrice(zelmor::Currency::fromUnits(10));
        D.setQuantity(1);
        D.setTax1(4);
        D.setPaymentTypeSign(4);
        D.setPaymentItemSign(1);
        D.setStringForPrinting(QStringLiteral("Товар"));
        QCOMPARE(D.FNOperation(), 0);
        device()->clearCommandLog();
    }
    QStringList closeAndRead(std::initializer_list<int> tags)
    {
        TDriver& D = Driver();
        D.setSumm1(zelmor::Currency::fromUnits(10));
        D.setSumm2({});
        D.setTaxType(1);
        // The void lambda lets QCOMPARE, whose failure is a plain return, stand inside a function
        // that returns a list.
        [&] { QCOMPARE(D.FNCloseCheckEx(), 0); }();
        return only(documentTags(D.DocumentNumber()), tags);
    }

private Q_SLOTS:
    void initTestCase()
    {
        lease = holdDevice();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init()
    {
        freshState(errors);
        device()->setProfile(QStringLiteral("fn"));
        device()->clearCommandLog();
        page = std::make_unique<TfmFNCheckAttributes>();
    }
    void cleanup()
    {
        page.reset();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
    void cleanupTestCase() { FreeDriver(); }

    // Kopecks from the decimal text: no binary fraction rounds 0,29 to 28.
    void kopecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("kopecks");
        QTest::newRow("12,34") << "12,34" << qint64(1234);
        QTest::newRow("0,29") << "0,29" << qint64(29);
        QTest::newRow("19.99") << "19.99" << qint64(1999);
        // Blanks between the digits are dropped, and both comma and dot act as the decimal mark.
        QTest::newRow("1 234,5") << "1 234,5" << qint64(123450);
        // Half a kopeck rounds up to one.
        QTest::newRow("half a kopeck") << "0,005" << qint64(1);
        QTest::newRow("1.1") << "1.1" << qint64(110);
    }
    void kopecks()
    {
        QFETCH(QString, text);
        QFETCH(qint64, kopecks);
        // Kopecks is static, so no device or receipt is needed.
        QCOMPARE(TfmFNCheckAttributes::Kopecks(text, QStringLiteral("x")), kopecks);
    }

    void correctionDocNumberEnabledByOrder()
    {
        auto* number = child<QLineEdit>(page.get(), "edtDocNumber");
        // The document number is only usable when the correction is by order, at index 1 of the
        // combo.
        QVERIFY(!number->isEnabled());
        child<QComboBox>(page.get(), "cbCorrectionType")->setCurrentIndex(1);
        QVERIFY(number->isEnabled());
    }

    // Self-initiated: 1173 and 1178; by order also 1179 between them.
    void correctionData_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Самостоятельно") << 0 << QStringList{"1173=0", "1178=05.06.2026"};
        QTest::newRow("По предписанию") << 1 << QStringList{"1173=1", "1179=ПР-1", "1178=05.06.2026"};
    }
    void correctionData()
    {
        QFETCH(int, type);
        QFETCH(QStringList, expected);
        // The correction data goes into a correction receipt, so it is opened with
        // FNOpenCheckCorrection.
        openWithItem(true);
        child<QComboBox>(page.get(), "cbCorrectionType")->setCurrentIndex(type);
        set("edtDocNumber", QStringLiteral("ПР-1"));
        child<QDateEdit>(page.get(), "dtpDate")->setDate(QDate(2026, 6, 5));
        ok("btnSendCorrectionData");
        // Each expected tag is sent in its own call: two for index 0, three for index 1.
        QCOMPARE(sent().size(), expected.size());
        QStringList tags = closeAndRead({1173, 1179, 1178, 1174});
        // A date tag reads with its time, which is midnight.
        for (QString& t : tags)
            t.remove(QStringLiteral(" 00:00:00")).remove(QStringLiteral(" 00:00"));
        // 1174 is among the numbers read, so tags stored under it come out indented beneath its
        // bare line. Dropping that line and trimming lets the list compare flat, whichever way the
        // FN stored them.
        tags.removeAll(QStringLiteral("1174"));
        for (QString& t : tags)
            t = t.trimmed();
        QCOMPARE(tags, expected);
    }

    // The contacts, the user attribute and the composites of the receipt, as the FN keeps them.
    void receiptAttributes()
    {
        openWithItem();
        set("edtCustomerEmail", QStringLiteral("+79990001122"));
        // A phone number entered in the customer's email field is sent as 1008 all the same.
        ok("btnFNSendCustomerEmail");
        set("edtSenderEmail", QStringLiteral("shop@example.com"));
        ok("btnFNSendSenderEmail");
        set("edtUserAttributeName", QStringLiteral("Имя"));
        set("edtUserAttributeValue", QStringLiteral("Значение"));
        ok("btnFNSendUserAttribute");

        set("edtCustomer", QStringLiteral("Иванов И.И."));
        set("edtCustomerINN", QStringLiteral("500100732259"));
        child<QDateEdit>(page.get(), "dtCustomerBirthday")->setDate(QDate(1980, 12, 31));
        child<QComboBox>(page.get(), "cbCustomerDocumentType")->setCurrentIndex(5);
        set("edtCustomerDocumentData", QStringLiteral("AB 123"));
        // The address is unticked, so 1256 holds no address child.
        box(page.get(), "chkCustomerAddress")->setChecked(false);
        ok("btnSendCustomerInfo");

        set("edtOperationID", QStringLiteral("255"));
        set("edtOperationData", QStringLiteral("данные"));
        // The operation date is unticked, so 1270 holds only 1271 and 1272.
        box(page.get(), "chkOperationDate")->setChecked(false);
        ok("btnSendOperationInfo");

        set("edtIndustryDocNumber", QStringLiteral("N5"));
        set("edtIndustryReqValue", QStringLiteral("v"));
        child<QDateEdit>(page.get(), "dtIndustryDocDate")->setDate(QDate(2025, 1, 2));
        ok("btnSendIndustryAttribute");

        set("edtCashlessSumm", QStringLiteral("0,29"));
        set("edtCashlessPaymentSign", QStringLiteral("1"));
        set("edtCashlessID", QStringLiteral("ID-7"));
        box(page.get(), "chkCashlessDet")->setChecked(false);
        ok("btnSendCashlessPayment");

        // The sum typed as "0,29" reads back as 1082=0.29, so no kopeck is lost on its way through
        // Kopecks.
        const QStringList tags = closeAndRead({1008, 1117, 1084, 1256, 1270, 1261, 1235});
        QCOMPARE(tags, (QStringList{"1008=+79990001122", "1117=shop@example.com", "1084", "  1085=Имя", "  1086=Значение", "1256",
                                    "  1227=Иванов И.И.", "  1228=500100732259", "  1243=31.12.1980", "  1244=643", "  1245=31",
                                    "  1246=AB 123", "1270", "  1271=255", "  1272=данные", "1261", "  1262=001", "  1263=02.01.2025",
                                    "  1264=N5", "  1265=v", "1235", "  1082=0.29", "  1236=1", "  1237=ID-7"}));
    }

    // Byte values outside 0-255 are refused before the composite begins.
    void byteFieldsRefused_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("operation ID") << QByteArray("edtOperationID") << QByteArray("btnSendOperationInfo") << "Ид. операции";
        QTest::newRow("payment sign") << QByteArray("edtCashlessPaymentSign") << QByteArray("btnSendCashlessPayment")
                                      << "Признак способа оплаты безнал.";
    }
    void byteFieldsRefused()
    {
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, button);
        QFETCH(QString, name);
        set("edtCashlessSumm", QStringLiteral("1"));
        set(field.constData(), QStringLiteral("256"));
        // No receipt is open, so an empty sent() shows that nothing went out before the refusal.
        click(page.get(), button.constData());
        QCOMPARE(errors, QStringList{QStringLiteral("Некорректное значение в поле \"%1\"").arg(name)});
        // Cleared because cleanup fails the test on any message left.
        errors.clear();
        QCOMPARE(sent(), QStringList());
    }

    // A refused amount child stops the composite: it is never sent without its sum.
    void refusedSumStopsTheComposite()
    {
        openWithItem();
        set("edtCashlessSumm", QStringLiteral("5"));
        set("edtCashlessPaymentSign", QStringLiteral("1"));
        // The FNAddTag call gets an injected result of 0x02.
        device()->injectResult(codeOf(MethodId::FNAddTag), 0x02, 1);
        click(page.get(), "btnSendCashlessPayment");
        QCOMPARE(Driver().ResultCode(), 0x02);
        // The log ends at the refused child: no further children follow and the composite is never
        // sent.
        QCOMPARE(sent(), codes({MethodId::FNBeginSTLVTag, MethodId::FNAddTag}));
    }

    void emptyCustomerComposite()
    {
        for (QCheckBox* c : page->findChildren<QCheckBox*>())
            if (c->objectName().startsWith(QLatin1String("chkCustomer")))
                c->setChecked(false);
        click(page.get(), "btnSendCustomerInfo");
        // Unlike the agent page, an empty customer composite is still begun and sent, with no
        // children.
        QCOMPARE(sent(), codes({MethodId::FNBeginSTLVTag, MethodId::FNSendSTLVTag}));
    }

    // ---- "Печать реквизитов" ----

    void printMask()
    {
        TfmPrintCheckAttributeParams mask;
        // The value 5 has bits 0 and 2 set, which the loop below expects to be the only ticked
        // boxes.
        Driver().WriteTableInt(17, 1, 12, 5);
        // Cleared so that sent() starts with the calls made by btnRead.
        device()->clearCommandLog();
        click(&mask, "btnRead");
        QCOMPARE(child<QLineEdit>(&mask, "edtValue")->text(), QStringLiteral("5"));
        for (int bit = 0; bit < TfmPrintCheckAttributeParams::BitCount; ++bit)
            QCOMPARE(box(&mask, QByteArray("chkBit" + QByteArray::number(bit)).constData())->isChecked(), bit == 0 || bit == 2);
        // A click shows the new mask before anything is written.
        box(&mask, "chkBit18")->click();
        // Bit 18 is 262144, so the field shows 5 + 262144 = 262149.
        QCOMPARE(child<QLineEdit>(&mask, "edtValue")->text(), QString::number(5 + (1 << 18)));
        click(&mask, "btnWrite");
        QCOMPARE(Driver().ReadTableInt(17, 1, 12), 5 + (1 << 18));
        // Only the first three calls are compared, so the ReadTable made by the check above, which
        // comes after them, does not matter.
        QCOMPARE(sent().mid(0, 3), codes({MethodId::ReadTable, MethodId::ReadTable, MethodId::WriteTable}));
        QCOMPARE(box(&mask, "chkBit7")->text(), QStringLiteral(" (1102, 1103, 1104, 1105, 1106, 1107) Не печатать налог на весь чек целиком"));
        QCOMPARE(box(&mask, "chkBit12")->toolTip(), QStringLiteral("Не обязателен"));
    }

    // The bits without a box stay as the device has them.
    void printMaskKeepsUnshownBits()
    {
        TfmPrintCheckAttributeParams mask;
        box(&mask, "chkBit1")->setChecked(true);
        // Bits 20 and 31 lie above the boxes: 0x7FFFF covers bits 0 to 18, and chkBit18 exists.
        const quint64 high = quint64(1) << 20 | quint64(1) << 31;
        // Shown bits take the boxes' state, so of 0x7FFFF only bit 1 (2) is left, while the
        // device's bits 20 and 31 are kept.
        QCOMPARE(mask.Mask(high | 0x7FFFF), high | 2);
        // With the device at 0 the result is only the ticked box, 1 << 1 = 2.
        QCOMPARE(mask.Mask(0), quint64(2));
    }
};

QTEST_MAIN(TstFNCheckAttributes)
#include "tst_fncheckattributes.moc"
