// The FN's documents read back through the driver, element by element, and taken apart by a TLV
// walk of this test's own: the shift's counters, the INN tags, the basis of a correction of
// format 1.05, the user's data a registration and a receipt carry, the quantity and VAT rate of
// an item, and what a marked good and its receipt carry under format 1.2.
#include "testenv.h"
#include "userdata.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/fn/marking.h"
#include "protocol/innrnm.h"
#include "protocol/resultcodes.h"
#include "zelmor/driversettings.h"
#include "zelmor/zelmor.h"

#include <QtTest>

#include <memory>

using namespace zelmor;

namespace {

const QString Inn10 = QStringLiteral("7728168971");
const QString Padded10 = Inn10 + QStringLiteral("  ");
const QByteArray Gtin = "04601234567893";
constexpr int MissingData = 0x0D;    // the FN: data it needs are missing
constexpr int NotAllowed = 0x0B;     // the FN: a tag where it may not stand
constexpr int QuantityRange = 0x5B;

QByteArray markingCode(const QByteArray& serial)
{
    return "01" + Gtin + "21" + serial + "\x1d" "91EE07\x1d" "92" + QByteArray(88, 'Q');
}

// One TLV element: tag and length little-endian, two bytes each.
struct Element {
    int tag = 0;
    QByteArray value;
    QVector<Element> children;

    QString text() const { return QString::fromLatin1(value); } // the texts compared are ASCII
    quint64 number() const
    {
        quint64 n = 0;
        for (int i = int(value.size()) - 1; i >= 0; --i)
            n = (n << 8) | quint8(value[i]);
        return n;
    }
};

// The composites this test looks into.
bool composite(int tag)
{
    static const QSet<int> tags{1059, 1163, 1174, 1194, 1129, 1130, 1131, 1132, 1133, 1145, 1146, 1232, 1233, 1223, 1224, 1256};
    return tags.contains(tag);
}

bool walk(const QByteArray& bytes, QVector<Element>& out)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (at + 4 > bytes.size())
            return false;
        Element e;
        e.tag = quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8);
        const int length = quint8(bytes[at + 2]) | (quint8(bytes[at + 3]) << 8);
        if (at + 4 + length > bytes.size())
            return false;
        e.value = bytes.mid(at + 4, length);
        if (composite(e.tag) && !walk(e.value, e.children))
            return false;
        out.append(e);
        at += 4 + length;
    }
    return true;
}

// Every element with the tag, at any depth.
QVector<Element> all(const QVector<Element>& elements, int tag)
{
    QVector<Element> found;
    for (const Element& e : elements) {
        if (e.tag == tag)
            found.append(e);
        found += all(e.children, tag);
    }
    return found;
}

const Element* top(const QVector<Element>& elements, int tag)
{
    for (const Element& e : elements)
        if (e.tag == tag)
            return &e;
    return nullptr;
}

} // namespace

class TstFnDocuments : public QObject {
    Q_OBJECT

    std::unique_ptr<vkkt::DeviceLease> lease;
    std::unique_ptr<Zelmor> driver;

