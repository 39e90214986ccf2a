// The main window: its groups, caption, result line, password field and what comes back after a restart.
#include "driver/uibusy.h"
#include "driver/untdriver.h"
#include "shell/controlparams.h"
#include "shell/mainwindow.h"
#include "shell/operation.h"
#include "shell/opresult.h"
#include "shell/passwordedit.h"
#include "testenv.h"
#include "testpages.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QSettings>
#include <QTabWidget>
#include <QtTest>

namespace {

// Builds 12 groups: the first two hold three test pages between them, nine more hold none, and the
// last is created with false.
QList<TCatalogueGroup> testCatalogue()
{
    QList<TCatalogueGroup> groups = {
        {"Состояние", true, {PageOf<TfmTestPage>(), PageOf<TfmBareTestPage>()}},
        {"ФН сервис", true, {PageOf<TfmDerivedPage>()}},
    };
    for (const char* c : {"ФН чеки (ФФД 1.05-1.2)", "Чеки (ФФД 1.0)", "Отчеты", "Печать текста", "Печать графики",
                          "Параметры устройства", "Сервис", "БД чеков", "Прочее"})
        groups.append({c, true, {}});
    groups.append({"Vov Eradodi", false, {}});
    return groups;
}

// Finds a line edit of the window by its object name.
QLineEdit* edit(TfmMain& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }

} // namespace

class TstMainWindow : public QObject {
    Q_OBJECT
    QStringList errors;

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        // Errors are collected instead of shown, so each test can check them.
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init()
    {
        errors.clear();
        // Every stored key is removed, so each test starts from the defaults.
        OpenParamSettings()->remove(QString());
    }

    void groupsInOrder()
    {
        TfmMain w(testCatalogue());
        // Two groups with pages, nine without and the last one make 12.
        QCOMPARE(w.GroupCount(), 12);
        QCOMPARE(w.ListBox()->item(0)->text(), QStringLiteral("  01. Состояние"));
        QCOMPARE(w.ListBox()->item(9)->text(), QStringLiteral("  10. БД чеков"));
        QCOMPARE(w.ListBox()->item(11)->text(), QStringLiteral("  12. Vov Eradodi"));
        QCOMPARE(w.Group(0)->objectName(), QStringLiteral("fmTabbedPage"));
        // The first group's object name has no suffix; the others add their index.
        QCOMPARE(w.Group(11)->objectName(), QStringLiteral("fmTabbedPage_11"));
        QCOMPARE(w.Group(0)->PageControl()->count(), 2);
        QCOMPARE(w.Group(0)->PageControl()->tabText(0), QStringLiteral("Проба"));
        // Group 5 is "Печать текста", one of the groups built with no pages.
        QCOMPARE(w.Group(5)->PageControl()->count(), 0); // a group with no page yet
        // The list owns containers first, then their tabs, in creation order.
        QCOMPARE(w.Pages().Count(), 12 + 3);
        QCOMPARE(w.Pages().Item(1)->objectName(), QStringLiteral("fmTestPage"));
    }

    // A group whose pages are not built yet says so in the site; a built one shows its tabs.
    void unbuiltGroupSaysSo()
    {
        TfmMain w(testCatalogue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Finds the notice label in a group; the built group 0 has one too, only hidden.
        auto notice = [&](int group) { return w.Group(group)->findChild<QLabel*>(QStringLiteral("lblNotBuilt")); };
        w.ListBox()->setCurrentRow(5);
        QVERIFY(notice(5));
        QVERIFY(notice(5)->isVisible());
        QCOMPARE(notice(5)->text(), QStringLiteral("Страницы этой группы еще не реализованы"));
        QVERIFY(!w.Group(5)->PageControl()->isVisible());
        w.ListBox()->setCurrentRow(0);
        QVERIFY(w.Group(0)->PageControl()->isVisible());
        QVERIFY(!notice(0)->isVisible());
    }

    void caption_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("baud");
        QTest::addColumn<QString>("suffix");
        // Type 0 is a serial port: baud code 6 gives 115200, 2 gives 9600, and an unknown code
        // such as 12 shows 4800.
        QTest::newRow("serial") << 0 << 6 << " [Serial: COM99 Baudrate 115200]";
        QTest::newRow("unknown speed code") << 0 << 12 << " [Serial: COM99 Baudrate 4800]";
        QTest::newRow("remote") << 1 << 2 << " [DCOM:kassa COM99 Baudrate 9600]";
        // For TCP the COM number and baud code are ignored and the address and port are shown.
        QTest::newRow("tcp, a COM number set too") << 6 << 6 << " [TCP: 127.0.0.1: 7778]";
        // Type 3 adds nothing to the caption.
        QTest::newRow("other") << 3 << 6 << "";
    }
    void caption()
    {
        QFETCH(int, type);
        QFETCH(int, baud);
        QFETCH(QString, suffix);
        // Arguments are the connection type, COM number 99, the baud code, the remote computer's
        // name, an IP address and a port.
        const QString c = TfmMain::CaptionFor(type, 99, baud, QStringLiteral("kassa"), QStringLiteral("127.0.0.1"), 7778);
        QCOMPARE(c, QStringLiteral("Тест драйвера кассовой техники %1 (32-bit)").arg(TfmMain::VersionText()) + suffix);
    }

