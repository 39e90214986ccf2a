// "Дамп" against the embedded register: blocks read by hand, the whole program memory read on
// the worker, saved and compared with the firmware's reference file, viewed as a grid; the
// worker stopped and started again at once, a failed block, and the page closed under it.
#include "pages/service/dump.h"
#include "pages/service/readdump.h"

#include "../fn/fntest.h"
#include "protocol/resultcodes.h"
#include "shell/busy.h"
#include "shell/errorbox.h"
#include "vkkt/service/dumps.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTemporaryDir>

using namespace fntest;
using namespace zelmor;

namespace {

void chooseArea(TfmReadDump& page, int code)
{
    auto* combo = child<QComboBox>(&page, "cbDeviceCode");
    combo->setCurrentIndex(combo->findData(code));
    QCOMPARE(combo->currentData().toInt(), code);
}

// The page after its download's completion.
bool idle(TfmReadDump& page)
{
    return !page.Downloading() && child<QPushButton>(&page, "btnLoad")->isEnabled() && !TShellBusy::Instance().IsBusy();
}

QString cell(QTableView* grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

QByteArray reference() { return vkkt::firmwareImage(device()->profile()); }

} // namespace

class TstReadDump : public QObject {
    Q_OBJECT
    QStringList errors;

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        freshState(errors);
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void cleanupTestCase() { FreeDriver(); }
    void cleanup()
    {
        device()->clearInjections();
        device()->setLinkDelay(0);
        QVERIFY(errors.isEmpty());
    }

    // One block at a time: the count, the block's number and its bytes as memo lines; the end
    // of the area and an area this register lacks clear the fields.
    void blockByBlock()
    {
        TfmReadDump page;
        TDriver& D = Driver();
        auto* count = child<QLineEdit>(&page, "edtBlockCount");
        auto* number = child<QLineEdit>(&page, "edtBlockNumber");
        auto* memo = child<QPlainTextEdit>(&page, "Memo");
        QCOMPARE(child<QComboBox>(&page, "cbDeviceCode")->count(), 12);

        chooseArea(page, 6);
        click(&page, "btnDampRequest");
        QCOMPARE(D.ResultCode(), 0);
        QCOMPARE(count->text(), QString::number(0x78000 / 128));
        click(&page, "btnGetData");
        QCOMPARE(number->text(), QStringLiteral("0"));
        const QStringList l = lines(memo);
        QCOMPARE(l.size(), 8);
        QString first;
        for (char b : reference().left(16))
            first += QStringLiteral("%1 ").arg(quint8(b), 2, 16, QLatin1Char('0')).toUpper();
        QCOMPARE(l[0], first);
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled()); // no reading runs
        QVERIFY(screenshot(&page, "readdump"));
        click(&page, "btnGetData");
        QCOMPARE(number->text(), QStringLiteral("1"));
        click(&page, "btnInterruptDataStream");
        QCOMPARE(D.ResultCode(), 0);
        click(&page, "btnGetData");
        QCOMPARE(D.ResultCode(), int(D_NOBUFFEREDDATA));
        QVERIFY(number->text().isEmpty());
        QVERIFY(memo->toPlainText().isEmpty());

