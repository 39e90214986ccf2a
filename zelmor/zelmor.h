#pragma once
// The driver component: named properties, methods returning result codes, a link to a device.
#include "protocol/currency.h"
#include "protocol/drivertable.h"
#include "zelmor/driversettings.h"
#include "zelmor/modelparams.h"
#include "zelmor/receiptdb.h"

#include <QByteArray>
#include <QDateTime>
#include <QPointer>
#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QDialog;
class QWidget;

namespace zelmor {

class Link;
class PortLock;
class PortLockProbe;
class FieldValues;
struct ArchiveFile;

// Local time is asked for on every command; with TZ unset the C library looks at the zone file
// each time. This fixes the zone of the process start for its life (once, before other threads
// read the environment); the driver's constructor does it.
void pinLocalTimeZone();

#define ZGET_Int int
#define ZGET_Int64 qint64
#define ZGET_Bool bool
#define ZGET_Double double
#define ZGET_Currency zelmor::Currency
#define ZGET_DateTime QDateTime
#define ZGET_String QString
#define ZGET_Bytes QByteArray
#define ZGET_Variant QVariant
#define ZSET_Int int
#define ZSET_Int64 qint64
#define ZSET_Bool bool
#define ZSET_Double double
#define ZSET_Currency zelmor::Currency
#define ZSET_DateTime const QDateTime&
#define ZSET_String const QString&
#define ZSET_Bytes const QByteArray&
#define ZSET_Variant const QVariant&

// Calls from any thread are serialised on the object's lock. Device state never lives here:
// a new object reaches the same device and loses nothing.
class Zelmor {
public:
    Zelmor();
    virtual ~Zelmor();
    Zelmor(const Zelmor&) = delete;
    Zelmor& operator=(const Zelmor&) = delete;

    // Typed accessors, one pair per property of the table.
#define ZP(N, T, D)                                                                                                    \
    ZGET_##T N() const { return get_##T(PropId::N); }                                                                  \
    void set##N(ZSET_##T v) { put_##T(PropId::N, v); }
#include "protocol/drivertable.def"
#undef ZP

    // Methods: each returns the result code, equal to ResultCode() afterwards.
#define ZMDECL_Device(N) int N();
#define ZMDECL_DeviceNoPassword(N) int N();
#define ZMDECL_Local(N) int N();
#define ZMDECL_Special(N)
#define ZM(N, K, C, I, O) ZMDECL_##K(N)
#include "protocol/drivertable.def"
#undef ZM

    bool PropertySupported(const QString& name) const;
    bool MethodSupported(const QString& name) const;
    // The serial ports the driver knows, "COM1,COM5,COM99", in number order.
    QString GetPortNames() const;

    // Late-bound access, by name (case-insensitive).
    // Values are converted from text or any compatible type; bytes properties take and give
    // one character per byte (U+0000..U+00FF).
    QVariant property(QStringView name, bool* ok = nullptr) const;
    QVariant property(PropId id) const;
    bool setProperty(QStringView name, const QVariant& value);
    bool setProperty(PropId id, const QVariant& value);
    // Calls a method by name; an unknown name gives E_UNKNOWNNAME.
    int invoke(QStringView name);
    int invoke(MethodId id);

    // UpdateFirmwareStatus: 1 while the update runs; what it ended with afterwards.
    enum FirmwareUpdateStatus { FirmwareIdle = 0, FirmwareRunning = 1, FirmwareDone = 2, FirmwareFailed = 3, FirmwareCancelled = 4 };
    // How long the update waits for the register to come back after its restart.
    static constexpr int FirmwareRestartWaitMs = 60000;

    // How long the search waits for an answer at each port and speed.
    static constexpr int FindTimeoutMs = 150;

    // Parent widget for the driver's own dialogs (ShowProperties, ShowTablesDlg).
    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }

    // One command frame over the driver's link that leaves the result properties as they were
    // (the tape window's reads); the answer's first byte is the device's code.
    int quietExchange(const QByteArray& command, QByteArray& answer);
    // The paper tape of the connected register, in a window of its own (the driver keeps it).
    // Opened from a modal dialog, the window belongs to the dialog while it is open, so that
    // the dialog does not block it, and stays open after it.
    void showTapeWindow(QDialog* over = nullptr);

    // The connection settings as the properties hold them now.
    ConnectionSettings connectionSettings() const;
    void applyConnectionSettings(const ConnectionSettings& s);

protected:
    int call(MethodId id);
    int callLocal(MethodId id);
    int setResult(int code);
    int setResult(int code, const QString& description);

private:
    int get_Int(PropId id) const { return value(id).toInt(); }
    qint64 get_Int64(PropId id) const { return value(id).toLongLong(); }
    bool get_Bool(PropId id) const { return value(id).toBool(); }
    double get_Double(PropId id) const { return value(id).toDouble(); }
    Currency get_Currency(PropId id) const { return Currency::fromRaw(value(id).toLongLong()); }
    QDateTime get_DateTime(PropId id) const { return value(id).toDateTime(); }
    QString get_String(PropId id) const { return value(id).toString(); }
    QByteArray get_Bytes(PropId id) const { return value(id).toByteArray(); }
    QVariant get_Variant(PropId id) const { return value(id); }
    void put_Int(PropId id, int v) { store(id, v); }
    void put_Int64(PropId id, qint64 v) { store(id, qlonglong(v)); }
    // Writing Connected connects or disconnects; the link's own changes go through store().
    void put_Bool(PropId id, bool v)
    {
        if (id == PropId::Connected)
            writeConnected(v);
        else
            store(id, v);
    }
    void put_Double(PropId id, double v) { store(id, v); }
    void put_Currency(PropId id, Currency v) { store(id, qlonglong(v.raw())); }
    void put_DateTime(PropId id, const QDateTime& v) { store(id, v); }
    void put_String(PropId id, const QString& v) { store(id, v); }
    void put_Bytes(PropId id, const QByteArray& v) { store(id, v); }
    void put_Variant(PropId id, const QVariant& v) { store(id, v); }

