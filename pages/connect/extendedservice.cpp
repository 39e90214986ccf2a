/*
 * Builds a page of service buttons in two columns. Each button runs through ConnectOperation and
 * does one of four things: sends a fixed service command, writes one service-table field, writes a
 * series of table fields for a print form, or reads an answer into a read-only box. Field writes
 * go through WriteServiceField, which uses the service password only for the write itself and puts
 * the previous password back on leaving. Print forms go through WriteTables with the current
 * password. Every driver code except the one from the OSU status read goes to Check.
 */
#include "pages/connect/extendedservice.h"
#include "pages/connect/controls.h"
#include "driver/binutils.h"
#include "driver/untdriver.h"
#include "shell/operation.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace connectform;

namespace {

// The firmware's key of the command that sets the clock from the last fiscal document.
const QByteArray LastDocumentDateKey = QByteArray::fromHex("3C5AA5C3");

// The hex text becomes the raw command bytes that SendServiceCommand sends.
QByteArray Command(const char* hex) { return QByteArray::fromHex(hex); }

// Service fields of the table written by the buttons.
constexpr int NarrowTapeField = 7;
constexpr int FnTimeoutField = 10;
constexpr int PaperSensorField = 11;
constexpr int FnWorkaroundField = 14;
constexpr int LoggingField = 15;

// The print forms: the settings of the receipt layout (table 1), the fiscal data layout (table
// 17) and the fonts of the receipt's parts (table 8) that make each of them.
QList<TfmExtendedService::TTableWrite> PrintForm(bool Compact)
{
    // Four layout settings come first, then the fonts of fields 1 to 24 of table 8: 28 writes in
    // all, in this order.
    QList<TfmExtendedService::TTableWrite> w = {
        {1, 16, Compact ? 3 : 1}, {1, 29, Compact ? 2 : 4}, {17, 18, Compact ? 6 : 0}, {17, 56, Compact ? 6 : 0}};
    for (int field = 1; field <= 24; ++field) {
        int font;
        // Compact: field 1 gets 1, field 18 gets 4 and every other field 5. Classic: field 18 gets
        // 2, field 24 gets 5 and every other field 1.
        if (Compact)
            font = field == 1 ? 1 : field == 18 ? 4 : 5;
        else
            font = field == 18 ? 2 : field == 24 ? 5 : 1;
        w.append({8, field, font});
    }
    return w;
}

// The version text of the board's answer: past the two bytes of board id, without the blanks
// and control characters around it.
QString BoardVersionText(const QByteArray& Answer)
{
    // An answer of two bytes or fewer gives an empty text.
    QByteArray text = Answer.mid(2);
    // Bytes of value 32 and below are stripped from both ends; for example, two id bytes followed
    // by " 1.2\r\n" leave "1.2".
    while (!text.isEmpty() && quint8(text.front()) <= 32)
        text.remove(0, 1);
    while (!text.isEmpty() && quint8(text.back()) <= 32)
        text.chop(1);
    return QString::fromLatin1(text);
}

} // namespace

