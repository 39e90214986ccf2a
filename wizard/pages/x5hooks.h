#pragma once
// X5 mode's additions to the result page and the FN-closing page. The pages show their X5
// controls only in X5 mode and only when the X5 part has installed its handlers here.
#include "wizard/controller/regparams.h"

#include <QString>

#include <functional>

class QWidget;

struct TX5RunHooks {
    // "Сохранить в формате X5..." on the result page: the registration report file, from the
    // record as read back after the run.
    std::function<void(QWidget* parent, const TRegParams& p)> SaveRegistrationReport;
    // After a successful FNCloseFiscalMode, with the driver still connected: collects what the
    // closing report file needs.
    std::function<void()> CollectCloseFN;
    // "Сохранить в формате X5..." on the closing page, with the factory code the user typed.
    std::function<void(QWidget* parent, const QString& factoryCode)> SaveCloseFNReport;
};

TX5RunHooks& X5RunHooks();
