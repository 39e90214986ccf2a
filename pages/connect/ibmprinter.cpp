/*
 * Shows the long or the short status of an IBM-protocol printer as text. Each button clears the
 * memo and calls the driver. When Check accepts the call, a TIBMLines is built over the memo. It
 * copies the eight status bytes from the driver once, then writes value lines, a byte summary, a
 * flag list and a bit-by-bit breakdown driven by the BitNames table. Rows of that table that are
 * empty produce a byte line with no bits under it.
 */
#include "pages/connect/ibmprinter.h"
#include "pages/connect/controls.h"
#include "driver/untdriver.h"
#include "shell/datetimetext.h"
#include "shell/format.h"
#include "shell/operation.h"
#include "shell/resultmemo.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

using namespace connectform;

namespace {

// The number of status bytes; it also sets the row count of BitNames and the size of FBytes.
constexpr int ByteCount = 8;
// A line of 37 dashes that divides the byte blocks.
const QString Separator(37, u'-');

// The printer's own names of the status bits; byte 4 has none and byte 6 holds a count.
const char* const BitNames[ByteCount][8] = {
    {"Command complete", "Cash receipt right home position", "Left home position", "Document right home position",
     "Reserved. Always 0", "Ribbon cover open", "Cash receipt print error", "Command reject"},
    {"Document ready", "Document present under the front sensor", "Document present under the top sensor",
     "Reserved. Always equals 1", "Print buffer held", "Open throat position", "Buffer empty", "Buffer Full"},
    {"Memory sector is full", "Home error", "Document error", "Flash EPROM load error or MCT load error",
     "Reserved. Always equals 0", "User flash storage sector is full", "Firmware error", "Command complete"},
    {},
    {"Printer ID Request Address command", "EC Level", "MICR Read", "MCT Read", "User flash read", "Reserved. Defaults to 1",
     "Reserved", "Reserved"},
    {},
    {"Station selection low order bit", "Reserved", "Reserved", "Cash drawer status", "Print key pressed",
     "Reserved. Defaults to 1", "Station Selection high order bit", "Document feed error"},
    {"Fiscal offline mode", "Fiscal offline mode", "Fiscal offline mode", "Reserved", "Reserved", "Reserved", "Reserved",
     "Reserved"},
};
// The 1-based byte number that gets the line-count note in BitBlock.
constexpr int LineCountByte = 6;

// Returns "x" when the bit (0 = least significant) is set: for 5 = 101b, Mark(5, 2) is "x" and
// Mark(5, 1) is a space.
QString Mark(int value, int bit) { return (value >> bit) & 1 ? QStringLiteral("x") : QStringLiteral(" "); }

// Writes straight into the memo. The bytes are copied in the constructor, so it must be built
// after the status call, and later driver changes do not alter its output.
class TIBMLines {
public:
    explicit TIBMLines(QPlainTextEdit* memo) : FMemo(memo)
    {
        TDriver& d = Driver();
        // Bytes 1..8 are stored at indexes 0..7, which is why every access subtracts one from the
        // byte number.
        FBytes = {d.IBMStatusByte1(), d.IBMStatusByte2(), d.IBMStatusByte3(), d.IBMStatusByte4(),
                  d.IBMStatusByte5(), d.IBMStatusByte6(), d.IBMStatusByte7(), d.IBMStatusByte8()};
    }
    void Add(const QString& line) { FMemo->appendPlainText(line); }
    // The value is left-aligned to 10 characters, so the names start in one column.
    void Value(const QString& value, const QString& name) { Add(Format(QStringLiteral("%-10s %s"), {value, name})); }
    QString ByteLine(int n) const
    {
        const int v = FBytes[std::size_t(n - 1)];
        // Prints the byte in decimal and in hex: 200 gives "200 = 0xc8h".
        return Format(QStringLiteral("%s %d: %d = 0x%xh"), {tr_("Байт состояния"), n, v, v});
    }
    void ByteBlock()
    {
        Add(Separator);
        for (int n = 1; n <= ByteCount; ++n)
            Add(ByteLine(n));
        Add(Separator);
    }
    // Names are matched to bits from bit 0 upward, so a list of five names shows bits 0..4 only
    // and ignores any higher bits.
    void Flags(int flags, std::initializer_list<QString> names)
    {
        Add(Format(QStringLiteral("%s: %d"), {tr_("Флаги"), flags}));
        int bit = 0;
        for (const QString& name : names)
            Add(Format(QStringLiteral("[%s] %s"), {Mark(flags, bit++), name}));
    }
    void BitBlock()
    {
        for (int n = 1; n <= ByteCount; ++n) {
            Add(Separator);
            Add(ByteLine(n));
            if (n == LineCountByte)
                Add(QStringLiteral("    Contains the current line count"));
            // An empty row, such as byte 4 or byte 6, leaves its first pointer null, so only the
            // byte line is printed.
            if (!BitNames[n - 1][0])
                continue;
            // Lines read "byte.bit": if bit 3 of byte 2 is set, the line is "2.3 [x] " followed by
            // the name.
            for (int bit = 0; bit < 8; ++bit)
                Add(Format(QStringLiteral("%d.%d [%s] %s"),
                           {n, bit, Mark(FBytes[std::size_t(n - 1)], bit), QString::fromLatin1(BitNames[n - 1][bit])}));
        }
        Add(Separator);
    }

private:
    QPlainTextEdit* FMemo;
    std::array<int, ByteCount> FBytes{};
};

} // namespace