TfmExtendedService::TfmExtendedService(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmExtendedService"));
    setWindowTitle(tr_("Расширенное"));

    edtBoardVersion = named(new QLineEdit(this), "edtBoardVersion");
    edtBoardVersion->setReadOnly(true);
    cbLogging = named(new QComboBox(this), "cbLogging");
    cbLogging->addItems({tr_("0 - Выключено "), tr_("1 - COM порт "), tr_("2 - По сети "), tr_("3 - На SD")});
    cbLogging->setCurrentIndex(0);
    edtOSUSupport = named(new QLineEdit(this), "edtOSUSupport", "FNOSUSupportStatus");
    edtOSUSupport->setReadOnly(true);

    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    // With a null column the button is only created and wired, and the caller places it, as for
    // the logging row.
    auto button = [this](QBoxLayout* column, const QString& caption, const char* name, std::function<void()> body) {
        auto* b = named(new QPushButton(caption, this), name);
        if (column)
            column->addWidget(b);
        ConnectOperation(b, this, std::move(body));
        return b;
    };
    // raw and field return closures holding their own copy of the command, or of the field and
    // value, so each button keeps its arguments after the constructor returns.
    auto raw = [this](QByteArray c) { return [this, c] { SendServiceCommand(c); }; };
    auto field = [this](int f, int v) { return [this, f, v] { WriteServiceField(f, v); }; };

    button(left, tr_("Перейти в режим DFU"), "btnDFU", raw(Command("FEED00000000")));
    button(left, tr_("Отформатировать карту SD"), "btnFormatSD", raw(Command("FE0400000000")));
    button(left, tr_("Установить дату последнего ФД"), "btnLastDocumentDate", raw(Command("FEE2") + LastDocumentDateKey));
    button(left, tr_("Включить 100 Мбит"), "btnEthernet100On", raw(Command("FE0E01010000")));
    button(left, tr_("Выключить 100 Мбит"), "btnEthernet100Off", raw(Command("FE0E01000000")));
    // The answers under their buttons, the whole column wide.
    button(left, tr_("Запрос версии прошивки платы"), "btnBoardVersion", [this] { ReadBoardVersion(); });
    left->addWidget(edtBoardVersion);
    button(left, tr_("Включить обход бага ФН 996044050x"), "btnFnWorkaroundOn", field(FnWorkaroundField, 1));
    button(left, tr_("Выключить обход бага ФН"), "btnFnWorkaroundOff", field(FnWorkaroundField, 0));
    button(left, tr_("Включить узкую ленту"), "btnNarrowTape", field(NarrowTapeField, 1));
    button(left, tr_("Включить широкую ленту"), "btnWideTape", field(NarrowTapeField, 0));
    button(right, tr_("Установить таймаут ФН 2 сек"), "btnFnTimeout2", field(FnTimeoutField, 2));
    button(right, tr_("Установить таймаут ФН 30 сек"), "btnFnTimeout30", field(FnTimeoutField, 30));
    button(right, tr_("Понизить чувств. датчика чековой ленты"), "btnSensorLow", field(PaperSensorField, 50));
    button(right, tr_("Вернуть значение чувств. датчика чеков. ленты"), "btnSensorDefault", field(PaperSensorField, 130));
    auto* logging = new QHBoxLayout;
    logging->addWidget(cbLogging, 1);
    logging->addWidget(button(nullptr, tr_("Записать настройку логирования"), "btnLogging",
                              [this] { WriteServiceField(LoggingField, cbLogging->currentIndex()); }));
    right->addLayout(logging);
    button(right, tr_("Поддержка ФН-ом ОСУ:"), "btnOSUSupport", [this] { ReadOSUSupport(); });
    right->addWidget(edtOSUSupport);
    button(right, tr_("Включить классическую форму печати"), "btnClassicForm", [this] { WriteTables(PrintForm(false)); });
    button(right, tr_("Включить компактную форму печати"), "btnCompactForm", [this] { WriteTables(PrintForm(true)); });
    left->addStretch(1);
    right->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
}

void TfmExtendedService::WriteServiceField(int Field, int Value)
{
    TDriver& d = Driver();
    const int password = d.Password();
    // The destructor puts the operator's password back on every way out of the function, whether
    // by normal return or by any exception leaving Check.
    struct Restore {
        TDriver& D;
        int Password;
        ~Restore() { D.setPassword(Password); }
    } restore{d, password};
    // The write always goes to row 1 of the service table.
    d.setTableNumber(ServiceTable);
    d.setRowNumber(1);
    d.setFieldNumber(Field);
    d.setValueOfFieldInteger(Value);
    // The field's structure is read with the operator's password; only the write below runs with
    // the service password.
    Check(d.GetFieldStruct());
    d.setPassword(ServicePassword);
    Check(d.WriteTable());
}

void TfmExtendedService::WriteTables(const QList<TTableWrite>& Writes)
{
    TDriver& d = Driver();
    // Every write targets row 1 and is preceded by GetFieldStruct for its field.
    for (const TTableWrite& w : Writes) {
        d.setTableNumber(w.Table);
        d.setRowNumber(1);
        d.setFieldNumber(w.Field);
        d.setValueOfFieldInteger(w.Value);
        Check(d.GetFieldStruct());
        Check(d.WriteTable());
    }
}

void TfmExtendedService::SendServiceCommand(const QByteArray& Command) { Check(Driver().SendCommand(Command)); }

void TfmExtendedService::ReadBoardVersion()
{
    edtBoardVersion->clear();
    TDriver& d = Driver();
    // The box is cleared first so that a failed command leaves it empty rather than showing the
    // last version; the answer's hex is turned back into bytes before trimming.
    Check(d.SendCommand(Command("FEEB00000000")));
    edtBoardVersion->setText(BoardVersionText(BinUtils::HexToStr(d.TransferBytes())));
}

void TfmExtendedService::ReadOSUSupport()
{
    edtOSUSupport->clear();
    TDriver& d = Driver();
    // This code is not passed to Check: on failure the box is left empty and the method returns.
    d.FNGetOSUSupportStatus();
    if (d.ResultCode() != 0)
        return;
    const int status = d.FNOSUSupportStatus();
    // Only 0, 1 and 255 have texts; any other value shows as its number, so 2 gives "2, " followed
    // by the unknown-value note.
    switch (status) {
    case 0:
        edtOSUSupport->setText(tr_("0x00, ФН поддерживает ОСУ, режим ОСУ не активен"));
        break;
    case 1:
        edtOSUSupport->setText(tr_("0x01, ФН поддерживает ОСУ и ОСУ активна"));
        break;
    case 255:
        edtOSUSupport->setText(tr_("0xFF, ФН не поддерживает ОСУ"));
        break;
    default:
        edtOSUSupport->setText(QString::number(status) + tr_(", Неизвестное значение"));
    }
}
