// The test receipt and the load generator against the embedded register: the attributes of the
// receipts a run makes in each apply mode (a fixed seed for the random ones), busy answers that
// are waited out, a stop in mid-run and the next start, the documents a long run leaves in the
// FN, and the generator's page while it runs.
#include "pages/receipt/receiptgenerator.h"
#include "userdata.h"
#include "pages/receipt/testmultireceipt.h"
#include "pages/receipt/testreceipt.h"

#include "driver/abort.h"
#include "receipttest.h"
#include "shell/busy.h"
#include "vkkt/fn/fn.h"
#include "vkkt/shift/receiptmath.h"
#include "protocol/ffd.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>

using namespace receipttest;
namespace ffd = zelmor::ffd;

namespace {

quint32 lastDocument()
{
    quint32 n = 0;
    device()->control([&n](vkkt::Device& d) { n = d.module<vkkt::FiscalStorage>()->lastDocumentNumber(); });
    return n;
}

// A receipt as "sign sno total [item sign/payment method/VAT code …]"; other documents by their type.
QString summary(quint32 number)
{
    QString out;
    device()->control([&](vkkt::Device& d) {
        const vkkt::FnDocument* doc = d.module<vkkt::FiscalStorage>()->document(number);
        const auto tlv = doc ? ffd::parse(doc->tlv) : std::nullopt;
        if (!tlv || tlv->isEmpty()) {
            out = QStringLiteral("none");
            return;
        }
        const ffd::Tlv& top = tlv->first();
        if (top.tag != ffd::DocReceipt) {
            out = QStringLiteral("doc %1").arg(top.tag);
            return;
        }
        QStringList items;
        qint64 sign = 0, sno = 0, total = 0;
        for (const ffd::Tlv& t : top.children) {
            if (t.tag == 1054)
                sign = qint64(ffd::toUInt(t));
            else if (t.tag == 1055)
                sno = qint64(ffd::toUInt(t));
            else if (t.tag == 1020)
                total = qint64(ffd::toUInt(t));
            else if (t.tag == 1059) {
                QStringList a;
                for (int tag : {1212, 1214, 1199})
                    a << QString::number(ffd::find(t.children, tag) ? ffd::toUInt(*ffd::find(t.children, tag)) : 0);
                items << a.join(u'/');
            }
        }
        out = QStringLiteral("%1 %2 %3 [%4]").arg(sign).arg(sno).arg(total).arg(items.join(u' '));
    });
    return out;
}

QStringList summaries(quint32 from, quint32 to)
{
    QStringList out;
    for (quint32 n = from; n <= to; ++n)
        out << summary(n);
    return out;
}

// Registered for all six tax systems, the drawer not checked (returns and purchases pay out
// cash the register may not hold), the shift closed.
void prepareRegister()
{
    TDriver& D = Driver();
    D.setINN(QStringLiteral("7700000009"));
    D.setKKTRegistrationNumber(MakeRNM(QStringLiteral("1"), QStringLiteral("7700000009"), device()->serialNumber()));
    D.setTaxType(0x3F);
    D.setWorkMode(0);
    userdata::fill(*device());
    QCOMPARE(D.FNBuildRegistrationReport(), 0);
    D.WriteTableInt(13, 1, 11, 0);
    device()->clearCommandLog();
}

TTestReceiptParams baseParams()
{
    TTestReceiptParams P;
    P.PositionName = QStringLiteral("Товар");
    P.ReceiptCount = 5;
    P.OperationCount = 2;
    return P;
}

bool noWait(int) { return true; }

} // namespace

