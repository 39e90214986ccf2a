/*
 * Checks the register before a firmware update and warns the user about each risk it finds. It
 * then passes the chosen method index and file name to the driver and starts the update.
 * UpdateFirmware asks its questions in a fixed order: first the connection, judged from the
 * status's port and, for port 3, a table read; then the FN version; then the shift. Declining any
 * question ends the handler before anything is sent. After the start, a 300 ms timer copies the
 * driver's status into the read-only field until TimerTick sees a status other than 1.
 */
#include "pages/service/firmwareupdate.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/operation.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>


using namespace receiptform;

namespace {

// Every text goes through the "brentatest" translation context, so the Russian source string is
// the lookup key.
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

QString lines(const QStringList& texts) { return texts.join(QStringLiteral("\r\n")); }

} // namespace

namespace fwupdate {

bool IsFNCompatibleToFFD12(const QString& Version)
{
    return Version.contains(QStringLiteral("fn 1.2"), Qt::CaseSensitive) || Version.contains(QStringLiteral("fn_v_1_2"), Qt::CaseSensitive);
}

QString PortQuestion(int PortNumber, int TableResult, qlonglong TableValue)
{
    if (PortNumber == 0)
        return lines({tr_("Данный тип подключения не поддерживает прошивку по dfu."), tr_("Выберите xmodem или подключите аппарат по USB."),
                      tr_("Все равно продолжить?")});
    // Any port but 0 and 3 gets an empty string, so UpdateFirmware asks nothing about the
    // connection.
    if (PortNumber != 3)
        return {};
    // For port 3 the table read decides. A positive result, or a zero result with a non-zero
    // value, gives the MicroUSB or memory card text. Anything else gives the text that names the
    // SD-card menu first. For example, (3, 0, 5) gives the first text and (3, 0, 0) the second.
    if (TableResult > 0 || (TableResult == 0 && TableValue != 0))
        return lines({tr_("Данный тип подключения не поддерживает прошивку по dfu."), tr_("Следует подключиться к УМ напрямую по MicroUSB"),
                      tr_("или установите карту памяти"), tr_("и прошейте через меню \"10. Сервис - SD-Карта\"."), tr_("Все равно продолжить?")});
    return lines({tr_("Данный тип подключения не поддерживает прошивку по dfu."), tr_("Прошейте через меню \"10. Сервис - SD-Карта"),
                  tr_("или подключите напрямую к УМ кабель MicroUSB"), tr_("Все равно продолжить?")});
}

QString FNVersionQuestion()
{
    return lines({tr_("Установленная в ККТ версия ФН скорее всего"), tr_("несовместима c прошивкой для ФФД 1.2."), tr_("Если вы пытаетесь установить прошивку "),
                  tr_("для ФФД 1.2, то это может привести к "), tr_("блокировке ККТ."), tr_("Вы уверены, что хотите продолжить?")});
}

QString ShiftQuestion() { return tr_("Смена не закрыта. Продолжить?"); }

} // namespace fwupdate

using namespace fwupdate;