    void resultLine_data()
    {
        QTest::addColumn<int>("password");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("operatorText");
        // The password 777 makes the device answer error 79, yet the operator field still shows 30
        // from the last good answer.
        QTest::newRow("success") << 30 << "(0) Ошибок нет" << "30";
        QTest::newRow("device error") << 777 << "(79) Неверный пароль" << "30";
    }
    void resultLine()
    {
        QFETCH(int, password);
        QFETCH(QString, result);
        QFETCH(QString, operatorText);
        TfmMain w(testCatalogue());
        Driver().setPassword(30);
        // This good answer with password 30 comes first, so the failing row has an earlier
        // operator number to keep.
        Driver().Beep(); // the operator number of the last good answer stays
        Driver().setPassword(password);
        auto* page = w.Pages().PageByClass<TfmTestPage>();
        // RunOperation runs the lambda for the page and then fills the result, input, output, time
        // and operator fields from the driver.
        RunOperation(page, [&] { Driver().Check(Driver().Beep()); });
        QCOMPARE(edit(w, "edtResult")->text(), result);
        QCOMPARE(edit(w, "edtInput")->text(), Driver().ECRInput());
        QVERIFY(edit(w, "edtInput")->text().startsWith(QStringLiteral("13 ")));
        QCOMPARE(edit(w, "edtOutput")->text(), Driver().ECROutput());
        QVERIFY(edit(w, "edtTime")->text().endsWith(QStringLiteral(" мс")));
        QCOMPARE(edit(w, "edtOperator")->text(), operatorText);
        QVERIFY(errors.isEmpty());
        // The page's button is enabled again once the operation ends.
        QVERIFY(page->btnFirst->isEnabled());
        // The driver is shared by every test, so its password is put back.
        Driver().setPassword(30);
    }

    // What the result line says when the driver's last result is not the operation's: a refused
    // input, an operation that asked the driver nothing, one that says what it did. The bytes of
    // an earlier command never stay.
    void resultLineSaysWhatTheOperationDid_data()
    {
        QTest::addColumn<bool>("call");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("result");
        // A thrown error replaces the result of a good call made in the same operation.
        QTest::newRow("refused after a good call") << true << "Неверная длина линии" << "" << "Неверная длина линии";
        QTest::newRow("refused before any call") << false << "Неверная длина линии" << "" << "Неверная длина линии";
        // An operation that neither calls the driver nor notes anything leaves the result line
        // empty.
        QTest::newRow("no call") << false << "" << "" << "";
        QTest::newRow("note alone") << false << "" << "Объект драйвера создан" << "Объект драйвера создан";
        // A note after a call is added to the driver's result after a dash.
        QTest::newRow("note after the result") << true << "" << "сервер 127.0.0.1:7778" << "(0) Ошибок нет — сервер 127.0.0.1:7778";
    }
    void resultLineSaysWhatTheOperationDid()
    {
        QFETCH(bool, call);
        QFETCH(QString, error);
        QFETCH(QString, note);
        QFETCH(QString, result);
        TfmMain w(testCatalogue());
        Driver().setPassword(30);
        auto* page = w.Pages().PageByClass<TfmTestPage>();
        // This first good call fills the input field, so each row can show whether those bytes are
        // cleared.
        RunOperation(page, [&] { Driver().Check(Driver().Beep()); });
        QVERIFY(!edit(w, "edtInput")->text().isEmpty());
        RunOperation(page, [&] {
            if (call)
                Driver().Check(Driver().Beep());
            if (!note.isEmpty())
                SetOperationNote(note);
            if (!error.isEmpty())
                throw std::runtime_error(error.toStdString());
        });
        QCOMPARE(w.ResultText(), result);
        // Input and output stay filled only when this operation called the driver itself.
        QCOMPARE(edit(w, "edtInput")->text().isEmpty(), !call);
        QCOMPARE(edit(w, "edtOutput")->text().isEmpty(), !call);
        // A thrown error reaches the error handler once, with its text unchanged.
        QCOMPARE(errors, error.isEmpty() ? QStringList() : QStringList{error});
    }

