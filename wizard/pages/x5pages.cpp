/*
 * Provides three wizard pages. TfmKKTParamsX5 saves a file with the typed factory code and automat
 * number plus serials and model read from the device. TfmOpenRegParamsX5 asks for the chain's
 * registration file, parses it into the controller's RegParams and adds the FN and register
 * serials. TfmRegParamsX5 takes the cashier, INN, tax office site, sender e-mail, format and
 * reason into RegParams. Local helpers add label-and-field rows to a grid and centre it above a
 * note. Each Next calls GoOn only after its checks, device reads and file work.
 */
#include "wizard/pages/x5pages.h"
#include "protocol/innrnm.h"
#include "shell/memofile.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/regdatarules.h"
#include "wizard/report/reportfiles.h"
#include "wizard/shell/guard.h"
#include "zelmor/zelmor.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

// TfmRegParamsX5 proposes this as the default sender's e-mail.
QString X5SenderEmail() { return QStringLiteral("noreply@x5.ru"); }

namespace {

QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblNote"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// Each call adds a row below those already in the grid, so call order is row order. The label is
// the edit's buddy.
QLineEdit* addEdit(QGridLayout* grid, QWidget* parent, const QString& caption, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(320);
    auto* label = new QLabel(caption, parent);
    label->setBuddy(edit);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

// Works like addEdit, and starts on row 0. labelOut, when given, receives the label so the caller
// can hide it with the combo.
QComboBox* addCombo(QGridLayout* grid, QWidget* parent, const QString& caption, const char* name, const QStringList& rows, QLabel** labelOut = nullptr)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(rows);
    combo->setCurrentIndex(0);
    auto* label = new QLabel(caption, parent);
    label->setBuddy(combo);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    // Left alignment keeps the combo at its own width instead of filling the column.
    grid->addWidget(combo, row, 1, Qt::AlignLeft);
    if (labelOut)
        *labelOut = label;
    return combo;
}

// The fields on top, the note below them, centred on the page.
void layOut(QWidget* page, QGridLayout* grid, QLabel* text)
{
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addLayout(grid);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(40, 20, 40, 10);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addSpacing(24);
    layout->addWidget(text);
    layout->addStretch(2);
}

// The chain's file, read whole: only a regular file, and only as large as such a file can be.
QByteArray readChainFile(const QString& path)
{
    // isFile turns away directories and other non-regular paths before any open is tried.
    const QFileInfo info(path);
    if (!info.isFile())
        RaiseError(QStringLiteral("Не удалось открыть файл \"%1\": это не обычный файл").arg(QDir::toNativeSeparators(path)));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        RaiseError(QStringLiteral("Не удалось открыть файл \"%1\": %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    // At most X5MaxFileSize + 1 bytes are read, so a longer file comes back one byte over the
    // limit rather than in full.
    const QByteArray data = f.read(X5MaxFileSize + 1);
    if (f.error() != QFileDevice::NoError)
        RaiseError(QStringLiteral("Не удалось прочитать файл \"%1\": %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    return data;
}

} // namespace

// ---- TfmKKTParamsX5 ----

TfmKKTParamsX5::TfmKKTParamsX5(QWidget* parent) : TParamPage(QStringLiteral("Сохранить параметры ФР (X5)"), parent)
{
    setObjectName(QStringLiteral("fmKKTParamsX5"));
    auto* grid = new QGridLayout;
    // The factory code and automat number are saved as typed, without trimming.
    edtFactoryCode = addEdit(grid, this, QStringLiteral("Код завода:"), "edtFactoryCode");
    edtAutomatNumber = addEdit(grid, this, QStringLiteral("Номер автомата:"), "edtAutomatNumber");
    edtAutomatNumber->setMaxLength(20);
    cbbModelFN = addCombo(grid, this, QStringLiteral("Модель ФН:"), "cbbModelFN", {QStringLiteral("1.0"), QStringLiteral("1.05"), QStringLiteral("1.1")});
    layOut(this, grid, note(QStringLiteral("Нажмите \"Далее\", чтобы сохранить параметры ФР"), this));
}

void TfmKKTParamsX5::OnShow()
{
    // Next stays enabled here with no field filled in.
    Controller().EnableNext(true);
    edtFactoryCode->setFocus();
}

void TfmKKTParamsX5::Next()
{
    TController& c = Controller();
    TX5KKTParamsRec r;
    r.FactoryCode = edtFactoryCode->text();
    r.AutomatNumber = edtAutomatNumber->text();
    c.RegParams.AutomatNumber = r.AutomatNumber;
    {
        TDisconnectGuard disconnect;
        TDriver& d = Driver();
        // ReadSerialNumber and FNGetSerial both leave their result in SerialNumber(), so each
        // value must be taken right after its own call, in this order.
        Check(d.ReadSerialNumber());
        r.KKTSerial = d.SerialNumber();
        Check(d.GetDeviceMetrics());
        r.KKTModel = d.UDescription();
        r.KKTModelNumber = QString::number(d.UModel());
        Check(d.FNGetSerial());
        r.FNSerial = d.SerialNumber();
    }
    c.RegParams.X5FactoryCode = r.FactoryCode;
    // The combo row picks the FN model written into the file.
    r.FNModel = X5FNModel(cbbModelFN->currentIndex());
    // The file name is built from the register's serial, the factory code and the current time.
    SaveX5FileOrAbort(this, X5KKTParamsLines(r), X5FileName(X5KKTParams, r.KKTSerial, r.FactoryCode, QDateTime::currentDateTime()));
    c.GoOn(this);
}

// ---- TfmOpenRegParamsX5 ----

TfmOpenRegParamsX5::TfmOpenRegParamsX5(QWidget* parent) : TParamPage(QStringLiteral("Открыть файл с параметрами (X5)"), parent)
{
    setObjectName(QStringLiteral("fmOpenRegParamsX5"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(note(QStringLiteral("Нажмите \"Далее\", чтобы выбрать файл с параметрами регистрации"), this));
    layout->addStretch(2);
}

void TfmOpenRegParamsX5::OnShow() { Controller().EnableNext(true); }

// A double-click on the page acts like pressing Next. Accepting the event keeps it from reaching
// the parent.
void TfmOpenRegParamsX5::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    Controller().Next();
}

void TfmOpenRegParamsX5::Next()
{
    // An empty path means the dialog was cancelled, and the step is aborted without an error
    // message.
    const QString path = AskOpenFileName(this, ReportFolder());
    if (path.isEmpty())
        throw EAbort();
    TController& c = Controller();
    // X5ReadRegParams fills RegParams and returns an empty string on success; any other text is
    // shown as the error.
    const QString error = X5ReadRegParams(readChainFile(path), c.RegParams);
    if (!error.isEmpty())
        RaiseError(error);
    TDisconnectGuard disconnect;
    TDriver& d = Driver();
    // The same order rule as in TfmKKTParamsX5 applies: each SerialNumber() is read right after
    // its own call.
    Check(d.FNGetSerial());
    c.RegParams.FNSerial = d.SerialNumber();
    Check(d.ReadSerialNumber());
    c.RegParams.KKTSerial = d.SerialNumber();
    c.GoOn(this);
}

// ---- TfmRegParamsX5 ----

TfmRegParamsX5::TfmRegParamsX5(QWidget* parent) : TParamPage(QStringLiteral("Параметры регистрации (X5)"), parent)
{
    setObjectName(QStringLiteral("fmRegParamsX5"));
    auto* grid = new QGridLayout;
    edtCashierName = addEdit(grid, this, QStringLiteral("ФИО кассира:"), "edtCashierName");
    edtCashierPosition = addEdit(grid, this, QStringLiteral("Должность кассира:"), "edtCashierPosition");
    edtCashierINN = addEdit(grid, this, QStringLiteral("ИНН кассира:"), "edtCashierINN");
    // An INN has at most 12 characters.
    edtCashierINN->setMaxLength(12);
    edtFNSSite = addEdit(grid, this, QStringLiteral("Сайт ФНС:"), "edtFNSSite");
    // Both defaults are proposed and can be edited.
    edtFNSSite->setText(DefaultTaxOfficeURL());
    edtSenderEmail = addEdit(grid, this, QStringLiteral("Адрес отправителя:"), "edtSenderEmail");
    edtSenderEmail->setText(X5SenderEmail());
    cbbFFD = addCombo(grid, this, QStringLiteral("Версия ФФД:"), "cbbFFD",
                      {QStringLiteral("1.0"), QStringLiteral("1.0 beta"), QStringLiteral("1.05"), QStringLiteral("1.1")});
    cbbReasonCode = addCombo(grid, this, QStringLiteral("Причина перерегистрации:"), "cbbReasonCode",
                             {QStringLiteral("Замена ОФД"), QStringLiteral("Изменение реквизитов"), QStringLiteral("Изменение настроек ККТ")},
                             &lblReasonCode);
    lblReasonCode->setObjectName(QStringLiteral("lblReasonCode"));
    // The cashier's name and position make one line of 64 characters on the register.
    edtCashierName->setMaxLength(64);
    edtCashierPosition->setMaxLength(63);
    layOut(this, grid, note(QStringLiteral("Нажмите \"Далее\""), this));
}

void TfmRegParamsX5::OnShow()
{
    const TRegParams& p = Controller().RegParams;
    // The reason applies only to a re-registration that keeps its FN, matching how the
    // registration slip shows it.
    const bool reason = !p.FirstTime && !p.NewFN;
    lblReasonCode->setVisible(reason);
    cbbReasonCode->setVisible(reason);
    Controller().EnableNext(true);
    edtCashierName->setFocus();
}

void TfmRegParamsX5::Next()
{
    const QString name = edtCashierName->text().trimmed();
    const QString position = edtCashierPosition->text().trimmed();
    const QString inn = edtCashierINN->text().trimmed();
    // Name and position are required; the INN may stay blank.
    if (name.isEmpty()) {
        edtCashierName->setFocus();
        RaiseError(QStringLiteral("Введите ФИО кассира!"));
    }
    if (position.isEmpty()) {
        edtCashierPosition->setFocus();
        RaiseError(QStringLiteral("Введите должность кассира!"));
    }
    if (!inn.isEmpty() && !IsValidINN(inn)) {
        edtCashierINN->setFocus();
        RaiseError(QStringLiteral("Некорректный ИНН кассира!"));
    }
    TController& c = Controller();
    TRegParams& p = c.RegParams;
    // Position first, then one space, then the name; for example "Position" and "Name" give
    // "Position Name".
    p.Cashier = position + u' ' + name;
    p.CashierINN = inn;
    p.TaxOfficeURL = edtFNSSite->text().trimmed();
    p.SenderEmail = edtSenderEmail->text().trimmed();
    // The row order here differs from FFDText's codes (row 0 is "1.0" and row 1 is "1.0 beta"), so
    // X5FFDCodeOfRow maps row to code.
    p.FFD = X5FFDCodeOfRow(cbbFFD->currentIndex());
    // Row 0, 1 or 2 becomes reason code 2, 3 or 4.
    p.ReasonCode = cbbReasonCode->currentIndex() + 2;
    c.GoOn(this);
}
