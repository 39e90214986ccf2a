// The "Товары" page against the embedded register: a ware written from the fields and read back
// into them, an absent code leaving them as they were, a price that does not parse stopping
// before anything is sent, the removal, and the register lines of a ware sold by its code.
#include "pages/device/wares.h"

#include "../receipt/receipttest.h"
#include "protocol/resultcodes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

using namespace receipttest;

// One TfmWares page and one register serve all tests, which Qt Test runs in declaration order.
// Ware code 15, written in writeAndReadBack, is the one sold in registersOfASale and removed in
// remove.
class TstWares : public QObject {
    Q_OBJECT
    std::unique_ptr<TfmWares> page;

    // Binds receipttest's lookup by object name to this page.
    template <class T>
    T* ctl(const char* name) { return child<T>(page.get(), name); }

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        registerAndOpenShift();
        page = std::make_unique<TfmWares>();
    }
    void cleanupTestCase()
    {
        page.reset();
        FreeDriver();
    }

    void writeAndReadBack()
    {
        ctl<QSpinBox>("edtWareCode")->setValue(15);
        // The price is typed with a comma as the decimal separator.
        ctl<QLineEdit>("edtPrice")->setText(QStringLiteral("45,60"));
        ctl<QSpinBox>("edtDepartment")->setValue(4);
        ctl<QComboBox>("cbTax2")->setCurrentIndex(3);
        ctl<QLineEdit>("edtStringForPrinting")->setText(QStringLiteral("Сыр"));
        click(page.get(), "btnUpdateWare");
        QCOMPARE(Driver().ResultCode(), 0);

        // Resetting the fields before the read shows that the read fills them from the register.
        ctl<QLineEdit>("edtPrice")->setText(QStringLiteral("0"));
        ctl<QSpinBox>("edtDepartment")->setValue(0);
        ctl<QComboBox>("cbTax2")->setCurrentIndex(0);
        ctl<QLineEdit>("edtStringForPrinting")->clear();
        click(page.get(), "btnReadWare");
        // The expected text comes from the driver's own formatter applied to 45.60, held as
        // 45'6000 in raw units. The test therefore does not depend on the formatter's separator or
        // decimals.
        QCOMPARE(ctl<QLineEdit>("edtPrice")->text(), Driver().AmountToStr(zelmor::Currency::fromRaw(45'6000)));
        QCOMPARE(ctl<QSpinBox>("edtDepartment")->value(), 4);
        QCOMPARE(ctl<QComboBox>("cbTax2")->currentIndex(), 3);
        // Only the second tax was chosen, so the first must come back at index 0.
        QCOMPARE(ctl<QComboBox>("cbTax1")->currentIndex(), 0);
        QCOMPARE(ctl<QLineEdit>("edtStringForPrinting")->text(), QStringLiteral("Сыр"));

        // An absent code: the fields keep what they show.
        ctl<QSpinBox>("edtWareCode")->setValue(16);
        click(page.get(), "btnReadWare");
        // A code with no ware reports D_NODATA, and the fields keep what they showed before.
        QCOMPARE(Driver().ResultCode(), int(zelmor::D_NODATA));
        QCOMPARE(ctl<QLineEdit>("edtStringForPrinting")->text(), QStringLiteral("Сыр"));
    }

    void badPriceSendsNothing()
    {
        ctl<QSpinBox>("edtWareCode")->setValue(15);
        ctl<QLineEdit>("edtPrice")->setText(QStringLiteral("12x"));
        // Clearing the command log just before the click makes sent() show only what this click
        // sent. That must be nothing.
        device()->clearCommandLog();
        Boxes boxes;
        click(page.get(), "btnUpdateWare");
        QCOMPARE(sent(), QStringList());
        // Exactly one message box is expected, and its text must name the bad field.
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen.first().contains(QStringLiteral("Некорректное значение в поле")), qPrintable(boxes.seen.first()));
    }

    void registersOfASale()
    {
        TDriver& D = Driver();
        D.setUseWareCode(true);
        D.setWareCode(15);
        D.setQuantity(2);
        // Two units of ware 15 at its stored 45.60 give 2 × 45.60 = 91.20 in the check register.
        // The shift register stays 0.00 while the check is open.
        QCOMPARE(D.Sale(), 0);
        ctl<QSpinBox>("edtWareCode")->setValue(15);
        click(page.get(), "btnGetWareBaseCashRegs");
        const QStringList m = lines(ctl<QPlainTextEdit>("memOut"));
        QCOMPARE(m.value(0), QStringLiteral("Запрос денежных регистров по коду товара: 15"));
        QCOMPARE(m.value(1), QString());
        QCOMPARE(m.value(2), QStringLiteral("Регистр продаж по данному товару в чеке: 91.20"));
        QCOMPARE(m.value(6), QStringLiteral("Регистр продаж по данному товару за смену: 0.00"));
        QCOMPARE(m.size(), 10);
        // The payment of 100 is above the 91.20 total. Once the check closes, the shift register
        // shows 91.20.
        D.setSumm1(zelmor::Currency::fromUnits(100));
        QCOMPARE(D.CloseCheck(), 0);
        click(page.get(), "btnGetWareBaseCashRegs");
        QCOMPARE(lines(ctl<QPlainTextEdit>("memOut")).value(6), QStringLiteral("Регистр продаж по данному товару за смену: 91.20"));
        // Turns ware-code mode off again so it does not carry into later driver calls.
        D.setUseWareCode(false);
    }

    void remove()
    {
        ctl<QSpinBox>("edtWareCode")->setValue(15);
        click(page.get(), "btnRemoveWare");
        QCOMPARE(Driver().ResultCode(), 0);
        click(page.get(), "btnRemoveWare");
        // A second removal of the same code must report D_NODATA rather than succeed again.
        QCOMPARE(Driver().ResultCode(), int(zelmor::D_NODATA));
    }
};

QTEST_MAIN(TstWares)
#include "tst_wares.moc"