    std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }

    int writeText(int table, int row, int field, const QString& value)
    {
        Zelmor& d = *driver;
        d.setTableNumber(table);
        d.setRowNumber(row);
        d.setFieldNumber(field);
        d.setValueOfFieldString(value);
        return d.WriteTable();
    }
    int writeNumber(int table, int field, qint64 value)
    {
        Zelmor& d = *driver;
        d.setTableNumber(table);
        d.setRowNumber(1);
        d.setFieldNumber(field);
        d.setValueOfFieldInteger(value);
        return d.WriteTable();
    }

    // The user's name, the address and the place of settlement in the FN's table.
    void userData(const QString& user = userdata::User, const QString& address = userdata::Address, const QString& place = userdata::Place)
    {
        QCOMPARE(writeText(18, 1, userdata::UserField, user), 0);
        QCOMPARE(writeText(18, 1, userdata::AddressField, address), 0);
        QCOMPARE(writeText(18, 1, userdata::PlaceField, place), 0);
    }

    int registerKkt()
    {
        Zelmor& d = *driver;
        if (const int rc = d.ReadSerialNumber())
            return rc;
        d.setINN(Inn10);
        d.setKKTRegistrationNumber(MakeRNM(u"1", Inn10, d.SerialNumber()));
        d.setTaxType(1);
        d.setWorkMode(0);
        return d.FNBuildRegistrationReport();
    }

    void registerWithShift()
    {
        userData();
        QCOMPARE(registerKkt(), 0);
        QCOMPARE(driver->OpenSession(), 0);
    }

    int item(const QString& name, double quantity, int tax, int paymentItem = 1, int status = 0)
    {
        Zelmor& d = *driver;
        d.setCheckType(1);
        d.setStringForPrinting(name);
        d.setPrice(Currency::fromUnits(100));
        d.setQuantity(quantity);
        d.setTax1(tax);
        d.setDepartment(1);
        d.setPaymentTypeSign(4);
        d.setPaymentItemSign(paymentItem);
        d.setProductAssignedStatus(status);
        d.setDivisionalQuantity(false);
        d.setSumm1Enabled(false);
        d.setTaxValueEnabled(false);
        d.setUseWareCode(false);
        return d.FNOperation();
    }

    int close(qint64 roubles)
    {
        Zelmor& d = *driver;
        for (PropId p : {PropId::Summ2, PropId::Summ3, PropId::Summ4, PropId::Summ14, PropId::Summ15, PropId::Summ16})
            d.setProperty(p, QVariant::fromValue(qlonglong(0)));
        d.setSumm1(Currency::fromUnits(roubles));
        d.setTaxType(1);
        d.setRoundingSumm(0);
        d.setStringForPrinting(QString());
        return d.FNCloseCheckEx();
    }

    int sendTag(int tag, int type, const QVariant& value, bool toItem = false)
    {
        Zelmor& d = *driver;
        d.setTagNumber(tag);
        d.setTagType(type);
        if (type == 7)
            d.setTagValueStr(value.toString());
        else if (type == 6)
            d.setTagValueDateTime(value.toDateTime());
        else
            d.setTagValueInt(value.toLongLong());
        return toItem ? d.FNSendTagOperation() : d.FNSendTag();
    }

    int sendComposite(int tag, const QList<std::pair<int, QString>>& children, bool toItem)
    {
        Zelmor& d = *driver;
        d.setTagNumber(tag);
        d.setTagType(8);
        if (const int rc = d.FNBeginSTLVTag())
            return rc;
        for (const auto& [child, text] : children) {
            d.setTagNumber(child);
            d.setTagType(7);
            d.setTagValueStr(text);
            if (const int rc = d.FNAddTag())
                return rc;
        }
        d.setTagNumber(tag);
        return toItem ? d.FNSendSTLVTagOperation() : d.FNSendSTLVTag();
    }

    qint64 lastDocument()
    {
        return driver->FNGetStatus() == 0 ? driver->DocumentNumber() : -1;
    }

    // The document's body read through the driver, one element a read, and walked.
    QVector<Element> document(qint64 number, int* type = nullptr)
    {
        Zelmor& d = *driver;
        d.setDocumentNumber(number);
        if (d.FNRequestFiscalDocumentTLV() != 0)
            return {};
        if (type)
            *type = d.DocumentType();
        const int length = d.DataLength();
        QByteArray body;
        for (int reads = 0; reads < 10000 && d.FNReadFiscalDocumentTLV() == 0; ++reads)
            body += d.TLVData();
        QVector<Element> out;
        if (body.size() != length || !walk(body, out))
            return {};
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        lease = vkkt::leaseDevice(embeddedDataPath());
        driver = std::make_unique<Zelmor>();
    }

    void init()
    {
        driver->Disconnect();
        device()->setProfile(QStringLiteral("fn"));
        device()->clearInjections();
        driver->setPassword(30);
        QCOMPARE(driver->Connect(), 0);
    }

    void cleanupTestCase()
    {
        driver.reset();
        lease.reset();
    }

    // The shift's closing counts every receipt of the shift in 1134, its corrections too.
    void shiftCountersCountCorrections()
    {
        registerWithShift();
        Zelmor& d = *driver;
        for (int i = 0; i < 2; ++i) {
            d.setCheckType(0);
            QCOMPARE(d.OpenCheck(), 0);
            QCOMPARE(item(QStringLiteral("Хлеб"), 1, 1), 0);
            QCOMPARE(close(100), 0);
        }
        d.setCheckType(0);
        QCOMPARE(d.FNOpenCheckCorrection(), 0);
        QCOMPARE(sendTag(1178, 6, QDateTime(QDate(2026, 1, 5), QTime(0, 0))), 0);
        QCOMPARE(item(QStringLiteral("Выручка без чека"), 1, 1), 0);
        QCOMPARE(close(100), 0);
        QCOMPARE(d.PrintReportWithCleaning(), 0);

        int type = 0;
        const QVector<Element> closing = document(lastDocument(), &type);
        QCOMPARE(type, 5);
        const QVector<Element> totals = all(closing, 1194);
        QCOMPARE(totals.size(), 1);
        const Element* count = top(totals.first().children, 1134);
        QVERIFY(count);
        QCOMPARE(count->number(), 3u);
        QCOMPARE(all(totals.first().children, 1144).value(0).number(), 1u);
        QCOMPARE(top(top(totals.first().children, 1129)->children, 1135)->number(), 2u);
    }

    // Every INN tag, the register's own and those sent, is twelve characters: a ten-digit INN
    // with two blanks after it.
    void innTagsAreTwelveCharacters()
    {
        QCOMPARE(writeText(18, 1, 12, Inn10), 0);   // the OFD's INN
        QCOMPARE(writeText(2, 30, 3, Inn10), 0);    // the cashier's INN
        registerWithShift();
        Zelmor& d = *driver;
        d.setCheckType(0);
        QCOMPARE(d.OpenCheck(), 0);
        QCOMPARE(item(QStringLiteral("Услуга агента"), 1, 4), 0);
        QCOMPARE(sendTag(1222, 0, 4, true), 0);
        QCOMPARE(sendComposite(1223, {{1026, QStringLiteral("Оператор перевода")}, {1016, Inn10}}, true), 0);
        QCOMPARE(sendTag(1226, 7, Inn10, true), 0);
        QCOMPARE(sendComposite(1256, {{1227, QStringLiteral("Покупатель")}, {1228, Inn10}}, false), 0);
        QCOMPARE(close(100), 0);

        const std::pair<qint64, QList<int>> expected[] = {{1, {1017, 1018, 1203}}, {lastDocument(), {1016, 1018, 1203, 1226, 1228}}};
        for (const auto& [number, tags] : expected) {
            const QVector<Element> doc = document(number);
            QVERIFY2(!doc.isEmpty(), qPrintable(QString::number(number)));
            for (int tag : tags) {
                const QVector<Element> found = all(doc, tag);
                QVERIFY2(found.size() == 1, qPrintable(QStringLiteral("%1 in %2").arg(tag).arg(number)));
                QCOMPARE(found.first().value.size(), 12);
                QCOMPARE(found.first().text(), Padded10);
            }
        }
    }

    // A correction of format 1.05 takes its reason (1177) as a tag of its own, beside the number
    // and date of its basis, and the FN puts all three into 1174; format 1.2 has no such tag.
    void correctionReasonOfFormat105()
    {
        registerWithShift();
        Zelmor& d = *driver;
        d.setCheckType(0);
        QCOMPARE(d.FNOpenCheckCorrection(), 0);
        QCOMPARE(sendTag(1177, 7, QStringLiteral("Power failure")), NotAllowed);
        QCOMPARE(d.SysAdminCancelCheck(), 0);

        QCOMPARE(writeNumber(17, 17, 2), 0); // format 1.05
        QCOMPARE(d.FNBeginCorrectionReceipt(), 0);
        QCOMPARE(sendTag(1177, 7, QStringLiteral("Power failure")), 0);
        QCOMPARE(sendTag(1179, 7, QStringLiteral("PR-17")), 0);
        QCOMPARE(sendTag(1178, 6, QDateTime(QDate(2026, 1, 5), QTime(0, 0))), 0);
        for (PropId p : {PropId::Summ1, PropId::Summ2, PropId::Summ3, PropId::Summ4, PropId::Summ5, PropId::Summ6, PropId::Summ7,
                         PropId::Summ8, PropId::Summ9, PropId::Summ10, PropId::Summ11, PropId::Summ12})
            d.setProperty(p, QVariant::fromValue(qlonglong(0)));
        d.setSumm1(Currency::fromUnits(70));
        d.setSumm2(Currency::fromUnits(70));
        d.setSumm10(Currency::fromUnits(70));
        d.setCorrectionType(1);
        d.setCalculationSign(1);
        d.setTaxType(1);
        QCOMPARE(d.FNBuildCorrectionReceipt2(), 0);

        int type = 0;
        const QVector<Element> doc = document(d.DocumentNumber(), &type);
        QCOMPARE(type, 31);
        QVERIFY(!top(doc, 1177) && !top(doc, 1178) && !top(doc, 1179));
        const Element* basis = top(doc, 1174);
        QVERIFY(basis);
        QVERIFY(top(basis->children, 1177) && top(basis->children, 1179) && top(basis->children, 1178));
        QCOMPARE(top(basis->children, 1177)->text(), QStringLiteral("Power failure"));
        QCOMPARE(top(basis->children, 1179)->text(), QStringLiteral("PR-17"));
    }

    // Registration wants the user's name, the address and the place of settlement, and the
    // document carries them.
    void registrationWantsUserData_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("result");
        const QString user = QStringLiteral("ООО Ромашка"), address = QStringLiteral("г. Москва"), place = QStringLiteral("Магазин");
        QTest::newRow("all given") << user << address << place << 0;
        QTest::newRow("no user") << QString() << address << place << MissingData;
        QTest::newRow("no address") << user << QString() << place << MissingData;
        QTest::newRow("no place") << user << address << QString() << MissingData;
        QTest::newRow("blanks for a user") << QStringLiteral("   ") << address << place << MissingData;
        QTest::newRow("none") << QString() << QString() << QString() << MissingData;
    }
    void registrationWantsUserData()
    {
        QFETCH(QString, user);
        QFETCH(QString, address);
        QFETCH(QString, place);
        QFETCH(int, result);
        userData(user, address, place);
        QCOMPARE(registerKkt(), result);
        Zelmor& d = *driver;
        QCOMPARE(d.FNGetStatus(), 0);
        if (result != 0) {
            QCOMPARE(d.FNLifeState(), 1); // still not registered, nothing in the archive
            QCOMPARE(d.DocumentNumber(), 0);
            return;
        }
        const QVector<Element> doc = document(1);
        for (int tag : {1048, 1009, 1187})
            QVERIFY2(top(doc, tag) && !top(doc, tag)->value.trimmed().isEmpty(), qPrintable(QString::number(tag)));
    }

    // A fresh register comes with them, so a registration with nothing but its own data goes through
    // (the test bench's registration page writes none of the three).
    void freshRegisterRegisters()
    {
        QCOMPARE(registerKkt(), 0);
        const QVector<Element> doc = document(1);
        for (int tag : {1048, 1009, 1187})
            QVERIFY2(top(doc, tag) && !top(doc, tag)->value.trimmed().isEmpty(), qPrintable(QString::number(tag)));
    }

    // A receipt wants them too: the address erased after the registration refuses it, until the
    // receipt is given an address of its own.
    void receiptWantsUserData()
    {
        registerWithShift();
        QCOMPARE(writeText(18, 1, userdata::AddressField, QString()), 0);
        Zelmor& d = *driver;
        d.setCheckType(0);
        QCOMPARE(d.OpenCheck(), 0);
        QCOMPARE(item(QStringLiteral("Хлеб"), 1, 1), 0);
        const qint64 before = lastDocument();
        QCOMPARE(close(100), MissingData);
        QCOMPARE(lastDocument(), before);
        QCOMPARE(sendTag(1009, 7, QStringLiteral("Moscow, Novaya 2")), 0);
        QCOMPARE(close(100), 0);
        const QVector<Element> doc = document(lastDocument());
        QVERIFY(top(doc, 1009));
        QCOMPARE(top(doc, 1009)->text(), QStringLiteral("Moscow, Novaya 2"));
        QVERIFY(top(doc, 1048) && top(doc, 1187));
    }

    // An item sells something: a quantity of 0 is refused, by the FN items and by the older
    // commands. An FN item names its VAT rate: Tax1 0 is refused there; the older commands' tax
    // group 0 ("none") is the register's default rate, without VAT as shipped.
    void itemQuantityAndRate_data()
    {
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("tax");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("vatCode"); // tag 1199 of the item made
        QTest::newRow("quantity 0") << false << 0.0 << 1 << QuantityRange << 0;
        QTest::newRow("quantity rounded to 0") << false << 1e-9 << 1 << QuantityRange << 0;
        QTest::newRow("older command, quantity 0") << true << 0.0 << 0 << QuantityRange << 0;
        QTest::newRow("no VAT rate") << false << 1.0 << 0 << int(D_BADPARAM) << 0;
        QTest::newRow("rate 10") << false << 1.0 << 10 << 0 << 10;
        QTest::newRow("older command, no tax group") << true << 2.0 << 0 << 0 << 6;
    }
    void itemQuantityAndRate()
    {
        QFETCH(bool, legacy);
        QFETCH(double, quantity);
        QFETCH(int, tax);
        QFETCH(int, result);
        QFETCH(int, vatCode);
        registerWithShift();
        Zelmor& d = *driver;
        const qint64 before = lastDocument();
        int rc = 0;
        if (legacy) {
            d.setQuantity(quantity);
            d.setPrice(Currency::fromUnits(100));
            d.setDepartment(1);
            d.setTax1(tax);
            d.setTax2(0);
            d.setTax3(0);
            d.setTax4(0);
            d.setUseWareCode(false);
            d.setStringForPrinting(QStringLiteral("Булка"));
            rc = d.Sale();
        } else {
            d.setCheckType(0);
            QCOMPARE(d.OpenCheck(), 0);
            rc = item(QStringLiteral("Хлеб"), quantity, tax);
        }
        QCOMPARE(rc, result);
        if (result != 0) {
            d.SysAdminCancelCheck();
            QCOMPARE(lastDocument(), before);
            return;
        }
        QCOMPARE(close(qint64(100 * quantity)), 0);
        const QVector<Element> items = all(document(lastDocument()), 1059);
        QCOMPARE(items.size(), 1);
        QCOMPARE(top(items.first().children, 1199)->number(), quint64(vatCode));
        QVERIFY(top(items.first().children, 1023)->number() != 0);
        QCOMPARE(top(items.first().children, 1043)->number(), quint64(10000 * quantity));
    }

    // A marked good under format 1.2 carries the mode its code was processed in (2102), the
    // status it gets (2110: the one given, else the one its code was checked for) and the check's
    // result (2106); its receipt sums the results up (2107: 0 all found right, 1 otherwise).
    // An unmarked item carries none of them.
    void markedGoods_data()
    {
        QTest::addColumn<bool>("serverAnswers");
        QTest::addColumn<int>("assigned");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("summary");
        QTest::newRow("checked online, status left to the register") << true << 0 << 1 << 0;
        QTest::newRow("no answer, status given") << false << 255 << 255 << 1;
    }
    void markedGoods()
    {
        QFETCH(bool, serverAnswers);
        QFETCH(int, assigned);
        QFETCH(int, status);
        QFETCH(int, summary);
        if (serverAnswers) {
            QCOMPARE(writeText(19, 1, 5, QStringLiteral("km.example.test")), 0);
            QCOMPARE(writeNumber(19, 6, 4443), 0);
            device()->control([](vkkt::Device& dev) { dev.module<vkkt::MarkingStore>()->serverDelayMs = 3600 * 1000; });
        }
        registerWithShift();
        Zelmor& d = *driver;
        d.setBarcodeHex(QString::fromLatin1(markingCode("K1").toHex()));
        d.setItemStatus(1);
        d.setTLVDataHex(QString());
        d.setMCCheckWithOSU(false);
        QCOMPARE(d.FNCheckItemBarcode(), 0);
        QCOMPARE(d.FNAcceptMakringCode(), 0);
        d.setCheckType(0);
        QCOMPARE(d.OpenCheck(), 0);
        QCOMPARE(item(QStringLiteral("Обувь"), 1, 1, 33, assigned), 0);
        QCOMPARE(item(QStringLiteral("Хлеб"), 1, 1), 0);
        QCOMPARE(close(200), 0);

        const QVector<Element> doc = document(lastDocument());
        const QVector<Element> items = all(doc, 1059);
        QCOMPARE(items.size(), 2);
        const QVector<Element>& marked = items[0].children;
        QVERIFY(top(marked, 1163));
        QVERIFY(top(marked, 2102));
        QCOMPARE(top(marked, 2102)->number(), 0u);
        QVERIFY(top(marked, 2110));
        QCOMPARE(top(marked, 2110)->number(), quint64(status));
        QVERIFY(top(marked, 2106));
        QCOMPARE(top(marked, 2106)->number() & 0x0F, serverAnswers ? 0x0Fu : 0x03u);
        for (int tag : {2102, 2106, 2110, 1163})
            QVERIFY2(!top(items[1].children, tag), qPrintable(QString::number(tag)));
        QVERIFY(top(doc, 2107));
        QCOMPARE(top(doc, 2107)->number(), quint64(summary));
    }
};

QTEST_GUILESS_MAIN(TstFnDocuments)
#include "tst_fndocuments.moc"
