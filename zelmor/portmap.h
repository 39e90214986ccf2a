#pragma once
// COM numbers and device paths: real ports under /dev, the embedded register's virtual port and
// the pseudo-terminals of vkkt servers, in one map shared by the driver and the wizard.
#include <QList>
#include <QString>

#include <memory>

namespace zelmor {

struct PortEntry {
    enum Kind { Real, Virtual, Pty };
    int comNumber = 0;
    QString path;       // device path; empty for the virtual port
    Kind kind = Real;
    QString description;
};

// ttyS<k> is COM k+1, ttyUSB<k> COM 33+k, ttyACM<k> COM 65+k; pseudo-terminals registered by
// vkkt take their own numbers from 100 up. Registered ports take precedence.
QList<PortEntry> listPorts();
// The device path of a COM number; empty when the number is the virtual port or unknown.
QString devicePathOfCom(int comNumber);
int comOfDevicePath(const QString& path); // 0 when the path is not a known port
bool isVirtualPort(int comNumber);

// A server's pseudo-terminal: registered under a free number (returned), removed on exit.
int registerPty(const QString& path, int preferredCom = 0);
void unregisterPty(int comNumber);

// The user's own folder for the driver's runtime files (locks): $XDG_RUNTIME_DIR/zelmor, else
// a folder of the user's alone in the temporary directory.
QString runtimeDir();

// Holds a COM port against other processes and other driver objects while alive. A real serial
// port takes the system's lock file (LCK..<device> in /run/lock or /var/lock, the holder's pid in
// ten ASCII characters; a dead holder's lock is removed); the virtual port and the servers'
// pseudo-terminals take a lock in the user's runtime folder.
class PortLock {
public:
    ~PortLock();
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;
    // nullptr with a negative result code and its description when the port is held or the
    // lock cannot be had. A port held by another waits up to waitMs for its release (asleep:
    // woken when the holder lets it go, ends, or the administrator breaks its lock).
    static std::unique_ptr<PortLock> acquire(int comNumber, int waitMs, int& code, QString& error);
    // The lock a port server keeps for the driver's connection (remote mode): it lives at the
    // server and ends with the connection, so it holds nothing on this machine.
    static std::unique_ptr<PortLock> remote() { return std::unique_ptr<PortLock>(new PortLock(QString(), -1, true)); }
    bool isRemote() const { return m_remote; }
    QString path() const { return m_path; }
    // False once an administrator took the port away (the lock is no longer the one at its path).
    bool stillHeld() const;

private:
    PortLock(QString path, int fd, bool remote = false) : m_path(std::move(path)), m_fd(fd), m_remote(remote) {}
    QString m_path;
    int m_fd; // the runtime lock's descriptor; -1 for a system lock file
    bool m_remote;
};

// The administrator's way out of a port held by a program that does not let it go: its lock is
// removed (whoever holds it), and the next one to ask gets the port. 0, or a negative result
// code with its description (the system's lock folder not writable, say).
int breakPortLock(int comNumber, QString& error);
// The same for every port this machine's driver knows (its own runtime locks, and the system
// locks of the real ports listed).
int breakAllPortLocks(QString& error);

// Whether another process or driver object holds a port now (a lock of our own object is not
// asked about: its holder does not ask), for one port, asked before every command: the port's paths are worked out once
// and the runtime lock stays open, so a call costs a system call or two.
class PortLockProbe {
public:
    explicit PortLockProbe(int comNumber);
    ~PortLockProbe();
    PortLockProbe(const PortLockProbe&) = delete;
    PortLockProbe& operator=(const PortLockProbe&) = delete;
    int comNumber() const { return m_com; }
    bool heldElsewhere();
    // Sleeps until no other holds the port (true) or waitMs is over (false).
    bool waitFree(int waitMs);

private:
    int m_com;
    QString m_device;     // a real port's device; empty for a virtual one
    QByteArray m_lckFile; // its system lock file
    QByteArray m_lockPath; // a virtual port's runtime lock
    int m_fd = -1;
    // The file m_fd has open (it never changes while open): each probe needs only the path's stat.
    quint64 m_fdDevice = 0;
    quint64 m_fdInode = 0;
};

// The live process other than this one that holds the system lock of a device, or 0.
qint64 otherLockHolder(const QString& devicePath);

} // namespace zelmor
