#pragma once
// The fiscal storage (FN) of the virtual register: its identity and life cycle, the open
// document, its own shift, the archive of fiscal documents (each kept whole as TLV with its
// fiscal sign) and the registrations.
//
// Every change happens in memory under the device lock; the device writes its state (with
// fsync) before it answers, and a failed write rolls the whole command back, so a document the
// driver saw made is on disk.
#include "vkkt/core/device.h"
#include "vkkt/fn/archive.h"
#include "vkkt/print/printout.h"
#include "protocol/currency.h"
#include "protocol/ffd.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <array>

namespace vkkt {

// Life-state bits.
enum FnLife { FnConfigured = 0x01, FnFiscal = 0x02, FnClosed = 0x04, FnArchiveSent = 0x08 };

// Codes of the document open in the FN (FNCurrentDocument).
enum FnOpenDoc {
    OpenNone = 0x00,
    OpenRegistration = 0x01,
    OpenShift = 0x02,
    OpenReceipt = 0x04,
    OpenCloseShift = 0x08,
    OpenCloseFiscal = 0x10,
    OpenBso = 0x11,
    OpenReregReplace = 0x12,
    OpenRereg = 0x13,
    OpenCorrection = 0x14,
    OpenCorrectionBso = 0x15,
    OpenCalculation = 0x17,
};

// FN error codes, as the register passes them on.
enum FnError {
    FnBadCommand = 0x01,
    FnWrongState = 0x02,
    FnFailure = 0x03,           // the FN's own failure: a record of its archive fails its check
    FnBadDateTime = 0x07,
    FnNoData = 0x08,
    FnBadParams = 0x09,
    FnTlvTooBig = 0x10,
    FnResourceLimit = 0x14,
    FnShiftOver24 = 0x16,
    FnBadTag = 0x18,
    FnMissingData = 0x0D,
};

struct FnDocument {
    quint32 number = 0;
    int type = 0;               // ffd::DocumentType
    QDateTime time;             // register wall clock, seconds
    quint32 fiscalSign = 0;
    int session = 0;            // shift number (open/close shift, receipts)
    int operationType = 0;      // receipts: 1..4
    zelmor::Currency total;     // receipts
    int registration = 0;       // registrations: their number in this FN
    QByteArray tlv;             // the whole document: its outer STLV
};

struct FnRegistration {
    int number = 0;             // 1.. in this FN
    quint32 document = 0;
    QDateTime time;
    QString inn, innOfd, rnm;
    int taxType = 0, workMode = 0;
    quint32 workModeEx = 0;
    int reasonCode = 0;         // re-registrations: the old single code
    quint32 reasonCodeEx = 0;   // the mask of reasons
    quint32 fiscalSign = 0;
};

// What the register hands over for a registration report.
struct RegistrationData {
    QString inn, rnm;
    int taxType = 0, workMode = 0;
    int reasonCode = 0;
    int cashier = 30;           // the operator who made the report
};

// What the FN counts of receipts with one calculation sign: their number and sums.
struct FnSignCounters {
    // Totals as the counters' tags order them: 1201 all, 1136 cash, 1138 electronic,
    // 1218 prepayment, 1219 credit, 1220 counter-provision, 1139 VAT 22 %, 1140 VAT 10 %,
    // 1141 VAT 22/122, 1142 VAT 10/110, 1143 the sum at 0 %, 1183 the sum without VAT.
    static constexpr int SumCount = 12;
    quint32 count = 0;
    std::array<zelmor::Currency, SumCount> sums{};
};
// Receipts and correction receipts by calculation sign 1..4.
struct FnCounters {
    std::array<FnSignCounters, 4> receipts;
    std::array<FnSignCounters, 4> corrections;
};

// The result of a document the FN made.
struct FnStamp {
    quint32 number = 0;
    quint32 fiscalSign = 0;
};

class FiscalStorage : public DeviceModule {
public:
    // The registrations one FN allows.
    static constexpr int MaxRegistrations = 30;
    // Documents the 5-year archive holds.
    static constexpr quint32 ArchiveCapacity = 250000;
    // Kilobytes held for documents the OFD has not confirmed.
    static constexpr quint32 OfdBufferKb = 6144;
    // The TLV one open document may collect.
    static constexpr int MaxPendingTlv = 32 * 1024;

    explicit FiscalStorage(Device& device) : m_device(device) {}

