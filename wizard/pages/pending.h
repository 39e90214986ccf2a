#pragma once
// Pages of the wizard whose work comes with later parts of the program. Each stands in the page
// table under its own class, so navigation by class already holds; it tells the user that the
// step is not available yet and does not go forward.
#include "wizard/shell/parampage.h"

class TPendingPage : public TParamPage {
    Q_OBJECT
public:
    explicit TPendingPage(const QString& caption, QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;
};

// The work-type page: already clears the registration data and always leads back to the
// connect page, as the page graph requires.
class TfmSelectWorkType : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmSelectWorkType(QWidget* parent = nullptr);
    void OnShow() override;
};

// The base of the three state-check pages (not itself in the page table).
class TfmCheckStatus : public TPendingPage {
    Q_OBJECT
public:
    using TPendingPage::TPendingPage;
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

class TfmWorkMode : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmWorkMode(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Тип налогообложения и режим работы ККТ"), parent) {}
};

class TfmINN : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmINN(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Введите ИНН и РНМ ККТ"), parent) {}
};

class TfmFiscalizationBefore : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmFiscalizationBefore(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Регистрация ККТ"), parent) {}
};

class TfmFiscalizationInfo : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmFiscalizationInfo(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Печать чека о фискализации"), parent) {}
};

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

class TfmOFDExchangeState : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmOFDExchangeState(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Проверка отправки данных в ОФД"), parent) {}
};

class TfmFinalMessage : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmFinalMessage(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Завершение"), parent) {}
};

class TfmCheckEthernet : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmCheckEthernet(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Проверка связи по Ethernet"), parent) {}
};

class TfmBeforeCloseFN : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmBeforeCloseFN(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Закрытие архива ФН"), parent) {}
};

class TfmFFD : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmFFD(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Версия ФФД"), parent) {}
};

class TfmCloseFN : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmCloseFN(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Закрытие архива ФН"), parent) {}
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

class TFmCheckStatusBeforeCloseFN : public TfmCheckStatus {
    Q_OBJECT
public:
    explicit TFmCheckStatusBeforeCloseFN(QWidget* parent = nullptr) : TfmCheckStatus(QStringLiteral("Проверка состояния"), parent) {}
};

class TfmRegParamsX5 : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmRegParamsX5(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Параметры регистрации (X5)"), parent) {}
};

class TfmCalculationStateReport : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmCalculationStateReport(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Отчет о текущем состоянии расчетов"), parent) {}
};

class TFmCheckStatusBeforeRegistration : public TfmCheckStatus {
    Q_OBJECT
public:
    explicit TFmCheckStatusBeforeRegistration(QWidget* parent = nullptr) : TfmCheckStatus(QStringLiteral("Проверка состояния"), parent) {}
};

class TFmCheckStatusBeforeReRegistration : public TfmCheckStatus {
    Q_OBJECT
public:
    explicit TFmCheckStatusBeforeReRegistration(QWidget* parent = nullptr) : TfmCheckStatus(QStringLiteral("Проверка состояния"), parent) {}
};
