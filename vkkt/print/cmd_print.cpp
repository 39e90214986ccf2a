// The printer: text on its stations, the print buffer, titles, cliché and trailer, feeds and
// cuts, the control ribbon, the test run and going on after the paper ran out.
#include "vkkt/print/printer.h"
#include "vkkt/print/printout.h"
#include "vkkt/print/tape.h"
#include "vkkt/core/commands.h"
#include "vkkt/print/fonts.h"
#include "vkkt/service/peripherals.h"
#include "vkkt/shift/shift.h"
#include "protocol/resultcodes.h"

#include "vkkt/core/storage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

constexpr int TestMode = 10;
constexpr int MaxDocumentNumber = 9999;
constexpr int MaxFeedLines = 255;
constexpr int MaxRunMinutes = 99;
constexpr int NothingToPrint = 0x34; // "Нет данных": the table holds no text for it

QJsonArray linesJson(const QVector<BufferedLine>& lines)
{
    QJsonArray a;
    for (const BufferedLine& l : lines) {
        QJsonObject o;
        o[u"t"] = l.text;
        if (l.font != 1)
            o[u"f"] = l.font;
        if (l.style)
            o[u"s"] = l.style;
        if (l.stations != Printer::Receipt)
            o[u"st"] = l.stations;
        a.append(o);
    }
    return a;
}

QVector<BufferedLine> linesFromJson(const QJsonValue& v, int limit)
{
    QVector<BufferedLine> out;
    for (const QJsonValue& e : v.toArray()) {
        const QJsonObject o = e.toObject();
        BufferedLine l;
        l.text = o.value(u"t").toString();
        l.font = qBound(1, o.value(u"f").toInt(1), 99);
        l.style = o.value(u"s").toInt() & 3;
        l.stations = o.value(u"st").toInt(Printer::Receipt) & 7;
        out.append(l);
    }
    if (out.size() > limit)
        out.remove(0, out.size() - limit);
    return out;
}

int lineWidth(const ModelProfile& p, int font)
{
    if (font < 1 || font > p.fonts.size())
        return 0;
    const FontMetrics& f = p.fonts[font - 1];
    return f.charWidth > 0 ? f.printWidth / f.charWidth : 0;
}

bool modelParam(const Device& d, int number)
{
    const ModelParam* p = d.modelProfile().param(number);
    return p && p->value.toBool();
}

// Whether the printer takes a command that prints: not during the test run, not while it waits
// for the paper or for the command to go on, not without paper.
int printGate(Device& d)
{
    settleTestRun(d);
    if ((d.state().mode & 0x0F) == TestMode)
        return D_WRONGSTATE;
    const int rc = printerReady(d);
    // A document waiting in the buffer was being printed when the paper ran out.
    const Printer& p = *d.module<Printer>();
    if (rc == D_NOPAPER && d.state().advancedMode == 0 && p.printed < p.buffer.size()) {
        d.state().advancedMode = 2;
        d.markDirty();
    }
    if (rc == 0 && p.beforeOtherLines)
        p.beforeOtherLines();
    return rc;
}

// Adds a line to the buffer; the first line after a cut starts a new document.
int bufferLine(Device& d, BufferedLine line)
{
    const int rc = d.module<Printer>()->add(std::move(line));
    if (rc == 0)
        d.markLogged();
    return rc;
}

// Splits the text at its line ends; a line longer than the paper is cut, or wrapped.
int bufferText(Device& d, const QString& text, int font, int style, int stations, bool wrap)
{
    int width = fontLineWidth(d, font);
    if (width <= 0)
        return D_BADPARAM;
    if (style & TapeItem::Wide)
        width = qMax(1, width / 2);
    const QString normalized = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& line : normalized.split(u'\n')) {
        QStringList parts;
        if (line.size() <= width)
            parts << line;
        else if (!wrap)
            parts << line.left(width);
        else
            for (int i = 0; i < line.size(); i += width)
                parts << line.mid(i, width);
        for (const QString& part : parts)
            if (const int rc = bufferLine(d, {font, style, stations, part}))
                return rc;
    }
    return 0;
}

