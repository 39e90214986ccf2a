/*
 * Loads a picture, turns it black and white, and sends it to the register's graphics memory by one
 * of several loading commands before printing it with Draw, DrawEx, DrawScale or PrintGraphics512.
 * The picture is held in FImage as 32-bit RGB; each monochrome converter replaces it, and
 * ShowPicture refreshes the preview. Every loader packs rows into bytes with GetLineData, which
 * counts a pixel as black only if its RGB is exactly zero, so an unconverted colour picture loads
 * mostly blank. Loading and printing are separate commands: the line range in the spin boxes, set
 * when a file opens, tells the draw commands which loaded lines to print.
 */
#include "pages/print/printimage.h"
#include "driver/uibusy.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/busy.h"
#include "shell/errorbox.h"
#include "shell/format.h"
#include "shell/operation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

using namespace printform;
using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// The plain loader sends at most this many lines, and it is also the default last line.
constexpr int BasicLines = 200;
// 40 bytes carry 320 dots per line.
constexpr int LineBytes = 40;
// 64 bytes carry 512 dots per line.
constexpr int WideBytes = 64;

// Buffer type 0 is the first combo entry; every other index takes the 512-dot length.
int lineLength(int BufferType) { return BufferType == 0 ? LineBytes : WideBytes; }

// Brightness as the plain sum of the channels, from 0 to 765.
int colorToInt(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }
// Sum of squared channels, from 0 to 195075, which weights bright channels more heavily.
int pixelColor(QRgb c) { return qRed(c) * qRed(c) + qGreen(c) * qGreen(c) + qBlue(c) * qBlue(c); }

QImage monochrome(const QVector<bool>& black, int w, int h, const QImage& base)
{
    // Drawn on an RGB32 copy of base so the size matches; pure black and pure white pass
    // ThresholdDither unchanged, so the mono image keeps every decision.
    QImage out = base.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.setPixel(x, y, black[y * w + x] ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return out.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

} // namespace

QByteArray TfmPrintImage::GetLineData(const QImage& Image, int Y, int BufferType, bool Clip)
{
    int length = lineLength(BufferType);
    // Clipping shortens the line to the bytes the picture needs: a width of 100 gives (100+7)/8 =
    // 13 bytes instead of 40 or 64.
    if (Clip)
        length = qMin(length, (Image.width() + 7) / 8);
    QByteArray line(length, '\0');
    // A row outside the picture still yields a full zeroed line, which prints blank.
    if (Y < 0 || Y >= Image.height())
        return line;
    const int columns = qMin(Image.width(), length * 8);
    // Pixels beyond length*8 are dropped. Pixel x sets bit x%8 of byte x/8, lowest bit first, so a
    // black pixel at x=10 sets 0x04 in byte 1.
    for (int x = 0; x < columns; ++x)
        if ((Image.pixel(x, Y) & 0xFFFFFF) == 0)
            line[x / 8] = char(quint8(line[x / 8]) | (1 << (x % 8)));
    return line;
}

QByteArray TfmPrintImage::GetBlockData(const QImage& Image, int BufferType, int LinesPerBlock, int FirstLine, int& Count, bool& IsLast)
{
    QByteArray data;
    Count = 0;
    // FirstLine counts from 1. With height 50, LinesPerBlock 20 and FirstLine 41, rows 40 to 49
    // are taken, Count is 10 and IsLast is true; a FirstLine past the end gives no data, Count 0
    // and IsLast true.
    int row = FirstLine - 1;
    while (Count < LinesPerBlock && row < Image.height()) {
        // Lines are clipped, so every line of a block has the same length as the first.
        data += GetLineData(Image, row++, BufferType, true);
        ++Count;
    }
    IsLast = row >= Image.height();
    return data;
}

QImage TfmPrintImage::Threshold(const QImage& Image, const TProgress& Progress)
{
    const int w = Image.width(), h = Image.height();
    // An empty picture comes back unchanged, without any call to Progress.
    if (w == 0 || h == 0)
        return Image;
    // Two passes over the rows: the mean, then the decision.
    auto step = [&](int done) {
        if (Progress)
            Progress(done, 2 * h);
    };
    double sum = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            sum += pixelColor(Image.pixel(x, y));
        step(y + 1);
    }
    // The mean is taken over the squared sums; a pixel becomes black when its own value is below
    // it, that is, darker than the picture's average by this measure.
    const double mean = sum / (double(w) * h);
    QVector<bool> black(w * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            black[y * w + x] = mean > pixelColor(Image.pixel(x, y));
        // Progress counts 1 to h in the first pass and h+1 to 2h in the second, against a total of
        // 2h.
        step(h + y + 1);
    }
    return monochrome(black, w, h, Image);
}

