/*
 * Shows the register's printed tape as a paper roll and follows it as printing goes on. TapeView
 * keeps the items in print order, each with the pixel offset of its top. It turns text lines into
 * dot images through textDots and paints only the items that reach into the area being redrawn.
 * TapeWindow asks its Source for items from m_next on, once a second while visible and on demand,
 * and appends each chunk to the view. Tearing off clears the view but keeps m_next, so items
 * already read are never fetched again.
 */
#include "zelmor/tapewindow.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QRawFont>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace zelmor {

using vkkt::TapeItem;

namespace {
constexpr int Margin = 10;   // paper edge to the first dot, in pixels
// Pixels a cut takes on the roll; unlike text and graphics it does not follow the view's scale.
constexpr int CutHeight = 18;
// Interval of the window's timer; a tick only reads the tape while the window is visible.
constexpr int RefreshMs = 1000;
} // namespace

namespace {

// The head's dots of a character cell come from a bitmap font drawn for such cells, dot for dot:
// its strikes (width x height) are the sizes a thermal printer's fonts have. A cell takes the
// largest strike that fits it, doubled in height or width where the cell is (the tall and the
// double fonts), centred in the cell.
constexpr int DotStrikes[][2] = {{6, 12}, {8, 14}, {8, 16}, {10, 18}, {10, 20}, {11, 22}, {12, 24}, {14, 28}, {16, 32}};

// A strike's dot size (w x h) and how many times each dot is repeated across (sx) and down (sy).
struct Strike {
    int w = 0, h = 0, sx = 1, sy = 1;
};

// Tries every strike at every doubling and keeps the largest area that fits; with equal areas the
// first one found wins, and that is the undoubled one. Example: for a 24x24 cell, {12,24} with sx
// 2 gives 24x24 (576), which beats {11,22} doubled (484). A cell smaller than 6x12 leaves w at 0,
// and the caller takes that as "no strike".
Strike strikeFor(int cellW, int cellH)
{
    Strike best;
    for (int sy = 1; sy <= 2; ++sy)
        for (int sx = 1; sx <= 2; ++sx)
            for (const auto& s : DotStrikes)
                if (s[0] * sx <= cellW && s[1] * sy <= cellH && s[0] * sx * s[1] * sy > best.w * best.sx * best.h * best.sy)
                    best = {s[0], s[1], sx, sy};
    return best;
}

// The bitmap font's file at one of its strikes; invalid when it is not installed.
const QRawFont& dotFont(int pixelSize, bool bold)
{
    // Keyed by size and weight, e.g. 24 bold gives 49. A file that is not found is cached as an
    // invalid font, so the search runs once per key.
    static QHash<int, QRawFont> fonts;
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                    bold ? QStringLiteral("fonts/opentype/terminus/terminus-bold.otb")
                                                         : QStringLiteral("fonts/opentype/terminus/terminus-normal.otb"));
        QRawFont font;
        if (!file.isEmpty())
            font.loadFromFile(file, pixelSize, QFont::PreferNoHinting);
        it = fonts.insert(key, font);
    }
    return *it;
}

// One character at the strike's own size: dark where a dot burns; null when the font lacks it.
QImage glyphDots(QChar c, const Strike& s, bool bold)
{
    const QRawFont& font = dotFont(s.h, bold);
    const QList<quint32> indexes = font.glyphIndexesForString(QString(c));
    // Glyph index 0 is the font's missing-glyph slot; that character gets no dots.
    if (indexes.isEmpty() || indexes.first() == 0)
        return {};
    QImage img(s.w, s.h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({indexes.first()});
    // Putting the baseline at the ascent puts the top of the glyph on row 0 of the cell image.
    run.setPositions({QPointF(0, font.ascent())});
    QPainter p(&img);
    p.setPen(Qt::black);
    p.drawGlyphRun(QPointF(0, 0), run);
    return img;
}

// Glyphs drawn with a scalable font squeezed into the cell (no bitmap font installed).
void scalableDots(QImage& img, const QString& text, int cw, int ch, int style, int cellW, int cells)
{
    // The font size is 90% of the cell height, at least 6. Each glyph is stretched across so that
    // the advance of '0' fills one cell: with cw 12 and an advance of 8 the stretch is 1.5, or 3.0
    // when wide.
    const bool wide = style & TapeItem::Wide;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPixelSize(qMax(6, ch * 9 / 10));
    font.setBold(style & TapeItem::Bold);
    // The strip can be wider than img when printWidth is not a whole number of cells; the copy
    // below stops at img's width.
    QImage glyphs(cellW * qMax(1, cells), img.height(), QImage::Format_ARGB32);
    glyphs.fill(Qt::white);
    {
        QPainter p(&glyphs);
        p.setFont(font);
        p.setPen(Qt::black);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        const QFontMetricsF fm(font);
        const double advance = fm.horizontalAdvance(u'0');
        const double stretch = advance > 0 ? cw / advance * (wide ? 2 : 1) : 1.0;
        // The baseline that centres the ascent and descent in the cell height.
        const double base = (ch + fm.ascent() - fm.descent()) / 2.0;
        for (int k = 0; k < qMin<qsizetype>(text.size(), cells); ++k) {
            p.save();
            p.translate(k * cellW, base);
            p.scale(stretch, 1.0);
            p.drawText(QPointF(0, 0), QString(text.at(k)));
            p.restore();
        }
    }
    for (int y = 0; y < glyphs.height(); ++y)
        for (int x = 0; x < glyphs.width() && x < img.width(); ++x)
            if (qGray(glyphs.pixel(x, y)) < 128)
                img.setPixel(x, y, 1);
}

} // namespace