    QVariant value(PropId id) const;
    void followBarcode(PropId id);
    void store(PropId id, const QVariant& v);
    // ECRInput/ECROutput: the bytes are kept as they are and turned into text when read.
    void storeExchanged(PropId id, const QByteArray& bytes);

    int ensureConnected();
    int exchange(const QByteArray& command, QByteArray& answer);
    int connectLink();
    void disconnectLink();
    int deviceCall(const MethodInfo& m);
    int exchangeBytes();
    int lockPort();
    int unlockPort();
    int probeDevice();
    // Logical devices, the device search and ping (linkservices.cpp).
    int logicalDeviceCall(MethodId id);
    int ldFromProperties(LogicalDevice& ld);
    void showLD(const LogicalDevices& lds, int index);
    void activateLD(const LogicalDevice& ld);
    int findDevice();
    int ping();
    int waitConnection();
    int waitForPrinting();
    int waitForCheckClose();
    // Polls the short status until verdict gives a code (0 or the error ending the wait) or
    // ConnectionTimeout ms have passed; verdict returns -1 to go on waiting.
    int pollShortStatus(const std::function<int()>& verdict);
    void writeConnected(bool on);
    int showTablesDlg();
    int exportTables();
    int importTables();
    int loadFont();
    int loadImage();
    int saveParams();
    int showProperties();
    // The model is learned when a question first needs it (or Connect asks for it), from what
    // the driver kept of the register when it met it before; its parameters are answered from it.
    int learnModel();
    int ensureModel(); // connected, and the model of the register at the other end asked
    int readModelParamValue();
    // The receipt database (receiptdbcalls.cpp).
    int dbFindDocument(bool print);
    int dbQueryDocumentsInSession();
    int dbNextDocument(bool print);
    int openQueryDb(); // DBFilePath's folder, or the setting's
    int openReceiptDb(QString& fnSerial);
    std::optional<DbDocument> dbDocument(const QString& fnSerial, quint32 number, int& rc);
    // The connected register's FN serial and one of its documents, read without touching the
    // caller's properties.
    std::optional<QString> fnSerialOfRegister();
    std::optional<DbDocument> readFnDocument(const QString& fnSerial, quint32 number);
    int dbReadDocumentsFromFN();
    // After a method that made or read a fiscal document: the document goes into the database
    // of the driver's setting. Never changes the call's result.
    void keepDocument(MethodId id);
    void noteTaxPassword(MethodId id);
    ReceiptDatabase* keepingDatabase();
    int dbPrint(const QString& text);
    // A device command on values of its own: the caller's properties, ECRInput and ECROutput
    // stay as they are. The device's code, or the link's failure.
    int quietCall(MethodId id, const FieldValues& in, FieldValues& out);
    // The FN archive unloading (fnarchivecalls.cpp): the documents are collected here one by one
    // and written to a file by FNSaveArchive.
    int fnBeginReadArchive();
    int fnReadArchiveItem();
    int fnSaveArchive();
    // The firmware update (firmwareupdate.cpp): the file checked here, the transfer on a thread
    // of its own that takes the lock for one command at a time; other device calls are refused
    // meanwhile.
    int updateFirmware();
    int cancelFirmwareUpdate();
    void firmwareJob(const QByteArray& file, int method);
    void setFirmwareStatus(int status, const QString& message);
    bool firmwareHoldsLink() const; // the update runs, and this is not its thread
    void stopFirmwareJob();

    mutable QRecursiveMutex m_mutex;
    mutable std::vector<QVariant> m_values;
    struct Exchanged {
        QByteArray bytes;
        bool pending = false; // not yet turned into the property's text
    };
    mutable Exchanged m_exchanged[2]; // ECRInput, ECROutput
    // When the caller last wrote each property (answers do not count): tells which of two
    // alternative inputs the caller meant.
    std::vector<quint64> m_writtenAt;
    quint64 m_writeCounter = 0;
    std::unique_ptr<Link> m_link;
    ConnectionSettings m_linkSettings;
    std::unique_ptr<PortLock> m_portLock;
    std::unique_ptr<PortLockProbe> m_lockProbe; // of the port the commands go to
    bool m_keepLink = false; // this call goes over the open link even if its settings changed
    bool m_linkSettingsTouched = false; // a property of the link was written since it was opened
    QWidget* m_dialogParent = nullptr;
    QPointer<QWidget> m_tapeWindow;
    ModelParams m_model;
    std::unique_ptr<ReceiptDatabase> m_receiptDb;
    std::unique_ptr<ReceiptDatabase> m_keepingDb; // the setting's folder, filled as documents pass
    QString m_keepingFolder; // empty until known; the setting is read once per object
    bool m_keepingFailed = false; // that folder's database cannot be used: not tried on every call
    QList<DbDocument> m_dbWalk; // the shift being walked
    qsizetype m_dbWalkNext = 0;
    std::unique_ptr<ArchiveFile> m_archive; // begun by FNBeginReadArchive
    // The update's status has a lock of its own: a page polls it while the job holds the
    // driver's lock for a command that may wait out a time-out.
    mutable QMutex m_firmwareStatusMutex;
    int m_firmwareStatus = FirmwareIdle;
    QString m_firmwareMessage;
    std::thread m_firmwareThread;
    std::atomic<bool> m_firmwareRunning{false};
    std::atomic<bool> m_firmwareCancel{false};
};

} // namespace zelmor

using TZelmor = zelmor::Zelmor;
