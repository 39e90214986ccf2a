// "Теги ОФД": the fields each type uses, what the page puts into the driver, a tag sent into a
// receipt and read back, and the description of a tag number.
#include "pages/receipt/fntag.h"

#include "receipttest.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

using namespace receipttest;

class TstFNTag : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    QStringList errors;
    // Rebuilt in each init, so the chosen type and field texts start fresh in every test.
    std::unique_ptr<TfmFNTag> page;

    QLineEdit* edit(const char* name) const { return child<QLineEdit>(page.get(), name); }
    QComboBox* types() const { return child<QComboBox>(page.get(), "cbTagType"); }
    // Types are chosen by their code in the item data and not by position, since the codes run 0,
    // 1, 2, 3, 11, 5, 6, 7, 8, 9; a code the list lacks gives findData -1 and leaves no item
    // chosen.
    void selectType(int code) { types()->setCurrentIndex(types()->findData(code)); }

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
        page = std::make_unique<TfmFNTag>();
    }
    void cleanup()
    {
        page.reset();
        // Any message the page raised, even while being destroyed, fails the test unless the test
        // cleared it.
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
    void cleanupTestCase() { FreeDriver(); }

    void typeFields_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        // The letters are listed in the same order as the map in typeFields, so "BL" and "FL" are
        // written in that order.
        QTest::addColumn<QString>("fields"); // I int, S string, F FVLN, B bin, L length, D date and time
        QTest::newRow("0") << 0 << "0. Тип Byte" << "I";
        QTest::newRow("1") << 1 << "1. Тип Uint16" << "I";
        QTest::newRow("2") << 2 << "2. Тип UInt32" << "I";
        QTest::newRow("3") << 3 << "3. Тип VLN" << "BL";
        QTest::newRow("11") << 11 << "11. Тип FVLN" << "FL";
        QTest::newRow("5") << 5 << "5. Тип \"битовое поле\"" << "BL";
        // The caption keeps its stray closing quote, so it is compared exactly as the list shows
        // it.
        QTest::newRow("6") << 6 << "6. Тип UnixTime\"" << "D";
        QTest::newRow("7") << 7 << "7. Тип \"строка\"" << "S";
        // STLV and ByteArray enable none of the value fields.
        QTest::newRow("8") << 8 << "8. Тип STLV" << "";
        QTest::newRow("9") << 9 << "9. Тип ByteArray" << "";
    }
    void typeFields()
    {
        QFETCH(int, code);
        QFETCH(QString, caption);
        QFETCH(QString, fields);
        QCOMPARE(types()->count(), 10);
        selectType(code);
        QCOMPARE(types()->currentText(), caption);
        QString enabled;
        const std::pair<char, QWidget*> map[] = {{'I', edit("edtTagValueInt")},    {'S', edit("edtTagValueStr")},
                                                 {'F', edit("edtTagVAlueFVLN")},   {'B', edit("edtTagValueBin")},
                                                 {'L', edit("edtTagValueLength")}, {'D', child<QDateEdit>(page.get(), "dtPickerDate")}};
        // Collects the letters of the enabled fields in map order, so that the result can be
        // compared with the row's string.
        for (const auto& [letter, w] : map)
            if (w->isEnabled())
                enabled += QLatin1Char(letter);
        QCOMPARE(enabled, fields);
        // The time picker is enabled only together with the date, that is only for UnixTime.
        QCOMPARE(child<QTimeEdit>(page.get(), "dtPickerTime")->isEnabled(), fields == u"D");
    }

    // The value bytes of VLN and bit fields: the number's low bytes, least significant first.
    void binaryValue_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("bin");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QByteArray>("bytes");
        // 1000 is 0x03E8; two bytes, low byte first, give E8 03.
        QTest::newRow("VLN 1000, 2 bytes") << 3 << "1000" << "2" << QByteArray::fromHex("E803");
        QTest::newRow("bit field, 1 byte") << 5 << "0x" << "1" << QByteArray();
        // A length of 9 still parses and sets TagValueLength to 9, but gives no value bytes.
        QTest::newRow("length 9") << 3 << "1000" << "9" << QByteArray();
        // 152 is 0x98; a byte above 0x7F passes through unchanged.
        QTest::newRow("byte 98h kept") << 5 << "152" << "1" << QByteArray::fromHex("98");
    }
    void binaryValue()
    {
        QFETCH(int, type);
        QFETCH(QString, bin);
        QFETCH(QString, length);
        QFETCH(QByteArray, bytes);
        selectType(type);
        edit("edtTagValueBin")->setText(bin);
        edit("edtTagValueLength")->setText(length);
        // A value set beforehand shows whether a failed parse writes anything into the driver.
        Driver().setTagValueBin(QByteArray("old"));
        bool parsed = true;
        // UpdateDrvObject reports bad input by throwing, and the test turns that into a flag.
        try {
            page->UpdateDrvObject();
        } catch (const std::exception&) {
            parsed = false;
        }
        // Only the "0x" row expects a failure, and the driver must keep the value set beforehand.
        if (bin == u"0x") {
            QVERIFY(!parsed);
            QCOMPARE(Driver().TagValueBin(), QByteArray("old"));
            return;
        }
        QVERIFY(parsed);
        QCOMPARE(Driver().TagValueBin(), bytes);
        QCOMPARE(Driver().TagValueLength(), length.toInt());
    }

    // Only the fields the type uses reach the driver.
    // A fresh page sends no blank of its own: what the string field starts with is what the user typed.
    void defaultStringValueSendsNoBlank()
    {
        // The driver starts with a value of its own; the untouched string field of a new page must
        // overwrite it with an empty string.
        Driver().setTagValueStr(QStringLiteral("старое"));
        selectType(7);
        edit("edtTagNumber")->setText(QStringLiteral("1008"));
        page->UpdateDrvObject();
        QCOMPARE(Driver().TagValueStr(), QString());
    }

    void stringTypeSetsOnlyItsValue()
    {
        TDriver& D = Driver();
        // These preset values show that the string type leaves the integer, length and FVLN
        // properties alone.
        D.setTagValueInt(5);
        D.setTagValueLength(6);
        D.setTagValueFVLND(7.5);
        selectType(7);
        edit("edtTagNumber")->setText(QStringLiteral("1008"));
        edit("edtTagValueStr")->setText(QStringLiteral("a@b.ru"));
        // Text that is not a number goes into the unused integer field; it raises no message,
        // since type 7 never reads that field.
        edit("edtTagValueInt")->setText(QStringLiteral("не число"));
        page->UpdateDrvObject();
        QCOMPARE(D.TagNumber(), 1008);
        QCOMPARE(D.TagType(), 7);
        QCOMPARE(D.TagValueStr(), QStringLiteral("a@b.ru"));
        QCOMPARE(D.TagValueInt(), 5);
        QCOMPARE(D.TagValueLength(), 6);
        QCOMPARE(D.TagValueFVLND(), 7.5);
    }

    void numbers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fvln");
        QTest::addColumn<qint64>("integer");
        // Comma and point both read as the decimal separator: "12,345" and "12.345" both give
        // 12.345.
        QTest::newRow("FVLN, comma") << 11 << "12,345" << 12.345 << qint64(0);
        QTest::newRow("FVLN, point") << 11 << "12.345" << 12.345 << qint64(0);
        // The UInt32 type still takes a value above 32 bits: 4294967297 reaches the driver whole
        // as a 64-bit integer.
        QTest::newRow("64-bit integer") << 2 << "4294967297" << 0.0 << qint64(4294967297);
    }
    void numbers()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(double, fvln);
        QFETCH(qint64, integer);
        selectType(type);
        edit(type == 11 ? "edtTagVAlueFVLN" : "edtTagValueInt")->setText(text);
        // A valid length is filled in because FVLN also uses the length field.
        edit("edtTagValueLength")->setText(QStringLiteral("4"));
        page->UpdateDrvObject();
        if (type == 11)
            QCOMPARE(Driver().TagValueFVLND(), fvln);
        else
            QCOMPARE(Driver().TagValueInt(), integer);
    }

    // A type the list lacks leaves no item chosen: nothing goes out, a message says why.
    void noTypeSendsNothing()
    {
        types()->setCurrentIndex(-1);
        click(page.get(), "btnSendTag");
        click(page.get(), "btnSendTagOperation");
        // Each of the two buttons reports the message once, so two identical messages are
        // expected.
        QCOMPARE(errors, QStringList(2, QStringLiteral("Не выбран тип тега. Выберите тип тега в списке.")));
        errors.clear();
        QCOMPARE(sent(), QStringList());
        // A refused send leaves every control enabled.
        QVERIFY(allEnabled(page.get()));
    }

    // Tags of the open receipt and of its item, read back from the FN.
    void sentIntoAReceipt()
    {
        registerAndOpenShift();
        TDriver& D = Driver();
        // The receipt is opened with check type 0, then the type is set to 1 for the item that
        // FNOperation registers.
        D.setCheckType(0);
        QCOMPARE(D.OpenCheck(), 0);
        D.setCheckType(1);
        D.setPrice(zelmor::Currency::fromUnits(10));
        D.setQuantity(1);
        D.setTax1(4);
        D.setPaymentTypeSign(4);
        D.setPaymentItemSign(1);
        D.setStringForPrinting(QStringLiteral("Товар"));
        QCOMPARE(D.FNOperation(), 0);
        selectType(7);
        edit("edtTagNumber")->setText(QStringLiteral("1008"));
        edit("edtTagValueStr")->setText(QStringLiteral("client@example.com"));
        // btnSendTag attaches the tag to the open receipt as a whole.
        click(page.get(), "btnSendTag");
        QCOMPARE(D.ResultCode(), 0);
        selectType(7);
        edit("edtTagNumber")->setText(QStringLiteral("1191"));
        edit("edtTagValueStr")->setText(QStringLiteral("доп. реквизит"));
        // btnSendTagOperation attaches the tag to the item just registered.
        click(page.get(), "btnSendTagOperation");
        QCOMPARE(D.ResultCode(), 0);
        // The payment of 10 equals price 10 times quantity 1, so the receipt closes with no
        // change.
        D.setSumm1(zelmor::Currency::fromUnits(10));
        D.setTaxType(1);
        QCOMPARE(D.FNCloseCheckEx(), 0);
        const QStringList tags = documentTags(D.DocumentNumber());
        QCOMPARE(only(tags, {1008}), QStringList{"1008=client@example.com"});
        QCOMPARE(only(tags, {1191}), QStringList{"1191=доп. реквизит"});
        // The item tag is also found nested under tag 1059, indented by two spaces.
        QVERIFY(only(tags, {1059}).contains(QStringLiteral("  1191=доп. реквизит")));
    }

    void description()
    {
        edit("edtTagNumber")->setText(QStringLiteral("1008"));
        // Looking up 1008 selects type 7 in the list, and the page then enables the fields that
        // type uses, as with any selection.
        click(page.get(), "btnGetTagDescription");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(types()->currentData().toInt(), 7);
        QVERIFY(edit("edtTagValueStr")->isEnabled());
        QVERIFY(!edit("edtTagDescription")->text().isEmpty());
        // The length field shows the length the driver returned for the tag.
        QCOMPARE(edit("edtTagValueLength")->text(), QString::number(Driver().TagValueLength()));
    }

    void currentDateTime()
    {
        click(page.get(), "btnCurrentDateTime");
        QCOMPARE(child<QDateEdit>(page.get(), "dtPickerDate")->date(), QDate::currentDate());
        // The time may differ by a few seconds between the click and the check, so up to five
        // seconds are allowed.
        QVERIFY(qAbs(child<QTimeEdit>(page.get(), "dtPickerTime")->time().secsTo(QTime::currentTime())) < 5);
    }
};

QTEST_MAIN(TstFNTag)
#include "tst_fntag.moc"