QImage textDots(const QString& text, int printWidth, int cw, int ch, int style)
{
    // A mono image where index 0 is the paper and index 1 a burnt dot; it is printWidth x ch dots,
    // at least 1x1.
    QImage img(qMax(1, printWidth), qMax(1, ch), QImage::Format_Mono);
    img.setColor(0, qRgb(255, 255, 250));
    img.setColor(1, qRgb(30, 30, 40));
    img.fill(0);
    const bool wide = style & TapeItem::Wide;
    const bool bold = style & TapeItem::Bold;
    const int cellW = qMax(1, cw * (wide ? 2 : 1));
    // Characters past the last whole cell are dropped: a width of 576 with cw 12, wide, gives
    // 24-dot cells and 24 characters.
    const int cells = printWidth / cellW;
    // The strike is chosen for the undoubled cell; a wide line then doubles sx, so a 12x24 strike
    // fills a 24-dot cell.
    Strike s = strikeFor(qMax(1, cw), qMax(1, ch));
    if (s.w == 0 || !dotFont(s.h, bold).isValid()) {
        scalableDots(img, text, cw, ch, style, cellW, cells);
        return img;
    }
    if (wide)
        s.sx *= 2;
    // These offsets centre the strike in the cell; when it fits exactly they are 0.
    const int left = (cellW - s.w * s.sx) / 2, top = (ch - s.h * s.sy) / 2;
    // Each distinct character is drawn once per line, and a missing glyph is cached as a null
    // image.
    QHash<QChar, QImage> glyphs;
    for (int k = 0; k < qMin<qsizetype>(text.size(), cells); ++k) {
        const QChar c = text.at(k);
        if (c.isSpace())
            continue;
        auto it = glyphs.find(c);
        if (it == glyphs.end())
            it = glyphs.insert(c, glyphDots(c, s, bold));
        const QImage& g = *it;
        if (g.isNull())
            continue;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x)
                if (qGray(g.pixel(x, y)) < 128)
                    for (int dy = 0; dy < s.sy; ++dy)
                        for (int dx = 0; dx < s.sx; ++dx)
                            img.setPixel(k * cellW + left + x * s.sx + dx, top + y * s.sy + dy, 1);
    }
    return img;
}

TapeView::TapeView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tapeView"));
    setAutoFillBackground(false);
}

void TapeView::setChunkInfo(int printWidth, const QVector<QPair<int, int>>& fonts)
{
    // A zero width or an empty font list keeps what an earlier chunk gave.
    if (printWidth > 0)
        m_printWidth = printWidth;
    if (!fonts.isEmpty())
        m_fonts = fonts;
}

QPair<int, int> TapeView::fontOf(int font) const
{
    // Font numbers start at 1. A number out of range, or a size that is not positive, falls back
    // to 12x24.
    if (font >= 1 && font <= m_fonts.size() && m_fonts[font - 1].first > 0 && m_fonts[font - 1].second > 0)
        return m_fonts[font - 1];
    return {12, 24};
}

int TapeView::itemHeight(const TapeItem& item) const
{
    switch (item.kind) {
    case TapeItem::Text:
        return qMax(1, int(fontOf(item.font).second * m_scale));
    case TapeItem::Cut:
        return CutHeight;
    case TapeItem::Graphics: {
        const int bytesPerRow = qMax(1, (item.widthDots + 7) / 8);
        // Rows are the image bytes over whole bytes per row: 576 dots give 72 bytes a row, so 7200
        // bytes are 100 rows, which is 60 pixels at scale 0.6.
        return qMax(1, int(item.image.size() / bytesPerRow * m_scale));
    }
    }
    return 0;
}

