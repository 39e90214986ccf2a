/*
 * Writes a loader or firmware file to the register's SD card in 128-byte blocks, and formats the
 * card with one raw command. WriteFile runs inside the operation bracket. It reads the status,
 * checks the file's minimum size, and sends the blocks with a rising block number, then one empty
 * block when NeedsClosingBlock says so. While the file goes, the stop button asks the shell to
 * stop, and a false Step from the long loop ends the write with the cancel error. The result line
 * then shows success or the driver's error description.
 */
#include "pages/service/sdcard.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/busy.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

using namespace receiptform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
} // namespace

TfmSDCard::TfmSDCard(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmSDCard"));
    setWindowTitle(tr_("SD-карта"));

    auto* btnLoader = button(this, "btnWriteLoader", tr_("Загрузить файл загрузчика на SD-карту..."), QStringLiteral("LoadBlockOnSDCard"));
    auto* btnFirmware = button(this, "btnWriteFirmware", tr_("Загрузить файл прошивки на SD-карту..."), QStringLiteral("LoadBlockOnSDCard"));
    auto* btnFormat = button(this, "btnFormat", tr_("Отформатировать SD-карту"), QStringLiteral("ExchangeBytes"));
    btnStop = button(this, "btnStop", tr_("Прервать"), QString());
    btnStop->setEnabled(false);
    ProgressBar = named(new QProgressBar(this), "ProgressBar");
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    lblProgress = named(new QLabel(tr_("Загрузка: 0%"), this), "lblProgress");
    lblResult = named(new QLabel(tr_("Запись прошла успешно"), this), "lblResult");
    lblResult->setVisible(false);

    // FileType 0 is the loader and 1 the firmware; the type picks the minimum size and the
    // closing-block rule.
    connect(btnLoader, &QPushButton::clicked, this, [this] { ChooseAndWrite(0); });
    connect(btnFirmware, &QPushButton::clicked, this, [this] { ChooseAndWrite(1); });
    ConnectOperation(btnFormat, this, [this] {
        // What an earlier file transfer left on the page is not this operation's result.
        lblResult->setVisible(false);
        Check(Driver().SendCommand(QByteArray::fromHex("FE0400000000")));
    });
    // "Прервать" is on only while a file goes: the operation bracket leaves it off.
    btnStop->setProperty("restDisabled", true);
    // Pressed while a file goes, so outside the operation bracket.
    connect(btnStop, &QPushButton::clicked, this, [] { TShellBusy::Instance().RequestStop(); });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnLoader, btnFirmware, btnFormat, btnStop})
        buttons->addWidget(b);
    auto* row = new QHBoxLayout;
    row->addLayout(buttons);
    row->addStretch(1);
    auto* body = new QVBoxLayout;
    body->addLayout(row);
    body->addWidget(ProgressBar);
    body->addWidget(lblProgress);
    body->addWidget(lblResult);
    body->addStretch(1);
    setBody(this, body);
}

bool TfmSDCard::NeedsClosingBlock(int FileType, qint64 Size, bool D3)
{
    // Sizes below the minimum never reach this check. A loader of exactly 0x7000 bytes gets no
    // closing block; one of 0x7001 gets it unless the software is D.3. Firmware gets one only
    // above 0x78000.
    return FileType == 0 ? Size > MinLoaderSize && !D3 : Size > MinFirmwareSize;
}

void TfmSDCard::ChooseAndWrite(int FileType)
{
    const QString name = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("*.bin (*.bin);;*.* (*)"));
    if (!name.isEmpty())
        WriteFile(FileType, name);
}

void TfmSDCard::WriteFile(int FileType, const QString& FileName)
{
    TDriver& D = Driver();
    RunOperation(this, [&] {
        TStopButtonScope stop(btnStop, false);
        Check(D.GetECRStatus());
        // The version is read once before the blocks; only the loader's closing-block rule uses
        // it.
        const bool d3 = D.ECRSoftVersion().left(3) == u"D.3";
        lblProgress->setText(tr_("Загрузка: 0%"));
        ProgressBar->setValue(0);
        lblResult->setVisible(false);
        ProgressBar->repaint(); // shown now; events wait for the loop, where "Прервать" is on
        lblProgress->repaint();

        D.setFileType(FileType);
        const QByteArray data = ReadFileData(FileName);
        const qint64 size = data.size();
        // The minimums are 28672 bytes (224 blocks) for a loader and 491520 bytes (3840 blocks)
        // for firmware.
        if (size < (FileType == 0 ? MinLoaderSize : MinFirmwareSize))
            throw std::runtime_error(tr_("Неверный размер файла").toStdString());
        ProgressBar->setRange(0, 100);
        ProgressBar->setValue(1);
        stop.Enable();
        TLongLoop loop;
        D.setBlockNumber(0);
        // Blocks are numbered from 0, and the last one may be short: 28700 bytes give 224 full
        // blocks and one of 28 bytes.
        for (qint64 at = 0; at < size; at += BlockSize) {
            D.setBlockData(data.mid(at, BlockSize));
            Check(D.LoadBlockOnSDCard());
            D.setBlockNumber(D.BlockNumber() + 1);
            const qint64 sent = qMin(size, at + BlockSize);
            // For 28672 bytes, 14336 sent gives round(50.003) = 50, and the last block gives
            // round(100.003) = 100.
            const int percent = int(std::lround(double(sent + 1) / double(size) * 100));
            ProgressBar->setValue(percent);
            lblProgress->setText(tr_("Загрузка: ") + QString::number(percent) + u'%');
            if (!loop.Step())
                throw std::runtime_error(tr_("Операция отменена").toStdString());
        }
        if (NeedsClosingBlock(FileType, size, d3)) {
            D.setBlockData(QByteArray());
            Check(D.LoadBlockOnSDCard());
        }
        lblResult->setText(tr_("Запись прошла успешно"));
        lblResult->setVisible(true);
    });
    // This is read after the bracket, whatever ended the write. A non-zero driver code replaces
    // the success line with its description.
    if (D.ResultCode() != 0) {
        lblResult->setText(tr_("Ошибка: ") + D.ResultCodeDescription());
        lblResult->setVisible(true);
    }
    btnStop->setEnabled(false); // after the bracket enabled every button
}
