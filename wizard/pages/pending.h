#pragma once
// Every page class of the wizard's page table, the real ones and those still standing in.
#include "wizard/pages/datapages.h"
#include "wizard/pages/innpages.h"
#include "wizard/pages/pendingpage.h"
#include "wizard/pages/runpages.h"

class TfmSelectNetType : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmSelectNetType(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Выберите тип подключения к ОФД"), parent) {}
};

class TfmEthernetParams : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmEthernetParams(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Параметры Ethernet"), parent) {}
};

class TfmRNDISParams : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmRNDISParams(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Настройки подключения RNDIS"), parent) {}
};

class TfmWiFiParams : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmWiFiParams(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Настройки подключения WiFi"), parent) {}
};

class TfmCheckRNDIS : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmCheckRNDIS(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Проверка связи по RNDIS"), parent) {}
};

class TfmCheckEthernet : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmCheckEthernet(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Проверка связи по Ethernet"), parent) {}
};

class TfmKKTParamsX5 : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmKKTParamsX5(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Сохранить параметры ФР (X5)"), parent) {}
};

class TfmOpenRegParamsX5 : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmOpenRegParamsX5(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Открыть файл с парметрами (X5)"), parent) {}
};

class TfmRegParamsX5 : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmRegParamsX5(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Параметры регистрации (X5)"), parent) {}
};
