// The fiscalization wizard.
#include "wizard/shell/mainform.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillon"));
    // The wizard speaks Russian: Qt's own buttons ("OK", "Cancel") too.
    QTranslator qt;
    if (qt.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qt);
    TfmMain window;
    window.show();
    return app.exec();
}
