#pragma once
// With ZELMOR_SCREENSHOT_DIR set, a page as it looks now, saved for a person to look at.
#include <QString>
#include <QWidget>
#include <QtTest>

inline void screenshot(QWidget* page, const char* name)
{
    const QString dir = qEnvironmentVariable("ZELMOR_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    page->resize(900, 640);
    page->show();
    QVERIFY(page->grab().save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png")));
}
