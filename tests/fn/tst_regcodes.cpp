// The registration vocabulary and the reason-code dialog.
#include "pages/fn/reasoncodes.h"
#include "pages/fn/regcodes.h"

#include <QCheckBox>
#include <QtTest>

// Checks the reason-code dialog against its bit mask, the old single reason codes, the time-zone
// captions and hints, and the sizes of the bit tables. Each slot makes its own dialog or calls
// free functions, so no state passes between them.
class TstRegCodes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reasonMaskRoundTrip_data()
    {
        QTest::addColumn<quint64>("set");
        QTest::addColumn<quint64>("get");
        // 0x80000001 is 2147483649, which is bits 0 and 31. Both bits have boxes, so both come
        // back.
        QTest::newRow("first and last") << quint64(0x80000001) << quint64(2147483649ull);
        // 0x7FC00000 sets bits 22 to 30. The dialog has no box for any of them, so GetCode reads
        // 0.
        QTest::newRow("bits without a box are ignored") << quint64(0x7FC00000) << quint64(0);
        // With all 64 bits set, only ReasonCodeMask comes back, so bits 32 and up are dropped as
        // well.
        QTest::newRow("every box") << quint64(0xFFFFFFFFFFFFFFFFull) << quint64(ReasonCodeMask);
        QTest::newRow("none") << quint64(0) << quint64(0);
    }
    void reasonMaskRoundTrip()
    {
        QFETCH(quint64, set);
        QFETCH(quint64, get);
        TfmReasonCodes dlg;
        // The code goes into the boxes and is read back from them, and the rows expect only bits
        // that have a box to survive.
        dlg.SetCode(set);
        QCOMPARE(dlg.GetCode(), get);
    }

    void dialogBoxes()
    {
        TfmReasonCodes dlg;
        // There are 23 boxes for 32 bits. chk0 carries item 1 and chk22 item 32, and Box takes the
        // bit number, so Box(31) is chk22 while bit 25 has no box and gives null.
        QCOMPARE(dlg.findChildren<QCheckBox*>().size(), 23);
        QCOMPARE(dlg.findChild<QCheckBox*>(QStringLiteral("chk0"))->text(), QStringLiteral("1. Замена фискального накопителя"));
        QCOMPARE(dlg.findChild<QCheckBox*>(QStringLiteral("chk22"))->text(), QStringLiteral("32. Иные причины"));
        QCOMPARE(dlg.Box(31), dlg.findChild<QCheckBox*>(QStringLiteral("chk22")));
        QCOMPARE(dlg.Box(25), nullptr);
        QVERIFY(dlg.minimumWidth() >= 736);
    }

    void oldReasonCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // Code 0 gives an empty string, while 5 and -1 fall outside the known codes and share one
        // text.
        QTest::newRow("0") << 0 << "";
        QTest::newRow("1") << 1 << "Замена ФН";
        QTest::newRow("4") << 4 << "Изменение настроек ККТ";
        QTest::newRow("5") << 5 << "Неизвестный код";
        QTest::newRow("negative") << -1 << "Неизвестный код";
    }
    void oldReasonCode()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(ReasonCodeToStr(code), text);
    }

    void timeZones()
    {
        QCOMPARE(TimeZoneCaption(10), QStringLiteral("11-я часовая зона (МСК+9, UTC+12)")); // item 10 is zone 11
        // Index 11 is past the last caption, and it gives an empty string instead of failing.
        QCOMPARE(TimeZoneCaption(11), QString());
        QVERIFY(TimeZoneHint(0).endsWith(QStringLiteral("\r\nКалининградская область")));
        QCOMPARE(TimeZoneHint(4), QStringLiteral("5-я часовая зона (МСК+3, московское время плюс 3 часа, UTC+6): Омская область"));
        // Index -1 means nothing is chosen and gives the prompt.
        QCOMPARE(TimeZoneHint(-1), QStringLiteral("Выберите часовой пояс, если необходимо"));
        // Long lists are broken into lines of about 90 characters.
        for (int i = 0; i < TimeZoneCount; ++i) {
            const QStringList lines = TimeZoneHint(i).split(QStringLiteral("\r\n"));
            for (int l = 1; l < lines.size(); ++l)
                QVERIFY2(lines[l].size() <= 95, qPrintable(lines[l]));
        }
        QVERIFY(TimeZoneHint(1).contains(QStringLiteral("г. Москва")));
    }

    void bitTables()
    {
        QCOMPARE(TaxSystemBits().size(), 6);
        // Entry 3 has a text but no checkbox caption.
        QCOMPARE(TaxSystemBits()[3].CheckBox, QString()); // no box for this one
        QCOMPARE(TaxSystemBits()[5].Text, QStringLiteral("Патент"));
        QCOMPARE(WorkModeBits()[5].CheckBox, QStringLiteral("Применение в Интернет ")); // trailing blank kept
        QCOMPARE(WorkModeExBits().size(), 8);
        // ReasonCodeBits has one entry per box in the dialog, 23 in all.
        QCOMPARE(ReasonCodeBits().size(), 23);
    }
};

QTEST_MAIN(TstRegCodes)
#include "tst_regcodes.moc"
