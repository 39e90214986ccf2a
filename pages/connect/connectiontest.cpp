/*
 * Runs a connection test page. Start resets the shared atomic counters, copies the check boxes
 * into their mirrors, sets up the driver and hands TestLoop to the worker. The worker then sends
 * one status request per round until Stop or, if asked, until the first error. The worker writes
 * the counters and UpdateCounters shows them: the worker is built to call it on its interval, and
 * ThreadDone calls it once more when the loop ends. ThreadDone also disconnects the driver and
 * re-enables the controls Start disabled. PrintTest is separate: it times a print of fixed lines
 * plus a cut.
 */
#include "pages/connect/connectiontest.h"
#include "pages/connect/controls.h"
#include "driver/untdriver.h"
#include "shell/operation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace connectform;

TfmConnectionTest::TfmConnectionTest(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmConnectionTest"));
    setWindowTitle(tr_("Проверка связи"));

    auto* grid = new QGridLayout;
    int row = 0;
    // Each call adds a caption and a value label on the next grid row; row is captured by
    // reference, so the six calls fill rows 0 to 5 in order.
    auto counter = [&](const QString& caption, const char* name) {
        auto* value = named(new QLabel(QStringLiteral("0"), this), name);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(value, row++, 1);
        return value;
    };
    lblRepCount = counter(tr_("Количество повторов:"), "lblRepCount");
    lblErrCount = counter(tr_("Количество ошибок:"), "lblErrCount");
    lblSpeed = counter(tr_("Скорость, команд/c:"), "lblSpeed");
    lblErrRate = counter(tr_("Процент ошибок:"), "lblErrRate");
    lblTestTime = counter(tr_("Время теста, секунд:"), "lblTestTime");
    lblCommandTime = counter(tr_("Время команды, мс.:"), "lblCommandTime");
    grid->setColumnMinimumWidth(1, 120);
    grid->setColumnStretch(2, 1);

    chbStopOnError = named(new QCheckBox(tr_("Остановка при ошибке"), this), "chbStopOnError");
    chbCheckFM = named(new QCheckBox(tr_("Связь с ФН"), this), "chbCheckFM", "CheckFMConnection");
    chbShortRequest = named(new QCheckBox(tr_("Использовать короткий запрос"), this), "chbShortRequest", "StatusCommand");
    btnStart = named(new QPushButton(tr_("Начать"), this), "btnStart");
    btnStop = named(new QPushButton(tr_("Прервать"), this), "btnStop");
    btnStop->setEnabled(false);

    auto* gbPrint = named(new QGroupBox(tr_("Тест соединения"), this), "gbConnectionTest");
    auto* printText = new QLabel(tr_("Тест печатает 100 строк и выдает общее время печати."), gbPrint);
    printText->setWordWrap(true);
    btnConnectionTest = named(new QPushButton(tr_("Тест соединения"), gbPrint), "btnConnectionTest", "PrintString");
    edtTestTime = named(new QLineEdit(gbPrint), "edtTestTime");
    edtTestTime->setReadOnly(true);
    auto* printGrid = new QGridLayout(gbPrint);
    printGrid->addWidget(printText, 0, 0, 1, 3);
    printGrid->addWidget(new QLabel(tr_("Время теста, мс:"), gbPrint), 1, 0);
    printGrid->addWidget(edtTestTime, 1, 1);
    printGrid->addWidget(btnConnectionTest, 1, 2);
    printGrid->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnStart);
    buttons->addWidget(btnStop);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(chbStopOnError);
    layout->addWidget(chbCheckFM);
    layout->addWidget(chbShortRequest);
    layout->addLayout(buttons);
    layout->addWidget(gbPrint);
    layout->addStretch(1);

    // The worker reads the boxes through their mirrors, anew in every round.
    connect(chbCheckFM, &QCheckBox::toggled, this, [this](bool on) { FCheckFM = on; });
    // chbShortRequest stays enabled during a run, so a toggle switches the next round's request
    // between the short status and the device metrics.
    connect(chbShortRequest, &QCheckBox::toggled, this, [this](bool on) { FShortRequest = on; });
    connect(btnStart, &QPushButton::clicked, this, [this] { Guarded(this, [this] { Start(); }); });
    connect(btnStop, &QPushButton::clicked, this, &TfmConnectionTest::Stop);
    ConnectOperation(btnConnectionTest, this, [this] { PrintTest(); });
}

TfmConnectionTest::~TfmConnectionTest() = default;

