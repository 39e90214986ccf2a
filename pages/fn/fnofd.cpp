/*
 * Shows the fiscal register's exchange with the OFD in a memo. The constructor lays out the
 * buttons through the add lambda, and each click runs its body through Run, which hands it to
 * RunOperation and then returns the cursor to the first line. A typical body clears the memo,
 * calls a driver method, passes the result to Check and writes out the driver's properties. The
 * extended view also reads row 1 of tables 16, 18, 19 and 20 and the state of the local service.
 */
#include "pages/fn/fnofd.h"

#include "driver/untdriver.h"
#include "pages/receipt/markingtexts.h"
#include "shell/datetimetext.h"
#include "shell/digitedit.h"
#include "shell/format.h"
#include "shell/memofile.h"
#include "shell/operation.h"
#include "shell/resultmemo.h"
#include "shell/servicestate.h"
#include "shell/untutil.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// The service the wizard's network setup installs.
const QString ServiceName = QStringLiteral("quillon");

} // namespace

// Codes 1 to 6 have texts; 0 and any other code give "Неизвестный код ошибки", which is why
// AddExtendedStatus handles the no-error case before calling this.
QString OFDErrorToStr(int Code)
{
    switch (Code) {
    case 1:
        return tr_("Неверный фискальный признак");
    case 2:
        return tr_("Неверный формат квитанции");
    case 3:
        return tr_("Неверный номер ФД");
    case 4:
        return tr_("Неверный номер ФН");
    case 5:
        return tr_("Неверный CRC");
    case 6:
        return tr_("Неверный ИНН ОФД");
    default:
        return tr_("Неизвестный код ошибки");
    }
}

