// The result line after operations whose driver result is not what they did: a refused input,
// a list that ran to its end, a driver object made without a driver call; and the answer box of
// "Команда" showing an answer's start.
#include "driver/untdriver.h"
#include "pages/connect/command.h"
#include "pages/connect/printserver.h"
#include "pages/device/worktotalizer.h"
#include "pages/print/printline.h"
#include "shell/controlparams.h"
#include "shell/errorbox.h"
#include "shell/mainwindow.h"
#include "shell/page.h"
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "zelmor/driversettings.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

namespace {

QList<TCatalogueGroup> catalogue()
{
    return {{"Печать графики", true, {PageOf<TfmPrintLine>()}},
            {"Параметры устройства", true, {PageOf<TfmWorkTotalizer>()}},
            {"Прочее", true, {PageOf<TfmCommand>(), PageOf<TfmPrintServer>()}}};
}

} // namespace

class TstResultLines : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    QStringList errors;
    std::unique_ptr<TfmMain> w;

    template <class T>
    T* child(const char* name) { return w->findChild<T*>(QString::fromLatin1(name)); }
    void click(const char* name) { child<QPushButton>(name)->click(); }

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        lease = vkkt::leaseDevice(zelmor::embeddedDataPath());
        OpenParamSettings()->remove(QString());
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
        w = std::make_unique<TfmMain>(catalogue());
    }
    void init() { errors.clear(); }
    void cleanupTestCase()
    {
        w.reset();
        FreeDriver();
        lease.reset();
    }

    // "Линия": a length the register cannot print is refused after the width was read.
    void refusedLineLength()
    {
        child<QSpinBox>("seByteCount")->setValue(65535);
        click("btnPrintBlackLine");
        QCOMPARE(errors, QStringList{QStringLiteral("Неверная длина линии")});
        QCOMPARE(w->ResultText(), QStringLiteral("Неверная длина линии"));
    }

    // Lists that ran to their end report success, not the refusal that ended them.
    void completeLists_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::newRow("Операционные регистры") << QByteArray("btnReadAll");
        QTest::newRow("Команда") << QByteArray("btnUnsupportedCommands");
    }
    void completeLists()
    {
        QFETCH(QByteArray, button);
        click(button.constData());
        QVERIFY(errors.isEmpty());
        QCOMPARE(w->ResultText(), QStringLiteral("(0) Ошибок нет"));
    }

    // "Команда": a long answer is shown from its start, where its code is.
    void answerFromItsStart()
    {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->ListBox()->setCurrentRow(2);
        w->Group(2)->PageControl()->setCurrentIndex(0);
        child<QLineEdit>("edtTxData")->setText(QStringLiteral("11 1E 00 00 00")); // the long status
        click("btnSend");
        QCOMPARE(w->ResultText(), QStringLiteral("(0) Ошибок нет"));
        auto* answer = child<QLineEdit>("edtRxData");
        QVERIFY(answer->fontMetrics().horizontalAdvance(answer->text()) > answer->width());
        QCOMPARE(answer->cursorPosition(), 0);
        w->hide();
    }

    // "Создать драйвер" says what it did.
    void driverCreated()
    {
        FreeDriver();
        click("btnCreateDriver");
        QCOMPARE(w->ResultText(), QStringLiteral("Объект драйвера создан"));
        QVERIFY(DriverExists());
        click("btnCreateDriver");
        QCOMPARE(w->ResultText(), QStringLiteral("Объект драйвера уже создан"));
        QVERIFY(errors.isEmpty());
    }
};

QTEST_MAIN(TstResultLines)
#include "tst_resultlines.moc"
