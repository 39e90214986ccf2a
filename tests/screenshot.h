#pragma once
// With ZELMOR_SCREENSHOT_DIR set, a page as it looks now, saved for a person to look at; false
// when it could not be saved.
#include <QString>
#include <QWidget>

inline bool screenshot(QWidget* page, const QString& name)
{
    const QString dir = qEnvironmentVariable("ZELMOR_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return true;
    page->resize(900, 640);
    page->show();
    return page->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}