    QString key() const override { return QStringLiteral("fn"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    void load(const QJsonValue& value) override;
    QString loadError() const override { return m_loadError; }
    // The archive: one line per document, appended and synced before the state that counts it.
    bool writeFiles(const QString& dataDir) override;
    // The commit point: the documents made since, with the register's state after them.
    bool wantsCommit() const override { return m_documents.committedCount() != m_documents.size(); }
    bool commit(const QString& dataDir, const QByteArray& state) override;
    QByteArray newerState(const QJsonValue& saved) const override;
    QString archiveFileName() const { return QStringLiteral("fn-%1.jsonl").arg(m_serial); }

    // A new FN in the slot (new serial, empty archive); the register's tables stay.
    void replace(bool debug);
    // Firmware without the newer FN commands (they answer 55).
    bool oldFirmware = false;
    // ОСУ support: 0 supported, 1 active, 255 not supported.
    int osuStatus = 0;

    // State.
    QString serial() const { return m_serial; }
    bool debug() const { return m_debug; }
    int lifeState() const { return m_life; }
    bool fiscal() const { return m_life == (FnConfigured | FnFiscal); }
    bool closed() const { return (m_life & FnClosed) != 0; }
    int openDocument() const { return m_openDoc; }
    bool documentData() const { return !m_pendingTlv.isEmpty(); }
    int pendingSize() const { return int(m_pendingTlv.size()); }
    // The data of the document being made, as the FN holds it until the document is closed.
    const QByteArray& pendingTlv() const { return m_pendingTlv; }
    bool sessionOpen() const { return m_sessionOpen; }
    int sessionNumber() const { return m_sessionNumber; }
    int receiptNumber() const { return m_receiptNumber; }
    bool sessionExpired() const;
    quint32 lastDocumentNumber() const { return m_documents.size(); } // numbered from 1 without gaps
    QDateTime lastDocumentTime() const;
    QDateTime expiry() const;
    int registrationsDone() const { return int(m_registrations.size()); }
    int registrationsLeft() const { return MaxRegistrations - registrationsDone(); }
    int warningFlags() const;
    QString softVersion() const;
    QString implementation() const;
    quint32 fiveYearResource() const;
    quint32 thirtyDayResourceKb() const;
    int markingFillPercentage() const { return m_ffd12 ? 0 : -1; }

    const FnDocument* document(quint32 number) const;
    // Why document(number) gave nothing: FnNoData (there is no such document) or FnFailure (its
    // record fails its check; the register reports which one).
    int readError(quint32 number) const;
    const QVector<FnRegistration>& registrations() const { return m_registrations; }
    const FnRegistration* registration(int number) const;
    // The OFD confirms documents in the order they were made.
    bool confirmed(const FnDocument& doc) const { return doc.number <= m_confirmedUpTo; }
    int unconfirmedCount() const { return int(lastDocumentNumber() - m_confirmedUpTo); }
    const FnDocument* firstUnconfirmed() const;
    quint32 confirmedUpTo() const { return m_confirmedUpTo; }
    // The OFD's tickets (vkkt/ofd): confirms documents up to and including number.
    void confirm(quint32 upTo);

    // Commands. Each answers 0 or an error code and changes nothing unless it is 0.
    int begin(int openDoc);
    int cancelDocument();
    // TLV for the open document (validated against the dictionary).
    int addTlv(const QByteArray& tlv);
    int resetState(int requestType);

    int registerKkt(const RegistrationData& data, FnStamp& stamp);
    int reregisterKkt(const RegistrationData& data, FnStamp& stamp);
    int closeFiscalMode(FnStamp& stamp, int cashier = 30);
    // The format version the register makes documents in (2: 1.05, 4: 1.2).
    int ffdVersion() const;
    // The one the next registration puts in force (where the model's layout keeps it).
    int nextFfdVersion() const;
    // The counters of the open (or last) shift.
    const FnCounters& shiftCounters() const { return m_shiftCounters; }
    // Since the FN was new: never cleared (the non-clearable totals).
    const FnCounters& totalCounters() const { return m_totalCounters; }
    int calculationState(FnStamp& stamp, int& unconfirmed, QDateTime& firstUnconfirmed);

    // The register's shift. Checks first, then the document (the register prints it).
    int checkOpenShift() const;
    int openShift(int cashier, FnStamp& stamp);
    int checkCloseShift() const;
    int closeShift(int cashier, FnStamp& stamp);
    // A receipt of the open shift: checks, then the document (built by the receipt engine).
    int checkReceipt(int type) const;
    int receipt(int type, int operationType, zelmor::Currency total, const QByteArray& bodyTlv, FnStamp& stamp);

    // Reading a document element by element: the request names it, each read gives the next
    // element of its body; FnNoData when none is left (or there is no such document). A read
    // of another document than the one requested starts that one.
    int requestDocumentTlv(quint32 number, int& type, int& length);
    int readDocumentTlv(quint32 number, QByteArray& element);

    // The receipt's QR text: t=…&s=…&fn=…&i=…&fp=…&n=….
    QString fiscalBarcode(const FnDocument& doc) const;
    // A document on paper: the header (counted as the register's next document), its elements,
    // the register's and the FN's numbers.
    PrintLines documentLines(const FnDocument& doc, const QString& title, const QString& cashier);

private:
    int ffdOf(qint64 code) const;
    int checkNewDocument(int openDoc) const;
    // The user's name, the address and the place of settlement, which a registration and a
    // receipt must carry: FnMissingData without them.
    int checkUserData() const;
    // Takes the open document (or none) and the pending TLV into a new archived document.
    FnStamp archive(int type, zelmor::ffd::TlvWriter body, FnDocument doc);
    zelmor::ffd::TlvWriter commonTags(int type) const;
    int buildRegistration(const RegistrationData& data, bool rereg, FnStamp& stamp);
    void printDocument(const FnDocument& doc, const QString& title, int cashier);
    QDateTime nowSeconds() const;
    bool loadImage(const QJsonObject& state);
    bool loadArchive(const QJsonObject& state);

    Device& m_device;
    QString m_serial;
    bool m_debug = true;
    bool m_ffd12 = true;
    int m_life = FnConfigured;
    int m_openDoc = OpenNone;
    QByteArray m_pendingTlv;
    bool m_sessionOpen = false;
    int m_sessionNumber = 0;
    int m_receiptNumber = 0;
    quint32 m_sessionFirstDoc = 0; // the open shift's opening document
    QDateTime m_sessionOpened;
    QDateTime m_activated; // the first registration
    FnArchive m_documents;
    quint32 m_confirmedUpTo = 0;
    QVector<FnRegistration> m_registrations;
    FnCounters m_shiftCounters;
    FnCounters m_totalCounters;
    quint32 m_readingDocument = 0; // the document being read element by element
    int m_readingOffset = 0;
    QString m_loadError; // why the saved FN could not be taken over
};

void registerFnCommands(Device& d);
// A handler of an FN command: 55 on a register without an FN; the OFD exchange runs first.
Handler fnOnly(Device& d, Handler h);
// The document's number and fiscal sign as a command's outputs.
void putStamp(Context& c, const FnStamp& s);

} // namespace vkkt
