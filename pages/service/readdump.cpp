/*
 * Reads a memory area of the register, chosen by device code, either one block at a time by hand
 * or all blocks on a worker thread. StartDownload requests the dump on the GUI thread, resets the
 * shared state and starts the worker. The worker appends each block to FDump under FLock and
 * counts blocks in FReceived, and a 500 ms timer copies that count to the progress bar. The
 * completion is queued back tagged with a generation, and DownloadDone acts once per run. Every
 * button but Stop joins the worker before its own driver calls.
 */
#include "pages/service/readdump.h"
#include "pages/service/dump.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/busy.h"
#include "shell/errorbox.h"
#include "shell/notifythread.h"
#include "shell/operation.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// Each text is only marked for translation here; tr_ translates it when the combo is filled. Code
// becomes the item's data, which every request reads back.
const struct {
    const char* Text;
    int Code;
} DeviceCodes[] = {
    {QT_TRANSLATE_NOOP("brentatest", "00h Стационарная проверка ФП"), 0x00},
    {QT_TRANSLATE_NOOP("brentatest", "01h Накопитель ФП1"), 0x01},
    {QT_TRANSLATE_NOOP("brentatest", "02h Накопитель ФП2"), 0x02},
    {QT_TRANSLATE_NOOP("brentatest", "03h Часы"), 0x03},
    {QT_TRANSLATE_NOOP("brentatest", "04h Энергонезависимая память"), 0x04},
    {QT_TRANSLATE_NOOP("brentatest", "05h Процессор ФП / Память программ ФП"), 0x05},
    {QT_TRANSLATE_NOOP("brentatest", "06h Память программ"), 0x06},
    {QT_TRANSLATE_NOOP("brentatest", "07h Оперативная память"), 0x07},
    {QT_TRANSLATE_NOOP("brentatest", "08h Образ файловой системы"), 0x08},
    {QT_TRANSLATE_NOOP("brentatest", "09h Образ uLinux"), 0x09},
    {QT_TRANSLATE_NOOP("brentatest", "0Ah Исполняемый файл ПО"), 0x0A},
    {QT_TRANSLATE_NOOP("brentatest", "86h Память программ КЯ"), 0x86},
};

// One block as the memo shows it: 16 bytes a line, each as two hex digits and a blank.
QString BlockLines(const QByteArray& Block)
{
    // A 20-byte block gives two lines, the first with 16 entries and the second with 4. Byte 0xAB
    // shows as "AB ". An empty block gives an empty string.
    QStringList lines;
    for (qsizetype at = 0; at < Block.size(); at += 16) {
        QString line;
        for (char b : Block.mid(at, 16))
            line += QStringLiteral("%1 ").arg(quint8(b), 2, 16, QLatin1Char('0')).toUpper();
        lines << line;
    }
    return lines.join(u'\n');
}

QLineEdit* readOnly(QWidget* Parent, const char* Name)
{
    auto* e = named(new QLineEdit(Parent), Name);
    e->setReadOnly(true);
    return e;
}

} // namespace

