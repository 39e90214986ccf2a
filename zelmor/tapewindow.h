#pragma once
// The register's paper as a receipt roll: text in the register's fonts, cuts as torn edges.
// Reads the tape from a source (the driver's link, or a device in this process) and follows it.
#include "vkkt/print/tape.h"

#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;
class QTimer;

namespace zelmor {

// A text line as the dots of the head: printWidth × ch, each character in a cell cw wide (twice
// that when wide); bold strokes are a dot thicker.
QImage textDots(const QString& text, int printWidth, int cw, int ch, int style);

class TapeView : public QWidget {
    Q_OBJECT
public:
    explicit TapeView(QWidget* parent = nullptr);
    void setChunkInfo(int printWidth, const QVector<QPair<int, int>>& fonts);
    // Pixels per dot (before items are appended); 1 draws the dots as the head burns them.
    void setScale(double scale) { m_scale = scale; }
    void append(const QVector<vkkt::TapeItem>& items);
    void clear();
    int itemCount() const { return int(m_items.size()); }
    // The whole roll as a picture, and as text.
    QImage render() const;
    QStringList textLines() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int itemHeight(const vkkt::TapeItem& item) const;
    void paintItems(QPainter& p, const QRect& clip) const;
    QPair<int, int> fontOf(int font) const;
    double m_scale = 0.6;
    int m_printWidth = 576;
    QVector<QPair<int, int>> m_fonts;
    QVector<vkkt::TapeItem> m_items;
    QVector<int> m_offsets; // top of each item
    int m_height = 0;
};

class TapeWindow : public QWidget {
    Q_OBJECT
public:
    // Fetches the items from index `from` on; false with an error text when the register
    // cannot be reached.
    using Source = std::function<bool(qint64 from, vkkt::TapeChunk& chunk, QString& error)>;
    explicit TapeWindow(Source source, QWidget* parent = nullptr);

    TapeView* view() const { return m_view; }
    // Reads what was printed since the last look.
    void refresh();
    bool saveImage(const QString& path) const;
    bool saveText(const QString& path) const;

private:
    void tearOff();
    Source m_source;
    TapeView* m_view;
    QScrollArea* m_scroll;
    QLabel* m_status;
    QTimer* m_timer;
    qint64 m_next = 0;
    bool m_started = false;
};

} // namespace zelmor
