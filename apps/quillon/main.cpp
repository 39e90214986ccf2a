// The fiscalization wizard.
#include "apps/common/infooptions.h"
#include "driver/uibusy.h"
#include "wizard/shell/mainform.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv)
{
    // The switches are checked on the raw argv before any QApplication exists, so help and version
    // print without a display. The two paths fill %1 and %2 in that order.
    if (const InfoOption info = infoOption(argc, argv); info != InfoOption::None)
        return printInfo(info, QStringLiteral("quillon"),
                         QStringLiteral("Мастер фискализации ККТ: регистрация, перерегистрация, отчёт о состоянии расчётов,\n"
                                        "закрытие ФН и настройка связи с ОФД.\n\n"
                                        "Использование: quillon [--help] [--version] [параметры Qt]\n\n"
                                        "Шаблоны параметров ОФД (XML): %1\n"
                                        "Режим X5: файл X5.ini рядом с программой или в %2")
                             .arg(QStringLiteral("~/.local/share/quillon/Templates/"), QStringLiteral("~/.config/quillon/")));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillon"));
    QApplication::setApplicationVersion(QStringLiteral(BRENTA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quillon"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("brenta")));
    // The wizard speaks Russian: Qt's own buttons ("OK", "Cancel") too.
    QTranslator qt;
    // The translator sits on main's stack so it outlives the event loop. If qtbase_ru is not
    // found, Qt's own buttons keep their built-in texts.
    if (qt.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qt);
    TfmMain window;
    // From here on no driver call freezes the window.
    TUiBusy::Install(window.BusyPresenter());
    window.show();
    const int rc = app.exec();
    // Uninstall comes after the event loop ends and before the window is destroyed at the end of
    // main.
    TUiBusy::Uninstall();
    return rc;
}
