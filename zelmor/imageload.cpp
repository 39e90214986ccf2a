// LoadImage: the driver reads a picture file and loads it into the register's graphics memory,
// line by line or in blocks as the model takes them, and says which lines it filled.
#include "zelmor/sysmessages.h"
#include "zelmor/imageload.h"
#include "protocol/resultcodes.h"
#include "zelmor/links.h"
#include "zelmor/zelmor.h"
#include "zelmor/callwaiter.h"

#include <QApplication>
#include <QImageReader>
#include <QPainter>
#include <QProgressDialog>
#include <QThread>

#include <memory>

namespace zelmor {

namespace {

constexpr int BasicLines = 200;     // the memory Draw prints
constexpr int ExtendedLines = 1200; // the memory DrawEx and DrawScale print
constexpr int CommandOverhead = 10; // bytes of a line-loading command besides its data
constexpr int DefaultMaxCmdLength = 250;

} // namespace

QVector<QByteArray> imageDotLines(const QImage& image, bool center)
{
    // Drawn on white paper first: a transparent pixel is no dot.
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    {
        QPainter painter(&paper);
        painter.drawImage(0, 0, image);
    }
    const int width = qMin(paper.width(), int(ImageDots::LineDots));
    const int offset = center ? (ImageDots::LineDots - width) / 2 : 0;
    QVector<QByteArray> lines;
    lines.reserve(paper.height());
    for (int y = 0; y < paper.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(paper.constScanLine(y));
        QByteArray line(ImageDots::LineBytes, '\0');
        for (int x = 0; x < width; ++x)
            if (qGray(row[x]) < ImageDots::Threshold) {
                const int dot = x + offset;
                line[dot / 8] = char(quint8(line[dot / 8]) | (1 << (dot % 8)));
            }
        lines.append(line);
    }
    return lines;
}

int Zelmor::loadImage()
{
    const QString path = FileName();
    const int first = LineNumber();
    auto refuse = [this](const QString& why) {
        return setResult(E_BADPARAM, QStringLiteral("%1: %2").arg(resultCodeDescription(E_BADPARAM), why));
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("не задано имя файла"));
    QImageReader reader(path);
    // The size is checked before anything is decoded or sent: a picture that cannot be printed
    // whole is not loaded in part.
    if (!reader.canRead())
        return refuse(QStringLiteral("файл %1 не читается как изображение: %2").arg(path, russianSystemMessage(reader.errorString())));
    const QSize size = reader.size();
    if (size.isValid() && (size.width() < 1 || size.height() < 1))
        return refuse(QStringLiteral("изображение %1 пусто").arg(path));
    if (size.isValid() && size.width() > ImageDots::LineDots)
        return refuse(QStringLiteral("изображение шире %1 точек (%2)").arg(ImageDots::LineDots).arg(size.width()));
    if (first < 1 || first > ExtendedLines)
        return refuse(QStringLiteral("номер первой строки вне 1..%1").arg(ExtendedLines));
    if (size.isValid() && qint64(first) + size.height() - 1 > ExtendedLines)
        return refuse(QStringLiteral("изображение высотой %1 не помещается в строки %2..%3 графической памяти")
                          .arg(size.height()).arg(first).arg(ExtendedLines));
    const QImage image = reader.read();
    if (image.isNull())
        return refuse(QStringLiteral("файл %1 не читается как изображение: %2").arg(path, russianSystemMessage(reader.errorString())));
    if (image.width() < 1 || image.height() < 1)
        return refuse(QStringLiteral("изображение %1 пусто").arg(path));
    if (image.width() > ImageDots::LineDots)
        return refuse(QStringLiteral("изображение шире %1 точек (%2)").arg(ImageDots::LineDots).arg(image.width()));
    if (qint64(first) + image.height() - 1 > ExtendedLines)
        return refuse(QStringLiteral("изображение высотой %1 не помещается в строки %2..%3 графической памяти")
                          .arg(image.height()).arg(first).arg(ExtendedLines));
    const QVector<QByteArray> lines = imageDotLines(image, CenterImage());
    const int count = int(lines.size());

    // How the model takes lines: several in one command when it loads block graphics.
    if (const int rc = ensureModel())
        return rc;
    const bool blocks = m_model.known() && m_model.value(51).toBool();
    const int maxCmd = m_model.known() && m_model.value(53).isValid() ? m_model.value(53).toInt() : DefaultMaxCmdLength;
    const int perBlock = blocks ? qMax(1, (maxCmd - CommandOverhead) / ImageDots::LineBytes) : 1;
    // A picture that fits the basic memory goes there too, so that Draw prints it as well.
    const bool basic = first + count - 1 <= BasicLines;
    const int steps = (count + perBlock - 1) / perBlock + (basic ? count : 0);

    std::unique_ptr<QProgressDialog> progress;
    if (ShowProgress() && qobject_cast<QApplication*>(QCoreApplication::instance()) &&
        QThread::currentThread() == QCoreApplication::instance()->thread()) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Загрузка изображения..."), QString(), 0, steps, m_dialogParent);
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setMinimumDuration(0);
    }
    int done = 0;
    auto step = [&] {
        ++done;
        if (progress)
            progress->setValue(done);
        reportProgress(done, steps);
    };
    for (int i = 0; i < count; i += perBlock) {
        QByteArray data;
        for (int k = i; k < qMin(count, i + perBlock); ++k)
            data += lines[k];
        setLineNumber(first + i);
        setLineData(data);
        if (const int code = LoadLineDataEx(); code != 0)
            return code;
        step();
    }
    if (basic)
        for (int i = 0; i < count; ++i) {
            setLineNumber(first + i);
            setLineData(lines[i]);
            if (const int code = LoadLineData(); code != 0)
                return code;
            step();
        }
    setLineNumber(first);
    setFirstLineNumber(first);
    setLastLineNumber(first + count - 1);
    return setResult(0);
}

} // namespace zelmor