int bufferPrintout(Device& d, const PrintLines& lines, int stations, int style = 0)
{
    for (const PrintLine& l : lines)
        if (const int rc = bufferLine(d, {l.font, style, stations, l.text}))
            return rc;
    return 0;
}

// Prints what waits, then cuts (or feeds to the tear-off bar); the next line starts a new document.
int cutPaper(Device& d, bool partial)
{
    if (const int rc = flushPrinter(d))
        return rc;
    d.cut(partial);
    d.module<Printer>()->newDocument = true;
    d.markDirty();
    return 0;
}

// The document ends cut off (torn off, without a cutter) unless table 1 says otherwise.
bool autoCut(Device& d)
{
    const QVariant v = d.tables().value(1, 1, 4);
    return !v.isValid() || v.toLongLong() != 0;
}

// Rows of table 4: the cliché is rows 1-6, the advertising trailer rows 7-12.
PrintLines clicheRows(Device& d, int first)
{
    Printout p(d);
    for (int row = first; row < first + 6; ++row) {
        const QString text = tableText(d, 4, row, 1);
        if (!text.isEmpty())
            p.aligned(text, p.font(1), int(d.tables().intValue(4, row, 2)));
    }
    return p.lines;
}

// oneLine: the text is one line in its font; control characters (NUL, CR, LF…) have no glyph
// and take a blank's place, so they neither end nor split the line.
int printTextCommand(Device& d, Context& c, int font, int style, bool wrap, bool oneLine = false)
{
    const int stations = stationsOf(c);
    if (!stations)
        return D_BADPARAM;
    if (const int rc = printGate(d))
        return rc;
    QString text = c.in.toString(P::StringForPrinting);
    if (oneLine)
        for (QChar& ch : text)
            if (ch.category() == QChar::Other_Control)
                ch = u' ';
    if (const int rc = bufferText(d, text, font, style, stations, wrap))
        return rc;
    // Delayed lines wait in the buffer for the end of the document.
    return c.in.toBool(P::DelayedPrint) ? 0 : flushPrinter(d);
}

// Ends a test run: its last line and a cut, and the register back in the mode it left.
void endTestRun(Device& d, const QString& last)
{
    Printer& p = *d.module<Printer>();
    d.printLine(last);
    d.cut();
    p.newDocument = true;
    p.testEnd = QDateTime();
    d.state().mode = p.testReturnMode;
    d.markDirty();
}

} // namespace

void Printer::reset(const ModelProfile&)
{
    buffer.clear();
    printed = 0;
    newDocument = true;
    journal.clear();
    slip.clear();
    documentOpen = false;
    testEnd = QDateTime();
    testReturnMode = 4;
    m_pending.clear();
    m_records = 0;
    m_loggedReceipt.clear();
}

QJsonValue Printer::save() const
{
    QJsonObject o;
    o[u"buffer"] = linesJson(buffer);
    o[u"printed"] = printed;
    o[u"newDocument"] = newDocument;
    o[u"journal"] = linesJson(journal);
    o[u"slip"] = linesJson(slip);
    o[u"documentOpen"] = documentOpen;
    if (testEnd.isValid())
        o[u"testEnd"] = testEnd.toString(Qt::ISODateWithMs);
    o[u"testReturnMode"] = testReturnMode;
    o[u"epoch"] = QString::number(m_epoch, 16);
    return o;
}

