/*
 * Implements the log. Each write formats a timestamped, thread-tagged line, then under one mutex
 * opens the file on demand, appends the line and rotates once the size limit is passed. Changing
 * the enabled flag or the file name closes the handle, so the next write reopens the file under
 * the current settings. The process-wide instance sits behind its own mutex, separate from each
 * log's lock.
 */
#include "driver/logfile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <memory>
#include <mutex>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace {

constexpr qint64 MiB = 1048576;

qint64 currentThreadNumber()
{
#ifdef Q_OS_LINUX
    // On Linux this is the kernel thread id; elsewhere it is Qt's thread handle taken as a number.
    return qint64(::gettid());
#else
    return qint64(quintptr(QThread::currentThreadId()));
#endif
}

std::mutex g_loggerMutex;
std::unique_ptr<TLogFile> g_logger;

} // namespace

TLogFile::TLogFile() = default;

TLogFile::~TLogFile()
{
    QMutexLocker lock(&FLock);
    CloseFile();
}

void TLogFile::Trace(const QString& Data) { Write(QLatin1String("[TRACE] "), Data); }
void TLogFile::Info(const QString& Data) { Write(QLatin1String("[ INFO] "), Data); }
void TLogFile::Error(const QString& Data) { Write(QLatin1String("[ERROR] "), Data); }
void TLogFile::Debug(const QString& Data) { Write(QLatin1String("[DEBUG] "), Data); }

void TLogFile::Error(const QString& Data, const std::exception& E)
{
    Write(QLatin1String("[ERROR] "), Data + u' ' + QString::fromUtf8(E.what()));
}

bool TLogFile::Enabled() const
{
    QMutexLocker lock(&FLock);
    return FEnabled;
}

void TLogFile::SetEnabled(bool Value)
{
    QMutexLocker lock(&FLock);
    if (Value != FEnabled) {
        FEnabled = Value;
        // Closing on either change means a re-enabled log reopens its file at the next write and
        // appends to it.
        CloseFile();
    }
}

QString TLogFile::FileName() const
{
    QMutexLocker lock(&FLock);
    return FFileName;
}

void TLogFile::SetFileName(const QString& Value)
{
    QMutexLocker lock(&FLock);
    if (Value != FFileName) {
        CloseFile();
        FFileName = Value;
    }
}

void TLogFile::SetMaxFileSize(int MiBs)
{
    // The count is widened before multiplying, so 5 gives 5 * 1048576 = 5242880 bytes without int
    // overflow.
    SetMaxFileSizeBytes(qint64(MiBs) * MiB);
}

void TLogFile::SetMaxFileSizeBytes(qint64 Bytes)
{
    QMutexLocker lock(&FLock);
    FMaxFileSize = Bytes;
}

qint64 TLogFile::MaxFileSizeBytes() const
{
    QMutexLocker lock(&FLock);
    return FMaxFileSize;
}

void TLogFile::SetMaxFileCount(int Value)
{
    QMutexLocker lock(&FLock);
    FMaxFileCount = Value;
}

int TLogFile::MaxFileCount() const
{
    QMutexLocker lock(&FLock);
    return FMaxFileCount;
}

void TLogFile::Write(QLatin1String Tag, const QString& Data)
{
    // Formatted before the lock: a disabled log costs no waiting.
    const QString line = QStringLiteral("[%1] [%2] ")
                             .arg(QDateTime::currentDateTime().toString(u"dd.MM.yyyy hh:mm:ss.zzz"))
                             .arg(currentThreadNumber(), 8, 10, QLatin1Char('0'))
                         + Tag + Data + QLatin1String("\r\n");
    // The line looks like "[date time.ms] [00001234] [ INFO] text", ends in CR LF and is written
    // in the local 8-bit encoding.
    const QByteArray bytes = line.toLocal8Bit();

    QMutexLocker lock(&FLock);
    if (!FEnabled)
        return;
    // A failed open drops the line, and the next write tries to open again.
    if (!FHandle.isOpen() && !OpenFile())
        return;
    FHandle.write(bytes);
    // Rotation follows the write that crosses the limit, so a file may exceed the limit by one
    // line.
    if (FMaxFileSize > 0 && FHandle.size() > FMaxFileSize)
        Rotate();
}

bool TLogFile::OpenFile()
{
    if (FFileName.isEmpty())
        return false;
    const QFileInfo info(FFileName);
    // The directory is created first; a failure there shows up as a failed open.
    QDir().mkpath(info.absolutePath());
    FHandle.setFileName(FFileName);
    // Unbuffered: every line reaches the file at once, and a crash loses nothing written.
    if (!FHandle.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    // Seeking to the end makes new lines follow what the file already holds.
    if (!FHandle.seek(FHandle.size())) {
        FHandle.close();
        return false;
    }
    return true;
}

void TLogFile::CloseFile()
{
    if (FHandle.isOpen())
        FHandle.close();
}

QString TLogFile::RotatedName(int n) const
{
    return FFileName + u'.' + QString::number(n) + QLatin1String(".log");
}

void TLogFile::Rotate()
{
    // With no rotated files allowed, the live file keeps growing past the limit.
    if (FMaxFileCount <= 0)
        return;
    // Files are shifted from the highest number down, so no rename hits a file not yet moved. With
    // a count of 3: .3 is deleted, .2 becomes .3, .1 becomes .2, and then the live file becomes .1
    // and a fresh file opens.
    QFile::remove(RotatedName(FMaxFileCount));
    for (int n = FMaxFileCount - 1; n >= 1; --n) {
        if (QFile::exists(RotatedName(n)))
            QFile::rename(RotatedName(n), RotatedName(n + 1));
    }
    CloseFile();
    QFile::rename(FFileName, RotatedName(1));
    OpenFile();
}

TLogFile& GlobalLogger()
{
    std::lock_guard lock(g_loggerMutex);
    // The returned reference stays valid only until FreeLogFile.
    if (!g_logger)
        g_logger = std::make_unique<TLogFile>();
    return *g_logger;
}

void FreeLogFile()
{
    std::lock_guard lock(g_loggerMutex);
    g_logger.reset();
}
