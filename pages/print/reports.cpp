/*
 * Builds the "Отчеты" page: twelve report buttons in two columns above a result memo, all created
 * from one table of names, captions, grid cells and driver methods. A button whose entry holds a
 * method clears the memo and calls that method. The two entries with a null method get their own
 * handlers: OpenSession, which also reports the key-update state on one model, and
 * BuildCalculationStateReport, which lists the calculation state in the memo. The buttons are
 * chained into the tab order in table order, ending at the memo.
 */
#include "pages/print/reports.h"

#include "driver/untdriver.h"
#include "pages/fn/fnlines.h"
#include "pages/print/printertypes.h"
#include "shell/operation.h"
#include "shell/resultmemo.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
// The model whose status carries the key-update outcome.
constexpr int KeyUpdateModel = 254;
} // namespace

// Memo is built from memResult in the initializer list, which works only because memResult is
// declared before Memo in the class; swapping the two declarations would hand the writer an unset
// pointer.
TfmReports::TfmReports(QWidget* parent) : TPage(parent), memResult(new QPlainTextEdit(this)), Memo(memResult)
{
    setObjectName(QStringLiteral("fmReports"));
    setWindowTitle(tr_("Отчеты"));
    setMinimumSize(441, 249);

    // The grid becomes the page's layout here; AddButton later reaches it through layout() with a
    // static_cast, so the page's layout must stay a QGridLayout.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    using Call = int (TDriver::*)();
    struct Plain {
        const char* name;
        const char* caption;
        const char* hint;
        int row, column;
        Call call; // null: the button has a handler of its own
    };
    const Plain buttons[] = {
        {"btnOpenSession", QT_TRANSLATE_NOOP("brentatest", "Открыть смену"), "OpenSession", 0, 0, nullptr},
        {"btnPrintReportWithCleaning", QT_TRANSLATE_NOOP("brentatest", "Закрыть смену"), "PrintReportWithCleaning", 1, 0,
         &TDriver::PrintReportWithCleaning},
        {"btnPrintReportWithoutCleaning", QT_TRANSLATE_NOOP("brentatest", "Снять отчёт без гашения"), "PrintReportWithoutCleaning", 2,
         0, &TDriver::PrintReportWithoutCleaning},
        {"btnBuildCalculationStateReport", QT_TRANSLATE_NOOP("brentatest", "Отчет о состоянии расчетов"),
         "BuildCalculationStateReport", 3, 0, nullptr},
        {"btnPrintDepartmentReport", QT_TRANSLATE_NOOP("brentatest", "Снять отчёт по отделам"), "PrintDepartmentReport", 4, 0,
         &TDriver::PrintDepartmentReport},
        {"btnPrintTaxReport", QT_TRANSLATE_NOOP("brentatest", "Снять отчет по налогам"), "PrintTaxReport", 5, 0, &TDriver::PrintTaxReport},
        {"btnPrintZReportInBuffer", QT_TRANSLATE_NOOP("brentatest", "Снять отчёт с гашением в буфер"), "PrintZReportInBuffer", 0, 1,
         &TDriver::PrintZReportInBuffer},
        {"btnPrintZReportFromBuffer", QT_TRANSLATE_NOOP("brentatest", "Распечатать отчёт с гашением из буфера"),
         "PrintZReportFromBuffer", 1, 1, &TDriver::PrintZReportFromBuffer},
        {"btnPrintCashierReport", QT_TRANSLATE_NOOP("brentatest", "Снять отчёт по кассирам"), "PrintCashierReport", 2, 1,
         &TDriver::PrintCashierReport},
        {"btnPrintHourlyReport", QT_TRANSLATE_NOOP("brentatest", "Снять отчёт почасовой"), "PrintHourlyReport", 3, 1,
         &TDriver::PrintHourlyReport},
        {"btnPrintWareReport", QT_TRANSLATE_NOOP("brentatest", "Снять отчёт по товарам"), "PrintWareReport", 4, 1, &TDriver::PrintWareReport},
        {"btnPrintOperationReg", QT_TRANSLATE_NOOP("brentatest", "Печать операционных регистров"), "PrintOperationReg", 5, 1,
         &TDriver::PrintOperationReg},
    };

    QWidget* previous = nullptr;
    for (const Plain& b : buttons) {
        // Each entry's row and column place it: the first six fill rows 0 to 5 of column 0, and
        // the rest fill the same rows of column 1.
        QPushButton* button = AddButton(b.name, tr_(b.caption), QString::fromLatin1(b.hint), b.row, b.column);
        // Plain report buttons call their method and leave the result to the main window.
        if (b.call)
            ConnectOperation(button, this, [this, call = b.call] {
                Memo.Clear();
                (Driver().*call)();
            });
        if (previous)
            setTabOrder(previous, button);
        previous = button;
    }
    // These lookups find buttons made in the loop by object name, so the strings must match the
    // table's name fields.
    ConnectOperation(findChild<QPushButton*>(QStringLiteral("btnOpenSession")), this, [this] { OpenSession(); });
    ConnectOperation(findChild<QPushButton*>(QStringLiteral("btnBuildCalculationStateReport")), this,
                     [this] { BuildCalculationStateReport(); });

    SetupResultMemo(memResult, QStringLiteral("memResult"));
    // The memo sits in row 6, under the six button rows, spans both columns and takes all the
    // vertical stretch.
    grid->addWidget(memResult, 6, 0, 1, 2);
    grid->setRowStretch(6, 1);
    // previous is now the last table button, btnPrintOperationReg, so tabbing from it reaches the
    // memo.
    setTabOrder(previous, memResult);
}

QPushButton* TfmReports::AddButton(const char* name, const QString& caption, const QString& hint, int row, int column)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    static_cast<QGridLayout*>(layout())->addWidget(b, row, column);
    return b;
}

// Opens the shift. Only when the connected model is KeyUpdateModel does it read the short status
// and write the key-update text into the memo line by line.
void TfmReports::OpenSession()
{
    Memo.Clear();
    TDriver& D = Driver();
    Check(D.OpenSession());
    if (D.GetModelID() != KeyUpdateModel)
        return;
    // The short status is requested before UpdateKeysResultCode and UpdateKeysStatus are read.
    Check(D.GetShortECRStatus());
    Memo.AddDirect(tr_("Состояние обновления ключей:"));
    // The text may hold a second line after CR LF.
    for (const QString& line : GetUpdateKeysResult(D.UpdateKeysResultCode(), D.UpdateKeysStatus()).split(QStringLiteral("\r\n")))
        Memo.AddDirect(line);
}

// Clears the memo, asks the FN for the calculation-state report, then lists the driver's report
// properties through ShowCalculationState.
void TfmReports::BuildCalculationStateReport()
{
    Memo.Clear();
    Check(Driver().FNBuildCalculationStateReport());
    ShowCalculationState();
}

void TfmReports::ShowCalculationState()
{
    AddCalculationState(Memo, Driver());
}
