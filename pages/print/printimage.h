#pragma once
#include <functional>
// "Изображение": a picture made into dot lines by the program, loaded into the register's
// graphics memory by one of five loaders and printed by one of four commands.
#include "pages/print/printform.h"
#include "shell/page.h"

#include <QImage>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QSpinBox;

class TfmPrintImage : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintImage(QWidget* parent = nullptr);

    // Dot line of row Y: byte k holds columns 8k..8k+7, the leftmost in bit 0; a dot only for a
    // pure black pixel. 40 bytes for buffer type 0, 64 for any other, cut to ceil(width / 8) when
    // Clip is set and the picture is narrower.
    static QByteArray GetLineData(const QImage& Image, int Y, int BufferType, bool Clip);
    // The clipped lines of rows FirstLine.. (1-based), LinesPerBlock at most, cut at the last row.
    static QByteArray GetBlockData(const QImage& Image, int BufferType, int LinesPerBlock, int FirstLine, int& Count, bool& IsLast);
    // The two black-and-white filters: darker than the picture's mean, darker than the neighbours.
    // Progress, when given, hears of each row done (Done of Total).
    using TProgress = std::function<void(int Done, int Total)>;
    static QImage Threshold(const QImage& Image, const TProgress& Progress = {});
    static QImage Neighbourhood(const QImage& Image, const TProgress& Progress = {});

    // Opens the picture as "Открыть файл" does, without the dialog; false when it cannot be read.
    bool OpenImage(const QString& Path);
    const QImage& Picture() const { return FImage; }

private:
    void LoadLines();
    void LoadLinesEx();
    void LoadBlocks();
    void LoadWide();
    void Load512();
    void SetDrawParams(bool Scale);
    bool ContinueExecution();
    void ShowPicture();

    QImage FImage;
    QLabel* Image;
    QLabel* lblImageSize;
    QComboBox* cbGraphBufferType;
    QSpinBox* seFirstLineNumber;
    QSpinBox* seLastLineNumber;
    QSpinBox* edtVertScale;
    QSpinBox* edtHorizScale;
    printform::TDrawRibbons Ribbons;
    QProgressBar* ProgressBar;
};
