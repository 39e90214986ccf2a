#include "zelmor/sysmessages.h"
#include "zelmor/links.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/server/networkpresence.h"
#include "zelmor/portmap.h"
#include "protocol/crc32.h"
#include "protocol/resultcodes.h"
#include "protocol/spinwait.h"
#include "protocol/wire.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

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

QString sysError() { return systemErrorText(errno); }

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
        return std::make_unique<EmbeddedLink>(embeddedDataPath(), s.baudRate, loadEmbeddedSettings().lineSpeedModel);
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

bool FdLink::writeByte(char c) { return writeAll(QByteArray::fromRawData(&c, 1)); }

FdLink::Read FdLink::fill(const QDeadlineTimer& deadline)
{
    if (m_inPos == m_in.size()) {
        m_in.clear();
        m_inPos = 0;
    }
    // Wait first: an answer is seldom there the moment it is asked for. A peer on this machine
    // answers in microseconds, so a socket is watched awake for a moment before sleeping.
    const bool tuned = m_spin && deadline.remainingTimeNSecs() > 0;
    const qint64 start = tuned ? wire::SpinWait::nowNs() : 0;
    bool ready = tuned && m_spin->spin(m_fd);
    for (;;) {
        if (!ready) {
            pollfd pfd{m_fd, POLLIN, 0};
            const int r = ::poll(&pfd, 1, int(qMin<qint64>(qMax<qint64>(0, deadline.remainingTime()), 60000)));
            if (r < 0 && errno != EINTR)
                return Read::Closed;
            if (r == 0) {
                if (deadline.hasExpired())
                    return Read::TimedOut;
                continue;
            }
        }
        ready = false;
        char buf[4096];
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0) {
            if (tuned)
                m_spin->waited(wire::SpinWait::nowNs() - start);
            m_in.append(buf, int(n));
            return Read::Ok;
        }
        if (n == 0)
            return Read::Closed; // the peer is gone
        if (errno != EINTR && errno != EAGAIN)
            return Read::Closed;
    }
}

int FdLink::nextByte(const QDeadlineTimer& deadline)
{
    if (m_inPos == m_in.size()) {
        const Read r = fill(deadline);
        if (r != Read::Ok) {
            m_closed = m_closed || r == Read::Closed;
            return -1;
        }
    }
    return quint8(m_in[m_inPos++]);
}

void FdLink::dropInput()
{
    m_in.clear();
    m_inPos = 0;
    while (fill(QDeadlineTimer(0)) == Read::Ok)
        m_in.clear();
    m_inPos = 0;
}

FdLink::Frame FdLink::readFrame(QByteArray& data, QDeadlineTimer& deadline)
{
    int c;
    do { // anything up to the frame start is noise
        c = nextByte(deadline);
        if (c < 0)
            return Frame::None;
    } while (c != wire::STX);
    const int lo = nextByte(deadline);
    const int hi = lo < 0 ? -1 : nextByte(deadline);
    if (hi < 0)
        return Frame::None;
    const int len = lo | (hi << 8);
    // The body may take its time on the line, and only that.
    deadline = QDeadlineTimer(qMax<qint64>(0, deadline.remainingTime()) + transferMs(len + 1));
    QByteArray body;
    body.reserve(2 + len);
    body.append(char(lo));
    body.append(char(hi));
    while (body.size() < 2 + len) {
        if (m_inPos == m_in.size() && fill(deadline) != Read::Ok)
            return Frame::None;
        const int take = qMin(int(m_in.size() - m_inPos), 2 + len - int(body.size()));
        body.append(m_in.constData() + m_inPos, take);
        m_inPos += take;
    }
    const int check = nextByte(deadline);
    if (check < 0)
        return Frame::None;
    if (wire::lrc(body) != quint8(check))
        return Frame::BadChecksum;
    data = body.mid(2);
    return Frame::Good;
}

int FdLink::exchange(const QByteArray& command, QByteArray& answer, int timeoutMs, QString& error)
{
    if (m_fd < 0) {
        error = resultCodeDescription(E_NOLINK);
        return E_NOLINK;
    }
    // The whole exchange, not each byte of it: a peer that trickles keeps no call for long.
    QDeadlineTimer deadline(qMax(50, timeoutMs));
    const bool clean = m_clean;
    m_clean = false;
    auto fail = [&] {
        error = resultCodeDescription(E_NOLINK);
        return E_NOLINK;
    };
    // Bytes left over from the last exchange answer nothing we are going to ask.
    dropInput();

    // After a clean exchange the register waits for a command; otherwise ask first whether it
    // is ready, and take any answer nobody took, so that a command never runs twice.
    if (!clean && !handshake(deadline))
        return fail();

    const QByteArray framed = wire::frame(command);
    bool accepted = false;
    for (int attempt = 0; attempt < m_maxSend && !accepted && !m_closed; ++attempt) {
        if (!writeAll(framed))
            return fail();
        // A garbled frame gets NAK at once; silence is asked about before sending again.
        const QDeadlineTimer ackDeadline(deadline.remainingTime() / (m_maxSend - attempt) + 1);
        int c = waitFor({wire::ACK, wire::NAK}, ackDeadline);
        if (c < 0 && !m_closed) {
            if (!writeByte(wire::ENQ))
                return fail();
            c = waitFor({wire::ACK, wire::NAK}, deadline);
        }
        if (c < 0)
            break;
        accepted = c == wire::ACK;
    }
    if (!accepted)
        return fail();

    for (int attempt = 0; attempt < m_maxRead; ++attempt) {
        switch (readFrame(answer, deadline)) {
        case Frame::Good:
            if (!writeByte(wire::ACK))
                return fail();
            m_clean = true;
            return 0;
        case Frame::BadChecksum:
            if (!writeByte(wire::NAK)) // ask for the answer again
                return fail();
            continue;
        case Frame::None:
            return fail();
        }
    }
    return fail();
}

