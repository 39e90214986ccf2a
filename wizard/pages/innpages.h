#pragma once
// The taxpayer-number and work-mode pages.
#include "wizard/pages/pendingpage.h"

class TfmINN : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmINN(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Введите ИНН и РНМ ККТ"), parent) {}
};

class TfmWorkMode : public TPendingPage {
    Q_OBJECT
public:
    explicit TfmWorkMode(QWidget* parent = nullptr) : TPendingPage(QStringLiteral("Тип налогообложения и режим работы ККТ"), parent) {}
};
