#pragma once
// "SD-карта": the loader or the firmware file written to the register's SD card block by block,
// and the card formatted.
#include "shell/page.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TfmSDCard : public TPage {
    Q_OBJECT
public:
    explicit TfmSDCard(QWidget* parent = nullptr);
    // Writes the file as a loader (FileType 0) or firmware (1); what the buttons do after their
    // file dialog.
    void WriteFile(int FileType, const QString& FileName);

    static constexpr int BlockSize = 128;
    static constexpr qint64 MinLoaderSize = 0x7000;
    static constexpr qint64 MinFirmwareSize = 0x78000;
    // Whether an empty block closes the file after its last block.
    static bool NeedsClosingBlock(int FileType, qint64 Size, bool D3);

private:
    void ChooseAndWrite(int FileType);

    QPushButton* btnStop;
    QProgressBar* ProgressBar;
    QLabel* lblProgress;
    QLabel* lblResult;
};
