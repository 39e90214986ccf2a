// The fiscalization wizard.
#include "wizard/shell/mainform.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillon"));
    TfmMain window;
    window.show();
    return app.exec();
}
