// The driver's time-out while the registration reports run. The register's report handlers are
// replaced by ones that note it, so this runs in a process of its own.
#include "pages/fn/fnfiscalization.h"

#include "fntest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace fntest;

class TstReportTimeout : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    QStringList errors;
    int seen = -1;   // the time-out the report ran with
    int answer = 0;  // what the report answers

private Q_SLOTS:
    void initTestCase()
    {
        lease = holdDevice();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
        freshState(errors);
        device()->setProfile(QStringLiteral("fn"));
        // The embedded link runs the handler in the caller's thread, inside the driver's call.
        const vkkt::Handler report = [this](vkkt::Context& c) {
            seen = Driver().Timeout();
            if (answer == 0) {
                c.out.set(zelmor::PropId::DocumentNumber, qint64(1));
                c.out.set(zelmor::PropId::FiscalSign, qint64(2));
            }
            return answer;
        };
        device()->control([&](vkkt::Device& d) {
            d.addCommand(MethodId::FNBuildRegistrationReport, vkkt::Access::Admin, report);
            d.addCommand(MethodId::FNBuildReregistrationReport, vkkt::Access::Admin, report);
        });
    }
    void cleanupTestCase() { FreeDriver(); }

    void timeoutDuringTheReport_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("during");
        for (const char* b : {"btnFNBuildRegistrationReport", "btnFNBuildReregistrationReport"}) {
            QTest::addRow("%s, 3000", b) << QByteArray(b) << 3000 << 0 << 10000;
            QTest::addRow("%s, 3000, refused", b) << QByteArray(b) << 3000 << 2 << 10000;
            QTest::addRow("%s, 9999", b) << QByteArray(b) << 9999 << 0 << 10000;
            QTest::addRow("%s, 20000", b) << QByteArray(b) << 20000 << 0 << 20000;
        }
    }
    void timeoutDuringTheReport()
    {
        QFETCH(QByteArray, button);
        QFETCH(int, before);
        QFETCH(int, error);
        QFETCH(int, during);
        TfmFNFiscalization page;
        child<QComboBox>(&page, "cbINNType")->setCurrentIndex(1);
        child<QLineEdit>(&page, "edtINN")->setText(QStringLiteral("7700000001"));
        child<QCheckBox>(&page, "chbTax0")->setChecked(true);
        seen = -1;
        answer = error;
        Driver().setTimeout(before);
        click(&page, button.constData());
        QCOMPARE(errors, QStringList());
        QCOMPARE(Driver().ResultCode(), error);
        QCOMPARE(seen, during);
        QCOMPARE(Driver().Timeout(), before);
    }
};

QTEST_MAIN(TstReportTimeout)
#include "tst_reporttimeout.moc"