void TfmConnectionTest::Start()
{
    // A second click while the loop runs does nothing.
    if (FWorker.Running())
        return;
    // The counters are zeroed before UpdateCounters, so the labels start from 0 rather than from
    // the previous run's figures.
    FRepCount = 0;
    FErrCount = 0;
    FResultCode = 0;
    FTimeLeft = 0;
    FStopOnError = chbStopOnError->isChecked();
    FCheckFM = chbCheckFM->isChecked();
    FShortRequest = chbShortRequest->isChecked();
    UpdateCounters();
    btnStop->setEnabled(true);
    btnStart->setEnabled(false);
    // Stop-on-error is read once here, and its box is locked together with the FN box until
    // ThreadDone; only the short-request box stays live.
    chbCheckFM->setEnabled(false);
    chbStopOnError->setEnabled(false);
    Driver().setCheckFMConnection(FCheckFM);
    Driver().setStatusCommand(FShortRequest ? 1 : 2);
    // The clock starts before the worker, so every FTimeLeft the loop stores is measured from this
    // click.
    FStarted.start();
    FWorker.Start([this] { TestLoop(); }, [this] { ThreadDone(); });
}

void TfmConnectionTest::Stop() { FWorker.Stop(); }

void TfmConnectionTest::TestLoop()
{
    // The stop request is only checked between rounds, so a request already sent finishes before
    // the loop ends.
    while (!FWorker.StopRequested()) {
        ++FRepCount;
        // The FN status request takes precedence over the other two; a round counts as a
        // repetition even when its request fails.
        int rc;
        if (FCheckFM)
            rc = Driver().FNGetStatus();
        else if (FShortRequest)
            rc = Driver().GetShortECRStatus();
        else
            rc = Driver().GetDeviceMetrics();
        FResultCode = rc;
        if (rc != 0)
            ++FErrCount;
        FTimeLeft = FStarted.elapsed();
        // However little time has passed: the first failure stops the run when asked to.
        if (rc != 0 && FStopOnError)
            break;
    }
}

void TfmConnectionTest::ThreadDone()
{
    UpdateCounters(); // the run's final figures
    // The connection is closed after every run, whether it ended by Stop or by an error.
    Guarded(this, [] { Driver().Disconnect(); });
    btnStop->setEnabled(false);
    btnStart->setEnabled(true);
    chbCheckFM->setEnabled(true);
    chbStopOnError->setEnabled(true);
}

void TfmConnectionTest::UpdateCounters()
{
    // Each value feeds several labels, so it is loaded once and those labels agree even while the
    // worker keeps writing.
    const qint64 count = FRepCount;
    const qint64 errors = FErrCount;
    const qint64 elapsed = FTimeLeft;
    lblRepCount->setText(QString::number(count));
    lblErrCount->setText(QString::number(errors));
    // Nothing is divided by zero: a tick may come before the first request or millisecond.
    lblSpeed->setText(QString::number(elapsed > 0 ? count * 1000 / elapsed : 0));
    // For example, 3 errors in 600 rounds show as 0.50.
    lblErrRate->setText(QString::number(count > 0 ? double(errors) * 100.0 / double(count) : 0.0, 'f', 2));
    // Only whole seconds are shown: 2999 ms shows as 2.
    lblTestTime->setText(QString::number(elapsed / 1000));
    lblCommandTime->setText(QString::number(count > 0 ? elapsed / count : 0));
}

void TfmConnectionTest::PrintTest()
{
    Driver().setStringForPrinting(tr_("Строка для печати"));
    QElapsedTimer t;
    t.start();
    int printError = 0;
    QString printErrorText;
    // The loop ends at the first failing line; its description is saved at once because the cut
    // below replaces the driver's result.
    for (int i = 0; i < PrintLineCount; ++i) {
        printError = Driver().PrintString();
        if (printError != 0) {
            printErrorText = Driver().ResultCodeDescription();
            break;
        }
    }
    // The cut runs even after a failed line, and the time shown includes it.
    Driver().setCutType(true);
    const int cutError = Driver().CutCheck();
    edtTestTime->setText(QString::number(t.elapsed()));
    // The line that failed is what the result line shows, not the cut that followed it.
    if (printError != 0) {
        Driver().setResultCode(printError);
        Driver().setResultCodeDescription(printErrorText);
    }
    // A nonzero print error wins; otherwise the cut's code decides what Check reports.
    Check(printError != 0 ? printError : cutError);
}