    // A message longer than the line: shown elided, whole in the tooltip.
    void longResultWhole()
    {
        TfmMain w(testCatalogue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // 8 + 60 + 17 + 300 characters make a 385-character message, far wider than the field.
        const QString message = QStringLiteral("Ошибка: ") + QString(60, u'ы') + QStringLiteral(" конец сообщения ") + QString(300, u'ж');
        RunOperation(w.Pages().PageByClass<TfmTestPage>(), [&] { throw std::runtime_error(message.toStdString()); });
        QCOMPARE(w.ResultText(), message);
        QLineEdit* line = edit(w, "edtResult");
        QCOMPARE(line->toolTip(), message);
        QVERIFY(line->text().endsWith(QStringLiteral("…")));
        QVERIFY(line->text().size() < message.size());
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
        // The cursor stays at 0 so the start of the message is what shows.
        QCOMPARE(line->cursorPosition(), 0);
    }

    // While an operation runs a while, the result line names it and shows how far it is.
    void busyPresenter()
    {
        TfmMain w(testCatalogue());
        TUiBusyPresenter p = w.BusyPresenter();
        // Show puts the operation's name into the result line after "Выполняется: ".
        p.Show(QStringLiteral("Сохранить таблицы в файл (ExportTables)"));
        QCOMPARE(w.ResultText(), QStringLiteral("Выполняется: Сохранить таблицы в файл (ExportTables)"));
        auto* bar = w.findChild<QProgressBar*>(QStringLiteral("pbBusy"));
        // Progress takes the current value and then the maximum; it also makes the bar visible.
        p.Progress(30, 120);
        QVERIFY(!bar->isHidden());
        QCOMPARE(bar->value(), 30);
        QCOMPARE(bar->maximum(), 120);
        p.Hide();
        QVERIFY(bar->isHidden());
        // Hide hides the bar and empties the result line.
        QCOMPARE(w.ResultText(), QString());
    }

    void everythingComesBackAfterARestart()
    {
        {
            // The window lives in its own scope; once it is destroyed the settings must hold its
            // state.
            TfmMain w(testCatalogue());
            w.ListBox()->setCurrentRow(1);
            QCOMPARE(w.CurrentPage(), w.Group(1));
            auto* derived = w.Pages().PageByClass<TfmDerivedPage>();
            derived->edtText->setText(QStringLiteral("в ФН сервисе"));
            // Both pages are edited in another group than the one shown at the end, so their
            // values come back without the page being current.
            derived->cbKind->setCurrentIndex(4);
            w.ListBox()->setCurrentRow(0);
            w.SetTab(1);
            w.Pages().PageByClass<TfmTestPage>()->seCount->setValue(17);
            w.setGeometry(50, 60, 900, 640);
        }
        QVERIFY(OpenParamSettings()->contains(
            QStringLiteral("fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmDerivedPage.edtText")));
        TfmMain w(testCatalogue());
        QCOMPARE(w.ListBox()->currentRow(), 0);
        QCOMPARE(w.GetTabIndex(), 1);
        QCOMPARE(w.Pages().PageByClass<TfmDerivedPage>()->edtText->text(), QStringLiteral("в ФН сервисе"));
        QCOMPARE(w.Pages().PageByClass<TfmDerivedPage>()->cbKind->currentIndex(), 4);
        QCOMPARE(w.Pages().PageByClass<TfmTestPage>()->seCount->value(), 17);
        // Only the size is compared, not the position.
        QCOMPARE(w.geometry().size(), QSize(900, 640));
    }

    void storedIndexesOutOfRange()
    {
        auto s = OpenParamSettings();
        // PageIndex 12 is past the last group, index 11, and TabIndex 5 is past group 0's two
        // tabs.
        s->setValue(QStringLiteral("PageIndex"), 12);
        s->setValue(QStringLiteral("TabIndex"), 5);
        s->sync();
        TfmMain w(testCatalogue());
        // An out-of-range group index falls back to the first group.
        QCOMPARE(w.ListBox()->currentRow(), 0);
        QCOMPARE(w.CurrentPage(), w.Group(0));
        QCOMPARE(w.GetTabIndex(), 0); // an index past the tabs leaves the active tab alone
    }

    // The stored password text reaches the driver as the window starts.
    void storedPasswordIsTheDriversAgain()
    {
        Driver().setPassword(30);
        auto s = OpenParamSettings();
        // The password field is stored under this key as text.
        s->setValue(QStringLiteral("fmMain.pnlInfo.edtPassword"), QStringLiteral("1"));
        s->sync();
        TfmMain w(testCatalogue());
        QCOMPARE(Driver().Password(), 1);
        QCOMPARE(edit(w, "edtPassword")->text(), QStringLiteral("1"));
        Driver().setPassword(30);
    }

    // A stored password that is not a number does not stop the window half-way.
    void storedPasswordNotANumber()
    {
        Driver().setPassword(30);
        auto s = OpenParamSettings();
        s->setValue(QStringLiteral("fmMain.pnlInfo.edtPassword"), QStringLiteral("abc"));
        s->sync();
        TfmMain w(testCatalogue());
        // A stored text that is not a number leaves the driver's password at 30, and the field
        // shows that value.
        QCOMPARE(edit(w, "edtPassword")->text(), QStringLiteral("30"));
        QCOMPARE(Driver().Password(), 30);
        QCOMPARE(w.GroupCount(), 12);
        QVERIFY(errors.isEmpty());
    }

    void pasteChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("number") << "77" << true;
        QTest::newRow("letter inside") << "12a" << false;
        // 1024 characters is the limit; the message is checked only for this too-long row.
        QTest::newRow("1025 digits") << QString(1025, u'1') << false;
    }
    void pasteChecks()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        bool passed = true;
        try {
            // CheckPasteText refuses bad text by throwing.
            TPasswordEdit::CheckPasteText(text);
        } catch (const std::exception& e) {
            passed = false;
            if (text.size() > 1024)
                QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Некорректное значение в поле \"Пароль\""));
        }
        QCOMPARE(passed, ok);
    }

    void typedPasswordReachesTheDriver()
    {
        TfmMain w(testCatalogue());
        auto* e = edit(w, "edtPassword");
        e->clear();
        // keyClicks types each character, so the letter is filtered as it is typed.
        QTest::keyClicks(e, QStringLiteral("1x5"));
        QCOMPARE(e->text(), QStringLiteral("15")); // the letter never got in
        QCOMPARE(Driver().Password(), 15);
        Driver().setPassword(30);
    }

    void switchingGroups()
    {
        TfmMain w(testCatalogue());
        auto* first = w.Pages().PageByClass<TfmTestPage>();
        auto* second = w.Pages().PageByClass<TfmDerivedPage>();
        // Updates are counted from here on, since building the window may already have updated the
        // page.
        const int updatesBefore = second->updates;
        w.ShowPage(w.Group(1));
        // Leaving group 0 tells its page once.
        QCOMPARE(first->leaves, 1);
        QCOMPARE(second->updates, updatesBefore + 1);
        // Showing the group already shown neither leaves nor updates any page.
        w.ShowPage(w.Group(1)); // the group already shown: nothing
        QCOMPARE(second->updates, updatesBefore + 1);
    }
};

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