TfmReadDump::TfmReadDump(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmReadDump"));
    setWindowTitle(tr_("Дамп"));

    cbDeviceCode = named(new QComboBox(this), "cbDeviceCode");
    for (const auto& d : DeviceCodes)
        cbDeviceCode->addItem(tr_(d.Text), d.Code);
    cbDeviceCode->setCurrentIndex(0);
    cbDeviceCode->setToolTip(QStringLiteral("DeviceCode"));

    auto* gbBlocks = named(new QGroupBox(tr_("Поблочный доступ"), this), "gbBlocks");
    auto* btnRequest = button(gbBlocks, "btnDampRequest", tr_("Запрос дампа"), QStringLiteral("DampRequest"));
    auto* btnGetData = button(gbBlocks, "btnGetData", tr_("Получить данные"), QStringLiteral("GetData"));
    auto* btnInterrupt = button(gbBlocks, "btnInterruptDataStream", tr_("Прервать выдачу данных"), QStringLiteral("InterruptDataStream"));
    edtBlockCount = readOnly(gbBlocks, "edtBlockCount");
    edtBlockNumber = readOnly(gbBlocks, "edtBlockNumber");
    Memo = named(new QPlainTextEdit(gbBlocks), "Memo");
    Memo->setReadOnly(true);
    Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* blockGrid = new QGridLayout(gbBlocks);
    blockGrid->addWidget(btnRequest, 0, 0);
    blockGrid->addWidget(btnGetData, 1, 0);
    blockGrid->addWidget(btnInterrupt, 2, 0);
    addRow(blockGrid, 0, tr_("Количество блоков данных:"), edtBlockCount, 1);
    addRow(blockGrid, 1, tr_("Номер блока данных:"), edtBlockNumber, 1);
    blockGrid->addWidget(Memo, 3, 0, 1, 3);
    blockGrid->setColumnStretch(2, 1);

    auto* gbDownload = named(new QGroupBox(tr_("Загрузка всех блоков"), this), "gbDownload");
    btnLoad = button(gbDownload, "btnLoad", tr_("Закачать данные"), QStringLiteral("GetData"));
    btnStop = button(gbDownload, "btnStop", tr_("Прервать"), QString());
    btnStop->setEnabled(false);
    auto* btnShow = button(gbDownload, "btnShow", tr_("Посмотреть..."), QString());
    auto* btnSave = button(gbDownload, "btnSave", tr_("Сохранить"), QString());
    ProgressBar = named(new QProgressBar(gbDownload), "ProgressBar");
    ProgressBar->setVisible(false);
    lblReceived = named(new QLabel(tr_("Получено блоков:"), gbDownload), "lblReceived");
    lblReceived->setVisible(false);
    auto* downloadGrid = new QGridLayout(gbDownload);
    downloadGrid->addWidget(btnLoad, 0, 0);
    downloadGrid->addWidget(btnStop, 0, 1);
    downloadGrid->addWidget(btnShow, 1, 0);
    downloadGrid->addWidget(btnSave, 1, 1);
    downloadGrid->addWidget(ProgressBar, 2, 0, 1, 3);
    downloadGrid->addWidget(lblReceived, 3, 0, 1, 3);
    downloadGrid->setColumnStretch(2, 1);

    FTimer = new QTimer(this);
    FTimer->setInterval(TimerIntervalMs);
    connect(FTimer, &QTimer::timeout, this, &TfmReadDump::UpdateProgress);

    const auto code = [this] { return cbDeviceCode->currentData().toInt(); };
    Operation(btnRequest, [this, code] {
        TDriver& D = Driver();
        D.setDeviceCode(code());
        // Only a 0 result fills the count; any other result clears it, so the field never keeps an
        // earlier request's count.
        if (D.DampRequest() == 0)
            edtBlockCount->setText(QString::number(D.DataBlockNumber()));
        else
            edtBlockCount->clear();
    });
    Operation(btnGetData, [this] {
        TDriver& D = Driver();
        // Cleared first, so a failed read shows no earlier block.
        Memo->clear();
        if (D.GetData() == 0) {
            edtBlockNumber->setText(QString::number(D.DataBlockNumber()));
            Memo->setPlainText(BlockLines(D.DataBlock()));
        } else {
            edtBlockNumber->clear();
        }
    });
    Operation(btnInterrupt, [] { Driver().InterruptDataStream(); });
    // Load runs its own bracket around the request only. Stop has to act at once while the worker
    // runs, without the join that Operation does first.
    connect(btnLoad, &QPushButton::clicked, this, &TfmReadDump::StartDownload);
    connect(btnStop, &QPushButton::clicked, this, &TfmReadDump::StopDownload);
    // Viewing or saving joins the worker first, so a download still running is stopped and waited
    // for before the dump is taken.
    Operation(btnShow, [this] { ShowDump(); });
    Operation(btnSave, [this] { SaveDump(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr_("Устройство:"), this));
    top->addWidget(cbDeviceCode);
    top->addStretch(1);
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addWidget(gbBlocks, 1);
    body->addWidget(gbDownload);
    setBody(this, body);
}

TfmReadDump::~TfmReadDump()
{
    // The completion is queued to this page and goes with it; nothing here waits for it.
    FStopFlag = true;
    FThread.reset();
}

QByteArray TfmReadDump::Dump() const
{
    // This returns a copy taken under the lock. The worker's later appends detach FDump and leave
    // the returned bytes unchanged.
    QMutexLocker lock(&FLock);
    return FDump;
}

bool TfmReadDump::Downloading() const { return FThread && FThread->isRunning(); }

void TfmReadDump::Operation(QPushButton* Button, std::function<void()> Body)
{
    connect(Button, &QPushButton::clicked, this, [this, Body = std::move(Body)] {
        // The join also runs any pending DownloadDone, so the operation starts with the page's
        // state settled.
        JoinWorker();
        RunOperation(this, Body);
        btnStop->setEnabled(false); // the bracket enabled every button
    });
}

void TfmReadDump::StartDownload()
{
    // A reading still stopping first ends: it must not add to the new dump.
    JoinWorker();
    int count = 0;
    bool requested = false;
    // requested turns true only when the lambda runs to its end. When Check stops it, nothing is
    // reset and no worker starts. A negative block count becomes 0, and with 0 the worker reads
    // nothing and only interrupts the stream.
    RunOperation(this, [&] {
        TDriver& D = Driver();
        D.setDeviceCode(cbDeviceCode->currentData().toInt());
        Check(D.DampRequest());
        count = qMax(0, D.DataBlockNumber());
        requested = true;
    });
    btnStop->setEnabled(false);
    if (!requested)
        return;

    FCount = count;
    {
        QMutexLocker lock(&FLock);
        FDump.clear();
        FLastCode = 0;
        FLastDescription.clear();
    }
    FReceived = 0;
    FStopFlag = false;
    ProgressBar->setRange(0, count);
    ProgressBar->setValue(0);
    ProgressBar->setVisible(true);
    lblReceived->setText(tr_("Получено блоков: %1").arg(0));
    lblReceived->setVisible(true);

    // The shell stays busy until the worker ends: no other page calls the driver meanwhile.
    FBusy = std::make_unique<TBusyScope>();
    EnableButtons(false);
    btnStop->setEnabled(true);
    FRunning = true;
    // Each run gets a new generation. A completion from an earlier run that was joined still
    // arrives, carries the old number, and DownloadDone drops it.
    const int generation = ++FGeneration;
    FThread = TNotifyThread::Create([this, count] { Download(count); }, this, [this, generation](const QString& error) {
        // An error text from the thread is kept only when no driver code was recorded, so a failed
        // GetData keeps its own description.
        if (!error.isEmpty()) {
            QMutexLocker lock(&FLock);
            if (FLastCode == 0)
                FLastDescription = error;
        }
        DownloadDone(generation);
    });
    FThread->start();
    FTimer->start();
}

void TfmReadDump::Download(int Count)
{
    TDriver& D = Driver();
    bool failed = false;
    // For example, Count 5 with a stop after block 3 leaves FReceived at 3 and three blocks in
    // FDump. A GetData failure at block 4 would instead record its code and break out.
    for (int i = 1; i <= Count && !FStopFlag; ++i) {
        const int rc = D.GetData();
        if (rc != 0) {
            // The description is fetched before locking, so the driver call never runs while the
            // lock is held, and Dump() on the GUI thread never waits on it.
            const QString description = D.ResultCodeDescription();
            QMutexLocker lock(&FLock);
            FLastCode = rc;
            FLastDescription = description;
            failed = true;
            break;
        }
        const QByteArray block = D.DataBlock();
        {
            QMutexLocker lock(&FLock);
            FDump += block;
        }
        // The count rises only after the block is in FDump, so the shown count never runs ahead of
        // the dump.
        FReceived = i;
    }
    // The stream is interrupted after a full run or a stop, but not after a failed read.
    if (!failed)
        D.InterruptDataStream();
}

void TfmReadDump::UpdateProgress()
{
    // Closing the window asks the running operation to stop.
    if (TShellBusy::Instance().StopRequested())
        FStopFlag = true;
    const int count = FReceived;
    ProgressBar->setValue(count);
    lblReceived->setText(tr_("Получено блоков: %1").arg(count));
}

void TfmReadDump::StopDownload()
{
    FStopFlag = true;
    // The page is free at once; the completion follows when the worker sees the flag.
    if (FRunning)
        EnableButtons(true);
    // Since the buttons were enabled just above, DownloadDone finds btnLoad on and leaves the
    // buttons as they are.
    btnStop->setEnabled(false);
    ProgressBar->setVisible(false);
}

void TfmReadDump::JoinWorker()
{
    if (!FThread)
        return;
    FStopFlag = true;
    // The worker only calls the driver: it never waits for this thread, so this ends.
    FThread->wait();
    // The completion is run here because the queued one would arrive after the operation that
    // follows. When the queued one arrives, FRunning is already false and it does nothing.
    DownloadDone(FGeneration);
    FThread.reset();
}

void TfmReadDump::DownloadDone(int Generation)
{
    if (Generation != FGeneration || !FRunning)
        return; // an older run's completion, or one already done by a join
    FRunning = false;
    FTimer->stop();
    UpdateProgress();
    FBusy.reset();
    // The buttons are enabled only if StopDownload has not already done it.
    if (!btnLoad->isEnabled())
        EnableButtons(true);
    btnStop->setEnabled(false);
    ProgressBar->setVisible(false);
    lblReceived->setVisible(false);
    int code;
    QString description;
    {
        QMutexLocker lock(&FLock);
        code = FLastCode;
        description = FLastDescription;
    }
    // A driver failure shows its code and description. With code 0, a non-empty description can
    // only be the thread's error text.
    if (code != 0)
        QMessageBox::warning(this, QCoreApplication::applicationName(),
                             QStringLiteral("Ошибка %1: %2").arg(code).arg(description) + QStringLiteral("\n\r"), QMessageBox::Ok);
    else if (!description.isEmpty())
        ShowError(this, description);
}

void TfmReadDump::ShowDump()
{
    TDriver& D = Driver();
    // The device is the one the driver holds, i.e. the code of its last request, which may differ
    // from the combo's current item.
    const TDeviceRec device{D.DeviceCode(), D.DeviceCodeDescription()};
    TfmDump dlg(device, Dump(), window());
    dlg.exec();
}

void TfmReadDump::SaveDump()
{
    AskAndSaveDump(this, Dump(), Driver().DeviceCodeDescription());
}
