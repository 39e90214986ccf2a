#pragma once
// The pages that choose the job and collect the registration data: job, client type, factory
// number, format version, OFD parameters, place of installation.
#include "wizard/pages/pendingpage.h"

// The work-type page: already clears the registration data and always leads back to the
// connect page, as the page graph requires.
class TfmSelectWorkType : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmSelectWorkType(QWidget* parent = nullptr);
    void OnShow() override;
};

class TfmSelectClientType : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmSelectClientType(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Выберите тип работы"), parent) {}
};

class TfmEnterSerial : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmEnterSerial(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Введите заводской номер"), parent) {}
};

class TfmFFD : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmFFD(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Версия ФФД"), parent) {}
};

class TfmOFDParams : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmOFDParams(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Настройки ОФД"), parent) {}
};

class TfmUserParams : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmUserParams(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Настройки места установки ККТ"), parent) {}
};
