#pragma once
// The memo lines of the test pages: name-value, yes-no and separator lines in their widths.
// Pages whose layout uses other widths set the members once.
#include <QChar>
#include <QString>
#include <QStringList>

#include <memory>

class QPlainTextEdit;

class MemoWriter {
public:
    // Where the lines go.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void append(const QString& line) = 0;
        virtual void clear() = 0;
    };

    // The list must outlive the writer.
    explicit MemoWriter(QStringList& lines);
    // A memo that is destroyed before the writer is no longer written to.
    explicit MemoWriter(QPlainTextEdit* memo);
    explicit MemoWriter(std::unique_ptr<Sink> sink);
    ~MemoWriter();
    MemoWriter(MemoWriter&&) noexcept;
    MemoWriter& operator=(MemoWriter&&) noexcept;

    int LineWidth = 24;
    int BoolWidth = 40;
    int SeparatorWidth = 40;
    QChar SeparatorChar = u'-';

    // A blank, then the text.
    void AddMemoLine(const QString& Text);
    // "%-*s: %s": the label padded to Width characters (a longer one is kept whole), ": ", the
    // value; through AddMemoLine.
    void AddLineWidth(const QString& Label, const QString& Value, int Width);
    void AddLine(const QString& Label, const QString& Value);
    // AddLineWidth with BoolWidth and "[да]" / "[нет]".
    void AddBool(const QString& Label, bool Flag);
    // SeparatorWidth separator characters, through AddMemoLine.
    void AddSeparator();
    // The text as it is, without the leading blank. CR LF (or a lone CR or LF) inside starts a
    // new line, and the lines after the first get no blank either.
    void AddDirect(const QString& Text);
    void Clear();

private:
    std::unique_ptr<Sink> m_sink;
};