void Printer::load(const QJsonValue& value)
{
    m_loadError.clear();
    const QJsonObject o = value.toObject();
    buffer = linesFromJson(o.value(u"buffer"), BufferLines);
    printed = qBound(0, o.value(u"printed").toInt(int(buffer.size())), int(buffer.size()));
    newDocument = o.value(u"newDocument").toBool(true);
    journal = linesFromJson(o.value(u"journal"), JournalLines);
    slip = linesFromJson(o.value(u"slip"), SlipLines);
    documentOpen = o.value(u"documentOpen").toBool();
    testEnd = QDateTime::fromString(o.value(u"testEnd").toString(), Qt::ISODateWithMs);
    testReturnMode = o.value(u"testReturnMode").toInt(4);
    // What commands that only printed added since.
    m_epoch = o.value(u"epoch").toString().toULongLong(nullptr, 16);
    m_pending.clear();
    m_truncate = false;
    if (m_epoch != 0)
        replay();
}

int stationsOf(const Context& c)
{
    // The slip check is printed by the slip station, as the slip document is.
    return (c.in.toBool(P::UseReceiptRibbon) ? Printer::Receipt : 0) | (c.in.toBool(P::UseJournalRibbon) ? Printer::Journal : 0) |
           (c.in.toBool(P::UseSlipDocument) || c.in.toBool(P::UseSlipCheck) ? Printer::Slip : 0);
}

QString bufferLineText(const BufferedLine& line, int format)
{
    if (format == 1) {
        QString out;
        for (QChar ch : line.text)
            if (ch.unicode() >= 0x20 && ch.unicode() != 0x7F)
                out += ch;
        return out;
    }
    // The control codes the head gets before the text: font, double width, bold.
    QString raw;
    if (line.font != 1)
        raw += QStringLiteral("\x1b" "F") + QChar(u'0' + line.font % 10);
    if (line.style & TapeItem::Wide)
        raw += QChar(0x0E);
    if (line.style & TapeItem::Bold)
        raw += QStringLiteral("\x1b" "E");
    raw += line.text;
    if (format == 0)
        return raw;
    QString out;
    for (QChar ch : raw)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            out += QStringLiteral("<%1>").arg(ch.unicode(), 2, 16, QChar(u'0')).toUpper();
        else
            out += ch;
    return out;
}

int flushPrinter(Device& d)
{
    Printer& p = *d.module<Printer>();
    while (p.printed < p.buffer.size()) {
        const BufferedLine& l = p.buffer[p.printed];
        if (l.stations & Printer::Receipt) {
            if (printerReady(d)) {
                // The paper ran out in the middle: what is left prints after ContinuePrint.
                d.state().advancedMode = 2;
                d.markDirty();
                return D_NOPAPER;
            }
            d.printLine(l.text, l.font, l.style);
        }
        p.advance();
        d.markLogged();
    }
    return 0;
}

int Printer::add(BufferedLine line)
{
    if (newDocument) {
        buffer.clear();
        printed = 0;
        newDocument = false;
    }
    if (buffer.size() >= BufferLines) {
        if (printed == 0)
            return D_WRONGSTATE; // full of lines not yet printed
        buffer.removeFirst();
        --printed;
    }
    record("a", linesJson({line}).first());
    buffer.append(std::move(line));
    return 0;
}

void Printer::advance()
{
    const BufferedLine& l = buffer[printed];
    if (l.stations & Journal) {
        journal.append(l);
        if (journal.size() > JournalLines)
            journal.removeFirst();
    }
    if (l.stations & Slip) {
        slip.append(l);
        if (slip.size() > SlipLines)
            slip.removeFirst();
    }
    if (m_replaying && (l.stations & Receipt))
        m_loggedReceipt.append(l);
    ++printed;
    record("p", 1);
}

