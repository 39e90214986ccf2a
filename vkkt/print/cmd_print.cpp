// Printing on the receipt tape.
#include "vkkt/core/commands.h"
#include "vkkt/core/device.h"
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
    d.addCommand(MethodId::GetFontMetrics, Access::Operator, [&d](Context& c) {
        const ModelProfile& p = d.modelProfile();
        const int font = c.in.toInt(P::FontType);
        if (font < 1 || font > p.fonts.size())
            return int(D_BADPARAM);
        const FontMetrics& f = p.fonts[font - 1];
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
        const int width = lineWidth(d.modelProfile(), c.in.toInt(P::FontType));
        if (width <= 0)
            return int(D_BADPARAM);
        printText(d, c.in.toString(P::StringForPrinting), width, c.in.toBool(P::CarryStrings));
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

    // The end of a document: moved past the cutter and cut (mode 0), or cut where it stands (1).
    d.addCommand(MethodId::FinishDocument, Access::Operator, whenPrinterReady(d, [&d](Context& c) {
        const int mode = c.in.toInt(P::FinishDocumentMode);
        if (mode < 0 || mode > 1)
            return int(D_BADPARAM);
        if (mode == 0)
            for (int i = 0; i < 4; ++i)
                d.printLine(QString());
        d.cut();
        return 0;
    }));
}

} // namespace vkkt
