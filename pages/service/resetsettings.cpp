/*
 * Three buttons, each bound through ConnectOperation to one driver call: ResetSummary,
 * ResetSettings or InitEEPROM. None asks a question first, and none reads a result on this page.
 */
#include "pages/service/resetsettings.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/operation.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace receiptform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
} // namespace

TfmResetSettings::TfmResetSettings(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmResetSettings"));
    setWindowTitle(tr_("Обнуление"));

    auto* btnSummary = button(this, "btnResetSummary", tr_("Общее гашение"), QStringLiteral("ResetSummary"));
    auto* btnSettings = button(this, "btnResetSettings", tr_("Технологическое обнуление"), QStringLiteral("ResetSettings"));
    auto* btnEEPROM = button(this, "btnInitEEPROM", tr_("Инициализировать EEPROM"), QStringLiteral("InitEEPROM"));
    // The return values of the three calls are not read here; each lambda only makes its call.
    ConnectOperation(btnSummary, this, [] { Driver().ResetSummary(); });
    ConnectOperation(btnSettings, this, [] { Driver().ResetSettings(); });
    ConnectOperation(btnEEPROM, this, [] { Driver().InitEEPROM(); });

    auto* grid = new QGridLayout;
    grid->addWidget(btnSummary, 0, 0);
    grid->addWidget(btnSettings, 1, 0);
    grid->addWidget(btnEEPROM, 2, 0);
    // The note sits only beside the EEPROM button, in column 1. Column 2 stretches, so the buttons
    // keep their width.
    grid->addWidget(new QLabel(tr_("(для Белорусского ФР)"), this), 2, 1);
    grid->setColumnStretch(2, 1);
    auto* body = new QVBoxLayout;
    body->addLayout(grid);
    body->addStretch(1);
    setBody(this, body);
}
