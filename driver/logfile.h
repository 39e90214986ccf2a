#pragma once
// A thread-safe text log with size rotation. Off by default: lines are formatted and dropped
// until the log is enabled and given a file name.
#include <QFile>
#include <QMutex>
#include <QString>

#include <exception>

class TLogFile {
public:
    TLogFile();
    ~TLogFile();
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    void Trace(const QString& Data);
    void Info(const QString& Data);
    void Error(const QString& Data);
    void Debug(const QString& Data);
    // Data, a blank and the exception's message.
    void Error(const QString& Data, const std::exception& E);

    bool Enabled() const;
    void SetEnabled(bool Value);
    QString FileName() const;
    void SetFileName(const QString& Value);
    // Limit in mebibytes; 0 or less: no limit.
    void SetMaxFileSize(int MiB);
    void SetMaxFileSizeBytes(qint64 Bytes);
    qint64 MaxFileSizeBytes() const;
    // Rotated files to keep: FileName.1.log (newest) .. FileName.<count>.log; 0 or less: none.
    void SetMaxFileCount(int Value);
    int MaxFileCount() const;

private:
    void Write(QLatin1String Tag, const QString& Data);
    bool OpenFile();
    void CloseFile();
    void Rotate();
    QString RotatedName(int n) const;

    mutable QMutex FLock;
    QFile FHandle;
    bool FEnabled = false;
    QString FFileName;
    qint64 FMaxFileSize = 0; // bytes
    int FMaxFileCount = 0;
};

// The process-wide log, created on first use.
TLogFile& GlobalLogger();
// Frees it; the next GlobalLogger() call makes a new one.
void FreeLogFile();