void Printer::record(const char* key, const QJsonValue& value)
{
    // A register without a data folder keeps its state in memory only.
    if (m_replaying || m_device.dataDir().isEmpty())
        return;
    QJsonObject o;
    o[QLatin1String(key)] = value;
    m_pending += QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

bool Printer::writeFiles(const QString&)
{
    // The state about to be written holds everything: the records so far are no longer needed,
    // and a new epoch keeps them from being applied to it.
    m_pending.clear();
    m_records = 0;
    m_loggedReceipt.clear();
    m_truncate = true;
    m_epoch = QRandomGenerator::global()->generate64() | 1;
    return true;
}

bool Printer::writeLog(const QString& dataDir)
{
    if (m_pending.isEmpty())
        return true;
    // Each record carries the epoch of the state it follows.
    const QByteArray mark = ",\"e\":\"" + QByteArray::number(m_epoch, 16) + "\"}";
    QByteArray data;
    int count = 0;
    for (const QByteArray& r : m_pending.split('\n')) {
        if (r.isEmpty())
            continue;
        data += sealRecord(r.left(r.size() - 1) + mark) + '\n';
        ++count;
    }
    // The file is truncated only now, when the state that holds its records is surely on disk.
    const qint64 at = m_truncate ? 0 : m_logBytes;
    if (!appendAt(QDir(dataDir).filePath(logFile()), at, data, true))
        return false;
    m_logBytes = at + data.size();
    m_truncate = false;
    m_records += count;
    m_pending.clear();
    return true;
}

bool Printer::wantsCheckpoint() const
{
    // A state written before the log had an epoch has none to mark records with.
    constexpr int MaxRecords = 1000;
    return m_epoch == 0 || m_records >= MaxRecords;
}

void Printer::replay()
{
    m_logBytes = 0;
    m_records = 0;
    m_loggedReceipt.clear();
    const QString dir = m_device.dataDir();
    if (dir.isEmpty())
        return;
    const QString path = QDir(dir).filePath(logFile());
    // Records since the last whole save: never more than wantsCheckpoint() lets it grow to.
    const DataFile f = readDataFile(path, 64LL << 20);
    if (f.state == DataFile::Refused) {
        m_loadError = f.error;
        return;
    }
    const QByteArray& all = f.data;
    const QString epoch = QString::number(m_epoch, 16);
    const bool checked = m_device.stateChecked();
    m_replaying = true;
    qsizetype at = 0;
    while (at < all.size()) {
        const qsizetype nl = all.indexOf('\n', at);
        if (nl < 0)
            break; // a torn last record: the command did not complete
        const QByteArray line = all.mid(at, nl - at);
        // A record that fails its check is not applied, nor anything after it.
        if (const RecordCheck check = checkRecord(line); check == RecordCheck::Bad || (check == RecordCheck::Unchecked && checked)) {
            m_loadError = QStringLiteral("файл %1 повреждён: запись с байта %2 не проходит проверку").arg(path).arg(at);
            break;
        }
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.isEmpty())
            break;
        if (o.value(u"e").toString() == epoch) {
            if (o.contains(u"a")) {
                const QVector<BufferedLine> l = linesFromJson(QJsonArray{o.value(u"a")}, 1);
                if (l.isEmpty() || add(l.first()) != 0)
                    break;
            } else if (o.contains(u"p") && printed < buffer.size()) {
                advance();
            } else {
                break;
            }
            ++m_records;
        }
        at = nl + 1;
    }
    m_replaying = false;
    m_logBytes = at;
}

void settleTestRun(Device& d)
{
    Printer& p = *d.module<Printer>();
    // Only a run the test command started ends by its clock.
    if ((d.state().mode & 0x0F) == TestMode && p.testEnd.isValid() && d.now() >= p.testEnd)
        endTestRun(d, QStringLiteral("ТЕСТОВЫЙ ПРОГОН ЗАВЕРШЕН"));
}

void paperBack(Device& d)
{
    const Peripherals* per = d.module<Peripherals>();
    if (d.state().advancedMode == 2 && per->receiptPaper && !per->lidOpen) {
        d.state().advancedMode = 3;
        d.markDirty();
    }
}

