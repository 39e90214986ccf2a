#include "zelmor/links.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "zelmor/portmap.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"

#include <QElapsedTimer>
#include <QFile>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace zelmor {

namespace {

// The answer of a long command may take a while; the link time-out covers its first byte.
constexpr int InterByteTimeoutMs = 500;
// Once a frame has begun, it must end within this plus its length at no less than ~1 KB/s.
constexpr int FrameBaseMs = 2000;
constexpr int BytesPerMsAtLeast = 1;

QString sysError() { return QString::fromLocal8Bit(strerror(errno)); }

speed_t termiosSpeed(int bps)
{
    switch (bps) {
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    }
    return B0;
}

} // namespace

std::unique_ptr<Link> makeLink(const ConnectionSettings& s, int maxSendCount, int maxReadCount)
{
    if (s.connectionType == 6) {
        const QString host = s.useIPAddress ? s.ipAddress : s.computerName;
        return std::make_unique<TcpLink>(host, s.tcpPort, s.tcpConnectionTimeout, maxSendCount, maxReadCount);
    }
    if (isVirtualPort(s.comNumber))
        return std::make_unique<EmbeddedLink>(embeddedDataPath(), s.baudRate);
    return std::make_unique<SerialLink>(devicePathOfCom(s.comNumber), s.baudRate, maxSendCount, maxReadCount);
}

// ---- framing over a descriptor ----

FdLink::~FdLink()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FdLink::writeAll(const QByteArray& data)
{
    const char* p = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t n = m_isSocket ? ::send(m_fd, p, size_t(left), MSG_NOSIGNAL) : ::write(m_fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                pollfd pfd{m_fd, POLLOUT, 0};
                if (::poll(&pfd, 1, 1000) <= 0)
                    return false;
                continue;
            }
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

int FdLink::readByte(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        const int left = timeoutMs - int(t.elapsed());
        if (left < 0)
            return -1;
        pollfd pfd{m_fd, POLLIN, 0};
        const int r = ::poll(&pfd, 1, left);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return -1;
        unsigned char c;
        const ssize_t n = ::read(m_fd, &c, 1);
        if (n == 1)
            return c;
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        return -1; // closed by the peer
    }
}

void FdLink::drainInput()
{
    char buf[256];
    for (;;) {
        pollfd pfd{m_fd, POLLIN, 0};
        if (::poll(&pfd, 1, 0) <= 0 || !(pfd.revents & POLLIN))
            return;
        if (::read(m_fd, buf, sizeof buf) <= 0)
            return;
    }
}

bool FdLink::readFrame(QByteArray& data, int firstByteTimeoutMs, bool& badChecksum)
{
    badChecksum = false;
    // Skip anything up to the frame start.
    QElapsedTimer t;
    t.start();
    for (;;) {
        const int left = firstByteTimeoutMs - int(t.elapsed());
        if (left <= 0)
            return false;
        const int c = readByte(left);
        if (c < 0)
            return false;
        if (c == wire::STX)
            break;
    }
    // The rest of the frame comes at line speed: a gap or a frame that never ends is no answer.
    QByteArray body;
    auto next = [&](QElapsedTimer& frameTimer, qint64 deadline) {
        const int left = int(qMin<qint64>(InterByteTimeoutMs, deadline - frameTimer.elapsed()));
        return left <= 0 ? -1 : readByte(left);
    };
    QElapsedTimer frameTimer;
    frameTimer.start();
    qint64 deadline = FrameBaseMs;
    for (int i = 0; i < 2; ++i) {
        const int c = next(frameTimer, deadline);
        if (c < 0)
            return false;
        body.append(char(c));
    }
    const int len = quint8(body[0]) | (quint8(body[1]) << 8);
    deadline += len / BytesPerMsAtLeast;
    body.reserve(2 + len);
    for (int i = 0; i < len; ++i) {
        const int c = next(frameTimer, deadline);
        if (c < 0)
            return false;
        body.append(char(c));
    }
    const int check = next(frameTimer, deadline);
    if (check < 0)
        return false;
    if (wire::lrc(body) != quint8(check)) {
        badChecksum = true;
        return false;
    }
    data = body.mid(2);
    return true;
}

int FdLink::exchange(const QByteArray& command, QByteArray& answer, int timeoutMs, QString& error)
{
    if (m_fd < 0) {
        error = resultCodeDescription(E_NOLINK);
        return E_NOLINK;
    }
    const int timeout = qMax(50, timeoutMs);
    drainInput();

    // Is the register there, and does it hold an answer nobody took?
    bool ready = false;
    for (int attempt = 0; attempt < m_maxSend && !ready; ++attempt) {
        if (!writeAll(QByteArray(1, wire::ENQ)))
            break;
        const int c = readByte(timeout);
        if (c == wire::NAK)
            ready = true;
        else if (c == wire::ACK) {
            QByteArray stale;
            bool bad;
            if (readFrame(stale, timeout, bad))
                writeAll(QByteArray(1, wire::ACK));
        } else if (c < 0) {
            continue;
        } else {
            drainInput();
        }
    }
    if (!ready) {
        error = resultCodeDescription(E_NOLINK);
        return E_NOLINK;
    }

    const QByteArray framed = wire::frame(command);
    bool accepted = false;
    for (int attempt = 0; attempt < m_maxSend && !accepted; ++attempt) {
        if (!writeAll(framed))
            break;
        int c = readByte(timeout);
        if (c < 0) {
            // No acknowledgement: ask before sending again, so a command the register did get
            // never runs twice. ACK means it holds (or is making) our answer.
            if (!writeAll(QByteArray(1, wire::ENQ)))
                break;
            c = readByte(timeout);
            if (c == wire::NAK)
                continue;
        }
        accepted = c == wire::ACK;
    }
    if (!accepted) {
        error = resultCodeDescription(E_NOLINK);
        return E_NOLINK;
    }

    for (int attempt = 0; attempt < m_maxRead; ++attempt) {
        bool badChecksum = false;
        if (readFrame(answer, timeout, badChecksum)) {
            writeAll(QByteArray(1, wire::ACK));
            return 0;
        }
        if (!badChecksum)
            break;
        writeAll(QByteArray(1, wire::NAK)); // ask for the answer again
    }
    error = resultCodeDescription(E_NOLINK);
    return E_NOLINK;
}