QImage TfmPrintImage::Neighbourhood(const QImage& Image, const TProgress& Progress)
{
    const int w = Image.width(), h = Image.height();
    if (w == 0 || h == 0)
        return Image;
    // Decided from the unchanged picture; column 0 and row 0 keep their own colour.
    QVector<bool> black(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            black[y * w + x] = (Image.pixel(x, y) & 0xFFFFFF) == 0;
    for (int x = 1; x < w; ++x) {
        for (int y = 1; y < h; ++y) {
            // The last column and last row are forced white, because their neighbours would fall
            // outside the picture.
            if (x == w - 1 || y == h - 1) {
                black[y * w + x] = false;
                continue;
            }
            int s = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx || dy)
                        s += colorToInt(Image.pixel(x + dx, y + dy));
            // Black when eight times the pixel's brightness is below the sum of its eight
            // neighbours, that is, darker than their average: brightness 300 against neighbours
            // totalling 3000 gives 2400 < 3000, so black.
            black[y * w + x] = 8 * colorToInt(Image.pixel(x, y)) < s;
        }
        // Reported once per column, from 1 to w-1; a picture one column wide reports nothing.
        if (Progress)
            Progress(x, w - 1);
    }
    return monochrome(black, w, h, Image);
}

TfmPrintImage::TfmPrintImage(QWidget* parent) : TPage(parent), Ribbons(this)
{
    setObjectName(QStringLiteral("fmPrintImage"));
    setWindowTitle(tr_("Изображение"));

    Image = named(new QLabel(this), "Image");
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* scroll = named(new QScrollArea(this), "pnlImage");
    scroll->setWidget(Image);
    scroll->setWidgetResizable(true);
    lblImageSize = named(new QLabel(this), "lblImageSize");
    cbGraphBufferType = named(new QComboBox(this), "cbGraphBufferType");
    cbGraphBufferType->addItems({tr_("Буфер расшир. графики"), tr_("Буфер графики 512")});
    cbGraphBufferType->setToolTip(QStringLiteral("GraphBufferType"));
    seFirstLineNumber = named(new QSpinBox(this), "seFirstLineNumber");
    seFirstLineNumber->setRange(INT_MIN, INT_MAX);
    seFirstLineNumber->setValue(1);
    seFirstLineNumber->setToolTip(QStringLiteral("FirstLineNumber"));
    seLastLineNumber = named(new QSpinBox(this), "seLastLineNumber");
    seLastLineNumber->setRange(INT_MIN, INT_MAX);
    seLastLineNumber->setValue(BasicLines);
    seLastLineNumber->setToolTip(QStringLiteral("LastLineNumber"));
    edtVertScale = named(new QSpinBox(this), "edtVertScale");
    edtVertScale->setRange(1, 255);
    edtVertScale->setToolTip(QStringLiteral("VertScale"));
    edtHorizScale = named(new QSpinBox(this), "edtHorizScale");
    edtHorizScale->setRange(1, 255);
    edtHorizScale->setToolTip(QStringLiteral("HorizScale"));
    ProgressBar = named(new QProgressBar(this), "ProgressBar");
    ProgressBar->setVisible(false);

    struct Btn {
        const char* name;
        const char* caption;
        const char* hint;
    };
    const Btn defs[] = {
        {"btnOpen", QT_TRANSLATE_NOOP("brentatest", "Открыть файл"), ""},
        {"btnMonochrome1", QT_TRANSLATE_NOOP("brentatest", "Монохромизировать1"), ""},
        {"btnMonochrome2", QT_TRANSLATE_NOOP("brentatest", "Монохромизировать2"), ""},
        {"btnLoadImage", QT_TRANSLATE_NOOP("brentatest", "Загрузка изображения"), "LoadLineData"},
        {"btnLoadImageEx", QT_TRANSLATE_NOOP("brentatest", "Расширенная загрузка"), "LoadLineDataEx"},
        {"btnWideLoad", QT_TRANSLATE_NOOP("brentatest", "Загрузка одной командой"), "WideLoadLineData"},
        {"btnLoadGraphics512", QT_TRANSLATE_NOOP("brentatest", "Загрузка графики 512"), "LoadGraphics512"},
        {"btnDraw", QT_TRANSLATE_NOOP("brentatest", "Печать изображения"), "Draw"},
        {"btnDrawEx", QT_TRANSLATE_NOOP("brentatest", "Расширенная печать"), "DrawEx"},
        {"btnDrawScale", QT_TRANSLATE_NOOP("brentatest", "Печать с масштабир."), "DrawScale"},
        {"btnPrintGraphics512", QT_TRANSLATE_NOOP("brentatest", "Печать графики 512"), "PrintGraphics512"},
    };
    QPushButton* b[11];
    auto* buttons = new QGridLayout;
    for (int i = 0; i < 11; ++i) {
        b[i] = button(this, defs[i].name, tr_(defs[i].caption), QString::fromLatin1(defs[i].hint));
        // Buttons 0 to 2 fill column 0, 3 to 6 column 1 and 7 to 10 column 2, each starting at row
        // 0; index 8 lands at row 1, column 2.
        buttons->addWidget(b[i], i < 3 ? i : i < 7 ? i - 3 : i - 7, i < 3 ? 0 : i < 7 ? 1 : 2);
    }

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(tr_("Размер изображения:"), this), 0, 0);
    fields->addWidget(lblImageSize, 0, 1);
    addRow(fields, 1, tr_("Графический буфер:"), cbGraphBufferType);
    addRow(fields, 2, tr_("№ первой строки:"), seFirstLineNumber);
    addRow(fields, 3, tr_("№ посл. строки:"), seLastLineNumber);
    addRow(fields, 4, tr_("Коэф. верт. масшт.:"), edtVertScale);
    addRow(fields, 5, tr_("Коэф. гориз. масшт.:"), edtHorizScale);
    fields->addLayout(Ribbons.Grid(), 6, 0, 1, 2);
    fields->setColumnStretch(1, 1);

    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addLayout(buttons);
    right->addWidget(ProgressBar);
    right->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(scroll, 1);
    body->addLayout(right);
    setBody(this, body);

    connect(b[0], &QPushButton::clicked, this, [this] {
        Guarded(this, [this] {
            const QString path = QFileDialog::getOpenFileName(this, tr_("Открыть файл"), QCoreApplication::applicationDirPath(),
                                                              tr_("Изображения (*.bmp *.png *.jpg *.jpeg)") + QStringLiteral(";;") +
                                                                  tr_("Все файлы (*)"));
            // An empty path means the dialog was cancelled, so no error is shown.
            if (!path.isEmpty() && !OpenImage(path))
                ShowError(this, tr_("Не удалось открыть изображение"));
        });
    });
    // A large picture takes a while: the window shows how far it is and keeps painting.
    auto monochromize = [this](QImage (*convert)(const QImage&, const TProgress&)) {
        // convert is one of the static converters; nothing happens without a picture.
        if (FImage.isNull())
            return;
        TUiActivity progress{QString()};
        // The result replaces FImage, so a second run works on the already converted picture.
        FImage = convert(FImage, [&](int done, int total) {
            progress.SetProgress(done, total);
            progress.Step();
        });
        ShowPicture();
    };
    ConnectOperation(b[1], this, [monochromize] { monochromize(&TfmPrintImage::Threshold); });
    ConnectOperation(b[2], this, [monochromize] { monochromize(&TfmPrintImage::Neighbourhood); });
    ConnectOperation(b[3], this, [this] { LoadLines(); });
    ConnectOperation(b[4], this, [this] { LoadLinesEx(); });
    ConnectOperation(b[5], this, [this] { LoadWide(); });
    ConnectOperation(b[6], this, [this] { Load512(); });
    ConnectOperation(b[7], this, [this] {
        Driver().setFirstLineNumber(seFirstLineNumber->value());
        Driver().setLastLineNumber(seLastLineNumber->value());
        // Draw takes only the line range; ribbons and scales are not copied for it.
        Driver().Draw();
    });
    ConnectOperation(b[8], this, [this] {
        SetDrawParams(false);
        Driver().DrawEx();
    });
    ConnectOperation(b[9], this, [this] {
        SetDrawParams(true);
        Driver().DrawScale();
    });
    ConnectOperation(b[10], this, [this] {
        SetDrawParams(true);
        Driver().PrintGraphics512();
    });
}