void printPart(Device& d, const PrintLines& lines)
{
    // Paper out: the rest waits in the buffer for ContinuePrint.
    if (bufferPrintout(d, lines, Printer::Receipt) == 0)
        flushPrinter(d);
}

void printLines(Device& d, const PrintLines& lines)
{
    // Documents of the register go through the buffer like any other text.
    if (bufferPrintout(d, lines, Printer::Receipt) != 0 || flushPrinter(d) != 0)
        return;
    if (autoCut(d))
        cutPaper(d, false);
}

void registerPrintCommands(Device& d)
{
    d.addModule(std::make_unique<Printer>(d));
    registerGraphicsCommands(d);
    registerBarcodeCommands(d);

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

    d.addCommand(MethodId::PrintString, Access::Operator,
                 [&d](Context& c) { return printTextCommand(d, c, 1, 0, c.in.toBool(P::CarryStrings)); }, Device::Saved::Log);
    // Double width, and bold to keep the strokes as heavy as the letters are wide.
    d.addCommand(MethodId::PrintWideString, Access::Operator, [&d](Context& c) {
        return printTextCommand(d, c, 1, TapeItem::Wide | TapeItem::Bold, c.in.toBool(P::CarryStrings));
    }, Device::Saved::Log);
    d.addCommand(MethodId::PrintStringWithWrap, Access::Operator, [&d](Context& c) { return printTextCommand(d, c, 1, 0, true); }, Device::Saved::Log);
    d.addCommand(MethodId::PrintStringWithFont, Access::Operator, [&d](Context& c) {
        const int font = c.in.toInt(P::FontType);
        if (fontLineWidth(d, font) <= 0)
            return int(D_BADPARAM);
        return printTextCommand(d, c, font, 0, c.in.toBool(P::CarryStrings), true);
    }, Device::Saved::Log);

    // Blank lines, as the paper moves on.
    d.addCommand(MethodId::FeedDocument, Access::Operator, [&d](Context& c) {
        const int lines = c.in.toInt(P::StringQuantity);
        // No ribbon named: the receipt ribbon moves, the one every model has.
        const int stations = stationsOf(c) ? stationsOf(c) : int(Printer::Receipt);
        if (lines < 1 || lines > MaxFeedLines)
            return int(D_BADPARAM);
        if (const int rc = printGate(d))
            return rc;
        for (int i = 0; i < lines; ++i)
            if (const int rc = bufferLine(d, {1, 0, stations, QString()}))
                return rc;
        return flushPrinter(d);
    }, Device::Saved::Log);

    d.addCommand(MethodId::CutCheck, Access::Operator, [&d](Context& c) {
        if (!modelParam(d, 35))
            return int(D_NOTSUPPORTED);
        if (const int rc = printGate(d))
            return rc;
        return cutPaper(d, c.in.toBool(P::CutType));
    });

    // After the paper ran out while printing: the rest of the document, then on as before.
    d.addCommand(MethodId::ContinuePrint, Access::Operator, [&d](Context&) {
        const Peripherals* per = d.module<Peripherals>();
        if (!per->receiptPaper || per->lidOpen)
            return int(D_NOPAPER);
        if (d.state().advancedMode == 3 || d.state().advancedMode == 2) {
            d.state().advancedMode = 0;
            d.markDirty();
        }
        return flushPrinter(d);
    });

    d.addCommand(MethodId::ClearPrintBuffer, Access::Operator, [&d](Context&) {
        Printer& p = *d.module<Printer>();
        p.buffer.clear();
        p.printed = 0;
        d.markDirty();
        return 0;
    });

    d.addCommand(MethodId::ReadPrintBufferLineNumber, Access::Operator, [&d](Context& c) {
        const Printer& p = *d.module<Printer>();
        c.out.set(P::PrintBufferLineNumber, int(p.buffer.size()));
        c.out.set(P::LineNumber, p.printed);
        return 0;
    });

    d.addCommand(MethodId::ReadPrintBufferLine, Access::Operator, [&d](Context& c) {
        const Printer& p = *d.module<Printer>();
        const int n = c.in.toInt(P::LineNumber);
        const int format = c.in.toInt(P::PrintBufferFormat);
        if (format < 0 || format > 2)
            return int(D_BADPARAM);
        if (n < 0 || n >= p.buffer.size())
            return int(D_NODATA);
        c.out.set(P::StringForPrinting, bufferLineText(p.buffer[n], format));
        return 0;
    });

    d.addCommand(MethodId::PrintDocumentTitle, Access::Operator, [&d](Context& c) {
        const int number = c.in.toInt(P::DocumentNumber);
        if (number < 0 || number > MaxDocumentNumber)
            return int(D_BADPARAM);
        if (const int rc = printGate(d))
            return rc;
        Printer& p = *d.module<Printer>();
        // A title begins a document.
        p.newDocument = true;
        Printout out(d);
        out.center(c.in.toString(P::DocumentName).trimmed(), 1);
        // The register's through number, the one every document of it counts by.
        const quint32 through = d.module<ShiftModel>()->documentNumber() + 1;
        out.pair(QStringLiteral("№ %1").arg(number, 4, 10, QChar(u'0')), QStringLiteral("СКВ. № %1").arg(through, 4, 10, QChar(u'0')), 1);
        if (const int rc = bufferPrintout(d, out.lines, Printer::Receipt | Printer::Journal, TapeItem::Bold))
            return rc;
        countDocument(d);
        c.out.set(P::OpenDocumentNumber, int(through));
        return flushPrinter(d);
    });

    // Rows of table 4; empty ones are refused, not printed as nothing.
    const auto printRows = [&d](int first) -> Handler {
        return [&d, first](Context&) {
            const PrintLines rows = clicheRows(d, first);
            if (rows.isEmpty())
                return NothingToPrint;
            if (const int rc = printGate(d))
                return rc;
            if (const int rc = bufferPrintout(d, rows, Printer::Receipt))
                return rc;
            return flushPrinter(d);
        };
    };
    d.addCommand(MethodId::PrintCliche, Access::Operator, printRows(1));
    d.addCommand(MethodId::PrintTrailer, Access::Operator, printRows(7));

    d.addCommand(MethodId::FinishDocument, Access::Operator, [&d](Context& c) {
        const int mode = c.in.toInt(P::FinishDocumentMode);
        if (mode != 0 && mode != 1)
            return int(D_BADPARAM);
        if (const int rc = printGate(d))
            return rc;
        if (mode == 1)
            if (const int rc = bufferPrintout(d, clicheRows(d, 7), Printer::Receipt))
                return rc;
        d.module<Printer>()->documentOpen = false;
        return cutPaper(d, false);
    });

    d.addCommand(MethodId::PrintAttribute, Access::Operator, [&d](Context& c) {
        const int number = c.in.toInt(P::AttributeNumber);
        const QString value = c.in.toString(P::AttributeValue);
        if (number < 0 || number > 255 || value.isEmpty())
            return int(D_BADPARAM);
        if (const int rc = printGate(d))
            return rc;
        if (const int rc = bufferText(d, value, 1, 0, Printer::Receipt | Printer::Journal, true))
            return rc;
        return flushPrinter(d);
    });

    d.addCommand(MethodId::OpenNonfiscalDocument, Access::Operator, [&d](Context& c) {
        Printer& p = *d.module<Printer>();
        if ((d.state().mode & 0x0F) == 8)
            return int(D_RECEIPTOPEN);
        if (p.documentOpen)
            return int(D_WRONGSTATE);
        if (const int rc = printGate(d))
            return rc;
        p.newDocument = true;
        Printout out(d);
        printHeader(d, out, QStringLiteral("НЕФИСКАЛЬНЫЙ ДОКУМЕНТ"), d.module<ShiftModel>()->documentNumber() + 1, c.operatorNumber);
        if (const int rc = bufferPrintout(d, out.lines, Printer::Receipt))
            return rc;
        countDocument(d);
        p.documentOpen = true;
        return flushPrinter(d);
    });

    d.addCommand(MethodId::CloseNonFiscalDocument, Access::Operator, [&d](Context&) {
        Printer& p = *d.module<Printer>();
        if (!p.documentOpen)
            return int(D_WRONGSTATE);
        if (const int rc = printGate(d))
            return rc;
        Printout out(d);
        printFooter(d, out);
        out.lines += clicheRows(d, 7);
        if (const int rc = bufferPrintout(d, out.lines, Printer::Receipt))
            return rc;
        p.documentOpen = false;
        d.markDirty();
        return cutPaper(d, false);
    });

    // The control ribbon's copy: printed on the receipt ribbon, or wiped.
    d.addCommand(MethodId::JournalOperation, Access::Operator, [&d](Context& c) {
        Printer& p = *d.module<Printer>();
        const int op = c.in.toInt(P::OperationType);
        if (op == 1) {
            p.journal.clear();
            d.markDirty();
            return 0;
        }
        if (op != 0)
            return int(D_BADPARAM);
        if (p.journal.isEmpty())
            return int(D_NODATA);
        if (const int rc = printGate(d))
            return rc;
        p.newDocument = true;
        Printout out(d);
        out.center(QStringLiteral("КОНТРОЛЬНАЯ ЛЕНТА"), 1);
        if (const int rc = bufferPrintout(d, out.lines, Printer::Receipt))
            return rc;
        for (const BufferedLine& l : QVector<BufferedLine>(p.journal)) {
            // The ribbon holds more lines than the buffer: they go to paper as the buffer fills.
            if (p.buffer.size() - p.printed >= Printer::BufferLines)
                if (const int rc = flushPrinter(d))
                    return rc;
            if (const int rc = bufferLine(d, {l.font, l.style, Printer::Receipt, l.text}))
                return rc;
        }
        return cutPaper(d, false);
    });

    // The test run prints a sample of every font and keeps the register busy for the period.
    d.addCommand(MethodId::Test, Access::Operator, [&d](Context& c) {
        const int minutes = c.in.toInt(P::RunningPeriod);
        if (minutes < 0 || minutes > MaxRunMinutes)
            return int(D_BADPARAM);
        const int mode = d.state().mode & 0x0F;
        if (mode != 2 && mode != 3 && mode != 4)
            return int(D_WRONGSTATE);
        if (const int rc = printGate(d))
            return rc;
        Printer& p = *d.module<Printer>();
        p.newDocument = true;
        Printout out(d);
        out.center(QStringLiteral("ТЕСТОВЫЙ ПРОГОН"), 1);
        for (int f = 1; f <= d.modelProfile().fonts.size(); ++f) {
            out.lines.append({f, QStringLiteral("ШРИФТ %1").arg(f)});
            out.lines.append({f, QStringLiteral("0123456789").repeated(20).left(lineWidth(d.modelProfile(), f))});
        }
        if (const int rc = bufferPrintout(d, out.lines, Printer::Receipt))
            return rc;
        if (const int rc = flushPrinter(d))
            return rc;
        p.testReturnMode = d.state().mode;
        p.testEnd = d.now().addSecs(qint64(minutes) * 60);
        d.state().mode = TestMode;
        d.markDirty();
        if (minutes == 0)
            settleTestRun(d);
        return 0;
    });

    d.addCommand(MethodId::InterruptTest, Access::Operator, [&d](Context&) {
        settleTestRun(d);
        if ((d.state().mode & 0x0F) != TestMode)
            return int(D_WRONGSTATE);
        endTestRun(d, QStringLiteral("ТЕСТОВЫЙ ПРОГОН ПРЕРВАН"));
        return 0;
    });
}

} // namespace vkkt
