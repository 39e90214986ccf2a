// The driver test bench.
#include "apps/brentatest/catalogue.h"
#include "apps/common/infooptions.h"
#include "driver/uibusy.h"
#include "pages/fn/reasoncodes.h"
#include "pages/print/expayments.h"
#include "shell/controlparams.h"
#include "shell/language.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QIcon>

#include <memory>

int main(int argc, char** argv)
{
    if (const InfoOption info = infoOption(argc, argv); info != InfoOption::None) {
        // The help speaks the program's language, from the same catalogues as its window.
        QCoreApplication core(argc, argv);
        InstallTranslations(core);
        return printInfo(info, QStringLiteral("brentatest"),
                         QCoreApplication::translate("brentatest", "Тест драйвера кассовой техники: страницы проверки драйвера и ККТ.") +
                             QStringLiteral("\n\n") + QCoreApplication::translate("brentatest", "Использование: brentatest [--help] [--version] [параметры Qt]") +
                             QStringLiteral("\n\n") +
                             QCoreApplication::translate("brentatest", "Язык окна (RU или EN) хранится в %1.").arg(LocaleIniPath()));
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brentatest"));
    QApplication::setOrganizationName(QStringLiteral("Ulmar"));
    QApplication::setApplicationVersion(QStringLiteral(BRENTA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("brentatest"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("brenta")));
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
        // From here on no driver call freezes the window.
        TUiBusy::Install(main.BusyPresenter());
        main.show();
        rc = app.exec();
        TUiBusy::Uninstall();
        // Dialogs save before the main window and the driver go.
        exPayments.reset();
        exPayments2.reset();
        SaveFormParams(reasonCodes.get());
        SetReasonCodesDialog(nullptr);
        reasonCodes.reset();
    }
    return rc;
}
