/*
 * Builds the full-status page, where Получить appends one long listing to a single memo inside
 * RunOperation. ReadStatus writes the statuses through TStatusWriter, then ListTables,
 * ListCashRegisters and ListOperationRegisters add their sections, each through its own MemoWriter
 * on the same memo. Early ends travel as exceptions: EAbort, and EListAbort with a message, unwind
 * to ReadStatus, which writes the message as the last line, while ETablesEnd never leaves
 * ListTables. Stop only sets a flag in TShellBusy, which ThrowIfStopped polls between driver
 * calls; event processing inside the loop is what lets that click arrive at all.
 */
#include "pages/connect/fullstatus.h"
#include "driver/untdriver.h"
#include "pages/connect/statuslines.h"
#include "shell/busy.h"
#include "shell/format.h"
#include "shell/memofile.h"
#include "shell/memowriter.h"
#include "shell/operation.h"
#include "protocol/resultcodes.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include "shell/resultmemo.h"
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

namespace {

// All page texts share the "brentatest" translation context instead of the class name that
// QObject::tr would use.
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// With the leading space added in ListCashRegisters, the dash line under the heading is 55
// characters wide.
constexpr int CashRegisterSeparatorWidth = 54;

// An abort with a message for the memo's last line.
class EListAbort : public EAbort {
public:
    // The text is held as std::string so that what() can return a pointer that lives as long as
    // the exception; ReadStatus turns it back into a QString.
    explicit EListAbort(const QString& message) : m_message(message.toStdString()) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

// The normal end of the table listing (93 from the register).
struct ETablesEnd {};

// Turns a pending Прервать into an EListAbort, so its message reaches the memo through the same
// catch in ReadStatus as any driver error.
void ThrowIfStopped()
{
    if (TShellBusy::Instance().StopRequested())
        throw EListAbort(tr_("<Прервано пользователем>"));
}

} // namespace

// The memo takes all spare width (stretch 1), and the buttons stack on the right, pushed to the
// top by their stretch.
TfmFullStatus::TfmFullStatus(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFullStatus"));
    setWindowTitle(tr_("Полное состояние"));

    FMemo = CreateResultMemo(this, QStringLiteral("Memo"));

    btnRead = new QPushButton(tr_("Получить"), this);
    btnRead->setObjectName(QStringLiteral("btnRead"));
    btnStop = new QPushButton(tr_("Прервать"), this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    // Stays disabled until a listing starts; ReadStatus enables it only for the length of the run.
    btnStop->setEnabled(false);
    btnSave = new QPushButton(tr_("Сохранить"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnRead);
    buttons->addWidget(btnStop);
    buttons->addWidget(btnSave);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(FMemo, 1);
    layout->addLayout(buttons);

    connect(btnRead, &QPushButton::clicked, this, [this] { ReadStatus(); });
    // Pressed while the listing runs, so outside the operation bracket.
    connect(btnStop, &QPushButton::clicked, this, [this] { Stop(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
}

// Only records the request; the running listing sees it at its next ThrowIfStopped.
void TfmFullStatus::Stop() { TShellBusy::Instance().RequestStop(); }

void TfmFullStatus::Save()
{
    Guarded(this, [this] { SaveMemoToFile(this, FMemo, QString()); });
}

void TfmFullStatus::ReadStatus()
{
    RunOperation(this, [this] {
        btnStop->setEnabled(true);
        TLongLoop loop;
        // Each run starts from an empty memo, so a saved file holds exactly one listing.
        FMemo->clear();
        MemoWriter w(FMemo);
        TStatusWriter::SetupWriter(w, TStatusWriter::TKind::FullStatus);
        TDriver& d = Driver();
        // Between any two driver calls: pending events, then "Прервать", then the result.
        auto check = [&loop](int rc) {
            loop.Step();
            ThrowIfStopped();
            // Any non-zero result throws a plain EAbort, which ends the whole status at that
            // point.
            if (rc != 0)
                throw EAbort();
        };
        // The try sits inside the bracket, so an abort keeps everything listed so far and still
        // reaches the cursor reset below.
        try {
            AddTitleBlock(w, tr_(" Полное состояние"));
            // The status writer gets the same check, so its own driver calls also poll Прервать
            // and stop on errors.
            TStatusWriter status(w, d, TStatusWriter::TKind::FullStatus, check);
            status.LongStatus();
            status.ShortStatus();
            status.DeviceMetrics();
            // The sections run in this fixed order, and an abort in any one of them skips all the
            // later ones.
            ListTables(check);
            ListCashRegisters();
            ListOperationRegisters(check);
            // The closing separator is written only when every section finished.
            w.AddSeparator();
        } catch (const EAbort& e) {
            // EListAbort derives from EAbort, so both user stops and driver errors end up here and
            // become the memo's last line.
            w.AddDirect(QString::fromStdString(e.what()));
        }
        // Moves the cursor back to the top, so the listing is shown from its title rather than
        // from its last line.
        FMemo->moveCursor(QTextCursor::Start);
    });
    // The bracket enables every button again; "Прервать" rests disabled.
    btnStop->setEnabled(false);
}

void TfmFullStatus::ListTables(const std::function<void(int)>& Check)
{
    TDriver& d = Driver();
    MemoWriter w(FMemo);
    TStatusWriter::SetupWriter(w, TStatusWriter::TKind::FullStatus);
    // 93 ends the listing normally wherever it comes; any other failure ends the whole status.
    auto call = [&Check](int rc) {
        // D_NOTABLE is tested before Check, so Check never treats it as an error; the stop flag is
        // still polled first, so Прервать takes priority over a normal end.
        if (rc == zelmor::D_NOTABLE) {
            QCoreApplication::processEvents();
            ThrowIfStopped();
            throw ETablesEnd();
        }
        Check(rc);
    };
    AddTitleBlock(w, tr_(" ТАБЛИЦЫ:"));
    try {
        // The loop stops after table 255 even if every table answers, or earlier at the first
        // table the register reports as missing.
        for (int table = 1; table <= MaxTableNumber; ++table) {
            d.setTableNumber(table);
            call(d.GetTableStruct());
            // The row and field counts are read once per table and bound the nested loops; a table
            // with 0 rows prints only its heading.
            const int rows = d.RowNumber();
            const int fields = d.FieldNumber();
            w.AddDirect(QString());
            w.AddSeparator();
            w.AddDirect(Format(tr_(" ТАБЛИЦА %d. %s. Рядов:%d Полей:%d"), {table, d.TableName(), rows, fields}));
            w.AddDirect(tr_(" Ряд.Поле. Наименование:Значение"));
            w.AddSeparator();
            call(d.GetTableStruct());
            for (int row = 1; row <= rows; ++row) {
                for (int field = 1; field <= fields; ++field) {
                    // All three numbers are set again before every field, so the two calls below
                    // address exactly this cell.
                    d.setTableNumber(table);
                    d.setRowNumber(row);
                    d.setFieldNumber(field);
                    call(d.GetFieldStruct());
                    // The name is copied before ReadTable, and ReadTable then supplies the value
                    // for the same line.
                    const QString name = d.FieldName();
                    call(d.ReadTable());
                    // %.2d pads to two digits: row 3, field 12 prints as " 03.12. name:value".
                    w.AddDirect(Format(QStringLiteral(" %.2d.%.2d. %s:%s"), {row, field, name, d.ValueOfFieldString()}));
                }
                w.AddSeparator();
            }
        }
    } catch (const ETablesEnd&) {
    }
}

// Takes no check: it polls Прервать itself before each register and turns a non-zero GetCashReg
// into an EListAbort that carries the driver's code and description.
void TfmFullStatus::ListCashRegisters()
{
    TDriver& d = Driver();
    MemoWriter w(FMemo);
    w.AddDirect(QString());
    w.AddDirect(tr_(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"));
    w.AddDirect(u' ' + QString(CashRegisterSeparatorWidth, u'-'));
    for (int i = 0; i < RegisterCount; ++i) {
        ThrowIfStopped();
        d.setRegisterNumber(i);
        if (d.GetCashReg() != 0)
            throw EListAbort(Format(tr_("<Прервано в результате ошибки: %d %s>"), {d.ResultCode(), d.ResultCodeDescription()}));
        // %3d right-aligns the number and %-44s pads the name so the colons line up; register 7
        // starts as "   7.".
        w.AddDirect(Format(QStringLiteral(" %3d.%-44s : %s"), {i, d.NameCashReg(), d.AmountToStr(d.ContentsOfCashRegister())}));
        // Processes events after each line, so the memo repaints and a Прервать click is seen by
        // the next ThrowIfStopped.
        QCoreApplication::processEvents();
    }
}

void TfmFullStatus::ListOperationRegisters(const std::function<void(int)>& Check)
{
    TDriver& d = Driver();
    MemoWriter w(FMemo);
    TStatusWriter::SetupWriter(w, TStatusWriter::TKind::FullStatus);
    AddTitleBlock(w, tr_(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"));
    // The listing ends normally past the register's last operation register (51). The result
    // line then shows success and the last exchange that answered, not the refusal.
    QString lastInput = d.ECRInput();
    QString lastOutput = d.ECROutput();
    for (int i = 0; i < RegisterCount; ++i) {
        d.setRegisterNumber(i);
        // D_BADPARAM is tested before Check, so this one code ends the loop instead of the whole
        // status.
        const int rc = d.GetOperationReg();
        if (rc == zelmor::D_BADPARAM) {
            d.setECRInput(lastInput);
            d.setECROutput(lastOutput);
            d.ClearResult();
            break;
        }
        // Any other non-zero code goes through check and ends the whole status.
        Check(rc);
        lastInput = d.ECRInput();
        lastOutput = d.ECROutput();
        // The register's contents come as whole units and are converted to Currency before
        // AmountToStr formats them.
        const auto amount = zelmor::Currency::fromUnits(d.ContentsOfOperationRegister());
        w.AddDirect(Format(QStringLiteral(" %3d.%-44s : %s"), {i, d.NameOperationReg(), d.AmountToStr(amount)}));
    }
}