// Memo is built from FMemo in the initializer list; this works because members are initialized in
// declaration order and FMemo is declared before Memo.
TfmFNOFD::TfmFNOFD(QWidget* parent) : TPage(parent), FMemo(CreateResultMemo(this, QStringLiteral("Memo"))), Memo(FMemo)
{
    setObjectName(QStringLiteral("fmFNOFD"));
    setWindowTitle(tr_("ОФД"));
    FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // Every button is made here: its object name and tooltip name the driver method, and the click
    // runs the moved body through Run, so each operation gets the same RunOperation handling and
    // the same cursor reset.
    auto add = [this, grid](int row, int column, const char* name, const char* caption, const char* hint, std::function<void()> body) {
        auto* b = new QPushButton(tr_(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(hint));
        grid->addWidget(b, row, column);
        connect(b, &QPushButton::clicked, this, [this, body = std::move(body)] { Run(body); });
        return b;
    };

    add(0, 0, "btnFNGetInfoExchangeStatus", QT_TRANSLATE_NOOP("brentatest", "Получить статус инф. обмена"), "FNGetInfoExchangeStatus", [this] {
        Memo.Clear();
        Check(Driver().FNGetInfoExchangeStatus());
        AddExchangeStatus();
    });
    add(1, 0, "btnFNGetUnconfirmedDocCount", QT_TRANSLATE_NOOP("brentatest", "Запрос кол-ва неподтвержденных ФД"), "FNGetUnconfirmedDocCount",
        [this] {
            Memo.Clear();
            Check(Driver().FNGetUnconfirmedDocCount());
            Memo.AddLine(tr_("Кол-во неподтвержденных документов"), QString::number(Driver().DocumentCount()));
        });
    add(2, 0, "btnFNGetKMServerExchangeStatus", QT_TRANSLATE_NOOP("brentatest", "Получить сост. передачи уведомлений"),
        "FNGetKMServerExchangeStatus", [this] {
            Memo.Clear();
            Check(Driver().FNGetKMServerExchangeStatus());
            for (const QString& line : KMServerExchangeStatusLines(Driver()))
                FMemo->appendPlainText(line);
        });
    // The tooltip names FNGetInfoExchangeStatus because this button makes the same call and then
    // adds the table-based block; that block is skipped when CapCashCore is true.
    add(3, 0, "btnFNGetInfoExchangeStatusEx", QT_TRANSLATE_NOOP("brentatest", "Получить статус инф. обмена (расш.)"), "FNGetInfoExchangeStatus",
        [this] {
            Memo.Clear();
            // The repaint shows the cleared memo before updates are switched off for the batch.
            FMemo->repaint();
            // The lines go in one batch; the memo is shown again on any end.
            FMemo->setUpdatesEnabled(false);
            // Restore re-enables updates in its destructor, which runs both on a normal return and
            // when the lambda is left by an exception, so the memo cannot stay frozen after a
            // failed call.
            struct Restore {
                QPlainTextEdit* m;
                ~Restore() { m->setUpdatesEnabled(true); }
            } restore{FMemo};
            Check(Driver().FNGetInfoExchangeStatus());
            AddExchangeStatus();
            if (!Driver().CapCashCore())
                AddExtendedStatus();
        });

    // One number field serves both the ticket request and the printed confirmation; its text goes
    // through StrToInt64 into DocumentNumber before each call.
    edtDocumentNumber = new TDigitEdit(QStringLiteral("0"), this);
    edtDocumentNumber->setObjectName(QStringLiteral("edtDocumentNumber"));
    auto* number = new QHBoxLayout;
    number->addWidget(new QLabel(tr_("№ФД:"), this));
    number->addWidget(edtDocumentNumber, 1);
    grid->addLayout(number, 0, 1);
    add(1, 1, "btnFNGetOFDTicketByDocNumber", QT_TRANSLATE_NOOP("brentatest", "Получить квитанцию ОФД по номеру ФД"),
        "FNGetOFDTicketByDocNumber", [this] {
            TDriver& D = Driver();
            Memo.Clear();
            D.setDocumentNumber(StrToInt64(edtDocumentNumber->text()));
            Check(D.FNGetOFDTicketByDocNumber());
            Memo.AddSeparator();
            Memo.AddDirect(tr_("Квитанция"));
            Memo.AddSeparator();
            Memo.AddLine(tr_("Дата и время"), DateTimeText(D.Date(), D.Time()));
            // The OFD's fiscal sign is shown as hex through StrToHex with surrounding whitespace
            // trimmed; the document number is cast to quint32, as UnsignedText does.
            Memo.AddLine(tr_("Фискальный признак ОФД"), StrToHex(D.FiscalSignOFD(), true).trimmed());
            Memo.AddLine(tr_("Номер ФД"), QString::number(quint32(D.DocumentNumber())));
        });
    add(2, 1, "btnFNPrintOperatorConfirm", QT_TRANSLATE_NOOP("brentatest", "Распечатать подтв. оператора по номеру ФД"),
        "FNPrintOperatorConfirm", [this] {
            Driver().setDocumentNumber(StrToInt64(edtDocumentNumber->text()));
            Driver().FNPrintOperatorConfirm();
        });
    // Prints whatever the memo holds at that moment, with 5 as PrintText's second argument, and
    // then checks FinishDocument's result.
    add(3, 1, "btnPrint", QT_TRANSLATE_NOOP("brentatest", "Печать"), "PrintStringWithFont", [this] {
        Driver().PrintText(FMemo->toPlainText(), 5);
        Check(Driver().FinishDocument());
    });
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* save = new QPushButton(tr_("Сохранить..."), this);
    save->setObjectName(QStringLiteral("btnSave"));
    // Saving goes through Guarded rather than Run, so the cursor is not moved back to the start
    // afterwards.
    connect(save, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SaveMemoToFile(this, FMemo, QString()); }); });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(save);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(grid);
    layout->addWidget(FMemo, 1);
    layout->addLayout(bottom);
}

void TfmFNOFD::Run(const std::function<void()>& Body)
{
    RunOperation(this, Body);
    FMemo->moveCursor(QTextCursor::Start);
}

