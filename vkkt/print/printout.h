#pragma once
// Printouts of the register: lines in its fonts, wrapped and aligned to each font's line width.
#include "vkkt/core/device.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace vkkt {

struct PrintLine {
    int font;
    QString text;
};
using PrintLines = QVector<PrintLine>;

// The field of table 8 with the font of the register's and the FN's numbers (ЗН, РН, ИНН, ФН,
// ФД, ФП): they print at the size of the document's lines, not in the service lines' font.
constexpr int RequisitesFontField = 16;

// Lines of a printout in the register's fonts, wrapped and aligned to the font's line width.
class Printout {
public:
    explicit Printout(Device& d) : m_d(d) {}

    int width(int font) const
    {
        const auto& fonts = m_d.modelProfile().fonts;
        if (font < 1 || font > fonts.size() || fonts[font - 1].charWidth <= 0)
            return 48;
        return fonts[font - 1].printWidth / fonts[font - 1].charWidth;
    }

    // The font table 8 assigns to an element of the printout (1 when unusable).
    int font(int field) const
    {
        const QVariant v = m_d.tables().value(8, 1, field);
        const int f = v.isValid() ? int(v.toLongLong()) : 1;
        return f >= 1 && f <= m_d.modelProfile().fonts.size() ? f : 1;
    }

    static QStringList wrap(const QString& text, int w)
    {
        QStringList out;
        QString line;
        for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
            while (word.size() > w) {
                if (!line.isEmpty()) {
                    out << line;
                    line.clear();
                }
                out << word.left(w);
                word = word.mid(w);
            }
            if (line.isEmpty())
                line = word;
            else if (line.size() + 1 + word.size() <= w)
                line += u' ' + word;
            else {
                out << line;
                line = word;
            }
        }
        if (!line.isEmpty() || out.isEmpty())
            out << line;
        return out;
    }

    void text(const QString& s, int font)
    {
        for (const QString& l : wrap(s, width(font)))
            lines.append({font, l});
    }

    // alignment: 0 left, 1 centre, 2 right
    void aligned(const QString& s, int font, int alignment)
    {
        const int w = width(font);
        for (const QString& l : wrap(s, w)) {
            const int pad = w - int(l.size());
            const int left = alignment == 1 ? pad / 2 : alignment == 2 ? pad : 0;
            lines.append({font, QString(left, u' ') + l});
        }
    }

    void center(const QString& s, int font) { aligned(s, font, 1); }

    // The label at the left, the value at the right; a pair that does not fit takes two lines.
    void pair(const QString& label, const QString& value, int font)
    {
        const int w = width(font);
        QStringList parts = wrap(label, w);
        if (label.size() <= w)
            parts = {label}; // keeps the label's own blanks
        const QString last = parts.takeLast();
        for (const QString& l : parts)
            lines.append({font, l});
        if (last.size() + 1 + value.size() <= w) {
            lines.append({font, last + QString(w - last.size() - value.size(), u' ') + value});
        } else {
            lines.append({font, last});
            aligned(value, font, 2);
        }
    }

    PrintLines lines;

private:
    Device& m_d;
};

// Prints the lines through the print buffer, then cuts unless table 1 turns the cut off.
void printLines(Device& d, const PrintLines& lines);
// Part of a document (a receipt prints as it is made): through the print buffer, no cut.
void printPart(Device& d, const PrintLines& lines);
// A document the register prints counts as its next one: the through number it carries.
quint32 countDocument(Device& d);
// A text field of a device table, trimmed.
QString tableText(Device& d, int table, int row, int field);

// The name of an operator (row of table 2); the system administrator's for a number out of range.
QString cashierName(Device& d, int cashier);
// The top of a document: the cliché, the user and address, the title, date, the register's
// through number of the document (countDocument), cashier. The user's name and address lines
// may be left to the cliché (the receipt print mask).
void printHeader(Device& d, Printout& p, const QString& title, quint32 documentNumber, int cashier, bool userLine = true,
                 bool addressLine = true);
// The same with the cashier's name as the document gives it.
void printHeader(Device& d, Printout& p, const QString& title, quint32 documentNumber, const QString& cashierName,
                 bool userLine = true, bool addressLine = true);
// The register's numbers at the bottom of a document.
void printFooter(Device& d, Printout& p);

} // namespace vkkt
