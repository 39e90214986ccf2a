// The window as it first opens: every built page of the program's catalogue shows whole, without
// scrolling, and its memo keeps room for the results.
#include "apps/brentatest/catalogue.h"
#include "shell/mainwindow.h"
#include "shell/page.h"
#include "shell/controlparams.h"
#include "testenv.h"

#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

class TstDefaultSize : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        // The font the program sets for its forms.
        QFont font = QApplication::font();
        font.setPointSize(8);
        QApplication::setFont(font);
        OpenParamSettings()->remove(QString()); // the default size, not a stored one
    }

    void windowGrowsWithTheFont()
    {
        QFont small = QApplication::font();
        small.setPixelSize(11);
        QFont large = small;
        large.setPixelSize(22);
        QVERIFY(TfmMain::FontScale(large) > 1.5 * TfmMain::FontScale(small));
        // Our font is wider than the one the sizes were laid out for.
        QVERIFY(TfmMain::FontScale(QApplication::font()) > 1);
    }

    void everyBuiltPageFits()
    {
        TfmMain w(BrentatestCatalogue());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // No page made the window grow past its default size to find room.
        const double scale = TfmMain::FontScale(w.font());
        const QSize defaultSize(qRound(745 * scale), qRound(510 * scale) + w.findChild<QMenuBar*>()->sizeHint().height());
        QVERIFY2(w.size() == defaultSize && w.minimumSizeHint().height() <= defaultSize.height()
                     && w.minimumSizeHint().width() <= defaultSize.width(),
                 qPrintable(QStringLiteral("default %1x%2, window %3x%4, needs %5x%6")
                                .arg(defaultSize.width()).arg(defaultSize.height()).arg(w.width()).arg(w.height())
                                .arg(w.minimumSizeHint().width()).arg(w.minimumSizeHint().height())));
        int pagesSeen = 0;
        for (int g = 0; g < w.GroupCount(); ++g) {
            w.ListBox()->setCurrentRow(g);
            QTabWidget* tabs = w.Group(g)->PageControl();
            for (int t = 0; t < tabs->count(); ++t) {
                tabs->setCurrentIndex(t);
                QCoreApplication::processEvents();
                TPage* page = w.Group(g)->PageAt(t);
                const QString name = page->objectName();
                QVERIFY2(page->isVisible(), qPrintable(name));
                const QSize need = page->minimumSizeHint();
                QVERIFY2(need.width() <= page->width() && need.height() <= page->height(),
                         qPrintable(QStringLiteral("%1 needs %2x%3, has %4x%5")
                                        .arg(name).arg(need.width()).arg(need.height()).arg(page->width()).arg(page->height())));
                for (QScrollArea* area : page->findChildren<QScrollArea*>())
                    QVERIFY2(!area->verticalScrollBar()->isVisible() && !area->horizontalScrollBar()->isVisible(), qPrintable(name));
                // Every control lies inside the page.
                for (QWidget* c : page->findChildren<QWidget*>()) {
                    if (!c->isVisible() || c->isWindow())
                        continue;
                    const QRect r(c->mapTo(page, QPoint(0, 0)), c->size());
                    QVERIFY2(page->rect().contains(r), qPrintable(name + u' ' + c->objectName() + u' ' + c->metaObject()->className()));
                }
                // The memo keeps room for a few lines.
                if (auto* memo = page->findChild<QPlainTextEdit*>(QStringLiteral("Memo")))
                    QVERIFY2(memo->viewport()->height() >= 3 * memo->fontMetrics().lineSpacing(),
                             qPrintable(QStringLiteral("%1: memo %2 high").arg(name).arg(memo->viewport()->height())));
                ++pagesSeen;
            }
        }
        QVERIFY(pagesSeen >= 4);
    }
};

QTEST_MAIN(TstDefaultSize)
#include "tst_defaultsize.moc"
