// Long operations of the test bench against a register whose answers are delayed: the window's
// event loop never stalls for more than 100 ms, and meanwhile the window shows that it is busy.
#include "driver/uibusy.h"
#include "driver/untdriver.h"
#include "pages/connect/devicestatus.h"
#include "pages/device/table.h"
#include "pages/print/printattribute.h"
#include "shell/controlparams.h"
#include "shell/mainwindow.h"
#include "shell/page.h"
#include "stallmeter.h"
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "zelmor/driversettings.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The vkkt::Device for the embedded data path. Its link delay is what slows the answers in these
// tests, and cleanup sets it back to 0.
std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(zelmor::embeddedDataPath()); }

// Three groups with one page each, in the order the group column of longOperations_data indexes: 0
// status, 1 text printing, 2 device parameters.
QList<TCatalogueGroup> catalogue()
{
    return {{"Состояние", true, {PageOf<TfmDeviceStatus>()}},
            {"Печать текста", true, {PageOf<TfmPrintAttribute>()}},
            {"Параметры устройства", true, {PageOf<TfmTable>()}}};
}

} // namespace

class TstNoFreeze : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    // Lives as long as the test object, so the CSV files written by the export rows have a folder
    // for the whole run.
    QTemporaryDir dir;

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        // The lease is held for the whole test case and released in cleanupTestCase.
        lease = vkkt::leaseDevice(zelmor::embeddedDataPath());
        OpenParamSettings()->remove(QString());
    }
    // Resets the delay after every row, so a failed row cannot slow the tests that follow.
    void cleanup() { device()->setLinkDelay(0); }
    void cleanupTestCase()
    {
        // The driver is freed first, while the lease still holds the device.
        FreeDriver();
        lease.reset();
    }

    void longOperations_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("delay");
        QTest::newRow("Описания ошибок") << 0 << "btnErrorDescriptions" << 10;
        QTest::newRow("Печать реквизитов") << 1 << "btnPrintAttributes" << 10;
        QTest::newRow("Экспорт таблиц") << 2 << "btnExportTables" << 2;
    }
    void longOperations()
    {
        QFETCH(int, group);
        QFETCH(QString, button);
        QFETCH(int, delay);
        TfmMain w(catalogue());
        // The window's busy presenter receives the busy state until Uninstall below.
        TUiBusy::Install(w.BusyPresenter());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ListBox()->setCurrentRow(group);
        TPage* page = w.Group(group)->ActivePage();
        // Only the export page has a file-name field. Its output goes into the temporary folder.
        if (auto* file = page->findChild<QLineEdit*>(QStringLiteral("edtFileName")))
            file->setText(dir.filePath(QStringLiteral("tables.csv")));
        auto* b = page->findChild<QPushButton*>(button);
        QVERIFY(b);
        // Connecting happens while the delay is still 0, so only the clicked operation runs
        // slowly.
        Driver().Connect();
        device()->setLinkDelay(delay);

        // A timer of the test measures the longest time the event loop went without it, and looks
        // at the window once the operation has run a while.
        StallMeter stalls;
        QString shown;
        bool buttonOff = false, cursor = false;
        // mouseClick returns only when the operation has finished. This 600 ms timer can therefore
        // fire only if the operation keeps the event loop turning, and when it does, it records
        // the window's busy state mid-operation.
        QTimer::singleShot(600, &w, [&] {
            shown = w.findChild<QLineEdit*>(QStringLiteral("edtResult"))->text();
            buttonOff = !b->isEnabled();
            cursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
        });
        QElapsedTimer took;
        took.start();
        stalls.start();
        QTest::mouseClick(b, Qt::LeftButton);
        const qint64 maxGap = stalls.stop();
        TUiBusy::Uninstall();
        qInfo("%s: %lld ms, longest stall %lld ms", QTest::currentDataTag(), took.elapsed(), maxGap);

        // More than 700 ms guarantees that the 600 ms look happened while the operation was still
        // running.
        QVERIFY2(took.elapsed() > 700, "the operation was too quick to show anything");
        QVERIFY2(maxGap < 100, qPrintable(QString::number(maxGap)));
        QVERIFY2(shown.startsWith(QStringLiteral("Выполняется: ") + b->text()), qPrintable(shown));
        QVERIFY(buttonOff);
        QVERIFY(cursor);
        // Once finished, the button is enabled again and the override cursor is gone.
        QVERIFY(b->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        // The result line is expected to begin with the code 0.
        QVERIFY2(w.ResultText().startsWith(QStringLiteral("(0) ")), qPrintable(w.ResultText()));
    }

    // The table export tells how far it is.
    void exportShowsProgress()
    {
        TfmMain w(catalogue());
        TUiBusy::Install(w.BusyPresenter());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ListBox()->setCurrentRow(2);
        TPage* page = w.Group(2)->ActivePage();
        page->findChild<QLineEdit*>(QStringLiteral("edtFileName"))->setText(dir.filePath(QStringLiteral("tables2.csv")));
        device()->setLinkDelay(2);
        // The window's progress bar, sampled every 100 ms only while it is visible.
        auto* bar = w.findChild<QProgressBar*>(QStringLiteral("pbBusy"));
        QList<int> values;
        QTimer look;
        look.setInterval(100);
        connect(&look, &QTimer::timeout, [&] {
            if (bar->isVisible())
                values << bar->value();
        });
        look.start();
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("btnExportTables")), Qt::LeftButton);
        look.stop();
        TUiBusy::Uninstall();
        // At least two samples with the last above the first show that the bar advanced during the
        // export. It must be hidden again afterwards.
        QVERIFY(values.size() >= 2);
        QVERIFY(values.last() > values.first());
        QVERIFY(!bar->isVisible());
    }
};

QTEST_MAIN(TstNoFreeze)
#include "tst_nofreeze.moc"
