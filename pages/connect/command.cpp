/*
 * Builds the command page with three actions. The first sends a hex command typed by the user and
 * shows the answer. The second scans every one-byte command code and lists those the register
 * refuses. The third pings a URL and shows its result and time. Each button runs its method
 * through ConnectOperation. Every exchange first sets BinaryConversion to 1, then passes hex text
 * in and out through the driver's TransferBytes property.
 */
#include "pages/connect/command.h"
#include "pages/connect/controls.h"
#include "driver/untdriver.h"
#include "shell/busy.h"
#include "shell/format.h"
#include "shell/operation.h"
#include "shell/resultmemo.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace connectform;

// The harmless sample: a short status request with the factory operator password (30).
constexpr auto SampleCommand = "13 1E 00 00 00";

} // namespace

TfmCommand::TfmCommand(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmCommand"));
    setWindowTitle(tr_("Команда"));

    // Both data fields carry the TransferBytes hint: the command goes into that property, and the
    // answer is read back out of it.
    edtTxData = named(new QLineEdit(QString::fromLatin1(SampleCommand), this), "edtTxData", "TransferBytes");
    edtRxData = named(new QLineEdit(this), "edtRxData", "TransferBytes");
    auto* btnSend = named(new QPushButton(tr_("Передать"), this), "btnSend", "ExchangeBytes");
    auto* btnList = named(new QPushButton(tr_("Список неподдерживаемых команд"), this), "btnUnsupportedCommands", "ExchangeBytes");
    memOut = CreateResultMemo(this, QStringLiteral("memOut"));
    edtURL = named(new QLineEdit(this), "edtURL", "URL");
    auto* btnPing = named(new QPushButton(tr_("Пинг"), this), "btnPing", "Ping");
    edtPingResult = named(new QLineEdit(this), "edtPingResult", "PingResult");
    edtPingResult->setReadOnly(true);
    edtPingTime = named(new QLineEdit(this), "edtPingTime", "PingTime");
    edtPingTime->setReadOnly(true);

    // Rows are counted as they are filled: command, answer, list button, then the result memo in
    // row 3, which takes the extra height.
    auto* grid = new QGridLayout;
    int row = 0;
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(tr_("Команда, HEX:"), edtTxData), row, 0);
    grid->addWidget(edtTxData, row, 1);
    grid->addWidget(btnSend, row++, 2);
    grid->addWidget(label(tr_("Ответ, HEX:"), edtRxData), row, 0);
    grid->addWidget(edtRxData, row++, 1);
    grid->addWidget(btnList, row++, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(memOut, row++, 0, 1, 3);
    grid->addWidget(label(tr_("URL:"), edtURL), row, 0);
    grid->addWidget(edtURL, row, 1);
    grid->addWidget(btnPing, row++, 2);
    grid->addWidget(label(tr_("Результат пинга:"), edtPingResult), row, 0);
    grid->addWidget(edtPingResult, row++, 1);
    grid->addWidget(label(tr_("Время пинга, мс:"), edtPingTime), row, 0);
    grid->addWidget(edtPingTime, row++, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);

    ConnectOperation(btnSend, this, [this] { Send(); });
    ConnectOperation(btnList, this, [this] { ListUnsupported(); });
    ConnectOperation(btnPing, this, [this] { Ping(); });
}

void TfmCommand::Send()
{
    // The answer is read from TransferBytes only after ExchangeBytes, so the same property serves
    // for the sent and the received bytes.
    Driver().setBinaryConversion(1);
    Driver().setTransferBytes(edtTxData->text());
    Driver().ExchangeBytes();
    edtRxData->setText(Driver().TransferBytes());
    edtRxData->setCursorPosition(0); // the answer's code and first bytes matter most
}

void TfmCommand::ListUnsupported()
{
    memOut->clear();
    memOut->appendPlainText(tr_("Неподдерживаемые команды"));
    // The loop ends early in two cases, a negative answer or a false from Step, and either one
    // leaves complete false, so the driver's last result stays as the exchange left it.
    TLongLoop loop;
    bool complete = true;
    // Every code from 0 to 255 except SkippedCode is sent alone, formatted with %.2x; code 10, for
    // example, goes out as "0a".
    for (int code = 0; code <= 0xFF; ++code) {
        if (code == SkippedCode)
            continue;
        Driver().setBinaryConversion(1);
        Driver().setTransferBytes(Format(QStringLiteral("%.2x"), {code}));
        const int rc = Driver().ExchangeBytes();
        // An answer of 55 puts the code on the list; other non-negative answers are not listed and
        // the scan goes on.
        if (rc == 55)
            memOut->appendPlainText(Format(QStringLiteral("%.2x"), {code}));
        // A negative answer stops the scan at once and is written to the memo in hex.
        if (rc < 0) {
            memOut->appendPlainText(QStringLiteral("Error: ") + Format(QStringLiteral("%.2x"), {rc}));
            complete = false;
            break;
        }
        // Step comes after each code is handled, so the code just sent is already listed before
        // the loop can be stopped.
        if (!loop.Step()) {
            complete = false;
            break;
        }
    }
    // A list that ran to its end is a success, whatever the last command answered.
    if (complete)
        Driver().ClearResult();
}

void TfmCommand::Ping()
{
    // The URL is set before Ping, and PingResult and PingTime are read from the driver after it
    // and shown as numbers.
    Driver().setURL(edtURL->text());
    Check(Driver().Ping());
    edtPingResult->setText(QString::number(Driver().PingResult()));
    edtPingTime->setText(QString::number(Driver().PingTime()));
}