bool TfmPrintImage::OpenImage(const QString& Path)
{
    QImage img(Path);
    if (img.isNull())
        return false;
    FImage = img.convertToFormat(QImage::Format_RGB32);
    ShowPicture();
    TDriver& D = Driver();
    D.setModelParamNumber(27);
    if (D.ReadModelParamValue() != 0)
        return true; // the line numbers stay as they were
    const int first = D.ModelParamValue().toInt();
    seFirstLineNumber->setValue(first);
    seLastLineNumber->setValue(FImage.height() + first - 1);
    return true;
}

void TfmPrintImage::ShowPicture()
{
    Image->setPixmap(QPixmap::fromImage(FImage));
    lblImageSize->setText(Format(QStringLiteral("%dx%d"), {FImage.width(), FImage.height()}));
}

void TfmPrintImage::SetDrawParams(bool Scale)
{
    TDriver& D = Driver();
    Ribbons.CopyTo(D);
    // Ribbons are copied first, then the range; the scales are set only for DrawScale and
    // PrintGraphics512.
    D.setFirstLineNumber(seFirstLineNumber->value());
    D.setLastLineNumber(seLastLineNumber->value());
    if (Scale) {
        D.setVertScale(edtVertScale->value());
        D.setHorizScale(edtHorizScale->value());
    }
}