void TapeView::append(const QVector<TapeItem>& items)
{
    for (const TapeItem& i : items) {
        // Each offset is the running height before its item, so m_offsets rises with the index;
        // paintItems needs that for its binary search. Heights use the scale current at append
        // time.
        m_offsets.append(m_height);
        m_items.append(i);
        m_height += itemHeight(i);
    }
    updateGeometry();
    // The scroll area does not resize its widget, so the view sets its own size to the new hint.
    resize(sizeHint());
    update();
}

void TapeView::clear()
{
    m_items.clear();
    m_offsets.clear();
    m_height = 0;
    updateGeometry();
    resize(sizeHint());
    update();
}

QSize TapeView::sizeHint() const { return QSize(int(m_printWidth * m_scale) + 2 * Margin, m_height + 2 * Margin); }

void TapeView::paintItems(QPainter& p, const QRect& clip) const
{
    const int paperWidth = int(m_printWidth * m_scale) + 2 * Margin;
    // Shrunk to the window, dots are averaged: dropping every other column of dots left letters
    // unreadable. At full size (the PNG export) each dot stays one pixel.
    p.setRenderHint(QPainter::SmoothPixmapTransform, m_scale < 1.0);
    p.fillRect(QRect(0, clip.top(), paperWidth, clip.height()), QColor(255, 255, 250));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    p.setFont(mono);
    p.setPen(QColor(30, 30, 40));
    // Items are in order: find the first one that reaches into the clip.
    const auto first = std::upper_bound(m_offsets.begin(), m_offsets.end(), clip.top() - Margin);
    // upper_bound finds the first item starting below the clip top, and the one before it holds
    // that top. Example: offsets 0, 14, 28 with clip top minus Margin 20 start at index 1.
    int i = int(std::max<qsizetype>(0, (first - m_offsets.begin()) - 1));
    for (; i < m_items.size(); ++i) {
        const int top = Margin + m_offsets[i];
        if (top > clip.bottom())
            break;
        const TapeItem& item = m_items[i];
        const int h = itemHeight(item);
        switch (item.kind) {
        case TapeItem::Text: {
            // Each character in its own cell of dots, as the print head burns it.
            const auto [cw, ch] = fontOf(item.font);
            // Blank lines keep their height but nothing is drawn.
            if (!item.text.trimmed().isEmpty())
                p.drawImage(QRect(Margin, top, int(m_printWidth * m_scale), h), textDots(item.text, m_printWidth, cw, ch, item.style));
            break;
        }
        case TapeItem::Cut: {
            // A partial cut leaves a bridge of paper in the middle.
            QPen pen(QColor(150, 150, 150), 1, item.style & TapeItem::Partial ? Qt::DotLine : Qt::DashLine);
            p.save();
            p.setPen(pen);
            const int y = top + h / 2;
            p.drawLine(0, y, paperWidth, y);
            p.setPen(QColor(150, 150, 150));
            p.drawText(QRect(paperWidth - 24, y - 9, 22, 18), Qt::AlignCenter, QStringLiteral("✂"));
            p.restore();
            break;
        }
        case TapeItem::Graphics: {
            const int bytesPerRow = qMax(1, (item.widthDots + 7) / 8);
            const int rows = int(item.image.size() / bytesPerRow);
            QImage img(item.widthDots, rows, QImage::Format_Mono);
            img.setColor(0, qRgb(255, 255, 250));
            img.setColor(1, qRgb(30, 30, 40));
            img.fill(0);
            for (int r = 0; r < rows; ++r)
                for (int x = 0; x < item.widthDots; ++x)
                    if (quint8(item.image[r * bytesPerRow + x / 8]) & (1 << (x % 8)))
                        img.setPixel(x, r, 1);
            p.drawImage(QRect(Margin, top, int(item.widthDots * m_scale), h), img);
            break;
        }
        }
    }
}

void TapeView::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), palette().window());
    paintItems(p, e->rect());
}

