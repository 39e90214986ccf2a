/*
 * Formats report lines and hands them, one line per call, to a Sink. ListSink appends to a
 * caller's QStringList, and EditSink appends to a QPlainTextEdit watched through a QPointer. Every
 * formatted helper ends in AddMemoLine, which prefixes a blank, and then in AddDirect, which
 * splits text at line breaks.
 */
#include "shell/memowriter.h"

#include "shell/format.h"
#include "shell/untutil.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>

namespace {

class ListSink : public MemoWriter::Sink {
public:
    explicit ListSink(QStringList& lines) : m_lines(lines) {}
    void append(const QString& line) override { m_lines.append(line); }
    void clear() override { m_lines.clear(); }

private:
    // Held by reference: the list must outlive the writer.
    QStringList& m_lines;
};

class EditSink : public MemoWriter::Sink {
public:
    explicit EditSink(QPlainTextEdit* memo) : m_memo(memo) {}
    void append(const QString& line) override
    {
        if (!m_memo)
            return;
        if (!m_memo->document()->isEmpty()) {
            m_leadingEmpty = 0;
            m_memo->appendPlainText(line);
            return;
        }
        // An empty memo and one holding an empty line look alike, and appending to either
        // fills the first line: empty lines at the start wait for the first text.
        if (line.isEmpty()) {
            // For example, appending "", "" and "x" to an empty memo counts two, then sets
            // "\n\nx", so two empty lines stand above "x". Empty lines that are never followed by
            // text are never shown.
            ++m_leadingEmpty;
            return;
        }
        m_memo->setPlainText(QString(m_leadingEmpty, u'\n') + line);
        m_leadingEmpty = 0;
    }
    void clear() override
    {
        // Resetting the count here keeps empty lines from before a clear from being put in front
        // of later text.
        m_leadingEmpty = 0;
        if (m_memo)
            m_memo->clear();
    }

private:
    QPointer<QPlainTextEdit> m_memo;
    int m_leadingEmpty = 0;
};

} // namespace

MemoWriter::MemoWriter(QStringList& lines) : m_sink(std::make_unique<ListSink>(lines)) {}
MemoWriter::MemoWriter(QPlainTextEdit* memo) : m_sink(std::make_unique<EditSink>(memo)) {}
MemoWriter::MemoWriter(std::unique_ptr<Sink> sink) : m_sink(std::move(sink)) {}
MemoWriter::~MemoWriter() = default;
MemoWriter::MemoWriter(MemoWriter&&) noexcept = default;
MemoWriter& MemoWriter::operator=(MemoWriter&&) noexcept = default;

void MemoWriter::AddMemoLine(const QString& Text)
{
    AddDirect(u' ' + Text);
}

void MemoWriter::AddLineWidth(const QString& Label, const QString& Value, int Width)
{
    // With Width 24, "Port" is padded by 20 spaces, then ": " and the value follow, and
    // AddMemoLine puts one blank in front of it all.
    AddMemoLine(Format(QStringLiteral("%-*s: %s"), {Width, Label, Value}));
}

void MemoWriter::AddLine(const QString& Label, const QString& Value)
{
    AddLineWidth(Label, Value, LineWidth);
}

void MemoWriter::AddBool(const QString& Label, bool Flag)
{
    AddLineWidth(Label, BoolToYesNo(Flag), BoolWidth);
}

void MemoWriter::AddSeparator()
{
    // A negative SeparatorWidth gives a line holding only the leading blank.
    AddMemoLine(QString(qMax(0, SeparatorWidth), SeparatorChar));
}

void MemoWriter::AddDirect(const QString& Text)
{
    // A moved-from writer has no sink, so every call on it does nothing.
    if (!m_sink)
        return;
    // A text with line breaks makes several lines, as a memo's line list takes it.
    if (!Text.contains(u'\r') && !Text.contains(u'\n')) {
        m_sink->append(Text);
        return;
    }
    // Built once. CR LF is tried first, so it makes one break, not two. "a\n" splits into {"a",""}
    // and so gives a trailing empty line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : Text.split(lineBreak))
        m_sink->append(line);
}

void MemoWriter::Clear()
{
    if (m_sink)
        m_sink->clear();
}
