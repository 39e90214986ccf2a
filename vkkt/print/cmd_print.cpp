// Printing on the receipt tape.
#include "vkkt/core/commands.h"
#include "vkkt/core/device.h"
#include "vkkt/print/fonts.h"
#include "vkkt/service/peripherals.h"
#include "protocol/resultcodes.h"

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

int lineWidth(const ModelProfile& p, int font)
{
    if (font < 1 || font > p.fonts.size())
        return 0;
    const FontMetrics& f = p.fonts[font - 1];
    return f.charWidth > 0 ? f.printWidth / f.charWidth : 0;
}

// A line longer than the tape is cut, or wrapped when the caller asked for it.
void printText(Device& d, const QString& text, int width, bool wrap)
{
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        line.remove(u'\r');
        if (width <= 0 || line.size() <= width) {
            d.printLine(line);
            continue;
        }
        if (!wrap) {
            d.printLine(line.left(width));
            continue;
        }
        for (int i = 0; i < line.size(); i += width)
            d.printLine(line.mid(i, width));
    }
}

bool anyStation(const Context& c)
{
    return c.in.toBool(P::UseReceiptRibbon) || c.in.toBool(P::UseJournalRibbon) || c.in.toBool(P::UseSlipDocument);
}

} // namespace

void registerPrintCommands(Device& d)
{
    // The user font (9) answers once loaded; the count is of the model's own fonts.
    d.addCommand(MethodId::GetFontMetrics, Access::Operator, [&d](Context& c) {
        const ModelProfile& p = d.modelProfile();
        const auto metrics = fontMetrics(d, c.in.toInt(P::FontType));
        if (!metrics)
            return int(D_BADPARAM);
        const FontMetrics& f = *metrics;
        c.out.set(P::PrintWidth, f.printWidth);
        c.out.set(P::CharWidth, f.charWidth);
        c.out.set(P::CharHeight, f.charHeight);
        c.out.set(P::FontCount, int(p.fonts.size()));
        return 0;
    });

    d.addCommand(MethodId::PrintString, Access::Operator, whenPrinterReady(d, [&d](Context& c) {
        if (!anyStation(c))
            return int(D_BADPARAM);
        printText(d, c.in.toString(P::StringForPrinting), lineWidth(d.modelProfile(), 1), c.in.toBool(P::CarryStrings));
        return 0;
    }));

    d.addCommand(MethodId::PrintWideString, Access::Operator, whenPrinterReady(d, [&d](Context& c) {
        if (!anyStation(c))
            return int(D_BADPARAM);
        printText(d, c.in.toString(P::StringForPrinting), lineWidth(d.modelProfile(), 1) / 2, c.in.toBool(P::CarryStrings));
        return 0;
    }));

    d.addCommand(MethodId::PrintStringWithWrap, Access::Operator, whenPrinterReady(d, [&d](Context& c) {
        if (!anyStation(c))
            return int(D_BADPARAM);
        printText(d, c.in.toString(P::StringForPrinting), lineWidth(d.modelProfile(), 1), true);
        return 0;
    }));

    d.addCommand(MethodId::PrintStringWithFont, Access::Operator, whenPrinterReady(d, [&d](Context& c) {
        if (!anyStation(c))
            return int(D_BADPARAM);
        const int font = c.in.toInt(P::FontType);
        const int width = fontLineWidth(d, font);
        if (width <= 0)
            return int(D_BADPARAM);
        // One line in the font: control characters (NUL, CR, LF…) have no glyph and take a
        // blank's place, so they neither end nor split the line.
        QString line = c.in.toString(P::StringForPrinting);
        for (QChar& ch : line)
            if (ch.category() == QChar::Other_Control)
                ch = u' ';
        if (!c.in.toBool(P::CarryStrings) || line.size() <= width) {
            d.printLine(line.left(width), font);
            return 0;
        }
        for (qsizetype i = 0; i < line.size(); i += width)
            d.printLine(line.mid(i, width), font);
        return 0;
    }));

    // Blank lines, as the paper moves on.
    d.addCommand(MethodId::FeedDocument, Access::Operator, whenPrinterReady(d, [&d](Context& c) {
        const int lines = c.in.toInt(P::StringQuantity);
        if (lines < 1 || lines > 255)
            return int(D_BADPARAM);
        for (int i = 0; i < lines; ++i)
            d.printLine(QString());
        return 0;
    }));

    d.addCommand(MethodId::CutCheck, Access::Operator, whenPrinterReady(d, [&d](Context&) {
        d.cut();
        return 0;
    }));
}

} // namespace vkkt