int SerialLink::open(QString& error)
{
    if (m_path.isEmpty()) {
        error = QStringLiteral("%1: порт не найден").arg(resultCodeDescription(E_PORTOPEN));
        return E_PORTOPEN;
    }
    const speed_t speed = termiosSpeed(baudRateOfCode(m_baudCode));
    if (speed == B0) {
        error = QStringLiteral("Недопустимая скорость обмена (код %1)").arg(m_baudCode);
        return E_BADPARAM;
    }
    const QByteArray path = QFile::encodeName(m_path);
    m_fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        error = QStringLiteral("%1 %2: %3").arg(resultCodeDescription(E_PORTOPEN), m_path, sysError());
        return errno == EBUSY ? E_PORTBUSY : E_PORTOPEN;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
        error = QStringLiteral("%1: %2").arg(resultCodeDescription(E_PORTBUSY), m_path);
        return E_PORTBUSY;
    }
    termios tio;
    if (::tcgetattr(m_fd, &tio) != 0) {
        error = QStringLiteral("%1 %2: %3").arg(resultCodeDescription(E_PORTOPEN), m_path, sysError());
        ::close(m_fd);
        m_fd = -1;
        return E_PORTOPEN;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CRTSCTS | CSTOPB | PARENB);
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    ::tcsetattr(m_fd, TCSANOW, &tio);
    ::tcflush(m_fd, TCIOFLUSH);
    return 0;
}

int TcpLink::open(QString& error)
{
    if (m_host.trimmed().isEmpty() || m_port <= 0 || m_port > 65535) {
        error = QStringLiteral("Не задан адрес или порт ККТ");
        return E_BADPARAM;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    const QByteArray host = m_host.trimmed().toUtf8();
    const QByteArray port = QByteArray::number(m_port);
    if (::getaddrinfo(host.constData(), port.constData(), &hints, &res) != 0 || !res) {
        error = QStringLiteral("%1: адрес %2 не найден").arg(resultCodeDescription(E_NOLINK), m_host);
        return E_NOLINK;
    }
    int rc = E_NOLINK;
    for (addrinfo* ai = res; ai; ai = ai->ai_next) {
        const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0)
            continue;
        int r = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS) {
            pollfd pfd{fd, POLLOUT, 0};
            r = ::poll(&pfd, 1, qMax(100, m_connectTimeout)) == 1 ? 0 : -1;
            if (r == 0) {
                int soerr = 0;
                socklen_t len = sizeof soerr;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soerr, &len);
                r = soerr == 0 ? 0 : -1;
                errno = soerr;
            }
        }
        if (r == 0) {
            m_isSocket = true;
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            m_fd = fd;
            rc = 0;
            break;
        }
        error = QStringLiteral("%1: %2:%3: %4").arg(resultCodeDescription(E_NOLINK), m_host).arg(m_port).arg(sysError());
        ::close(fd);
    }
    ::freeaddrinfo(res);
    return rc;
}

// ---- embedded register ----

EmbeddedLink::EmbeddedLink(QString dataDir, int baudCode) : m_dataDir(std::move(dataDir)), m_baudCode(baudCode) {}

EmbeddedLink::~EmbeddedLink() = default;

int EmbeddedLink::open(QString& error)
{
    vkkt::LeaseRefusal why = vkkt::LeaseRefusal::Busy;
    m_lease = vkkt::leaseDevice(m_dataDir, &error, &why);
    if (m_lease)
        return 0;
    // A register whose saved state does not load cannot be opened; its data stays as it is.
    return why == vkkt::LeaseRefusal::Damaged ? E_PORTOPEN : E_PORTBUSY;
}

int EmbeddedLink::exchange(const QByteArray& command, QByteArray& answer, int timeoutMs, QString& error)
{
    if (!m_lease) {
        error = resultCodeDescription(E_NOLINK);
        return E_NOLINK;
    }
    // Like a register on a wire: at any other speed than its port's (which the register's own
    // exchange parameters set) nothing intelligible comes back.
    if (m_baudCode != m_lease->device().serialBaudCode()) {
        error = resultCodeDescription(E_NOLINK);
        return E_NOLINK;
    }
    answer = m_lease->device().process(command);
    if (answer.isEmpty()) {
        error = resultCodeDescription(E_BADANSWER);
        return E_BADANSWER;
    }
    return 0;
}

} // namespace zelmor
