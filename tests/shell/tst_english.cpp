// With locale.ini set to EN the shell's texts come from the English catalogue.
#include "shell/language.h"
#include "shell/mainwindow.h"
#include "testenv.h"

#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QtTest>

class TstEnglish : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        // The language is set before the translations are installed from the locale folder under
        // the directory named by ZELMOR_TEST_BIN; the test stops if that install reports failure.
        SetLanguage(QStringLiteral("EN"));
        QVERIFY(InstallTranslations(*QCoreApplication::instance(), qEnvironmentVariable("ZELMOR_TEST_BIN") + QStringLiteral("/locale")));
    }

    void menusAndGroups()
    {
        QCOMPARE(GetLanguage(), QStringLiteral("EN"));
        // Group titles are given in Russian; the list numbers each one from 01 with two leading
        // blanks, and the third title comes back exactly as given.
        TfmMain w({{"Состояние", true, {}}, {"Печать графики", true, {}}, {"Vov Eradodi", false, {}}});
        QCOMPARE(w.ListBox()->item(0)->text(), QStringLiteral("  01. Status"));
        QCOMPARE(w.ListBox()->item(1)->text(), QStringLiteral("  02. Graphics printing"));
        QCOMPARE(w.ListBox()->item(2)->text(), QStringLiteral("  03. Vov Eradodi"));
        QStringList menus;
        for (QAction* a : w.findChild<QMenuBar*>()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{"File", "Language", "Help"}));
        // Only the start of the caption is compared, and that start keeps its Russian words after
        // the translated ones.
        QVERIFY(TfmMain::GetDefCaption().startsWith(QStringLiteral("Driver test кассовой техники")));
    }
};

QTEST_MAIN(TstEnglish)
#include "tst_english.moc"
