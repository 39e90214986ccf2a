/*
 * Runs three printer tests. The locked-print loop takes the port, prints a dashed line and up to
 * ten numbered lines tagged with this process's id, then feeds, cuts and releases the port. It
 * updates six counters on the page after each pass. The speed test prints a set number of lines on
 * the receipt ribbon and shows lines per second as it goes. The font test prints, for each font
 * the device reports, a caption and a line of digits as wide as the print width.
 */
#include "pages/print/printtest.h"

#include "driver/untdriver.h"
#include "pages/print/printform.h"
#include "pages/receipt/receiptform.h"
#include "shell/busy.h"
#include "shell/format.h"
#include "shell/operation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

constexpr int LinesPerPass = 10;
// After a locked pass, the port is released and the loop pauses 500 ms; a refused lock is retried
// after only 100 ms.
constexpr int LockedPauseMs = 500;
constexpr int UnlockedPauseMs = 100;
// Characters of the digit line when a font does not say its width.
constexpr int DefaultSampleWidth = 40;

// A counter label that starts at "0" and is at least 60 pixels wide.
QLabel* value(QWidget* Parent, const char* Name)
{
    auto* l = named(new QLabel(QStringLiteral("0"), Parent), Name);
    l->setMinimumWidth(60);
    return l;
}

} // namespace

TfmPrintTest::TfmPrintTest(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmPrintTest"));
    setWindowTitle(tr_("Тесты"));

    auto* lockBox = named(new QGroupBox(tr_("Печать с блокировкой"), this), "gbPrintWithLock");
    auto* lg = new QGridLayout(lockBox);
    btnStartPrintWithLock = button(this, "btnStartPrintWithLock", tr_("Начать"), QStringLiteral("LockPort, PrintString, UnlockPort"));
    btnStopPrintWithLock = printform::StopButton(this, "btnStopPrintWithLock");
    chbStopOnError = named(new QCheckBox(tr_("Остановка при ошибке"), this), "chbStopOnError");
    lblPassCount = value(this, "lblPassCount");
    lblErrorCount = value(this, "lblErrorCount");
    lblCommandsPerSecond = value(this, "lblCommandsPerSecond");
    lblErrorPercent = value(this, "lblErrorPercent");
    lblTestTime = value(this, "lblTestTime");
    lblCommandTime = value(this, "lblCommandTime");
    // QT_TRANSLATE_NOOP only marks the captions under "brentatest"; tr_ translates them when each
    // row is built.
    const std::pair<const char*, QLabel*> rows[] = {
        {QT_TRANSLATE_NOOP("brentatest", "Количество повторов:"), lblPassCount},
        {QT_TRANSLATE_NOOP("brentatest", "Количество ошибок:"), lblErrorCount},
        {QT_TRANSLATE_NOOP("brentatest", "Скорость, команд/c:"), lblCommandsPerSecond},
        {QT_TRANSLATE_NOOP("brentatest", "Процент ошибок:"), lblErrorPercent},
        {QT_TRANSLATE_NOOP("brentatest", "Время теста, секунд:"), lblTestTime},
        {QT_TRANSLATE_NOOP("brentatest", "Время команды, мс.:"), lblCommandTime},
    };
    int row = 0;
    for (const auto& [caption, label] : rows) {
        lg->addWidget(new QLabel(tr_(caption), this), row, 0);
        lg->addWidget(label, row++, 1);
    }
    lg->addWidget(chbStopOnError, row++, 0, 1, 2);
    auto* lockButtons = new QHBoxLayout;
    lockButtons->addWidget(btnStartPrintWithLock);
    lockButtons->addWidget(btnStopPrintWithLock);
    lg->addLayout(lockButtons, row, 0, 1, 2);
    lg->setColumnStretch(1, 1);

    auto* speedBox = named(new QGroupBox(tr_("Скорость печати"), this), "gbPrintSpeed");
    auto* sg = new QGridLayout(speedBox);
    sePrintCount = named(new QSpinBox(this), "sePrintCount");
    sePrintCount->setRange(INT_MIN, INT_MAX);
    sePrintCount->setValue(1);
    QPushButton* btnStartSpeed = button(this, "btnStartSpeedPrintTest", tr_("Тест скорости печати"), QStringLiteral("PrintString"));
    btnStopSpeedPrintTest = printform::StopButton(this, "btnStopSpeedPrintTest");
    lblSpeed = named(new QLabel(this), "lblSpeed");
    addRow(sg, 0, tr_("Количество строк:"), sePrintCount);
    sg->addWidget(new QLabel(tr_("Скорость печати, строк/сек:"), this), 1, 0);
    sg->addWidget(lblSpeed, 1, 1);
    auto* speedButtons = new QHBoxLayout;
    speedButtons->addWidget(btnStartSpeed);
    speedButtons->addWidget(btnStopSpeedPrintTest);
    sg->addLayout(speedButtons, 2, 0, 1, 2);
    sg->setColumnStretch(1, 1);

    auto* fontBox = named(new QGroupBox(tr_("Тест печати шрифтов"), this), "gbFontTest");
    auto* fg = new QHBoxLayout(fontBox);
    QPushButton* btnFontTest = button(this, "btnFontTest", tr_("Тест печати шрифтов"), QStringLiteral("GetFontMetrics, PrintStringWithFont"));
    fg->addWidget(btnFontTest);
    fg->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addWidget(speedBox);
    right->addWidget(fontBox);
    right->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(lockBox);
    left->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 1);
    setBody(this, body);

    // Both loops use plain connect and run through RunStoppable with their own stop buttons, while
    // the font test goes through ConnectOperation.
    connect(btnStartPrintWithLock, &QPushButton::clicked, this, [this] { PrintWithLock(); });
    connect(btnStartSpeed, &QPushButton::clicked, this, [this] { SpeedTest(); });
    ConnectOperation(btnFontTest, this, [this] { FontTest(); });
}