bool TfmPrintImage::ContinueExecution()
{
    TDriver& D = Driver();
    // Yes means go on. LoadLines, LoadLinesEx and Load512 then resend the same data, while
    // LoadBlocks moves to the next block.
    const QString text = Format(QStringLiteral("Error %d: %s\n\rContinue?"), {D.ResultCode(), D.ResultCodeDescription()});
    return QMessageBox::question(this, QApplication::applicationDisplayName(), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

// The loaders below pump events between commands under the shell's long-loop guard, with the
// progress bar shown while they run.
void TfmPrintImage::LoadLines()
{
    if (FImage.isNull())
        return;
    TLongLoop loop;
    // Never more than 200 lines, numbered from 1 whatever seFirstLineNumber holds, each at the
    // chosen buffer type's full, unclipped length.
    const int n = qMin(FImage.height(), BasicLines);
    ProgressBar->setRange(0, n);
    ProgressBar->setValue(0);
    ProgressBar->setVisible(true);
    const auto hide = qScopeGuard([this] { ProgressBar->setVisible(false); });
    TDriver& D = Driver();
    for (int i = 0; i < n;) {
        D.setLineNumber(i + 1);
        D.setLineData(GetLineData(FImage, i, cbGraphBufferType->currentIndex(), false));
        // On failure i does not advance, so Yes resends the same line and No ends the load.
        if (D.LoadLineData() == 0)
            ++i;
        else if (!ContinueExecution())
            break;
        ProgressBar->setValue(i);
        if (!loop.Step())
            break;
    }
}

void TfmPrintImage::LoadLinesEx()
{
    if (FImage.isNull())
        return;
    // Registers that accept several lines in one command take the block path instead.
    if (Driver().CapLoadBlockGraphics()) {
        LoadBlocks();
        return;
    }
    TLongLoop loop;
    ProgressBar->setRange(0, FImage.height());
    ProgressBar->setValue(0);
    ProgressBar->setVisible(true);
    const auto hide = qScopeGuard([this] { ProgressBar->setVisible(false); });
    TDriver& D = Driver();
    for (int i = 0; i < FImage.height();) {
        // Numbered from seFirstLineNumber and always 40 bytes long, whichever buffer type is
        // chosen.
        D.setLineNumber(seFirstLineNumber->value() + i);
        D.setLineData(GetLineData(FImage, i, 0, false));
        if (D.LoadLineDataEx() == 0)
            ++i;
        else if (!ContinueExecution())
            break;
        ProgressBar->setValue(i);
        if (!loop.Step())
            break;
    }
}

void TfmPrintImage::LoadBlocks()
{
    TDriver& D = Driver();
    // A block carries at least one line, whatever the register's command length.
    const int perBlock = qMax(1, (D.MaxCmdLength() - 10) / LineBytes);
    // Numbering starts at the register's FirstDrawLine, not at the spin box.
    const int first = D.FirstDrawLine();
    TLongLoop loop;
    ProgressBar->setRange(0, FImage.height());
    ProgressBar->setValue(0);
    ProgressBar->setVisible(true);
    const auto hide = qScopeGuard([this] { ProgressBar->setVisible(false); });
    for (int i = 0; i < FImage.height();) {
        D.setLineNumber(first + i);
        QByteArray data;
        for (int k = 0; k < perBlock && i < FImage.height(); ++k)
            data += GetLineData(FImage, i++, 0, false);
        D.setLineData(data);
        // A failed block is not sent again: Yes goes on with the next one.
        if (D.LoadLineDataEx() != 0 && !ContinueExecution())
            break;
        ProgressBar->setValue(i);
        if (!loop.Step())
            break;
    }
}

void TfmPrintImage::LoadWide()
{
    if (FImage.isNull())
        return;
    QByteArray data;
    // The whole picture, 40 bytes a row, goes in one command starting at seFirstLineNumber.
    for (int y = 0; y < FImage.height(); ++y)
        data += GetLineData(FImage, y, 0, false);
    TDriver& D = Driver();
    D.setLineNumber(seFirstLineNumber->value());
    D.setLineData(data);
    D.WideLoadLineData();
}

void TfmPrintImage::Load512()
{
    if (FImage.isNull())
        return;
    TDriver& D = Driver();
    const int type = cbGraphBufferType->currentIndex();
    const int first = seFirstLineNumber->value();
    // The line length comes from the clipped first row: a width of 100 in buffer type 1 gives 13
    // bytes.
    const int length = int(GetLineData(FImage, 0, type, true).size());
    if (length == 0)
        return; // a picture without columns has no line to send
    // Twelve bytes are kept for the rest of the command: MaxCmdLength 256 and length 13 give
    // (256-12)/13 = 18 lines per block.
    const int perBlock = qMax(1, (D.MaxCmdLength() - 12) / length);
    TLongLoop loop;
    ProgressBar->setRange(0, FImage.height());
    ProgressBar->setValue(0);
    ProgressBar->setVisible(true);
    const auto hide = qScopeGuard([this] { ProgressBar->setVisible(false); });
    // row is the 1-based picture row that starts the next block; FirstLineNumber shifts it by
    // seFirstLineNumber.
    int row = 1;
    for (;;) {
        D.setFirstLineNumber(row + first - 1);
        D.setLineLength(length);
        int count = 0;
        bool last = false;
        D.setLineData(GetBlockData(FImage, type, perBlock, row, count, last));
        // Ends the load when no rows remain.
        if (D.LineData().isEmpty())
            break;
        // Here LineNumber carries the count of lines in the block, not the number of a line.
        D.setLineNumber(count);
        D.setGraphBufferType(type);
        if (D.LoadGraphics512() == 0) {
            row += count;
            // row-1 is the number of rows loaded so far.
            ProgressBar->setValue(row - 1);
        } else if (!ContinueExecution()) {
            break;
        } else {
            continue; // Yes: the same block again, the last one too
        }
        // last ends the loop after a successful final block; a block sent again skips this test.
        if (last || !loop.Step())
            break;
    }
}
