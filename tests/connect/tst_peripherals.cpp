// The peripheral pages of "Прочее": the open/cancel receipt test on its worker thread, the
// presenter, the IBM-protocol printer's status, the error description and the extended service
// settings, each against the embedded register.
#include "connecttest.h"
#include "pages/connect/receipttest.h"
#include "protocol/innrnm.h"
#include "protocol/resultcodes.h"
#include "zelmor/zelmor.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace connecttest;
using zelmor::MethodId;

namespace {

std::uint16_t codeOf(MethodId id) { return zelmor::methodInfo(id).code; }

QString text(QObject* page, const char* name) { return child<QLabel>(page, name)->text(); }

int commandCount(const QString& code)
{
    int n = 0;
    for (const QString& line : device()->commandLog())
        n += line.startsWith(code + u' ') ? 1 : 0;
    return n;
}

// The register's mode as its long status reports it (8: a receipt is open).
int ecrMode()
{
    if (Driver().GetECRStatus() != 0)
        return -1;
    return Driver().ECRMode();
}

} // namespace

class TstPeripherals : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    QStringList errors;

private Q_SLOTS:
    void initTestCase()
    {
        lease = holdDevice();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
        // Receipts need a registered FN.
        freshState(errors);
        TDriver& D = Driver();
        D.setINN(QStringLiteral("7700000009"));
        D.setKKTRegistrationNumber(MakeRNM(QStringLiteral("1"), QStringLiteral("7700000009"), device()->serialNumber()));
        D.setTaxType(1);
        D.setWorkMode(0);
        QCOMPARE(D.FNBuildRegistrationReport(), 0);
    }
    void init() { freshState(errors); }
    void cleanup()
    {
        device()->setLinkDelay(0);
        device()->clearInjections();
    }
    void cleanupTestCase() { FreeDriver(); }

    // ---- receipt test ----

    // Every round prints, cuts, reads registers 193-208, opens and cancels a receipt; the run
    // ends after the total, disconnected.
    void receiptTestRounds()
    {
        TfmTest page;
        child<QLineEdit>(&page, "edtRepCount")->setText(QStringLiteral("3"));
        device()->clearCommandLog();
        click(&page, "btnStart");
        QVERIFY(!child<QPushButton>(&page, "btnStart")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 20000);
        QCOMPARE(text(&page, "lblDone"), QStringLiteral("3"));
        QCOMPARE(text(&page, "lblErrCount"), QStringLiteral("0"));
        QCOMPARE(commandCount(QStringLiteral("8D")), 3);
        QCOMPARE(commandCount(QStringLiteral("88")), 3);
        QCOMPARE(commandCount(QStringLiteral("1A")), 3 * (TfmTest::LastRegister - TfmTest::FirstRegister + 1));
        QVERIFY(!Driver().Connected());
        QVERIFY(child<QPushButton>(&page, "btnStart")->isEnabled());
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());
        QVERIFY(text(&page, "lblError").isEmpty());
        QVERIFY(errors.isEmpty());
    }

    // "Прервать" while the register opens a receipt: the receipt is cancelled before the run
    // ends, never left open. A total of 0 runs until stopped.
    void stopLeavesNoOpenReceipt()
    {
        TfmTest page;
        child<QLineEdit>(&page, "edtRepCount")->setText(QStringLiteral("0"));
        device()->setLinkDelay(150);
        device()->clearCommandLog();
        click(&page, "btnStart");
        // The delay comes after the command is done: the worker waits for OpenCheck's answer.
        QTRY_VERIFY_WITH_TIMEOUT(device()->commandLog().value(device()->commandLog().size() - 1).startsWith(QStringLiteral("8D -> 00")), 30000);
        click(&page, "btnStop");
        QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 10000);
        device()->setLinkDelay(0);
        QVERIFY(device()->commandLog().constLast().startsWith(QStringLiteral("88 -> 00")));
        QCOMPARE(text(&page, "lblDone"), QStringLiteral("1"));
        QVERIFY(ecrMode() != 8);
        QVERIFY(errors.isEmpty());
    }

    // A failing receipt with stop-on-error ends the run in its first round and says why; without
    // it, failures are counted and the run goes on to its total with no error shown.
    void receiptTestErrors_data()
    {
        QTest::addColumn<bool>("stopOnError");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("failures");
        QTest::newRow("stop") << true << 1 << 1;
        QTest::newRow("go on") << false << 3 << 2;
    }
    void receiptTestErrors()
    {
        QFETCH(bool, stopOnError);
        QFETCH(int, done);
        QFETCH(int, failures);
        TfmTest page;
        child<QLineEdit>(&page, "edtRepCount")->setText(QStringLiteral("3"));
        child<QCheckBox>(&page, "chbStopOnError")->setChecked(stopOnError);
        device()->injectResult(codeOf(MethodId::OpenCheck), 0x4A, 2);
        click(&page, "btnStart");
        QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 20000);
        QCOMPARE(text(&page, "lblDone").toInt(), done);
        QCOMPARE(text(&page, "lblErrCount").toInt(), failures);
        if (stopOnError)
            QCOMPARE(text(&page, "lblError"), QStringLiteral("Ошибка: 74, ") + zelmor::resultCodeDescription(0x4A));
        else
            QVERIFY(text(&page, "lblError").isEmpty());
        QVERIFY(ecrMode() != 8);
    }

    // A total that is no number: the conversion error, nothing started.
    void receiptTestBadTotal()
    {
        TfmTest page;
        child<QLineEdit>(&page, "edtRepCount")->setText(QStringLiteral("abc"));
        click(&page, "btnStart");
        QCOMPARE(errors.size(), 1);
        QVERIFY(!page.Running());
        QVERIFY(child<QPushButton>(&page, "btnStart")->isEnabled());
        errors.clear();
    }

    // Gone mid-run: the page joins its worker, which leaves no receipt open.
    void receiptTestDestroyedMidRun()
    {
        auto* page = new TfmTest;
        child<QLineEdit>(page, "edtRepCount")->setText(QStringLiteral("0"));
        click(page, "btnStart");
        QTRY_VERIFY(child<QLabel>(page, "lblDone")->text().toInt() > 1);
        delete page;
        QCoreApplication::sendPostedEvents();
        QVERIFY(ecrMode() != 8);
    }
};

QTEST_MAIN(TstPeripherals)
#include "tst_peripherals.moc"
