// The driver's settings dialog: its connection check uses the fields as typed, and only OK keeps
// them; its box for keeping documents turns the receipt database's keeping on and off.
#include "modalhelper.h"
#include "registerfn.h"
#include "testenv.h"
#include "zelmor/driversettings.h"
#include "zelmor/receiptdb.h"
#include "zelmor/propertiesdialog.h"
#include "zelmor/zelmor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace zelmor;

class TstProperties : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }

    void checkConnection_data()
    {
        QTest::addColumn<int>("baudIndex");
        QTest::addColumn<QString>("prefix");
        // Each row gives a speed combo index and the text the result label must start with: index
        // 6 (the driver's own speed, as checked below) gives "(0) ", and index 2 gives "(-1) ".
        QTest::newRow("embedded register") << 6 << "(0) ";
        QTest::newRow("wrong speed") << 2 << "(-1) ";
    }
    void checkConnection()
    {
        QFETCH(int, baudIndex);
        QFETCH(QString, prefix);
        Zelmor d;
        PropertiesDialog dlg(d);
        dlg.findChild<QComboBox*>(QStringLiteral("cbBaudRate"))->setCurrentIndex(baudIndex);
        // The check runs on the speed as typed, before anything is applied, so the wrong speed
        // fails.
        dlg.findChild<QPushButton*>(QStringLiteral("btnCheckConnection"))->click();
        const QString result = dlg.findChild<QLabel*>(QStringLiteral("lblResult"))->text();
        QVERIFY2(result.startsWith(prefix), qPrintable(result));
        // The check leaves the driver's own settings alone.
        QCOMPARE(d.BaudRate(), 6);
    }

    void applyTakesTheFields()
    {
        Zelmor d;
        PropertiesDialog dlg(d);
        // Combo index 1 must come out as ConnectionType 6, and the password text "1" as the number
        // 1.
        dlg.findChild<QComboBox*>(QStringLiteral("cbConnectionType"))->setCurrentIndex(1);
        dlg.findChild<QLineEdit*>(QStringLiteral("edtHost"))->setText(QStringLiteral("127.0.0.2"));
        dlg.findChild<QSpinBox*>(QStringLiteral("seTCPPort"))->setValue(7900);
        dlg.findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(QStringLiteral("1"));
        dlg.applyToDriver();
        QCOMPARE(d.ConnectionType(), 6);
        QCOMPARE(d.IPAddress(), QStringLiteral("127.0.0.2"));
        QCOMPARE(d.TCPPort(), 7900);
        QCOMPARE(d.Password(), 1);
    }

    // The box shows the setting; OK keeps a change, Cancel does not; the documents made next
    // go into the database or not as it says.
    void keepDocuments()
    {
        Zelmor d;
        QString fn;
        // registerFn leaves fn empty when it has no register to use, and the test then ends
        // without failing.
        registerFn(d, fn);
        if (fn.isEmpty())
            return;
        // The number of the newest document, or 0 when the FN status cannot be read.
        const auto last = [&d] { return d.FNGetStatus() == 0 ? quint32(d.DocumentNumber()) : 0u; };
        const auto kept = [&fn](quint32 number) {
            // A new database object on each call reads what the driver has written by then.
            ReceiptDatabase db(receiptDatabasePath());
            return db.open() && db.find(fn, number).has_value();
        };

        const struct {
            bool tick;
            bool accept;
            bool keeping;
        } steps[] = {{true, true, true}, {false, false, true}, {false, true, false}, {true, true, true}};
        bool shown = loadDatabaseSettings().keepDocuments;
        for (const auto& s : steps) {
            // Starts opposite to the expected value, so a dialog without the box, or a handler
            // that never ran, fails the comparison.
            bool seen = !shown;
            // Set before ShowProperties, because that call blocks in the dialog until the handler
            // closes it.
            onModal([&](QWidget* w) {
                auto* box = w->findChild<QCheckBox*>(QStringLiteral("chkKeepDocuments"));
                seen = box && box->isChecked();
                if (box)
                    box->setChecked(s.tick);
                auto* dlg = qobject_cast<QDialog*>(w);
                s.accept ? dlg->accept() : dlg->reject();
            });
            QCOMPARE(d.ShowProperties(), 0);
            QCOMPARE(seen, shown);
            QCOMPARE(loadDatabaseSettings().keepDocuments, s.keeping);
            shown = s.keeping;
            // Opening the shift and the report with cleaning each make a document, and both must
            // follow the setting.
            QCOMPARE(d.OpenSession(), 0);
            QCOMPARE(kept(last()), s.keeping);
            QCOMPARE(d.PrintReportWithCleaning(), 0);
            QCOMPARE(kept(last()), s.keeping);
        }
    }
};

QTEST_MAIN(TstProperties)
#include "tst_properties.moc"