bool FdLink::handshake(QDeadlineTimer& deadline)
{
    for (int attempt = 0; attempt < m_maxSend && !m_closed; ++attempt) {
        if (!writeByte(wire::ENQ))
            return false;
        const QDeadlineTimer enqDeadline(deadline.remainingTime() / (m_maxSend - attempt) + 1);
        const int c = waitFor({wire::ACK, wire::NAK}, enqDeadline);
        if (c == wire::NAK)
            return true;
        if (c == wire::ACK) { // an answer nobody took: take it and ask again
            QByteArray stale;
            if (readFrame(stale, deadline) == Frame::Good && !writeByte(wire::ACK))
                return false;
        }
        if (deadline.hasExpired())
            return false;
    }
    return false;
}

int FdLink::waitFor(std::initializer_list<char> wanted, const QDeadlineTimer& deadline)
{
    for (;;) {
        const int c = nextByte(deadline);
        if (c < 0)
            return -1;
        for (char w : wanted)
            if (c == quint8(w))
                return c;
    }
}

SerialLink::SerialLink(QString path, int baudCode, int maxSend, int maxRead)
    : FdLink(maxSend, maxRead, qMax(1, baudRateOfCode(baudCode)) / 10), m_path(std::move(path)), m_baudCode(baudCode)
{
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
    // Another program that follows the system's convention holds the line.
    if (const qint64 holder = otherLockHolder(m_path)) {
        error = QStringLiteral("%1: %2 заблокирован процессом %3").arg(resultCodeDescription(E_PORTBUSY), m_path).arg(holder);
        return E_PORTBUSY;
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
            m_spin = std::make_unique<wire::SpinWait>();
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

EmbeddedLink::EmbeddedLink(QString dataDir, int baudCode, bool lineSpeedModel)
    : m_dataDir(std::move(dataDir)), m_baudCode(baudCode), m_lineSpeedModel(lineSpeedModel)
{
}

EmbeddedLink::~EmbeddedLink() = default;

int EmbeddedLink::open(QString& error)
{
    vkkt::LeaseRefusal why = vkkt::LeaseRefusal::Busy;
    m_lease = vkkt::leaseDevice(m_dataDir, &error, &why);
    if (m_lease) {
        // A box that stays on while programs come and go: letting it go is a cable pulled.
        m_lease->keepPowered();
        // Restarted with its network up, the register answers over TCP at its address.
        vkkt::followNetworkInProcess(m_dataDir);
        return 0;
    }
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
    // A restarting register hears nothing: the host waits out its time-out for an answer.
    if (const int away = m_lease->device().awayMs(); away > 0) {
        QThread::msleep(ulong(qMin(away, qMax(0, timeoutMs))));
        error = QStringLiteral("%1: ККТ не отвечает").arg(resultCodeDescription(E_NOLINK));
        return E_NOLINK;
    }
    QElapsedTimer took;
    took.start();
    answer = m_lease->device().process(command);
    if (m_lineSpeedModel) {
        // STX, length and checksum around each frame, the ACK of each side: five bytes more.
        const qint64 bits = (command.size() + answer.size() + 5) * 10;
        const qint64 lineUs = bits * 1000000 / qMax(1, baudRateOfCode(m_baudCode));
        const qint64 leftUs = lineUs - took.nsecsElapsed() / 1000;
        if (leftUs > 0)
            QThread::usleep(quint64(leftUs));
    }
    if (answer.isEmpty()) {
        error = resultCodeDescription(E_BADANSWER);
        return E_BADANSWER;
    }
    return 0;
}

QString EmbeddedLink::modelStamp() const
{
    // Tests and the console switch the register's profile under an open link. The profile's
    // parameters are summed in: a program whose model of the same name differs is another model.
    if (!m_lease)
        return {};
    const vkkt::ModelProfile p = m_lease->device().profile();
    if (p.name != m_stampProfile) {
        QByteArray params;
        for (const vkkt::ModelParam& mp : p.params)
            params += QByteArray::number(mp.number) + '=' + mp.value.toString().toUtf8() + ';';
        m_stampProfile = p.name;
        m_stamp = QStringLiteral("%1/%2/%3").arg(p.name).arg(p.modelId).arg(Crc32(params), 8, 16, QChar(u'0'));
    }
    return m_stamp;
}

} // namespace zelmor
