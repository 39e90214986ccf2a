/*
 * Low-level file access for the data folder through POSIX calls: whole-file replacement through a
 * temp file and rename, truncating writes at a given offset, bounded reads that refuse links,
 * FIFOs and other non-regular files, and one-line JSON records sealed with a trailing CRC-32.
 * Opens use O_NOFOLLOW and O_NONBLOCK and then test the opened descriptor with fstat, so the type
 * checked is that of the object actually opened. With sync, data is fdatasync'd, and the folder is
 * fsync'd once a new name appears in it.
 */
#include "vkkt/core/storage.h"
#include "protocol/crc32.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vkkt {

namespace {

// fsync on the folder itself makes a created or renamed entry durable; if the folder cannot be
// opened, the step is skipped without an error.
void syncDir(const QString& dir)
{
    const int dirFd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// Loops over short writes and retries on EINTR; a write of zero bytes counts as a failure, so the
// loop cannot spin forever.
bool writeAll(int fd, const QByteArray& data)
{
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool regularFd(int fd)
{
    struct stat st{};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

QString kindText(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("это папка");
    if (S_ISFIFO(mode))
        return QStringLiteral("это канал (FIFO)");
    if (S_ISLNK(mode))
        return QStringLiteral("это ссылка");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("это устройство");
    if (S_ISSOCK(mode))
        return QStringLiteral("это сокет");
    return QStringLiteral("это не обычный файл");
}

constexpr char CrcKey[] = ",\"crc\":\"";
// The length of the tail sealRecord appends: 8 bytes of key text, 8 hex digits, then the closing
// quote and brace, 18 in all.
constexpr int CrcSuffix = 8 + 8 + 2; // ,"crc":" + 8 hex digits + "}

} // namespace

bool appendAt(const QString& path, qint64 at, const QByteArray& data, bool sync)
{
    const QFileInfo fi(path);
    QDir().mkpath(fi.absolutePath());
    // Tested before the open because O_CREAT would create the file; only a newly created file
    // needs its folder synced.
    const bool existed = pathPresent(path);
    // Not through a link, and never blocked by a FIFO put in the file's place.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0)
        return false;
    // ftruncate to at drops any torn tail before the write. For example, at 100 on a 130-byte file
    // cuts 30 bytes and then writes data from byte 100; an at past the end extends the file with
    // zeros.
    bool ok = regularFd(fd) && ::ftruncate(fd, at) == 0 && ::lseek(fd, at, SEEK_SET) == at && writeAll(fd, data);
    ok = ok && (!sync || ::fdatasync(fd) == 0);
    ::close(fd);
    if (ok && sync && !existed)
        syncDir(fi.absolutePath());
    return ok;
}

bool writeFileAtomic(const QString& path, const QByteArray& data, bool sync)
{
    const QFileInfo fi(path);
    QDir().mkpath(fi.absolutePath());
    const QByteArray target = QFile::encodeName(fi.absoluteFilePath());
    // The temp file sits next to the target, so the rename stays within one filesystem.
    const QByteArray temp = target + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0)
        return false;
    if (!regularFd(fd) || !writeAll(fd, data) || (sync && ::fdatasync(fd) != 0)) {
        ::close(fd);
        ::unlink(temp.constData());
        return false;
    }
    ::close(fd);
    // rename swaps the target in one step, so a reader sees either the old file or the new one
    // whole.
    if (::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    // The rename itself must reach the disk too.
    if (sync)
        syncDir(fi.absolutePath());
    return true;
}

bool pathPresent(const QString& path)
{
    struct stat st{};
    // lstat, so a dangling link still counts as present.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QString notARegularFile(const QString& path)
{
    struct stat st{};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    return QStringLiteral("файл %1 не принят: %2").arg(path, kindText(st.st_mode));
}

DataFile readDataFile(const QString& path, qint64 maxSize, qint64 from, qint64 bound)
{
    DataFile out;
    auto refuse = [&](const QString& why) {
        out.state = DataFile::Refused;
        out.data.clear();
        out.error = QStringLiteral("файл %1 не принят: %2").arg(path, why);
        return out;
    };
    // O_NONBLOCK: a FIFO in the file's place opens at once (and is then refused) instead of
    // waiting for a writer that never comes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int e = errno;
        // ENOENT with nothing at the path means Missing, which is not an error; O_NOFOLLOW makes a
        // link fail with ELOOP, or with EMLINK on some systems.
        if (e == ENOENT && !pathPresent(path))
            return out;
        if (e == ELOOP || e == EMLINK)
            return refuse(QStringLiteral("это ссылка"));
        return refuse(QString::fromLocal8Bit(std::strerror(e)));
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return refuse(QString::fromLocal8Bit(std::strerror(e)));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(kindText(st.st_mode));
    }
    out.size = st.st_size;
    if (out.size > maxSize) {
        ::close(fd);
        return refuse(QStringLiteral("%1 байт, больше, чем допускает его формат (%2)").arg(out.size).arg(maxSize));
    }
    // from is clamped into the file, and a negative bound means up to the end. For example, size
    // 100, from 90 and bound 20 read 10 bytes.
    from = qBound<qint64>(0, from, out.size);
    const qint64 want = bound < 0 ? out.size - from : qMin(bound, out.size - from);
    out.data.resize(want);
    qint64 done = 0;
    while (done < want) {
        const ssize_t n = ::pread(fd, out.data.data() + done, size_t(want - done), off_t(from + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return refuse(QString::fromLocal8Bit(std::strerror(e)));
        }
        if (n == 0)
            break; // shrank meanwhile: what is there
        done += n;
    }
    ::close(fd);
    // If the file shrank during the read, data keeps only the bytes actually read.
    out.data.truncate(done);
    out.state = DataFile::Good;
    return out;
}

QByteArray sealRecord(const QByteArray& compactJsonObject)
{
    // The object without its closing brace, then the check over exactly those bytes.
    QByteArray r = compactJsonObject;
    // Trailing newlines go first, then the closing brace, so the check covers the object text up
    // to its last member. For example, {"a":1} is hashed as {"a":1 and comes out as
    // {"a":1,"crc":"…"}.
    while (r.endsWith('\n'))
        r.chop(1);
    r.chop(1);
    const quint32 crc = Crc32(r);
    r += CrcKey;
    // Lowercase hex, zero-padded to 8 digits, so the tail always has the fixed CrcSuffix length.
    r += QByteArray::number(crc, 16).rightJustified(8, '0');
    r += "\"}";
    return r;
}

RecordCheck checkRecord(const QByteArray& line)
{
    const qsizetype n = line.size();
    // The key text must sit exactly 18 bytes from the end, and the line must end in "}. The CRC is
    // then recomputed over every byte before the key, which is exactly what sealRecord hashed.
    if (n > CrcSuffix && line.endsWith("\"}") && QByteArrayView(line).sliced(n - CrcSuffix, 8) == QByteArrayView(CrcKey)) {
        // Compared as written: any changed character of the check fails it too.
        const QByteArray expected = QByteArray::number(Crc32(0, line.constData(), n - CrcSuffix), 16).rightJustified(8, '0');
        // n - 10 is where the 8 hex digits start, just before the closing quote and brace.
        return QByteArrayView(line).sliced(n - 10, 8) == QByteArrayView(expected) ? RecordCheck::Good : RecordCheck::Bad;
    }
    // A check anywhere else than at the end was moved or cut: not a record as written.
    return line.contains("\"crc\":") ? RecordCheck::Bad : RecordCheck::Unchecked;
}

} // namespace vkkt