TfmFirmwareUpdate::TfmFirmwareUpdate(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFirmwareUpdate"));
    setWindowTitle(tr_("Прошивка"));
    edtFileName = edit(this, "edtFileName", QString(), 100, QStringLiteral("FileName"));
    auto* btnSelectFile = button(this, "btnSelectFile", QStringLiteral("..."), QString());
    btnSelectFile->setMaximumWidth(40);
    cbUpdateMethod = named(new QComboBox(this), "cbUpdateMethod");
    // The item index is the method code, since UpdateFirmware hands currentIndex() to the driver:
    // 0 is DFU and 1 is XMODEM, so this order must stay.
    cbUpdateMethod->addItems({tr_("DFU (подключение по USB)"), tr_("XMODEM (подключение по RS-232)")});
    cbUpdateMethod->setToolTip(QStringLiteral("UpdateFirmwareMethod"));
    auto* btnUpdate = button(this, "btnUpdateFirmware", tr_("Начать обновление прошивки"), QStringLiteral("UpdateFirmware"));
    auto* btnCancel = button(this, "btnCancelFirmwareUpdate", tr_("Прервать обновление прошивки"), QStringLiteral("CancelFirmwareUpdate"));
    edtFWUpdateStatus = edit(this, "edtFWUpdateStatus", QString(), 100, QStringLiteral("UpdateFirmwareStatus"));
    edtFWUpdateStatus->setReadOnly(true);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(300);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTick(); });

    connect(btnSelectFile, &QPushButton::clicked, this, [this] {
        QFileDialog dlg(this);
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setDefaultSuffix(QStringLiteral("bin"));
        dlg.setNameFilters({QStringLiteral("*.bin"), QStringLiteral("*.*")});
        // With a file already chosen, the dialog opens in its folder with it selected. With the
        // field empty, the dialog keeps its default directory.
        const QFileInfo current(edtFileName->text());
        if (!edtFileName->text().isEmpty()) {
            dlg.setDirectory(current.absolutePath());
            dlg.selectFile(current.fileName());
        }
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            edtFileName->setText(dlg.selectedFiles().first());
    });
    ConnectOperation(btnUpdate, this, [this] { UpdateFirmware(); });
    // The timer goes on polling: the next status other than 1 stops it.
    ConnectOperation(btnCancel, this, [] { Driver().CancelFirmwareUpdate(); });

    auto* grid = new QGridLayout;
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edtFileName, 1);
    fileRow->addWidget(btnSelectFile);
    addRow(grid, 0, tr_("Файл прошивки:"), edtFileName);
    grid->addLayout(fileRow, 0, 1);
    addRow(grid, 1, tr_("Метод обновления прошивки:"), cbUpdateMethod);
    addRow(grid, 2, tr_("Состояние обновления:"), edtFWUpdateStatus);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnUpdate);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    auto* body = new QVBoxLayout;
    body->addLayout(grid);
    body->addLayout(buttons);
    body->addStretch(1);
    setBody(this, body);
}

bool TfmFirmwareUpdate::Confirm(const QString& Text)
{
    // Cancel is the default button, so pressing Enter declines; only Ok returns true.
    QMessageBox box(QMessageBox::Warning, tr_("Внимание!"), Text, QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void TfmFirmwareUpdate::UpdateFirmware()
{
    TDriver& D = Driver();
    // Negative: no link, the handler ends; positive: the register tells nothing, no question.
    int rc = D.GetECRStatus();
    if (rc < 0)
        Check(rc);
    // The connection question is asked only when the status call returned 0.
    if (rc == 0) {
        const int port = D.PortNumber();
        int tableResult = 0;
        qlonglong tableValue = 0;
        // Only port 3 needs the table read; for other ports both values stay 0, and PortQuestion
        // ignores them. A negative read ends the handler the same way a negative status does.
        if (port == 3) {
            D.setTableNumber(14);
            D.setRowNumber(1);
            D.setFieldNumber(1);
            tableResult = D.ReadTable();
            if (tableResult < 0)
                Check(tableResult);
            tableValue = D.ValueOfFieldInteger();
        }
        const QString question = PortQuestion(port, tableResult, tableValue);
        if (!question.isEmpty() && !Confirm(question))
            return;
    }
    // The same rule holds for the FN. A negative result ends the handler, a positive one skips the
    // version question, and 0 lets the version text decide.
    rc = D.FNGetVersion();
    if (rc < 0)
        Check(rc);
    if (rc == 0 && !IsFNCompatibleToFFD12(D.FNSoftVersion()) && !Confirm(FNVersionQuestion()))
        return;
    // The status is read again so that ECRMode is current; any mode other than 4 brings the shift
    // question.
    rc = D.GetECRStatus();
    if (rc < 0)
        Check(rc);
    if (rc == 0 && D.ECRMode() != 4 && !Confirm(ShiftQuestion()))
        return;
    // The method and file reach the driver only after every question is passed. The result of
    // UpdateFirmware is not read, so the timer starts either way and shows whatever the driver
    // reports.
    D.setUpdateFirmwareMethod(cbUpdateMethod->currentIndex());
    D.setFileName(edtFileName->text());
    D.UpdateFirmware();
    Timer->start();
}

void TfmFirmwareUpdate::TimerTick()
{
    TDriver& D = Driver();
    const int status = D.UpdateFirmwareStatus();
    // Shown as code and message, e.g. "1, <message>". Status 1 keeps the polling going; any other
    // status stops the timer.
    edtFWUpdateStatus->setText(QStringLiteral("%1, %2").arg(status).arg(D.UpdateFirmwareStatusMessage()));
    if (status != 1)
        Timer->stop();
}
