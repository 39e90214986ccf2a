#pragma once
// The printer of the register: its stations, the print buffer of the current document, the
// control ribbon copy, the non-fiscal document, the test run and the stop after the paper ran
// out in the middle of printing.
#include "vkkt/core/device.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>

namespace vkkt {

struct BufferedLine {
    int font = 1;
    int style = 0;    // TapeItem::Wide | TapeItem::Bold
    int stations = 1; // Printer::Station bits
    QString text;
};

class Printer : public DeviceModule {
public:
    explicit Printer(const Device& device) : m_device(device) {}
    enum Station { Receipt = 1, Journal = 2, Slip = 4 };
    // Lines the buffer holds; a full buffer drops its oldest printed lines.
    static constexpr int BufferLines = 1000;
    static constexpr int JournalLines = 4000;
    static constexpr int SlipLines = 500;

    QString key() const override { return QStringLiteral("printer"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    void load(const QJsonValue& value) override;
    QString loadError() const override { return m_loadError; }
    bool writeFiles(const QString& dataDir) override;
    bool writeLog(const QString& dataDir) override;
    bool wantsCheckpoint() const override;
    QString logFile() const override { return QStringLiteral("printer.log"); }

    // Lines reach the buffer and the paper through these two, and each is a record of the log:
    // a command that only prints saves its records, not the whole state.
    // A line into the buffer (the first after a cut starts it afresh): 0, or the register's error
    // when the buffer is full of lines not yet printed.
    int add(BufferedLine line);
    // The next buffered line is on paper: its copies on the control ribbon and the slip.
    void advance();
    // Receipt-ribbon lines the log put on paper since the state was last written whole, as read
    // back at start: the tape's own file is not synced line by line, so it takes from here what
    // a power cut kept from reaching it.
    const QVector<BufferedLine>& loggedReceiptLines() const { return m_loggedReceipt; }

    QVector<BufferedLine> buffer;
    int printed = 0;           // lines of the buffer already on paper
    bool newDocument = true;   // the next line starts the buffer afresh (after a cut)
    QVector<BufferedLine> journal;
    QVector<BufferedLine> slip;
    bool documentOpen = false; // a non-fiscal document
    QDateTime testEnd;         // register clock: the test run ends then
    int testReturnMode = 4;
    // A document being made (a receipt) puts what it has ready on paper before other lines go.
    std::function<void()> beforeOtherLines;

private:
    void record(const char* key, const QJsonValue& value);
    void replay();

    const Device& m_device;
    // The log: records since the state was last written whole, each marked with that save's
    // epoch so that records written before it are never applied again.
    quint64 m_epoch = 0;
    QByteArray m_pending;      // records not yet in the file
    int m_records = 0;         // in the file since the last whole save
    qint64 m_logBytes = 0;     // the file's length as this process wrote or read it
    bool m_truncate = false;   // the file's records are all in the state: start it afresh
    bool m_replaying = false;
    QVector<BufferedLine> m_loggedReceipt;
    QString m_loadError;
};

// The stations a command's ribbon flags select (Printer::Station bits).
int stationsOf(const Context& c);

// The three views of a buffered line: 0 as sent to the head (control codes of its style
// included), 1 its text only, 2 every character visible (control codes as <XX>).
QString bufferLineText(const BufferedLine& line, int format);

// Prints what the buffer holds unprinted. Without paper (or with the lid open) it stops: the
// register then waits for the paper and for the command to go on (active paper out).
int flushPrinter(Device& d);
// Ends a test run whose time is over.
void settleTestRun(Device& d);
// The graphics memory and the commands that load and print it.
void registerGraphicsCommands(Device& d);
// Dots a line of the graphics memory holds that barcodes are drawn into (its 512 memory).
constexpr int GraphicsMemoryDots = 512;
// Puts `count` rows of GraphicsMemoryDots dots into that memory from line `first` (from 1);
// 0, or the register's error code when they do not fit.
int storeGraphicsRows(Device& d, int first, const QByteArray& rows, int count);
// Barcodes: the printer's own, drawn as graphics or lines, two-dimensional codes and their blocks.
void registerBarcodeCommands(Device& d);
// Paper loaded and lid closed after it ran out while printing: wait for ContinuePrint.
void paperBack(Device& d);

} // namespace vkkt