TfmIBMPrinter::TfmIBMPrinter(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmIBMPrinter"));
    setWindowTitle(tr_("Принтер IBM"));
    FMemo = CreateResultMemo(this, QStringLiteral("Memo"));
    auto* buttons = new QVBoxLayout;
    auto* btnLong = named(new QPushButton(tr_("Длинный запрос"), this), "btnLongRequest", "GetIBMStatus");
    auto* btnShort = named(new QPushButton(tr_("Краткий запрос"), this), "btnShortRequest", "GetShortIBMStatus");
    auto* btnClear = named(new QPushButton(tr_("Очистить"), this), "btnClear");
    buttons->addWidget(btnLong);
    buttons->addWidget(btnShort);
    buttons->addWidget(btnClear);
    buttons->addStretch(1);
    // Both requests run through ConnectOperation; Очистить is a plain connection because it calls
    // no driver.
    ConnectOperation(btnLong, this, [this] { LongRequest(); });
    ConnectOperation(btnShort, this, [this] { ShortRequest(); });
    connect(btnClear, &QPushButton::clicked, FMemo, &QPlainTextEdit::clear);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(FMemo, 1);
    layout->addLayout(buttons);
}

void TfmIBMPrinter::LongRequest()
{
    // The memo is cleared before the call, so a failed request leaves it empty rather than showing
    // the previous status.
    FMemo->clear();
    TDriver& d = Driver();
    // Values are read only once Check has accepted GetIBMStatus's result.
    Check(d.GetIBMStatus());
    HeldUpdates held(FMemo);
    TIBMLines w(FMemo);
    auto number = [](qint64 v) { return QString::number(v); };
    w.Value(number(d.OperatorNumber()), tr_("Номер оператора"));
    w.Value(DateText(d.Date()), tr_("Текущая дата"));
    w.Value(TimeText(d.Time()), tr_("Текущее время"));
    w.Value(number(d.SessionNumber()), tr_("Последняя закрытая смена"));
    w.Value(number(d.IBMDocumentNumber()), tr_("Номер документа"));
    w.Value(number(d.IBMLastSaleReceiptNumber()), tr_("Количество чеков продаж"));
    w.Value(number(d.IBMLastBuyReceiptNumber()), tr_("Количество чеков покупок"));
    w.Value(number(d.IBMLastReturnSaleReceiptNumber()), tr_("Количество чеков возврата продаж"));
    w.Value(number(d.IBMLastReturnBuyReceiptNumber()), tr_("Количество чеков возврата покупок"));
    // Each part is zero-padded to two digits: 5, 3 and 24 print as "05.03.24".
    w.Value(Format(QStringLiteral("%.2d.%.2d.%.2d"), {d.IBMSessionDay(), d.IBMSessionMonth(), d.IBMSessionYear()}),
            tr_("Дата начала открытой смены"));
    w.Value(Format(QStringLiteral("%.2d:%.2d:%.2d"), {d.IBMSessionHour(), d.IBMSessionMin(), d.IBMSessionSec()}),
            tr_("Время начала открытой смены"));
    w.Value(d.AmountToStr(d.Summ1()), tr_("Наличные в кассе"));
    w.ByteBlock();
    // Five names are passed, so bits 0..4 of IBMFlags are listed.
    w.Flags(d.IBMFlags(), {tr_("Сериализована"), tr_("Фискализирована"), tr_("Активизирована"), tr_("Смена открыта"),
                           tr_("24 часа кончились")});
    w.BitBlock();
}

void TfmIBMPrinter::ShortRequest()
{
    FMemo->clear();
    TDriver& d = Driver();
    Check(d.GetShortIBMStatus());
    HeldUpdates held(FMemo);
    TIBMLines w(FMemo);
    w.Add(Format(QStringLiteral("%s: %d"), {tr_("Номер оператора"), d.OperatorNumber()}));
    w.ByteBlock();
    // The short status names only bit 0 of the flags.
    w.Flags(d.IBMFlags(), {tr_("Буфер печати пуст")});
    w.BitBlock();
}
