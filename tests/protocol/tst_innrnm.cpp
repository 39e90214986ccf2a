// Taxpayer numbers of real organisations and people pass; wrong control digits, lengths and
// characters do not. Registration numbers made for a register pass only with its INN and number.
#include "protocol/innrnm.h"

#include <QtTest>

class TstInnRnm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inn_data()
    {
        QTest::addColumn<QString>("inn");
        QTest::addColumn<int>("result");
        // CheckINN has three outcomes; a wrong length and a wrong control digit both count as
        // Invalid.
        const int valid = int(TInnCheck::Valid), invalid = int(TInnCheck::Invalid), notDigits = int(TInnCheck::NotDigits);
        QTest::newRow("legal entity 1") << "7707083893" << valid;
        QTest::newRow("legal entity 2") << "7728168971" << valid;
        QTest::newRow("legal entity 3") << "7830002293" << valid;
        QTest::newRow("person 1") << "500100732259" << valid;
        QTest::newRow("person 2") << "773370857141" << valid;
        QTest::newRow("10 digits, last wrong") << "7707083894" << invalid;
        // A 12-digit number is checked at both the 11th and the 12th digit: making the 12th agree
        // with a wrong 11th still fails.
        QTest::newRow("12 digits, 11th wrong, 12th fits it") << "500100732202" << invalid;
        QTest::newRow("12 digits, 12th wrong") << "500100732258" << invalid;
        // Length is judged before the characters: 11 digits and the empty string are Invalid, not
        // NotDigits.
        QTest::newRow("11 digits") << "77070838930" << invalid;
        QTest::newRow("empty") << "" << invalid;
        QTest::newRow("a letter") << "77070838A3" << notDigits;
        // A trailing blank is not trimmed; it makes the number NotDigits.
        QTest::newRow("a blank") << "7707083893 " << notDigits;
    }
    void inn()
    {
        QFETCH(QString, inn);
        QFETCH(int, result);
        QCOMPARE(int(CheckINN(inn)), result);
        // IsValidINN is true exactly when CheckINN says Valid.
        QCOMPARE(IsValidINN(inn), result == int(TInnCheck::Valid));
    }

    void crc()
    {
        // 0x29B1 is the standard check value of CRC-16/CCITT-FALSE over "123456789"; empty input
        // leaves the initial value 0xFFFF.
        QCOMPARE(Crc16CcittFalse("123456789"), quint16(0x29B1));
        QCOMPARE(Crc16CcittFalse(""), quint16(0xFFFF));
    }

    void rnm()
    {
        const QString inn = QStringLiteral("7707083893"), serial = QStringLiteral("0012345678");
        const QString rnm = MakeRNM(u"1", inn, serial);
        // 16 characters: the number zero-padded to 10, then a 6-digit CRC field.
        QCOMPARE(rnm.size(), 16);
        QVERIFY(rnm.startsWith(QStringLiteral("0000000001")));
        QVERIFY(IsValidRNM(rnm, inn, serial));
        // Blanks around the RNM, the INN or the serial are ignored.
        QVERIFY(IsValidRNM(u' ' + rnm + u' ', u' ' + inn, serial + u' '));
        // Another INN or number, or one changed digit.
        QVERIFY(!IsValidRNM(rnm, u"7728168971", serial));
        QVERIFY(!IsValidRNM(rnm, inn, u"0012345679"));
        QString changed = rnm;
        // The last CRC digit is flipped between 0 and 1.
        changed[15] = changed[15] == u'0' ? u'1' : u'0';
        QVERIFY(!IsValidRNM(changed, inn, serial));
        QVERIFY(!IsValidRNM(u"", inn, serial));
        // The CRC is padded to six digits.
        bool padded = false;
        // Tries numbers 1 to 1999 until the CRC field's first character, index 10, is '0',
        // checking each RNM on the way.
        for (int n = 1; n < 2000 && !padded; ++n) {
            const QString r = MakeRNM(QString::number(n), inn, serial);
            padded = r.mid(10, 1) == u"0";
            QVERIFY(IsValidRNM(r, inn, serial));
        }
        QVERIFY(padded);
        // A part longer than its width is kept whole.
        QCOMPARE(MakeRNM(u"12345678901", inn, serial).left(11), QStringLiteral("12345678901"));
    }

    // The generator cuts a part longer than its width; the CRC field always starts with 0.
    void generated_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("inn");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("rnm");
        // The number fills the first 10 characters, zero-padded, and the CRC field the other 6.
        QTest::newRow("empty INN and serial") << "1" << "" << "" << "0000000001059332";
        QTest::newRow("short parts") << "123" << "7707083893" << "0012345678901234" << "0000000123014803";
        QTest::newRow("full widths") << "1" << "123456789012" << "12345678901234567890" << "0000000001035193";
        // Cut to 10 digits, this number gives the same RNM as the next row, CRC included.
        QTest::newRow("number cut") << "12345678901" << "" << "" << "1234567890049574";
        QTest::newRow("number whole") << "1234567890" << "" << "" << "1234567890049574";
    }
    void generated()
    {
        QFETCH(QString, number);
        QFETCH(QString, inn);
        QFETCH(QString, serial);
        QFETCH(QString, rnm);
        QCOMPARE(GenerateRNM(number, inn, serial), rnm);
        // Index 10 is the first character of the CRC field.
        QCOMPARE(rnm.at(10), u'0');
    }
};

QTEST_GUILESS_MAIN(TstInnRnm)
#include "tst_innrnm.moc"
