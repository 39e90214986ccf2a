#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

namespace vkkt {

// Replaces the file atomically: a crash leaves either the old or the new content, never a mix.
// sync: on disk before it returns (a power cut keeps it); otherwise only a killed process does.
bool writeFileAtomic(const QString& path, const QByteArray& data, bool sync = true);

// Writes data at offset `at` of an append-only file, dropping whatever lies past `at` first (the
// torn tail of a command that did not complete). sync: on disk before it returns, as a fiscal
// document must be. A path that is not a regular file (a link, a FIFO, a folder) is not written.
bool appendAt(const QString& path, qint64 at, const QByteArray& data, bool sync);

// ---- reading the data folder's files ----
// Every data file is opened without following a link, must be a regular file no larger than its
// format allows, and is read with that bound; anything else is refused, naming the file.
struct DataFile {
    enum State { Missing, Good, Refused };
    State state = Missing;
    QByteArray data;  // read from `from`, at most `bound` bytes
    qint64 size = 0;  // the whole file's
    QString error;    // Refused: why, naming the file
};
DataFile readDataFile(const QString& path, qint64 maxSize, qint64 from = 0, qint64 bound = -1);
// Whether a path holds anything at all (a dangling link counts).
bool pathPresent(const QString& path);
// Only what a regular file may be: a FIFO, a device, a folder or a link at the path is refused.
QString notARegularFile(const QString& path);

// ---- records with a check of their own ----
// A record is a compact JSON object on one line whose last member is "crc": the CRC-32 of the
// bytes before it, as hex. A record is never served when its check fails.
QByteArray sealRecord(const QByteArray& compactJsonObject);
enum class RecordCheck { Good, Unchecked, Bad };
// line: without its newline. Unchecked: a record written before records carried the check.
RecordCheck checkRecord(const QByteArray& line);

} // namespace vkkt