QImage TapeView::render() const
{
    const QSize s = sizeHint();
    // The picture is at most 32000 pixels tall.
    QImage img(s.width(), qMin(s.height(), 32000), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // A roll taller than an image holds: its newest end.
    if (s.height() > img.height())
        p.translate(0, img.height() - s.height());
    paintItems(p, QRect(0, s.height() - img.height(), s.width(), img.height()));
    return img;
}

QStringList TapeView::textLines() const
{
    QStringList out;
    for (const TapeItem& i : m_items) {
        if (i.kind == TapeItem::Text)
            out << i.text;
        else if (i.kind == TapeItem::Cut)
            out << QStringLiteral("- - - - - - - - - - - - - - - - - - - -");
        else
            out << QStringLiteral("[графика %1 x %2]").arg(i.widthDots).arg(i.image.size() / qMax(1, (i.widthDots + 7) / 8));
    }
    return out;
}

TapeWindow::TapeWindow(Source source, QWidget* parent) : QWidget(parent, Qt::Window), m_source(std::move(source))
{
    setObjectName(QStringLiteral("fmTape"));
    setWindowTitle(QStringLiteral("Чековая лента"));
    m_view = new TapeView;
    m_scroll = new QScrollArea(this);
    // The scroll area takes the view as its child.
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidgetResizable(false);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));

    auto* btnRefresh = new QPushButton(QStringLiteral("Обновить"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    auto* btnTear = new QPushButton(QStringLiteral("Оторвать"), this);
    btnTear->setObjectName(QStringLiteral("btnTearOff"));
    btnTear->setToolTip(QStringLiteral("Убрать из окна напечатанное до сих пор"));
    auto* btnPng = new QPushButton(QStringLiteral("Сохранить PNG..."), this);
    btnPng->setObjectName(QStringLiteral("btnSavePng"));
    auto* btnText = new QPushButton(QStringLiteral("Сохранить текст..."), this);
    btnText->setObjectName(QStringLiteral("btnSaveText"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnRefresh, btnTear, btnPng, btnText})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_status);

    connect(btnRefresh, &QPushButton::clicked, this, &TapeWindow::refresh);
    connect(btnTear, &QPushButton::clicked, this, &TapeWindow::tearOff);
    connect(btnPng, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить ленту"), QStringLiteral("tape.png"),
                                                          QStringLiteral("Изображения PNG (*.png);;Все файлы (*)"));
        if (!path.isEmpty() && !saveImage(path))
            QMessageBox::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Не удалось сохранить файл \"%1\"").arg(path));
    });
    connect(btnText, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить ленту"), QStringLiteral("tape.txt"),
                                                          QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
        if (!path.isEmpty() && !saveText(path))
            QMessageBox::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Не удалось сохранить файл \"%1\"").arg(path));
    });
    m_timer = new QTimer(this);
    m_timer->setInterval(RefreshMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (isVisible())
            refresh();
    });
    m_timer->start();
    // The start width is the paper at the view's scale, plus room for the frame and the scroll
    // bar.
    resize(int(m_view->sizeHint().width()) + 60, 640);
}

void TapeWindow::refresh()
{
    vkkt::TapeChunk chunk;
    QString error;
    // Several reads when much was printed; each answer holds a part.
    for (int round = 0; round < 50; ++round) {
        // On a failed read the error text stays in the status line and the items read so far stay
        // in the view.
        if (!m_source(m_next, chunk, error)) {
            m_status->setText(error);
            return;
        }
        m_view->setChunkInfo(chunk.printWidth, chunk.fonts);
        if (chunk.first > m_next && m_started)
            m_status->setText(QStringLiteral("Часть ленты пропущена: она уже не хранится в ККТ"));
        // Checked before appending: the user counts as at the bottom when the bar is within 4
        // pixels of its end.
        const bool atEnd = m_scroll->verticalScrollBar()->value() >= m_scroll->verticalScrollBar()->maximum() - 4;
        m_view->append(chunk.items);
        // The next index follows the chunk's own first index, so a gap the register no longer
        // keeps is stepped over rather than asked for again.
        m_next = chunk.first + chunk.items.size();
        if (atEnd || !m_started)
            QTimer::singleShot(0, this, [this] { m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum()); });
        m_started = true;
        // Reading stops at the register's total or on an empty chunk, which would otherwise repeat
        // the same request.
        if (m_next >= chunk.total || chunk.items.isEmpty())
            break;
    }
    m_status->setText(QStringLiteral("Строк на ленте: %1").arg(m_view->itemCount()));
}

void TapeWindow::tearOff()
{
    // m_next is not reset: only items printed after this point are shown.
    m_view->clear();
    m_status->setText(QStringLiteral("Лента оторвана"));
}

bool TapeWindow::saveImage(const QString& path) const
{
    return m_view->render().save(path, "PNG");
}

bool TapeWindow::saveText(const QString& path) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file whole.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    f.write((m_view->textLines().join(u'\n') + u'\n').toUtf8());
    return f.commit();
}

} // namespace zelmor
