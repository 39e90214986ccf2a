#pragma once
// The pages that check the device, run the job and report its outcome.
#include "wizard/pages/pendingpage.h"

// The base of the three state-check pages (not itself in the page table).
class TfmCheckStatus : public TPendingPage {
    Q_OBJECT
public:
    using TPendingPage::TPendingPage;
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

class TFmCheckStatusBeforeCloseFN : public TfmCheckStatus {
    Q_OBJECT
public:
    explicit TFmCheckStatusBeforeCloseFN(QWidget* parent = nullptr) : TfmCheckStatus(QStringLiteral("Проверка состояния"), parent) {}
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

class TfmCalculationStateReport : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmCalculationStateReport(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Отчет о текущем состоянии расчетов"), parent) {}
};

class TfmBeforeCloseFN : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmBeforeCloseFN(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Закрытие архива ФН"), parent) {}
};

class TfmCloseFN : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmCloseFN(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Закрытие архива ФН"), parent) {}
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
