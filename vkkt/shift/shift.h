#pragma once
// Shifts and their totals: opening and closing, the 24-hour limit, the cash and operation
// registers, the buffer of Z reports, and the shift reports the register prints.
//
// The shift's own flags (open, number, opening time) are the device state's, so the status
// commands see them; everything counted during a shift lives here. Receipts of later model parts
// report themselves through addReceipt() and friends, which keep every register and report
// consistent.
#include "vkkt/core/device.h"
#include "vkkt/print/printout.h"
#include "protocol/currency.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <array>
#include <map>
#include <optional>

namespace vkkt {

using zelmor::Currency;
struct FnStamp;
struct FnCounters;

// Receipt kinds in the order of table 3 and of the FN's operation types 1..4.
enum class Kind { Income = 0, IncomeReturn = 1, Expense = 2, ExpenseReturn = 3 };
constexpr int KindCount = 4;
// Legacy CheckType: 0 sale (income), 1 buy (expense), 2 return of sale, 3 return of buy.
std::optional<Kind> kindFromCheckType(int checkType);
// FN operation type 1..4.
std::optional<Kind> kindFromOperationType(int operationType);

constexpr int DepartmentCount = 16; // rows of table 7
constexpr int TaxCount = 10;        // rows of table 6
constexpr int PaymentCount = 16;    // rows of table 5
constexpr int CashierCount = 30;    // rows of table 2
constexpr int CashRegisterCount = 256;
// Operation registers: one more with an FN (the calculation-state reports).
constexpr int OperationRegisterCountFN = 200;
constexpr int OperationRegisterCountFM = 199;
// Z reports the buffer keeps before it refuses another.
constexpr int MaxBufferedReports = 16;
// Distinct wares counted in one shift.
constexpr int MaxShiftWares = 1000;
// Six bytes of kopecks: what one accumulator holds.
constexpr Currency MaxAccumulator = Currency::fromKopecks(0xFFFFFFFFFFFFLL);
// Five bytes of thousandths: a ware's quantity in one shift.
constexpr qint64 MaxWareQuantity = 0xFFFFFFFFFFLL;

struct ReceiptItem {
    int department = 1;      // 1..16
    int tax = 0;             // 0: none, else the row of table 6
    Currency amount;         // the item's own sum, before discounts and charges
    Currency discount;       // its share of the receipt's discount and charge (in the receipt's)
    Currency charge;
    Currency taxAmount;
    qint64 quantity = 1000;  // thousandths
    int wareCode = 0;        // 0: not a ware of the ware base
    QString name;
};

// A receipt as it was closed.
struct Receipt {
    Kind kind = Kind::Income;
    int cashier = 1; // operator number 1..30
    QVector<ReceiptItem> items;
    std::array<Currency, PaymentCount> payments{}; // by payment type (row of table 5, from 1)
    Currency change;                               // given back in cash
    Currency discount;                             // all the receipt's, given to its items or to it
    Currency charge;
    bool correction = false;

    // Items less the discount plus the charge.
    Currency total() const;
};

class ShiftModel : public DeviceModule {
public:
    // Shift reports counted per shift.
    enum Report { XReport, DepartmentReport, TaxReport, CashierReport, HourlyReport, WareReport, OperationRegReport, ReportKinds };

    explicit ShiftModel(Device& device) : m_device(device) {}

