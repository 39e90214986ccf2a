/*
 * Shows the register's print buffer in the memo: the line count, one line picked by number, or
 * every line in turn, each read in the chosen format. Each reader clears the memo, sets LineNumber
 * and PrintBufferFormat on the shared driver, calls the read command, then takes
 * PrintBufferLineNumber or StringForPrinting back from the same driver, so the setters must come
 * before each read. Reading every line runs under RunStoppable, so "Прервать" can end it between
 * lines.
 */
#include "pages/print/printbuffer.h"

#include "driver/untdriver.h"
#include "pages/print/printform.h"
#include "pages/receipt/receiptform.h"
#include "shell/controlparams.h"
#include "shell/format.h"
#include "shell/operation.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace receiptform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
} // namespace

TfmPrintBuffer::TfmPrintBuffer(QWidget* parent)
    : TPage(parent), Memo(named(new QPlainTextEdit(this), "Memo")), FMemo(Memo)
{
    setObjectName(QStringLiteral("fmPrintBuffer"));
    setWindowTitle(tr_("Буфер"));
    SetupResultMemo(Memo, QStringLiteral("Memo"));
    seLineNumber = named(new QSpinBox(this), "seLineNumber");
    seLineNumber->setRange(0, 65535);
    seLineNumber->setToolTip(QStringLiteral("LineNumber"));
    cbPrintBufferFormat = named(new QComboBox(this), "cbPrintBufferFormat");
    cbPrintBufferFormat->addItems({tr_("Без изменений"), tr_("Только текст"), tr_("Все символы")});
    cbPrintBufferFormat->setCurrentIndex(2);
    cbPrintBufferFormat->setProperty(DefaultIndexProperty, 2);
    cbPrintBufferFormat->setToolTip(QStringLiteral("PrintBufferFormat"));

    QPushButton* btnCount = button(this, "btnReadPrintBufferLineNumber", tr_("Получить количество строк"),
                                   QStringLiteral("ReadPrintBufferLineNumber"));
    QPushButton* btnLine = button(this, "btnReadPrintBufferLine", tr_("Получить строку по номеру"), QStringLiteral("ReadPrintBufferLine"));
    QPushButton* btnAll = button(this, "btnReadPrintBuffer", tr_("Получить весь буфер"), QStringLiteral("ReadPrintBufferLine"));
    QPushButton* btnClearBuffer = button(this, "btnClearPrintBuffer", tr_("Очистить буфер печати"), QStringLiteral("ClearPrintBuffer"));
    QPushButton* btnClear = button(this, "btnClear", tr_("Очистить"), QString());
    btnStop = printform::StopButton(this, "btnStop");

    auto* grid = new QGridLayout;
    addRow(grid, 0, tr_("Номер строки:"), seLineNumber);
    addRow(grid, 1, tr_("Формат строки:"), cbPrintBufferFormat);
    auto* buttons = new QGridLayout;
    buttons->addWidget(btnCount, 0, 0);
    buttons->addWidget(btnLine, 0, 1);
    buttons->addWidget(btnAll, 0, 2);
    buttons->addWidget(btnClearBuffer, 1, 0);
    buttons->addWidget(btnClear, 1, 1);
    buttons->addWidget(btnStop, 1, 2);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* body = new QVBoxLayout;
    body->addWidget(Memo, 1);
    body->addLayout(grid);
    setBody(this, body);

    ConnectOperation(btnClearBuffer, this, [this] { Check(Driver().ClearPrintBuffer()); });
    ConnectOperation(btnCount, this, [this] { ReadLineCount(); });
    ConnectOperation(btnLine, this, [this] { ReadLine(); });
    // ReadAll starts its own operation through RunStoppable, so this button is connected directly
    // rather than through ConnectOperation.
    connect(btnAll, &QPushButton::clicked, this, [this] { ReadAll(); });
    // Clearing the memo needs no register, so this is a plain connection too.
    connect(btnClear, &QPushButton::clicked, this, [this] { FMemo.Clear(); });
}

void TfmPrintBuffer::ReadLineCount()
{
    FMemo.Clear();
    TDriver& D = Driver();
    Check(D.ReadPrintBufferLineNumber());
    // Both counts come from the one ReadPrintBufferLineNumber call: PrintBufferLineNumber and
    // LineNumber are read back from the driver after it.
    FMemo.AddDirect(Format(QStringLiteral("%s : %d"), {tr_("Количество строк в буфере печати"), D.PrintBufferLineNumber()}));
    FMemo.AddDirect(Format(QStringLiteral("%s : %d"), {tr_("Количество напечатанных строк"), D.LineNumber()}));
}

void TfmPrintBuffer::ReadLine()
{
    FMemo.Clear();
    TDriver& D = Driver();
    // ReadAll numbers lines from 0 up to count-1, the same numbering this spin box passes,
    // starting at 0.
    D.setLineNumber(seLineNumber->value());
    D.setPrintBufferFormat(cbPrintBufferFormat->currentIndex());
    Check(D.ReadPrintBufferLine());
    // Appends straight to the widget rather than going through FMemo.
    Memo->appendPlainText(D.StringForPrinting());
}

void TfmPrintBuffer::ReadAll()
{
    printform::RunStoppable(this, btnStop, [this](const std::function<bool()>& Step) {
        FMemo.Clear();
        TDriver& D = Driver();
        // The format is set once before the loop because every read keeps it; only LineNumber
        // changes per line.
        D.setPrintBufferFormat(cbPrintBufferFormat->currentIndex());
        Check(D.ReadPrintBufferLineNumber());
        const int count = D.PrintBufferLineNumber();
        for (int i = 0; i < count; ++i) {
            D.setLineNumber(i);
            Check(D.ReadPrintBufferLine());
            FMemo.AddDirect(Format(QStringLiteral("%.3d: %s"), {i, D.StringForPrinting()}));
            // Step() turns false after "Прервать"; the lines already read stay in the memo.
            if (!Step())
                break;
        }
    });
}
