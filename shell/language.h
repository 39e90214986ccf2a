#pragma once
// The program's language: "RU" (the source texts) or "EN", kept in locale.ini of the user data folder.
#include <QString>

class QCoreApplication;

// Read once per process; anything but "RU" or "EN" counts as "RU".
QString GetLanguage();
// Writes the choice for the next start; the language in use does not change.
void SetLanguage(const QString& Lang);
QString LocaleIniPath();
// Where catalogues are looked for: "locale" beside the program, else the installed folder.
QString LocaleDir();
// Loads the program's catalogue ("brentatest_en.qm" in the locale folder beside the program)
// for the current language. Returns false when the language needs none or it is missing.
bool InstallTranslations(QCoreApplication& app, const QString& localeDir = LocaleDir());
