#pragma once
// The receipt being made: opened, filled with items (each with its attributes and the tags bound
// to it), closed into a fiscal document of the FN with its payments, or cancelled. The shift
// model counts what was closed; the FN keeps the document; the printout goes on the tape.
//
// The open receipt is kept with the state, so that a register that died with a receipt open
// cancels it when it starts again, as an FN does: nothing half-made reaches the archive. Its
// items are not written one by one: the cancelled sum counted then is the one last written.
#include "vkkt/core/device.h"
#include "vkkt/fn/marking.h"
#include "vkkt/print/printout.h"
#include "vkkt/shift/receiptmath.h"
#include "vkkt/shift/receiptprint.h"
#include "vkkt/shift/shift.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>

namespace vkkt {

struct FnStamp;

// One item of the open receipt.
struct ReceiptLine {
    QString name;
    Currency price;
    qint64 quantity = QuantityScale; // millionths
    qint64 numerator = 0;            // a fractional quantity (numerator / denominator) when not 0
    qint64 denominator = 0;
    Currency amount;
    bool amountGiven = false; // the caller's item sum, not price × quantity
    Currency vat;
    bool vatGiven = false;  // the caller's VAT, not the computed one
    int tax = 4;            // row of table 6, 1..10
    int department = 1;     // 1..16
    int paymentType = 4;    // tag 1214, 1..7
    int paymentItem = 1;    // tag 1212
    int measure = 0;        // tag 2108
    int status = 0;         // tag 2110; 0: none
    Currency discount;      // given to the item by the older commands (already in amount)
    Currency charge;
    QByteArray tags;        // the elements bound to the item (agent data, supplier…)
    AcceptedCode mark;      // a marked item's checked code
    int wareCode = 0;       // the ware of the ware base it was sold as; 0: none
};

// What closing a receipt takes.
struct ReceiptClose {
    std::array<Currency, PaymentCount> payments{}; // Summ1..Summ16: cash, then the other kinds
    std::array<Currency, TaxCount> vat{};          // TaxValue1..10; 0: computed
    bool addTaxes = false;                         // VAT sums of rows 7..10 are taken too
    int rounding = 0;                              // kopecks off the total
    int taxType = 0;                               // one bit of the registered tax systems; 0: the registered one
    Currency discount;                             // off the whole receipt, taken from the last items first
    Currency charge;                               // on the whole receipt, added to the last item
    QString text;
};

// A correction receipt of format 1.05 built in one step.
struct Correction105 {
    int correctionType = 0;   // 0 by the register's own decision, 1 by order
    int calculationSign = 1;  // 1 or 3
    int taxType = 0;
    Currency total;
    std::array<Currency, 5> payments{}; // cash, electronic, prepayment, credit, counter-provision
    std::array<Currency, 6> vat{};      // VAT 22 %, 10 %, the sum at 0 %, the sum without VAT, VAT 22/122, 10/110
    std::array<Currency, 4> addVat{};   // VAT 5 %, 7 %, 5/105, 7/107
    bool addTaxes = false;
};

class ReceiptEngine : public DeviceModule {
public:
    explicit ReceiptEngine(Device& device) : m_device(device) {}

    QString key() const override { return QStringLiteral("receipt"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    // A receipt found open is cancelled: its process died before it was closed.
    void load(const QJsonValue& value) override;
    // The open receipt whole (items, their tags and codes), and the composite being put together.
    QJsonValue saveMemory() const override;
    void loadMemory(const QJsonValue& value) override;

    // Lenient (the default) rounds a price to kopecks; strict refuses it. Not kept with the state.
    bool strict = false;

    bool isOpen() const { return m_open; }
    Kind kind() const { return m_kind; }
    bool correction() const { return m_correction; }
    const QVector<ReceiptLine>& items() const { return m_items; }
    Currency subtotal() const;

    // Each answers 0 or the register's error code and changes nothing unless it is 0.
    int open(Kind kind, bool correction, bool nds20, int cashier);
    // operationType: the item's calculation sign 1..4, or 0 for the receipt's own.
    int addItem(ReceiptLine line, int operationType);
    // Elements bound to the last item.
    int addItemTags(const QByteArray& tlv);
    // The older commands' item operations. The storno takes back quantity of an item with the
    // line's price and department (and tax, when given); a discount or charge changes the last
    // item's sum, and its storno takes back what was given.
    int stornoItem(const ReceiptLine& line);
    int adjustLast(bool charge, bool storno, Currency amount);
    // A receipt that an item operation opened and whose first item was refused is dropped
    // without a trace: nothing was registered in it.
    void dropEmpty();
    int close(const ReceiptClose& in, Currency& change, FnStamp& stamp);
    int cancel();
    int correction105(const Correction105& in, FnStamp& stamp, int& receiptNumber, int cashier);
    // Cash put in (in) or taken out of the drawer, with its document.
    int cash(bool in, int cashier, Currency amount);
    // The last document again.
    int repeatLast();
    // What the open receipt has made so far and not yet printed (its head, the items before the
    // last one, or all of them) goes on paper: before other lines, and before the receipt goes on.
    void printPending();

    // The composite tag being put together (FNBeginSTLVTag, FNAddTag).
    int beginComposite(int tag);
    int addToComposite(const QByteArray& childTlv);
    // The finished composite as one element; the composite ends either way.
    int takeComposite(int tag, QByteArray& tlv);

private:
    int checkOpenAllowed() const;
    int ensureShift(int cashier);
    void setMode();
    int taxRate(int row) const;
    std::optional<int> taxSystem(int requested) const;
    QByteArray itemTlv(const ReceiptLine& l) const;
    // Prints the document and keeps it for a copy.
    void remember(const PrintedDocument& doc);
    void clearReceipt();
    // Part of the open receipt on paper, kept for its copy.
    void printReceiptPart(const PrintLines& lines);
    // A storno on paper: the item's name, its quantity and price, the sum taken back.
    void printStorno(const ReceiptLine& item, qint64 quantity, Currency amount);

    Device& m_device;
    bool m_open = false;
    Kind m_kind = Kind::Income;
    bool m_correction = false;
    bool m_nds20 = false;
    int m_cashier = 1;
    QVector<ReceiptLine> m_items;
    // What of the open receipt is on paper: its head, and its first items.
    bool m_headPrinted = false;
    int m_printedItems = 0;
    PrintLines m_paper;
    int m_compositeTag = 0;
    QByteArray m_composite;
    PrintLines m_lastDocument;
    QString m_lastQr;
};

void registerReceiptCommands(Device& d);
// The older operation-by-operation commands on the same engine.
void registerLegacyReceiptCommands(Device& d, ReceiptEngine& e);

} // namespace vkkt
