// Command-line front end of the driver, for scripts and service work.
#include "apps/zelmorctl/zelmorctl.h"
#include "zelmor/zelmor.h"

#include <QApplication>
#include <QCoreApplication>

#include <memory>

int main(int argc, char** argv)
{
    // The driver's own dialogs need a GUI application; everything else runs without a display.
    bool dialogs = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        dialogs = dialogs || a.compare("ShowProperties", Qt::CaseInsensitive) == 0 || a.compare("ShowTablesDlg", Qt::CaseInsensitive) == 0;
    }
    std::unique_ptr<QCoreApplication> app;
    if (dialogs)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QStringList args = app->arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    int status;
    {
        zelmor::Zelmor driver;
        status = zelmor::runZelmorctl(driver, args, out, err);
    }
    out.flush();
    err.flush();
    return status;
}