void TfmPrintTest::PrintWithLock()
{
    printform::RunStoppable(this, btnStopPrintWithLock, [this](const std::function<bool()>& Step) {
        TDriver& D = Driver();
        // The driver is disconnected whenever the lambda exits, whether by a break or by an
        // exception.
        const auto disconnect = qScopeGuard([&D] { D.Disconnect(); });
        const qint64 pid = QCoreApplication::applicationPid();
        int passes = 0;
        int errors = 0;
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            // A pass is counted before the lock attempt, and result stays 0 when the lock is
            // refused. For example, 10 passes of which 4 found the port busy show 10 passes and 0
            // errors.
            ++passes;
            int result = 0;
            const bool locked = D.LockPort() == 0;
            if (!locked) {
                // Another program holds the port: not an error, try again soon.
                WaitResponsive(UnlockedPauseMs);
            } else {
                // The guard releases the port and pauses on every exit from this block, including
                // when a driver call throws, so this loop does not leave the port locked.
                const auto unlock = qScopeGuard([&D] {
                    D.UnlockPort();
                    WaitResponsive(LockedPauseMs);
                });
                D.setStringForPrinting(QString(31, u'-'));
                result = D.PrintString();
                D.WaitForPrinting();
                // The numbered lines stop at the first nonzero result, but the feed and cut below
                // are sent anyway, so a failed pass still ends its receipt.
                for (int i = 1; i <= LinesPerPass && result == 0; ++i) {
                    D.setStringForPrinting(Format(tr_("%d: Строка для печати(ID:%d)"), {i, pid}));
                    result = D.PrintString();
                    D.WaitForPrinting();
                }
                D.setCutType(true);
                D.FeedDocument();
                D.CutCheck();
            }
            if (result != 0)
                ++errors;
            const qint64 elapsed = clock.elapsed();
            // Counters update only once some time has passed, which keeps the divisions away from
            // zero; passes is at least 1 here. Example: 20 passes with 1 error in 8000 ms show 3
            // commands/s (2.5 rounds half away from zero), 5.00 %, 8 s and 400 ms per pass.
            if (elapsed > 0) {
                lblPassCount->setText(QString::number(passes));
                lblErrorCount->setText(QString::number(errors));
                lblCommandsPerSecond->setText(QString::number(std::llround(passes * 1000.0 / double(elapsed))));
                lblErrorPercent->setText(Format(QStringLiteral("%.2f"), {errors * 100.0 / passes}));
                lblTestTime->setText(QString::number(std::llround(double(elapsed) / 1000.0)));
                lblCommandTime->setText(QString::number(std::llround(double(elapsed) / passes)));
            }
            // When Step returns false the loop ends. Stop-on-error is checked only after Step, so
            // the counters for the failed pass are already on screen.
            if (!Step())
                break;
            if (result != 0 && chbStopOnError->isChecked())
                break;
        }
    });
}

void TfmPrintTest::SpeedTest()
{
    // The old speed is cleared first; with a count of 0 or less the loop never runs and the label
    // stays empty.
    lblSpeed->clear();
    printform::RunStoppable(this, btnStopSpeedPrintTest, [this](const std::function<bool()>& Step) {
        TDriver& D = Driver();
        const int count = sePrintCount->value();
        QElapsedTimer clock;
        clock.start();
        D.setFontType(1);
        D.setUseReceiptRibbon(true);
        D.setUseJournalRibbon(false);
        for (int i = 1; i <= count; ++i) {
            D.setStringForPrinting(Format(QStringLiteral("%s %d"), {tr_("Строка "), i}));
            // The first nonzero PrintString result ends the run and leaves the last speed shown.
            // Speed is lines printed over elapsed time, so 5 lines in 2000 ms show 2.500.
            if (D.PrintString() != 0)
                break;
            const qint64 t = clock.elapsed();
            if (t > 0)
                lblSpeed->setText(Format(QStringLiteral("%.3f"), {i * 1000.0 / double(t)}));
            if (!Step())
                break;
        }
    });
}

void TfmPrintTest::FontTest()
{
    TDriver& D = Driver();
    D.setUseReceiptRibbon(true);
    D.setUseJournalRibbon(false);
    D.setFontType(1);
    // Font 1's metrics are read first to learn how many fonts there are; each driver result here
    // is passed to Check.
    Check(D.GetFontMetrics());
    const int fonts = D.FontCount();
    const QString digits = QStringLiteral("0123456789").repeated(11);
    for (int f = 1; f <= fonts; ++f) {
        D.setFontType(f);
        Check(D.GetFontMetrics());
        // Digits per line is the print width divided by the character width, rounded, so 384 over
        // 12 gives 32; a font with no positive character width gets 40. The 110-digit sample caps
        // the line, because left() returns the whole string when asked for more.
        const int width = D.CharWidth() > 0 ? int(std::lround(double(D.PrintWidth()) / D.CharWidth())) : DefaultSampleWidth;
        D.setStringForPrinting(Format(QStringLiteral("%s %d"), {tr_("Шрифт"), f}));
        Check(D.PrintStringWithFont());
        D.setStringForPrinting(digits.left(width));
        Check(D.PrintStringWithFont());
    }
}