// The status is printed as "%.1xh", so 5 gives "5h" and 19 gives "13h". Each of its low six bits
// gets a flag line: with 5 (binary 101), bits 0 and 2 are set, marking the transport connection
// and the wait for the OFD's answer. The read state counts as set only when MessageState is
// exactly 1.
void TfmFNOFD::AddExchangeStatus()
{
    TDriver& D = Driver();
    const int status = D.InfoExchangeStatus();
    Memo.AddSeparator();
    Memo.AddLine(tr_("Статус инф. обмена"), Format(QStringLiteral("%.1xh"), {status}));
    Memo.AddSeparator();
    const char* bits[] = {
        QT_TRANSLATE_NOOP("brentatest", "Транспортное соединение установлено"),
        QT_TRANSLATE_NOOP("brentatest", "Есть сообщение для передачи в ОФД"),
        QT_TRANSLATE_NOOP("brentatest", "Ожидание ответного сообщения от ОФД"),
        QT_TRANSLATE_NOOP("brentatest", "Есть команда от ОФД"),
        QT_TRANSLATE_NOOP("brentatest", "Изменились настройки соединения с ОФД"),
        QT_TRANSLATE_NOOP("brentatest", "Ожидание ответа на команду от ОФД"),
    };
    for (int bit = 0; bit < 6; ++bit)
        Memo.AddBool(tr_(bits[bit]), (status >> bit) & 1);
    Memo.AddSeparator();
    Memo.AddBool(tr_("Состояние чтения сообщения"), D.MessageState() == 1);
    Memo.AddLine(tr_("Количество сообщений для ОФД"), QString::number(D.MessageCount()));
    Memo.AddLine(tr_("Номер документа для ОФД первого в очереди"), QString::number(D.DocumentNumber()));
    Memo.AddLine(tr_("Дата и время документа для ОФД первого в очереди"), DateTimeText(D.Date(), D.Time()));
}

void TfmFNOFD::AddExtendedStatus()
{
    TDriver& D = Driver();
    // Both readers use row 1. dotted joins four consecutive numeric fields starting at first, so
    // fields holding a, b, c and d give "a.b.c.d".
    auto str = [&D](int table, int field) { return D.ReadTableStr(table, 1, field); };
    auto num = [&D](int table, int field) { return D.ReadTableInt(table, 1, field); };
    auto dotted = [&](int table, int first) {
        QStringList parts;
        for (int f = first; f < first + 4; ++f)
            parts << QString::number(num(table, f));
        return parts.join(u'.');
    };

    Memo.AddSeparator();
    Memo.AddDirect(tr_(" Лог обмена с ОФД"));
    Memo.AddSeparator();
    // Field 6 decides whether there is an error. Only then is the code taken from field 7 and
    // named by OFDErrorToStr, so a nonzero field 6 with 3 in field 7 gives "3, Неверный номер ФД".
    const QString error = num(20, 6) == 0 ? tr_("0, Нет ошибок")
                                          : QString::number(num(20, 7)) + QStringLiteral(", ") + OFDErrorToStr(int(num(20, 7)));
    Memo.AddDirect(tr_(" Код ответа ОФД: ") + error);
    // Fields 8 to 17 give up to ten lines of the log; empty fields are skipped.
    for (int field = 8; field <= 17; ++field) {
        const QString line = str(20, field);
        if (!line.isEmpty())
            Memo.AddMemoLine(line);
    }

    Memo.AddSeparator();
    Memo.AddDirect(tr_(" Параметры обмена с ОФД"));
    Memo.AddSeparator();
    Memo.AddDirect(tr_(" ИНН ОФД    : ") + str(18, 12));
    Memo.AddDirect(tr_(" Сервер ОФД : ") + str(19, 1));
    Memo.AddDirect(tr_(" Порт ОФД   : ") + QString::number(num(19, 2)));
    Memo.AddDirect(QString());
    // A nonzero field 1 of table 16 reads as a static address and zero as dynamic; the same
    // nonzero test on field 19 switches the Socks5 line.
    Memo.AddDirect(num(16, 1) != 0 ? tr_(" IP KKT     : Статический") : tr_(" IP KKT     : Динамический"));
    Memo.AddDirect(tr_(" IP ККТ     : ") + dotted(16, 3));
    Memo.AddDirect(QString());
    Memo.AddDirect(num(16, 19) != 0 ? tr_(" Socks5 клиент: Включен") : tr_(" Socks5 клиент: Выключен"));
    Memo.AddDirect(tr_(" IP Socks5  : ") + dotted(16, 20));
    Memo.AddDirect(tr_(" Порт Socks5: ") + QString::number(num(16, 24)));
    Memo.AddDirect(QString());
    QString state;
    // Only these three states get a text; any other value leaves state empty, and the line then
    // shows just the service name.
    switch (ServiceQuery().State(ServiceName)) {
    case TServiceState::NotInstalled:
        state = tr_("Служба не установлена");
        break;
    case TServiceState::Running:
        state = tr_("Служба запущена");
        break;
    case TServiceState::Stopped:
        state = tr_("Служба остановлена");
        break;
    }
    Memo.AddDirect(QStringLiteral(" quillon    : ") + state);
}