class TstTestReceipts : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    QStringList errors;

    // A run that must end well; the documents it made.
    QStringList run(const TTestReceiptParams& P, quint32 Seed = 1)
    {
        const quint32 before = lastDocument();
        TReceiptTestState state;
        TReceiptGenerator g(Driver(), P, Seed, noWait);
        try {
            g.Run(state);
        } catch (const EAbort&) {
            return {QStringLiteral("aborted: %1 %2").arg(Driver().ResultCode()).arg(Driver().ResultCodeDescription())};
        }
        return summaries(before + 1, lastDocument());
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
        prepareRegister();
    }
    void cleanup()
    {
        device()->clearInjections();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
    void cleanupTestCase() { FreeDriver(); }

    void helpers()
    {
        QList<int> cycle;
        for (int n = 1; n <= 5; ++n)
            cycle << GetCycleValue(n, 3);
        QCOMPARE(cycle, (QList<int>{1, 2, 3, 1, 2}));
        QCOMPARE((QList<int>{CheckTypeToOldType(1), CheckTypeToOldType(2), CheckTypeToOldType(3), CheckTypeToOldType(4), CheckTypeToOldType(9)}),
                 (QList<int>{0, 2, 1, 3, 0}));
        QCOMPARE((QList<int>{SetSNO(1), SetSNO(3), SetSNO(6)}), (QList<int>{1, 4, 32}));
        QCOMPARE(ItemSignCodes().size(), 31);
        QCOMPARE(ItemSignCodes().last(), 33);
        QCOMPARE(ElapsedText(0), QStringLiteral("00:00:00"));
        QCOMPARE(ElapsedText(3661), QStringLiteral("01:01:01"));
        QCOMPARE(ElapsedText(25 * 3600 + 5), QStringLiteral("25:00:05")); // no wrap after a day
        TTestReceiptParams P = baseParams();
        QVERIFY(ValidateParams(P).isEmpty());
        P.DepartmentApplyType = atCycle;
        P.Department = 0;
        QCOMPARE(ValidateParams(P), QStringLiteral("Перебор до 0 невозможен: выберите значение больше 0"));
        P.DepartmentApplyType = atExact; // an exact 0 is the register's default department
        QVERIFY(ValidateParams(P).isEmpty());
    }

    // Exact and cycled attributes: every item of a receipt takes the value of the receipt's number.
    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("receipts");
        auto vat = [](int row) { return vkkt::ffdVatCode(row); };
        // Exact: расход, УСН доход, tax row 2, "4. Полный расчет", "4. Услуга".
        const QString exact = QStringLiteral("3 2 20000 [4/4/%1 4/4/%1]").arg(vat(2));
        QTest::newRow("exact") << int(atExact) << QStringList(5, exact);
        // Cycled up to the same values: receipt types 1, 2, 3, systems 1, 2, VAT rows 1, 2, methods
        // 1..4, signs 1..4; each restarting from 1.
        QStringList cycled;
        for (int i = 1; i <= 5; ++i) {
            const int t = GetCycleValue(i, 3), sno = SetSNO(GetCycleValue(i, 2)), tax = GetCycleValue(i, 2), m = GetCycleValue(i, 4);
            const QString item = QStringLiteral("%1/%2/%3").arg(GetCycleValue(i, 4)).arg(m).arg(vat(tax));
            cycled << QStringLiteral("%1 %2 20000 [%3 %3]").arg(t).arg(sno).arg(item);
        }
        QTest::newRow("cycle") << int(atCycle) << cycled;
    }
    void modes()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, receipts);
        TTestReceiptParams P = baseParams();
        P.ReceiptType = 3;
        P.SNOIndex = 1;
        P.SNO = SetSNO(2);
        P.Tax = 2;
        P.ItemType = 4;
        P.ItemSignIndex = 3;
        P.Department = 3;
        P.ReceiptTypeApplyType = P.SNOApplyType = P.TaxApplyType = P.ItemTypeApplyType = P.ItemSignApplyType = P.DepartmentApplyType = mode;
        // The first receipt opens the shift.
        QCOMPARE(run(P), QStringList{QStringLiteral("doc 2")} + receipts);
    }

    // Random attributes repeat with the seed, stay in their ranges, and differ with another seed.
    void randomWithSeed()
    {
        TTestReceiptParams P = baseParams();
        P.ReceiptTypeApplyType = P.SNOApplyType = P.TaxApplyType = P.ItemTypeApplyType = P.ItemSignApplyType = P.DepartmentApplyType =
            P.PaymentApplyType = atRandom;
        P.RandomPrice = P.RandomQuantity = P.RandomOperationCount = true;
        P.ReceiptCount = 12;
        const QStringList first = run(P, 42);
        QCOMPARE(first.size(), 13);
        QCOMPARE(first.first(), QStringLiteral("doc 2"));
        QSet<int> systems;
        for (const QString& r : first.mid(1)) {
            QVERIFY2(QStringList({"1", "2", "3"}).contains(r.section(u' ', 0, 0)), qPrintable(r)); // never a return of an expense
            const int sno = r.section(u' ', 1, 1).toInt();
            QVERIFY2(sno > 0 && (sno & (sno - 1)) == 0 && sno <= 32, qPrintable(r)); // one of the six systems, never none
            systems << sno;
        }
        QVERIFY(systems.size() > 2);
        QCOMPARE(Driver().PrintReportWithCleaning(), 0);
        const QStringList again = run(P, 42);
        QCOMPARE(again, first);
        QCOMPARE(Driver().PrintReportWithCleaning(), 0);
        QVERIFY(run(P, 43) != first);
    }

    // Without closing the shift one shift runs, whatever the count says; with it, each shift ends
    // with its report and the next receipt opens the next one.
    void shifts()
    {
        TTestReceiptParams P = baseParams();
        P.ReceiptCount = 2;
        P.OperationCount = 1;
        P.DayCount = 3;
        const QString r = QStringLiteral("1 1 10000 [1/1/%1]").arg(vkkt::ffdVatCode(1));
        QCOMPARE(run(P), (QStringList{"doc 2", r, r}));
        QCOMPARE(Driver().PrintReportWithCleaning(), 0);
        P.CloseDay = true;
        QCOMPARE(run(P), (QStringList{"doc 2", r, r, "doc 5", "doc 2", r, r, "doc 5", "doc 2", r, r, "doc 5"}));
    }

    // The number the run keeps is the register's own, shift openings in between included; asking
    // for each document finds the receipt just made.
    void documentNumbers()
    {
        TTestReceiptParams P = baseParams();
        P.CloseDay = true;
        P.DayCount = 2;
        P.RequestDocStatus = true;
        TReceiptTestState state;
        TReceiptGenerator g(Driver(), P, 1, noWait);
        g.Run(state);
        QCOMPARE(state.RecCount, 10);
        QCOMPARE(state.DayCount, 2);
        // The last receipt comes before the last shift's report.
        QCOMPARE(quint32(state.LastDocument), lastDocument() - 1);
        QCOMPARE(summary(quint32(state.LastDocument)).section(u' ', 0, 0), QStringLiteral("1"));
        QCOMPARE(Driver().DocumentType(), 3); // FNFindDocument found a receipt
    }

    // Busy answers of the retried calls are waited out; one that does not end is cut short by a
    // stop, and the port is given back.
    void busyAnswers()
    {
        auto inject = [](MethodId id, int error, int times) { device()->injectResult(codeOf(id), error, times); };
        inject(MethodId::FNOperation, 80, 3);
        inject(MethodId::CheckSubTotal, 80, 2);
        inject(MethodId::FNCloseCheckEx, 50, 3);
        inject(MethodId::PrintReportWithCleaning, 80, 2);
        TTestReceiptParams P = baseParams();
        P.CloseDay = true;
        P.DayCount = 2;
        P.ReceiptCount = 3;
        TReceiptTestState state;
        int pauses = 0;
        TReceiptGenerator g(Driver(), P, 1, [&pauses](int ms) {
            pauses += ms > 0;
            return true;
        });
        g.Run(state);
        QCOMPARE(state.RecCount, 6);
        QCOMPARE(pauses, 10);
        QCOMPARE(sent().count(codeText(MethodId::FNCloseCheckEx)), 6 + 3);

        inject(MethodId::FNOperation, 80, -1);
        int waits = 0;
        TReceiptGenerator stuck(Driver(), P, 1, [&waits](int ms) { return ms == 0 || ++waits < 5; });
        QVERIFY_THROWS_EXCEPTION(EAbort, stuck.Run(state));
        QVERIFY(stuck.Stopped());
        QCOMPARE(waits, 5);
        zelmor::Zelmor other;
        other.setComNumber(Driver().ComNumber());
        QCOMPARE(other.LockPort(), 0);
        QCOMPARE(other.UnlockPort(), 0);
    }

    // A stop in mid-receipt leaves that receipt open; the next start cancels it and runs whole.
    void stopAndStartAgain()
    {
        TTestReceiptParams P = baseParams();
        P.ReceiptCount = 4;
        P.OperationCount = 3;
        int steps = 0;
        TReceiptTestState state;
        TReceiptGenerator stopped(Driver(), P, 1, [&steps](int) { return ++steps < 12; });
        QVERIFY_THROWS_EXCEPTION(EAbort, stopped.Run(state));
        QVERIFY(state.RecCount > 0 && state.RecCount < 4);
        QCOMPARE(Driver().GetECRStatus(), 0);
        QCOMPARE(Driver().ECRMode() & 0x0F, 8);
        const quint32 before = lastDocument();
        TReceiptGenerator again(Driver(), P, 1, noWait);
        again.Run(state);
        QCOMPARE(state.RecCount, 4);
        QCOMPARE(lastDocument(), before + 4);
        QCOMPARE(Driver().GetECRStatus(), 0);
        QCOMPARE(Driver().ECRMode() & 0x0F, 2);
    }

    // The long run: 3 shifts × 50 receipts × 5 items, random attributes, cycling departments, busy
    // answers injected. It ends without error and every receipt and shift document is in the FN.
    void longRun()
    {
        device()->injectResult(codeOf(MethodId::FNOperation), 80, 25);
        device()->injectResult(codeOf(MethodId::FNCloseCheckEx), 50, 10);
        TTestReceiptParams P = baseParams();
        P.ReceiptTypeApplyType = P.SNOApplyType = P.TaxApplyType = P.ItemTypeApplyType = P.ItemSignApplyType = P.PaymentApplyType = atRandom;
        P.RandomPrice = P.RandomQuantity = true;
        P.DepartmentApplyType = atCycle;
        P.Department = 15;
        P.ReceiptCount = 50;
        P.OperationCount = 5;
        P.CloseDay = true;
        P.DayCount = 3;
        const quint32 before = lastDocument();
        TReceiptTestState state;
        TReceiptGenerator g(Driver(), P, 7, noWait);
        g.Run(state);
        QCOMPARE(state.RecCount, 150);
        QCOMPARE(state.DayCount, 3);
        const QStringList docs = summaries(before + 1, lastDocument());
        QCOMPARE(docs.size(), 150 + 3 + 3);
        QCOMPARE(docs.count(QStringLiteral("doc 2")), 3);
        QCOMPARE(docs.count(QStringLiteral("doc 5")), 3);
    }

    void testReceiptPage()
    {
        TfmTestReceipt page;
        device()->injectResult(codeOf(MethodId::Sale), 80, 2);
        device()->clearPrintTape();
        const quint32 before = lastDocument();
        click(&page, "btnTestReceipt");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(lastDocument(), before + 2); // the shift's opening and the receipt
        const QString r = summary(before + 2);
        QVERIFY2(r.startsWith(QStringLiteral("1 1 0 [")), qPrintable(r));
        QCOMPARE(r.count(u'/'), 3 * 2);
        // On paper as a register prints it: the receipt's head, then each sale followed by its
        // lines, then the end.
        const QStringList tape = device()->printTape();
        auto at = [&](const QString& line) {
            for (int i = 0; i < tape.size(); ++i)
                if (tape[i].trimmed() == line)
                    return i;
            return -1;
        };
        QList<int> order{at(QStringLiteral("КАССОВЫЙ ЧЕК"))};
        for (int n = 1; n <= 3; ++n) {
            order << at(QStringLiteral("Продажа № %1").arg(n));
            for (int k = 1; k <= 5; ++k)
                order << at(QStringLiteral("Продажа № %1, строка %2").arg(n).arg(k));
        }
        order << tape.indexOf(QRegularExpression(QStringLiteral("ИТОГ +=0\\.00")));
        for (int i = 0; i < order.size(); ++i)
            QVERIFY2(order[i] >= 0 && (i == 0 || order[i] > order[i - 1]), qPrintable(QString::number(i) + u'\n' + tape.join(u'\n')));
        zelmor::Zelmor other;
        other.setComNumber(Driver().ComNumber());
        QCOMPARE(other.LockPort(), 0); // given back
        other.UnlockPort();
    }

    // The page: nothing shown before a run; while it runs "Прервать" is on, the shell is busy and
    // no other operation starts; a stop ends it and the counters stay; a cycle up to 0 is refused.
    void multiReceiptPage()
    {
        TfmTestMultiReceipt page;
        page.SetSeed(5);
        page.UpdatePage();
        QVERIFY(child<QLineEdit>(&page, "edtElapsed")->text().isEmpty());
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());
        child<QSpinBox>(&page, "seReceiptCount")->setValue(3);
        click(&page, "btnStart");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(child<QLineEdit>(&page, "edtRecCount")->text(), QStringLiteral("3"));
        QCOMPARE(child<QLineEdit>(&page, "edtDayCount")->text(), QStringLiteral("1"));
        QCOMPARE(child<QLineEdit>(&page, "edtElapsed")->text().left(6), QStringLiteral("00:00:"));
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());

        child<QSpinBox>(&page, "seReceiptCount")->setValue(100000);
        bool stopOn = false, busy = false, nested = true;
        QTimer::singleShot(100, &page, [&] {
            stopOn = child<QPushButton>(&page, "btnStop")->isEnabled();
            busy = TShellBusy::Instance().IsBusy();
            nested = RunOperation(nullptr, [] {});
            click(&page, "btnStop");
        });
        click(&page, "btnStart");
        QVERIFY(stopOn);
        QVERIFY(busy);
        QVERIFY(!nested);
        QVERIFY(!TShellBusy::Instance().IsBusy());
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());
        QVERIFY(child<QPushButton>(&page, "btnStart")->isEnabled());
        const int done = child<QLineEdit>(&page, "edtRecCount")->text().toInt();
        QVERIFY(done > 0 && done < 100000);
        QCOMPARE(page.State().RecCount, done);

        child<QComboBox>(&page, "cbDepartmentApplyType")->setCurrentIndex(atCycle);
        child<QComboBox>(&page, "cbDepartment")->setCurrentIndex(0);
        device()->clearCommandLog();
        click(&page, "btnStart");
        QCOMPARE(errors, QStringList{QStringLiteral("Перебор до 0 невозможен: выберите значение больше 0")});
        errors.clear();
        QCOMPARE(sent(), QStringList());

        child<QLineEdit>(&page, "edtQuantity")->setText(QStringLiteral("1,5"));
        QCOMPARE(page.ReadParams().Quantity, 1.5);
        child<QLineEdit>(&page, "edtQuantity")->setText(QStringLiteral("полтора"));
        click(&page, "btnStart");
        QCOMPARE(errors, QStringList{QStringLiteral("Некорректное значение в поле\n\"Количество\"")});
        errors.clear();
    }

    // The page's tax list names the rates the register prints on the receipt.
    void taxListAsPrinted_data()
    {
        QTest::addColumn<int>("tax");
        QTest::newRow("rate") << 0;
        QTest::newRow("calculated rate") << 4;
    }
    void taxListAsPrinted()
    {
        QFETCH(int, tax);
        TfmTestMultiReceipt page;
        page.SetSeed(5);
        page.UpdatePage();
        child<QSpinBox>(&page, "seReceiptCount")->setValue(1);
        child<QComboBox>(&page, "cbTaxApplyType")->setCurrentIndex(atExact);
        auto* list = child<QComboBox>(&page, "cbTax");
        list->setCurrentIndex(tax);
        device()->clearPrintTape();
        click(&page, "btnStart");
        QCOMPARE(Driver().ResultCode(), 0);
        const QString name = list->currentText();
        const QStringList tape = device()->printTape();
        QVERIFY2(std::any_of(tape.begin(), tape.end(), [&](const QString& l) { return l.startsWith(name); }),
                 qPrintable(name + QStringLiteral(" not on the tape:\n") + tape.join(u'\n')));
    }

    void enablingRules()
    {
        TfmTestMultiReceipt page;
        QVERIFY(!child<QSpinBox>(&page, "seDayCount")->isEnabled());
        QVERIFY(!child<QCheckBox>(&page, "chkUnlimitedDayCount")->isEnabled());
        child<QCheckBox>(&page, "chkCloseDay")->setChecked(true);
        QVERIFY(child<QSpinBox>(&page, "seDayCount")->isEnabled());
        child<QCheckBox>(&page, "chkUnlimitedDayCount")->setChecked(true);
        QVERIFY(!child<QSpinBox>(&page, "seDayCount")->isEnabled());
        child<QComboBox>(&page, "cbTaxApplyType")->setCurrentIndex(atRandom);
        QVERIFY(!child<QComboBox>(&page, "cbTax")->isEnabled());
        child<QCheckBox>(&page, "chkRandomPrice")->setChecked(true);
        QVERIFY(!child<QLineEdit>(&page, "edtPrice")->isEnabled());
        QCOMPARE(child<QComboBox>(&page, "cbItemSign")->itemData(27).toInt(), 30);
    }
};

QTEST_MAIN(TstTestReceipts)
#include "tst_testreceipts.moc"
