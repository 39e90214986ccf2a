/*
 * Runs a receipt stress test. Start resets the counters and hands TestLoop to a page worker, which
 * repeats rounds on its own thread until a stop is requested, the requested count is reached, or
 * certain failures occur while "stop on error" is checked. Each round prints LinesPerRound random
 * lines, cuts the paper, reads registers FirstRegister to LastRegister, then opens and cancels a
 * receipt. The worker's timer refreshes the counters during the run. ThreadDone disconnects the
 * driver, restores the buttons and shows the error that stopped the run.
 */
#include "pages/connect/receipttest.h"
#include "pages/connect/controls.h"
#include "driver/untdriver.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

using namespace connectform;

namespace {

// 0 to 39 capital letters "А" to "У" (192 to 211 in the register's code page).
QString RandomLine()
{
    // bounded(n) returns 0 to n - 1, so the letter offset is at most 19.
    auto* rnd = QRandomGenerator::global();
    const int length = rnd->bounded(40);
    QString s;
    s.reserve(length);
    for (int i = 0; i < length; ++i)
        s.append(QChar(0x0410 + rnd->bounded(20)));
    return s;
}

} // namespace

TfmTest::TfmTest(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmTest"));
    setWindowTitle(tr_("Тест"));

    auto* group = named(new QGroupBox(tr_("Открытие/отмена чека"), this), "gbReceiptTest");
    edtRepCount = named(new QLineEdit(QStringLiteral("10"), group), "edtRepCount");
    chbStopOnError = named(new QCheckBox(tr_("Останавливать при ошибке"), group), "chbStopOnError");
    btnStart = named(new QPushButton(tr_("Начать"), group), "btnStart");
    btnStop = named(new QPushButton(tr_("Прервать"), group), "btnStop");
    btnStop->setEnabled(false);
    lblDone = named(new QLabel(QStringLiteral("0"), group), "lblDone");
    lblErrCount = named(new QLabel(QStringLiteral("0"), group), "lblErrCount");
    lblError = named(new QLabel(group), "lblError");
    lblError->setWordWrap(true);

    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(tr_("Количество повторов:"), group), 0, 0);
    grid->addWidget(edtRepCount, 0, 1);
    grid->addWidget(chbStopOnError, 1, 0, 1, 2);
    grid->addWidget(new QLabel(tr_("Выполнено:"), group), 2, 0);
    grid->addWidget(lblDone, 2, 1);
    grid->addWidget(new QLabel(tr_("Кол-во ошибок:"), group), 3, 0);
    grid->addWidget(lblErrCount, 3, 1);
    grid->addWidget(lblError, 4, 0, 1, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnStart);
    buttons->addWidget(btnStop);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 2, 4, 1);
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);

    connect(btnStart, &QPushButton::clicked, this, [this] { Guarded(this, [this] { Start(); }); });
    connect(btnStop, &QPushButton::clicked, this, [this] { FWorker.Stop(); });
}

TfmTest::~TfmTest() = default;

void TfmTest::Start()
{
    // A click while a run is going on is ignored, so only one loop runs at a time.
    if (FWorker.Running())
        return;
    // The count is read once here. It is compared with FDone only after a whole round, when FDone
    // is at least 1. A count of 0 or below therefore never matches, and such a run goes on until
    // stopped.
    const qint64 total = StrToInt(edtRepCount->text());
    // All run state is reset before the worker starts, because the worker writes these fields and
    // ThreadDone reads them.
    FDone = 0;
    FErrCount = 0;
    FTotal = total;
    FLastCode = 0;
    FLastDescription.clear();
    FStoppedOnError = false;
    lblError->clear();
    FStopOnError = chbStopOnError->isChecked();
    UpdateCounters();
    btnStop->setEnabled(true);
    btnStart->setEnabled(false);
    FWorker.Start([this] { TestLoop(); }, [this] { ThreadDone(); });
}

// Every failure is counted, and its code and the driver's description are kept, so the last
// failure wins. The stop flag tells ThreadDone to show that failure.
bool TfmTest::Failed(int ResultCode)
{
    FLastCode = ResultCode;
    FLastDescription = Driver().ResultCodeDescription();
    ++FErrCount;
    if (FStopOnError)
        FStoppedOnError = true;
    return FStopOnError;
}

void TfmTest::TestLoop()
{
    TDriver& d = Driver();
    auto stopped = [this] { return FWorker.StopRequested(); };
    while (!stopped()) {
        // A round is counted when it starts, so a round cut short by a stop is still included in
        // FDone.
        ++FDone;
        for (int i = 0; i < LinesPerRound && !stopped(); ++i) {
            d.setStringForPrinting(RandomLine());
            // A print failure ends the line loop only when stopping on errors; otherwise the next
            // line is tried. A wait failure is counted but never breaks the loop.
            if (const int rc = d.PrintString(); rc != 0 && Failed(rc))
                break;
            if (const int rc = d.WaitForPrinting(); rc != 0)
                Failed(rc);
        }
        d.setCutType(true);
        // A cut failure, when stopping on errors, returns from the whole loop and ends the run.
        if (const int rc = d.CutCheck(); rc != 0 && Failed(rc))
            return;
        if (const int rc = d.WaitForPrinting(); rc != 0)
            Failed(rc);
        // Registers 193 to 208 inclusive, so up to 16 reads per round, with the loop leaving early
        // when a stop is requested.
        for (int r = FirstRegister; r <= LastRegister && !stopped(); ++r) {
            d.setRegisterNumber(r);
            if (const int rc = d.GetCashReg(); rc != 0 && Failed(rc))
                break;
        }
        // Asked to stop: no receipt is opened any more.
        if (stopped())
            return;
        d.setCheckType(0);
        if (const int rc = d.OpenCheck(); rc != 0) {
            if (Failed(rc))
                return;
        } else {
            // A receipt opened is cancelled whatever happened meanwhile (a stop included): the
            // register is never left with it open.
            if (const int rc = d.CancelCheck(); rc != 0 && Failed(rc))
                return;
        }
        // The count is checked only after a full round: with a total of 3, the loop returns after
        // the third round's cancel.
        if (FDone == FTotal)
            return;
    }
}

void TfmTest::ThreadDone()
{
    // The driver is disconnected first, inside Guarded. The final counter update then shows the
    // end values.
    Guarded(this, [] { Driver().Disconnect(); });
    btnStop->setEnabled(false);
    btnStart->setEnabled(true);
    UpdateCounters();
    // Only a run that stopped on an error shows it, not an old error of a run that went on.
    if (FStoppedOnError && FLastCode != 0)
        lblError->setText(tr_("Ошибка: ") + QString::number(FLastCode) + QStringLiteral(", ") + FLastDescription);
}

void TfmTest::UpdateCounters()
{
    lblDone->setText(QString::number(FDone));
    lblErrCount->setText(QString::number(FErrCount));
}