    QString key() const override { return QStringLiteral("shift"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    void load(const QJsonValue& value) override;

    bool isOpen() const;
    // Open for more than 24 hours by the register clock.
    bool expired() const;
    // The open shift's number, else the last closed one's.
    int number() const;

    // Each returns the device's error code; nothing changes unless it is 0.
    // Opens a shift (OpenSession, or the first receipt of a closed shift) and prints its report.
    int open(int cashier);
    // 0 when a receipt may be registered now: the shift is open and within its 24 hours.
    int canRegister() const;
    // What addReceipt would answer, without changing anything: receipt engines ask before they
    // make the fiscal document.
    int checkReceipt(const Receipt& receipt) const;
    int addReceipt(const Receipt& receipt);
    // A receipt cancelled before it was closed.
    int addCancelledReceipt(Kind kind, int cashier, Currency total);
    int addCashIn(int cashier, Currency amount);
    // Refused with 0x46 when the drawer holds less.
    int addCashOut(int cashier, Currency amount);
    // A calculation-state report made by the FN (counted in its operation register).
    void addCalculationStateReport();
    // The registers of what was ever sold (the non-clearable sums 223..226, the receipts of each
    // kind 150..153 and of all 198/199) take the FN's totals: receipts and corrections by sign.
    void takeFnTotals(const FnCounters& total);
    Currency cash() const { return m_cash; }
    // Receipts of a kind ever closed, and the register's last document number.
    int receiptsEver(Kind kind) const { return m_receiptsEver[std::size_t(kind)]; }
    quint32 documentNumber() const { return m_documentNumber; }
    // One more document of the register, of whatever kind: its through number ("ДОК." on paper).
    quint32 countDocument();

    // Z report: prints (or, toBuffer, keeps for later), closes the shift, clears its totals.
    int close(int cashier, bool toBuffer);
    int printReport(Report report, int cashier);
    // Prints the buffered Z reports and empties the buffer; 0x34 when it is empty.
    int printBuffered();
    int bufferedReports() const { return int(m_buffer.size()); }

    int operationRegisterCount() const;
    // Valid numbers only (0..255, 0..operationRegisterCount()-1).
    QString cashRegisterName(int n) const;
    Currency cashRegister(int n) const;
    QString operationRegisterName(int n) const;
    int operationRegister(int n) const; // 16 bits

    // What the shift's receipts sold, bought and returned of a ware of the ware base, by Kind.
    std::array<Currency, KindCount> wareTotals(int wareCode) const;

private:
    struct KindTotals {
        int receipts = 0;
        Currency total;
        int items = 0;
        std::array<Currency, DepartmentCount> departments{};
        std::array<int, DepartmentCount> departmentOps{};
        std::array<Currency, TaxCount> taxes{};
        std::array<Currency, TaxCount> turnovers{};
        std::array<Currency, PaymentCount> payments{};
        std::array<int, PaymentCount> paymentOps{};
        Currency discounts, charges;
        int discountOps = 0, chargeOps = 0;
        int cancelled = 0;
        Currency cancelledTotal;
        int corrections = 0;
        Currency correctionTotal;
        std::array<int, 24> hourReceipts{};
        std::array<Currency, 24> hourTotals{};
        std::array<int, CashierCount> cashierReceipts{};
        std::array<Currency, CashierCount> cashierTotals{};
    };
    struct WareTotals {
        QString name;
        std::array<qint64, KindCount> quantity{};
        std::array<Currency, KindCount> totals{};
    };
    // What a Z report clears.
    struct ShiftTotals {
        std::array<KindTotals, KindCount> kinds;
        std::map<int, WareTotals> wares;
        Currency cashIn, cashOut;
        int cashInOps = 0, cashOutOps = 0;
        int documents = 0;
        std::array<int, ReportKinds> reports{};
    };
    using Lines = PrintLines;

    int reportAllowed() const;
    bool cashControl() const;
    int apply(const Receipt& r, ShiftTotals& shift, std::array<Currency, KindCount>& grand, Currency& cash) const;
    Lines render(Report report, int cashier) const;
    Lines renderOpen(int cashier, const FnStamp* stamp) const;
    Lines renderStamp(const FnStamp& stamp) const;
    Lines renderTotals(int cashier, bool closing) const;
    void header(Printout& p, const QString& title, int cashier) const;
    void footer(Printout& p) const;
    void totals(Printout& p, bool closing) const;
    void body(Printout& p, Report report) const;
    void printLines(const Lines& lines);
    int fnIndex(int n) const; // operation register n as numbered with an FN

    Device& m_device;
    ShiftTotals m_shift;
    std::array<Currency, KindCount> m_grandTotals{};
    std::array<int, KindCount> m_receiptsEver{};
    quint32 m_documentNumber = 0;
    quint32 m_receiptCount = 0;
    int m_calculationReports = 0;
    Currency m_cash;
    QDateTime m_lastClosed; // register clock
    QVector<Lines> m_buffer;
};

} // namespace vkkt
