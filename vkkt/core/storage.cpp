#include "vkkt/core/storage.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vkkt {

namespace {

void syncDir(const QString& dir)
{
    const int dirFd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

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

} // namespace

bool appendAt(const QString& path, qint64 at, const QByteArray& data, bool sync)
{
    const QFileInfo fi(path);
    QDir().mkpath(fi.absolutePath());
    const bool existed = fi.exists();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::ftruncate(fd, at) == 0 && ::lseek(fd, at, SEEK_SET) == at && writeAll(fd, data);
    ok = ok && (!sync || ::fdatasync(fd) == 0);
    ::close(fd);
    if (ok && sync && !existed)
        syncDir(fi.absolutePath());
    return ok;
}

bool writeFileAtomic(const QString& path, const QByteArray& data)
{
    const QFileInfo fi(path);
    QDir().mkpath(fi.absolutePath());
    const QByteArray target = QFile::encodeName(fi.absoluteFilePath());
    const QByteArray temp = target + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    if (!writeAll(fd, data) || ::fdatasync(fd) != 0) {
        ::close(fd);
        ::unlink(temp.constData());
        return false;
    }
    ::close(fd);
    if (::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    // The rename itself must reach the disk too.
    syncDir(fi.absolutePath());
    return true;
}

} // namespace vkkt
