// The driver's settings dialog: its connection check uses the fields as typed, and only OK keeps them.
#include "testenv.h"
#include "zelmor/propertiesdialog.h"
#include "zelmor/zelmor.h"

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
};

QTEST_MAIN(TstProperties)
#include "tst_properties.moc"
