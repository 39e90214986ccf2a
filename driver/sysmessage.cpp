/*
 * Turns a Qt message or an errno value into its Russian text through zelmor, then passes that text
 * through the "sysmessages" catalogue.
 */
#include "driver/sysmessage.h"
#include "zelmor/sysmessages.h"

#include <QCoreApplication>

namespace {
QString translated(const QString& russian)
{
    // The Russian text itself, in UTF-8, is the catalogue key.
    const QByteArray key = russian.toUtf8();
    return QCoreApplication::translate("sysmessages", key.constData());
}
} // namespace

QString SystemMessage(const QString& Message) { return translated(zelmor::russianSystemMessage(Message)); }

QString SystemErrorMessage(int Errnum) { return translated(zelmor::systemErrorText(Errnum)); }
