#pragma once
// The fiscal memory of a register without an FN: its fiscalizations, the totals of every shift
// closed once it is fiscal, the activations of its electronic control tape (ЭКЛЗ), the tax
// inspector's password, and the fiscal reports printed from them.
//
// Like the chip it stands for, the memory is written once: its records are appended to a file
// of their own (synced before the state that counts them), never rewritten.
#include "vkkt/core/device.h"
#include "vkkt/print/printout.h"
#include "protocol/currency.h"

#include <QDate>
#include <QVector>

#include <array>

namespace vkkt {

using zelmor::Currency;

struct FmFiscalization {
    int number = 0;          // from 1
    quint32 taxPassword = 0; // the password it set
    QString rnm, inn;
    int sessionNumber = 0;   // the last shift closed before it
    QDate date;
};

struct FmShift {
    int number = 0;
    QDate date;
    std::array<Currency, 4> totals{}; // sale, purchase, sale return, purchase return
};

struct FmActivation {
    int number = 0;
    QDate date;
    int sessionNumber = 0;
    QString eklzNumber; // 10 digits
};

class FiscalMemory : public DeviceModule {
public:
    static constexpr int MaxFiscalizations = 16;
    static constexpr int MaxShifts = 2100;
    // How fast the printer goes through a fiscal report.
    static constexpr int MsPerLine = 25;

    explicit FiscalMemory(Device& device) : m_device(device) {}

    QString key() const override { return QStringLiteral("fm"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    void load(const QJsonValue& value) override;
    QString loadError() const override { return m_loadError; }
    bool writeFiles(const QString& dataDir) override;

    bool fiscal() const { return !m_fiscalizations.isEmpty(); }
    int freeFiscalizations() const { return MaxFiscalizations - int(m_fiscalizations.size()); }
    int freeShiftRecords() const { return MaxShifts - int(m_shifts.size()); }
    const QVector<FmFiscalization>& fiscalizations() const { return m_fiscalizations; }
    const QVector<FmShift>& shifts() const { return m_shifts; }
    const QVector<FmActivation>& activations() const { return m_activations; }

    // Every command of the tax inspector gives his password first: a wrong one blocks the
    // register (mode 5) until the right one comes; the right one lifts the block.
    int checkTaxPassword(quint32 password);
    quint32 taxPassword() const;

    // Each returns the device's error code; nothing changes unless it is 0.
    int fiscalize(quint32 newPassword, const QString& rnm, const QString& inn);
    // Asked before a Z report closes the shift: 0 when its record fits.
    int canRecordShift() const;
    // The shift a Z report closed (kept once the register is fiscal).
    void recordShift(int number, const QDate& date, const std::array<Currency, 4>& totals);

    // The shift records within a range, in order.
    QVector<FmShift> byNumbers(int first, int last) const;
    QVector<FmShift> byDates(const QDate& first, const QDate& last) const;

    // A fiscal report (full: shift by shift; short: the totals) over the records: the register
    // prints it line by line (mode 11) until it ends or is interrupted.
    int startReport(bool full, const QVector<FmShift>& records);
    bool reportRunning() const { return !m_report.isEmpty(); }
    // Prints the lines whose time has come; ends the report after its last one.
    void settle();
    int interrupt();
    int printOperationalReport();

private:
    void reportHead(Printout& p, const QString& title) const;
    void endReport(const QString& lastLine);
    void append(const QJsonObject& record);
    bool take(const QJsonObject& record);

    Device& m_device;
    QVector<FmFiscalization> m_fiscalizations;
    QVector<FmShift> m_shifts;
    QVector<FmActivation> m_activations;
    quint32 m_defaultPassword = 0;
    // The record file: what is on disk, and what waits to be appended.
    int m_committed = 0;
    int m_unchecked = 0; // the first records, written before records carried checks
    static constexpr qint64 MaxFileBytes = 64LL << 20;
    qint64 m_bytes = 0;
    QByteArray m_pending;
    int m_pendingCount = 0;
    QString m_loadError;
    // The report being printed.
    PrintLines m_report;
    int m_printed = 0;
    QDateTime m_reportStarted; // register clock
};

// The commands of the tax inspector (registers without an FN; those with one refuse them).
void registerFiscalMemoryCommands(Device& d);
// Runs on every command: a report in progress prints what its time allows.
void settleFiscalReport(Device& d);

} // namespace vkkt
