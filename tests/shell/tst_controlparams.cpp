// Every input control's value survives a save and a load; the exceptions are deliberate.
#include "shell/controlparams.h"
#include "testenv.h"
#include "testpages.h"

#include <QSettings>
#include <QtTest>

// Each test saves a page's controls under a dotted prefix and loads them into a second, fresh
// page, so a value can only reach that page through the store.
class TstControlParams : public QObject {
    Q_OBJECT

    std::unique_ptr<QSettings> settings()
    {
        // Each call opens a new handle; in an expression such as *settings() the temporary lives
        // until the end of the full statement, so passing it by reference to SaveControlParams or
        // LoadControlParams is valid.
        auto s = OpenParamSettings();
        return s;
    }

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }
    // Removing the empty key clears every key in the current group, so each test starts from an
    // empty store.
    void init() { settings()->remove(QString()); }

    void roundTrip()
    {
        // Whole seconds, so the loaded value can be compared exactly.
        const QDateTime when(QDate(2026, 3, 8), QTime(9, 30, 15));
        {
            // The saving page lives only in this block, so the page read below is a separate
            // instance.
            TfmTestPage page;
            page.edtText->setText(QStringLiteral("Иванов И.И."));
            page.cbKind->setCurrentIndex(3);
            page.seCount->setValue(42);
            page.chbFlag->setChecked(true);
            page.rbTwo->setChecked(true);
            page.dtpWhen->setDateTime(when);
            page.memText->setPlainText(QStringLiteral("строка 1\nстрока 2"));
            SaveControlParams(QStringLiteral("fmMain"), &page, *settings());
        }
        TfmTestPage page;
        LoadControlParams(QStringLiteral("fmMain"), &page, *settings());
        QCOMPARE(page.edtText->text(), QStringLiteral("Иванов И.И."));
        QCOMPARE(page.cbKind->currentIndex(), 3);
        QCOMPARE(page.seCount->value(), 42);
        QVERIFY(page.chbFlag->isChecked());
        QVERIFY(page.rbTwo->isChecked());
        QVERIFY(!page.rbOne->isChecked());
        QCOMPARE(page.dtpWhen->dateTime(), when);
        QCOMPARE(page.memText->toPlainText(), QStringLiteral("строка 1\nстрока 2"));
        // Paths are the dotted object names from the prefix down.
        QVERIFY(settings()->contains(QStringLiteral("fmMain.edtText")));
    }

    void longTextIsCut()
    {
        {
            TfmTestPage page;
            page.edtText->setMaxLength(10000);
            page.edtText->setText(QString(5000, u'ж'));
            SaveControlParams(QStringLiteral("p"), &page, *settings());
        }
        TfmTestPage page;
        page.edtText->setMaxLength(10000);
        LoadControlParams(QStringLiteral("p"), &page, *settings());
        // The 5000 characters come back as only the first 4096.
        QCOMPARE(page.edtText->text(), QString(4096, u'ж'));
    }

    void skippedControls()
    {
        {
            TfmTestPage page;
            page.edtReadOnly->setText(QStringLiteral("не сохранять"));
            page.edtSkipped->setText(QStringLiteral("тоже"));
            SaveControlParams(QStringLiteral("p"), &page, *settings());
        }
        // Neither the read-only edit nor anything under pnlSkipped is written.
        QVERIFY(!settings()->contains(QStringLiteral("p.edtReadOnly")));
        QVERIFY(!settings()->contains(QStringLiteral("p.pnlSkipped.edtSkipped")));
        // Values planted by hand for those keys must still be ignored on load.
        settings()->setValue(QStringLiteral("p.edtReadOnly"), QStringLiteral("x"));
        settings()->setValue(QStringLiteral("p.pnlSkipped.edtSkipped"), QStringLiteral("x"));
        TfmTestPage page;
        LoadControlParams(QStringLiteral("p"), &page, *settings());
        QCOMPARE(page.edtReadOnly->text(), QString());
        QCOMPARE(page.edtSkipped->text(), QString());
    }

    void badStoredValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("combo index beyond the items") << "p.cbKind" << QVariant(7);
        QTest::newRow("combo index negative") << "p.cbKind" << QVariant(-1);
        QTest::newRow("spin value not a number") << "p.seCount" << QVariant(QStringLiteral("много"));
        QTest::newRow("date not a date") << "p.dtpWhen" << QVariant(QStringLiteral("вчера"));
        QTest::newRow("check box not a number") << "p.chbFlag" << QVariant(QStringLiteral("да"));
    }
    // A bad value is skipped (a combo falls back to its first item) and the controls after it still load.
    void badStoredValues()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        // The bad value goes in together with a good one for memText, which comes later on the
        // page, to show that loading goes on past the bad key.
        settings()->setValue(key, value);
        settings()->setValue(QStringLiteral("p.memText"), QStringLiteral("после"));
        TfmTestPage page;
        // Starting values other than the defaults show that a rejected value leaves a control as
        // it was; only the combo is expected to fall back to index 0.
        page.cbKind->setCurrentIndex(2);
        page.seCount->setValue(5);
        const QDateTime before = page.dtpWhen->dateTime();
        LoadControlParams(QStringLiteral("p"), &page, *settings());
        if (key.endsWith(u"cbKind"))
            QCOMPARE(page.cbKind->currentIndex(), 0);
        else
            QCOMPARE(page.cbKind->currentIndex(), 2);
        QCOMPARE(page.seCount->value(), 5);
        QCOMPARE(page.dtpWhen->dateTime(), before);
        // chbFlag starts unchecked, and the stored text must not check it.
        QVERIFY(!page.chbFlag->isChecked());
        QCOMPARE(page.memText->toPlainText(), QStringLiteral("после"));
    }

    void tabbedContainerPaths()
    {
        TfmTabbedPage group;
        group.setObjectName(QStringLiteral("fmTabbedPage_1"));
        auto* page = new TfmTestPage;
        group.AddPage(page);
        page->edtText->setText(QStringLiteral("7"));
        SaveControlParams(QStringLiteral("fmMain.pnlMain.pnlSite.fmTabbedPage_1"), &group, *settings());
        // The expected key puts the added page under PageControl, then an empty path segment, then
        // fmTestPage.
        QVERIFY(settings()->contains(QStringLiteral("fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmTestPage.edtText")));
        // No key may contain qt_, the prefix Qt gives its internal child widgets, such as the line
        // edit inside a QSpinBox.
        QVERIFY(!settings()->allKeys().join(u' ').contains(QStringLiteral("qt_")));
    }
};

QTEST_MAIN(TstControlParams)
#include "tst_controlparams.moc"
