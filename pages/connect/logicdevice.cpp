/*
 * Edits the driver's logical devices through a form whose fields mirror the driver's LD
 * properties, next to a column of buttons that each call one driver method. Run is the shared
 * path. It can send the number box and the other fields to the driver, then calls the method
 * through a member pointer. It can then copy the driver's values back into the form, and only
 * after that checks the result, so the form shows what the driver holds even after a failure. The
 * combo boxes hold positions: the port item is the port number minus one, and the baud-rate item
 * is the driver's value as it is.
 */
#include "pages/connect/logicdevice.h"
#include "pages/connect/controls.h"
#include "driver/untdriver.h"
#include "shell/hostnamedialog.h"
#include "shell/operation.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace connectform;


// A driver value outside the list leaves nothing chosen rather than a wrong item.
void SetIndex(QComboBox* box, int index) { box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1); }

} // namespace

TfmLogicDevice::TfmLogicDevice(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmLogicDevice"));
    setWindowTitle(tr_("ЛУ"));

    edtLDName = named(new QLineEdit(this), "edtLDName", "LDName");
    edtLDName->setMaxLength(MaxTextLength);
    seLDNumber = named(new QSpinBox(this), "seLDNumber", "LDNumber");
    seLDNumber->setRange(0, 1000000);
    // Starts at 1, so the buttons that send a number address device 1 until this is changed.
    seLDNumber->setValue(1);
    seLDIndex = named(new QSpinBox(this), "seLDIndex", "LDIndex");
    seLDIndex->setRange(0, 1000000);
    edtLDCount = named(new QLineEdit(this), "edtLDCount", "LDCount");
    // Read-only, because only ReadFields fills it from the driver.
    edtLDCount->setReadOnly(true);
    cbLDComNumber = named(new QComboBox(this), "cbLDComNumber", "LDComNumber");
    cbLDBaudrate = named(new QComboBox(this), "cbLDBaudrate", "LDBaudrate");
    AddBaudRates(cbLDBaudrate);
    edtLDComputerName = named(new QLineEdit(this), "edtLDComputerName", "LDComputerName");
    edtLDComputerName->setMaxLength(MaxTextLength);
    auto* btnComputerName = named(new QPushButton(QStringLiteral("..."), this), "btnComputerName");
    // A width of 1.5 times the button's own height keeps the "..." button close to square beside
    // the line edit.
    btnComputerName->setFixedWidth(btnComputerName->sizeHint().height() * 3 / 2);
    seLDTimeout = named(new QSpinBox(this), "seLDTimeout", "LDTimeout");
    seLDTimeout->setRange(0, 1000000);
    seLDTimeout->setValue(1);

    auto* grid = new QGridLayout;
    int row = 0;
    // Adds one row and sets the label as its buddy, so the label's shortcut focuses the editor;
    // rows follow the order of the calls.
    auto field = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        grid->addWidget(l, row, 0);
        grid->addWidget(w, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    field(tr_("Название:"), edtLDName);
    field(tr_("Номер:"), seLDNumber);
    field(tr_("Индекс:"), seLDIndex);
    field(tr_("Количество:"), edtLDCount);
    field(tr_("СOM порт:"), cbLDComNumber);
    field(tr_("Скорость:"), cbLDBaudrate);
    field(tr_("Компьютер:"), edtLDComputerName, btnComputerName);
    field(tr_("Таймаут:"), seLDTimeout);
    grid->setColumnMinimumWidth(1, 220);

    auto* buttons = new QVBoxLayout;
    // number sends seLDNumber, write sends the other fields through WriteFields, and readBack
    // refreshes the form after the call; the connected lambda copies all of these by value.
    auto button = [&](const QString& caption, const char* name, const char* hint, bool number, bool write,
                      int (TDriver::*method)(), bool readBack) {
        auto* b = named(new QPushButton(caption, this), name, hint);
        buttons->addWidget(b);
        ConnectOperation(b, this, [=, this] { Run(number, write, method, readBack); });
    };
    // Adding sends the fields without the number, then reads back so the form shows the driver's
    // values after the add.
    button(tr_("Добавить ЛУ"), "btnAddLD", "AddLD", false, true, &TDriver::AddLD, true);
    button(tr_("Удалить ЛУ"), "btnDeleteLD", "DeleteLD", true, false, &TDriver::DeleteLD, true);
    // This is the only button that does not read back, so the form keeps what was typed.
    button(tr_("Установить параметры ЛУ"), "btnSetParamLD", "SetParamLD", true, true, &TDriver::SetParamLD, false);
    button(tr_("Получить параметры ЛУ"), "btnGetParamLD", "GetParamLD", true, false, &TDriver::GetParamLD, true);
    button(tr_("Установить активное ЛУ"), "btnSetActiveLD", "SetActiveLD", true, false, &TDriver::SetActiveLD, true);
    button(tr_("Получить активное ЛУ"), "btnGetActiveLD", "GetActiveLD", false, false, &TDriver::GetActiveLD, true);
    button(tr_("Количество ЛУ"), "btnGetCountLD", "GetCountLD", false, false, &TDriver::GetCountLD, true);
    auto* btnEnumLD = named(new QPushButton(tr_("Перечислить ЛУ"), this), "btnEnumLD", "EnumLD");
    buttons->addWidget(btnEnumLD);
    // Enumeration works by index, not by number: seLDIndex is sent, and the fields are refreshed
    // before the result is checked, just as Run does with readBack.
    ConnectOperation(btnEnumLD, this, [this] {
        Driver().setLDIndex(seLDIndex->value());
        const int rc = Driver().EnumLD();
        ReadFields();
        Check(rc);
    });
    buttons->addStretch(1);

    auto* fields = new QVBoxLayout;
    fields->addLayout(grid);
    fields->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    // Browsing calls no driver method, so it runs under Guarded rather than ConnectOperation.
    connect(btnComputerName, &QPushButton::clicked, this, [this] { Guarded(this, [this] { BrowseComputerName(); }); });
}

void TfmLogicDevice::Initialize()
{
    // Clearing first means repeated Initialize calls do not append the port list twice.
    cbLDComNumber->clear();
    AddComPorts(cbLDComNumber, PortCount);
    cbLDComNumber->setCurrentIndex(0);
    cbLDBaudrate->setCurrentIndex(0);
}

// Sends everything except the number, the index and the count. The port goes as item+1, so item 0
// becomes port 1; with nothing selected, the port goes as 0 and the rate as -1.
void TfmLogicDevice::WriteFields()
{
    TDriver& d = Driver();
    d.setLDName(edtLDName->text());
    d.setLDBaudrate(cbLDBaudrate->currentIndex());
    d.setLDComNumber(cbLDComNumber->currentIndex() + 1);
    d.setLDComputerName(edtLDComputerName->text());
    d.setLDTimeout(seLDTimeout->value());
}

// Reads every field, including the count and the index, which WriteFields never sends.
void TfmLogicDevice::ReadFields()
{
    TDriver& d = Driver();
    edtLDName->setText(d.LDName());
    seLDNumber->setValue(d.LDNumber());
    SetIndex(cbLDComNumber, d.LDComNumber() - 1);
    SetIndex(cbLDBaudrate, d.LDBaudrate());
    edtLDCount->setText(QString::number(d.LDCount()));
    seLDIndex->setValue(d.LDIndex());
    edtLDComputerName->setText(d.LDComputerName());
    seLDTimeout->setValue(d.LDTimeout());
}

void TfmLogicDevice::Run(bool number, bool write, int (TDriver::*method)(), bool readBack)
{
    if (number)
        Driver().setLDNumber(seLDNumber->value());
    if (write)
        WriteFields();
    // Calls the driver method through a member pointer, for example &TDriver::DeleteLD for
    // "Удалить ЛУ".
    const int rc = (Driver().*method)();
    if (readBack)
        ReadFields();
    // Check comes after ReadFields, so a failed call still refreshes the form when readBack is
    // set.
    Check(rc);
}

void TfmLogicDevice::BrowseComputerName()
{
    QString name;
    // The field changes only when the dialog reports a choice; otherwise the old name stays.
    if (BrowseComputer(this, name, tr_("Укажите имя компьютера")))
        edtLDComputerName->setText(name);
}