        chooseArea(page, 1); // the fiscal memory: an FN register has none
        click(&page, "btnDampRequest");
        QCOMPARE(D.ResultCode(), 0x36);
        QVERIFY(count->text().isEmpty());
        click(&page, "btnLoad"); // refused at the request: nothing starts
        QCOMPARE(D.ResultCode(), 0x36);
        QVERIFY(!page.Downloading());
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());
    }

    // The whole program memory on the worker, then saved, compared with the reference as vkkt
    // writes it and with one a byte short, and viewed.
    void downloadSaveCompare()
    {
        QTemporaryDir dir;
        TfmReadDump page;
        chooseArea(page, 6);
        auto* stop = child<QPushButton>(&page, "btnStop");
        auto* progress = child<QProgressBar>(&page, "ProgressBar");
        device()->setLinkDelay(1); // long enough to see it run
        click(&page, "btnLoad");
        QVERIFY(page.Downloading());
        QVERIFY(stop->isEnabled());
        QVERIFY(!child<QPushButton>(&page, "btnShow")->isEnabled());
        QVERIFY(progress->isVisibleTo(&page));
        QCOMPARE(progress->maximum(), 0x78000 / 128);
        QVERIFY(TShellBusy::Instance().IsBusy()); // no other page's operation meanwhile
        QVERIFY(screenshot(&page, "readdump-loading"));
        device()->setLinkDelay(0);
        QTRY_VERIFY_WITH_TIMEOUT(idle(page), 60000);
        QVERIFY(!stop->isEnabled());
        QVERIFY(!progress->isVisibleTo(&page));
        QCOMPARE(page.Dump(), reference());
        QCOMPARE(Driver().ResultCode(), 0); // the stream was closed after the last block

        const QString saved = dir.filePath(QStringLiteral("dump.bin"));
        QVERIFY(WriteDumpFile(&page, saved, page.Dump()));
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), reference());

        const QString exact = dir.filePath(QStringLiteral("fw.bin"));
        const QString shorter = dir.filePath(QStringLiteral("short.bin"));
        QVERIFY(WriteDumpFile(&page, exact, reference()));
        QVERIFY(WriteDumpFile(&page, shorter, reference().chopped(1)));
        TfmDump viewer({6, vkkt::dumpAreaName(6)}, page.Dump());
        Boxes boxes;
        QVERIFY(viewer.CompareWithFile(exact));
        QVERIFY(viewer.CompareWithFile(shorter));
        const QString title = QCoreApplication::applicationName() + u'|';
        QCOMPARE(boxes.seen, QStringList({title + QStringLiteral("Прошивка совпадает с эталонной."),
                                          title + QStringLiteral("Прошивка не совпадает с эталонной.")}));
        QVERIFY(!viewer.CompareWithFile(dir.filePath(QStringLiteral("none.bin"))));
        QCOMPARE(errors.size(), 1);
        errors.clear();

        // "Посмотреть..." opens the viewer on the dump.
        int rows = 0;
        QString offset;
        onModal([&](QWidget* w) {
            if (auto* v = qobject_cast<TfmDump*>(w)) {
                rows = v->Grid()->model()->rowCount();
                offset = cell(v->Grid(), rows - 1, 0);
                screenshot(v, "dump");
            }
            w->close();
        });
        click(&page, "btnShow");
        QCOMPARE(rows, 0x78000 / 16);
        QCOMPARE(offset, QStringLiteral("077FF0"));
    }

    void viewerRows_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("lastRow"); // cells 1..16 of the last row, "." for an empty one
        QTest::newRow("empty") << 0 << 1 << "................";
        QTest::newRow("one row") << 16 << 1 << "000102030405060708090A0B0C0D0E0F";
        QTest::newRow("17 bytes") << 17 << 2 << "10...............";
    }
    void viewerRows()
    {
        QFETCH(int, size);
        QFETCH(int, rows);
        QFETCH(QString, lastRow);
        QByteArray data;
        for (int i = 0; i < size; ++i)
            data.append(char(i));
        TfmDump viewer({3, QString()}, data);
        QTableView* grid = viewer.Grid();
        QCOMPARE(grid->model()->rowCount(), rows);
        QCOMPARE(grid->model()->columnCount(), 17);
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("00"));
        QCOMPARE(grid->model()->headerData(16, Qt::Horizontal).toString(), QStringLiteral("0F"));
        QCOMPARE(grid->columnWidth(0), 60);
        QCOMPARE(cell(grid, rows - 1, 0), QStringLiteral("%1").arg((rows - 1) * 16, 6, 16, QLatin1Char('0')).toUpper());
        QString got;
        for (int c = 1; c <= 16; ++c) {
            const QString v = cell(grid, rows - 1, c);
            got += v.isEmpty() ? QStringLiteral(".") : v;
        }
        QCOMPARE(got, lastRow);
    }

    // "Прервать" frees the page at once; "Закачать данные" pressed at once after it first ends
    // the old reading: the new dump holds the new area only.
    void stopAndRestart()
    {
        TfmReadDump page;
        chooseArea(page, 6);
        auto* load = child<QPushButton>(&page, "btnLoad");
        auto* stop = child<QPushButton>(&page, "btnStop");
        device()->setLinkDelay(2);
        click(&page, "btnLoad");
        QTRY_VERIFY(page.Dump().size() >= 3 * 128);
        stop->click();
        QVERIFY(load->isEnabled());
        QVERIFY(!stop->isEnabled());
        QVERIFY(!child<QProgressBar>(&page, "ProgressBar")->isVisibleTo(&page));

        chooseArea(page, 3);
        device()->setLinkDelay(0);
        click(&page, "btnLoad");
        QTRY_VERIFY_WITH_TIMEOUT(idle(page), 10000);
        const QByteArray clock = page.Dump();
        QCOMPARE(clock.size(), 8);
        QCOMPARE(Driver().DeviceCodeDescription(), vkkt::dumpAreaName(3));

        // Stopped and left alone: the completion follows and frees the shell.
        chooseArea(page, 6);
        device()->setLinkDelay(2);
        click(&page, "btnLoad");
        QTRY_VERIFY(page.Dump().size() >= 128);
        stop->click();
        QTRY_VERIFY_WITH_TIMEOUT(idle(page), 10000);
        QVERIFY(page.Dump().size() < 0x78000);
        QVERIFY(reference().startsWith(page.Dump()));
    }

    // A block the register refuses ends the reading with the warning; what came stays.
    void failedBlock()
    {
        TfmReadDump page;
        chooseArea(page, 6);
        device()->setLinkDelay(2);
        Boxes boxes;
        click(&page, "btnLoad");
        QTRY_VERIFY(page.Dump().size() >= 2 * 128);
        device()->injectResult(codeOf(MethodId::GetData), D_BUSYPRINTING, 1);
        QTRY_VERIFY_WITH_TIMEOUT(idle(page), 10000);
        QTRY_COMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0], QCoreApplication::applicationName() + QStringLiteral("|Ошибка 80: ") +
                                    resultCodeDescription(D_BUSYPRINTING) + QStringLiteral("\n\r"));
        const QByteArray got = page.Dump();
        QVERIFY(got.size() >= 2 * 128 && got.size() < 0x78000);
        QVERIFY(reference().startsWith(got));
    }

    // Closing the page under a running reading neither hangs nor leaves the shell busy.
    void closedWhileReading()
    {
        auto* page = new TfmReadDump;
        chooseArea(*page, 6);
        device()->setLinkDelay(2);
        click(page, "btnLoad");
        QTRY_VERIFY(page->Dump().size() >= 128);
        QElapsedTimer t;
        t.start();
        delete page;
        QVERIFY(t.elapsed() < 2000);
        QVERIFY(!TShellBusy::Instance().IsBusy());
        QCoreApplication::processEvents(); // the dropped completion
        device()->setLinkDelay(0);
        QCOMPARE(Driver().GetShortECRStatus(), 0);
    }
};

QTEST_MAIN(TstReadDump)
#include "tst_readdump.moc"
