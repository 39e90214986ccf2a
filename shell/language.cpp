#include "shell/language.h"
#include "zelmor/driversettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

QString LocaleIniPath() { return QDir(zelmor::userDataPath()).filePath(QStringLiteral("locale.ini")); }

QString GetLanguage()
{
    static const QString lang = [] {
        if (!QFile::exists(LocaleIniPath()))
            return QStringLiteral("RU");
        QSettings s(LocaleIniPath(), QSettings::IniFormat);
        const QString v = s.value(QStringLiteral("Locale/Lang"), QStringLiteral("RU")).toString().trimmed().toUpper();
        return v == u"EN" ? v : QStringLiteral("RU");
    }();
    return lang;
}

void SetLanguage(const QString& Lang)
{
    QSettings s(LocaleIniPath(), QSettings::IniFormat);
    s.setValue(QStringLiteral("Locale/Lang"), Lang);
    s.sync();
}

QString LocaleDir()
{
    // "locale" beside the program in the build tree; once installed, the catalogues are under
    // share/ of the same prefix (and /usr/bin/locale is a program, not a folder).
    const QDir bin(QCoreApplication::applicationDirPath());
    if (QFileInfo(bin.filePath(QStringLiteral("locale"))).isDir())
        return bin.filePath(QStringLiteral("locale"));
    return QDir::cleanPath(bin.filePath(QStringLiteral(BRENTA_LOCALE_FROM_BIN)));
}

bool InstallTranslations(QCoreApplication& app, const QString& localeDir)
{
    // Qt's own texts (standard buttons, context menus) in the program's language.
    auto* qt = new QTranslator(&app);
    const QString qtName = GetLanguage() == u"EN" ? QStringLiteral("qtbase_en") : QStringLiteral("qtbase_ru");
    if (qt->load(qtName, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
    else
        delete qt;
    if (GetLanguage() != u"EN")
        return false;
    auto* own = new QTranslator(&app);
    if (!own->load(QStringLiteral("brentatest_en"), localeDir)) {
        delete own;
        return false;
    }
    app.installTranslator(own);
    return true;
}
