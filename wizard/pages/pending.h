#pragma once
// Every page class of the wizard's page table, the real ones and those still standing in.
#include "wizard/pages/datapages.h"
#include "wizard/pages/innpages.h"
#include "wizard/pages/netpages.h"
#include "wizard/pages/pendingpage.h"
#include "wizard/pages/runpages.h"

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
