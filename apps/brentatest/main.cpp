// The driver test bench.
#include "apps/brentatest/catalogue.h"
#include "pages/fn/reasoncodes.h"
#include "pages/print/expayments.h"
#include "shell/controlparams.h"
#include "shell/language.h"
#include "shell/mainwindow.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brentatest"));
    QApplication::setOrganizationName(QStringLiteral("Ulmar"));
    InstallTranslations(app);
    // The forms are laid out for a small 8-point sans font.
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);

    int rc;
    {
        TfmMain main(BrentatestCatalogue());
        // The dialogs live as long as the program; they load their values when created.
        auto reasonCodes = std::make_unique<TfmReasonCodes>(&main);
        LoadFormParams(reasonCodes.get());
        SetReasonCodesDialog(reasonCodes.get());
        auto exPayments2 = std::make_unique<TfmExPayments2>(&main);
        auto exPayments = std::make_unique<TfmExPayments>(&main);
        SetExPaymentsDialogs(exPayments.get(), exPayments2.get());
        main.show();
        rc = app.exec();
        // Dialogs save before the main window and the driver go.
        exPayments.reset();
        exPayments2.reset();
        SaveFormParams(reasonCodes.get());
        SetReasonCodesDialog(nullptr);
        reasonCodes.reset();
    }
    return rc;
}
