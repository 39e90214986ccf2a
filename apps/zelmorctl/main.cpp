// Command-line front end of the driver, for scripts and service work.
#include "apps/zelmorctl/zelmorctl.h"
#include "zelmor/zelmor.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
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
