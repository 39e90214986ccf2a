#pragma once
// The error texts of the operating system and of Qt (a file that cannot be opened, a refused
// connection) in the program's language: Russian, the language of the programs' own texts, or
// what the program's catalogue makes of that (context "sysmessages"). For both programs.
#include <QString>

QString SystemMessage(const QString& Message);
// strerror(Errnum), the same way.
QString SystemErrorMessage(int Errnum);
