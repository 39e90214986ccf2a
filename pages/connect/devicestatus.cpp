/*
 * Builds a page with a result memo and a column of buttons, each bound through ConnectOperation to
 * one handler that sends a request to the register. Most handlers clear the memo, set up a
 * MemoWriter in the status page layout, write the answer line by line and put the caret back at
 * the top; ResetECR and ShowTables write nothing. The three status buttons share WriteStatus,
 * which picks a section of TStatusWriter by member pointer.
 */
#include "pages/connect/devicestatus.h"
#include "driver/untdriver.h"
#include "pages/connect/statuslines.h"
#include "shell/format.h"
#include "shell/memowriter.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include "shell/resultmemo.h"
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

constexpr int ModelParamWidth = 44;
constexpr int DriverVersionWidth = 14;
constexpr int ErrorCodeCount = 256;

} // namespace

TfmDeviceStatus::TfmDeviceStatus(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmDeviceStatus"));
    setWindowTitle(tr_("Запросы"));

    FMemo = CreateResultMemo(this, QStringLiteral("Memo"));

    auto* buttons = new QVBoxLayout;
    // The handler is a member pointer, so one lambda wires all nine buttons; the hint becomes the
    // tooltip and names the driver method behind the button.
    auto add = [&](const QString& caption, const char* name, const char* hint, void (TfmDeviceStatus::*handler)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(hint));
        buttons->addWidget(b);
        ConnectOperation(b, this, [this, handler] { (this->*handler)(); });
    };
    add(tr_("Длинный запрос"), "btnLongRequest", "GetECRStatus", &TfmDeviceStatus::LongRequest);
    add(tr_("Краткий запрос"), "btnShortRequest", "GetShortECRStatus", &TfmDeviceStatus::ShortRequest);
    add(tr_("Параметры устройства"), "btnDeviceMetrics", "GetDeviceMetrics", &TfmDeviceStatus::DeviceMetrics);
    add(tr_("Сбросить состояние"), "btnResetECR", "ResetECR", &TfmDeviceStatus::ResetECR);
    add(tr_("Параметры модели"), "btnModelParams", "ReadModelParam", &TfmDeviceStatus::ModelParams);
    add(tr_("Версия драйвера"), "btnDriverVersion", "DriverVersion", &TfmDeviceStatus::DriverVersion);
    add(tr_("Таблицы..."), "btnTables", "ShowTablesDlg", &TfmDeviceStatus::ShowTables);
    add(tr_("Описания ошибок"), "btnErrorDescriptions", "ReadErrorDescription", &TfmDeviceStatus::ErrorDescriptions);
    add(tr_("Заводской номер"), "btnSerialNumber", "ReadSerialNumber", &TfmDeviceStatus::SerialNumber);
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(FMemo, 1);
    layout->addLayout(buttons);
}

namespace {

// Returned already set up for the status page kind, and shared by every handler that writes to the
// memo.
MemoWriter StatusWriterFor(QPlainTextEdit* memo)
{
    MemoWriter w(memo);
    TStatusWriter::SetupWriter(w, TStatusWriter::TKind::StatusPage);
    return w;
}

void CaretToStart(QPlainTextEdit* memo) { memo->moveCursor(QTextCursor::Start); }

} // namespace

void TfmDeviceStatus::WriteStatus(void (TStatusWriter::*part)())
{
    FMemo->clear();
    MemoWriter w = StatusWriterFor(FMemo);
    TDriver& d = Driver();
    // The writer gets the driver's Check as its result callback, so each request it makes is
    // checked the same way as the handlers' own requests.
    TStatusWriter writer(w, d, TStatusWriter::TKind::StatusPage, [&d](int rc) { d.Check(rc); });
    (writer.*part)();
    // The caret goes back to the top so the view starts at the first line of the answer.
    CaretToStart(FMemo);
}

void TfmDeviceStatus::LongRequest() { WriteStatus(&TStatusWriter::LongStatus); }
void TfmDeviceStatus::ShortRequest() { WriteStatus(&TStatusWriter::ShortStatus); }
void TfmDeviceStatus::DeviceMetrics() { WriteStatus(&TStatusWriter::DeviceMetrics); }

void TfmDeviceStatus::ResetECR() { Driver().ResetECR(); }

void TfmDeviceStatus::ModelParams()
{
    FMemo->clear();
    MemoWriter w = StatusWriterFor(FMemo);
    TDriver& d = Driver();
    // The metrics request goes first, and its code is checked before the parameters are counted
    // and read.
    d.Check(d.GetDeviceMetrics());
    AddTitleBlock(w, tr_(" Параметры Модели:"));
    const int count = d.ModelParamCount();
    for (int i = 0; i < count; ++i) {
        // Each parameter is selected by index before ReadModelParam; its number, value and
        // description are then read for that index.
        d.setModelParamIndex(i);
        d.Check(d.ReadModelParam());
        const QVariant v = d.ModelParamValue();
        // Boolean values read as yes or no and others as their text; a parameter numbered 7 gets
        // the name "   7. " followed by its description, laid out at width 44.
        const QString value = v.typeId() == QMetaType::Bool ? BoolToYesNo(v.toBool()) : v.toString();
        const QString name = Format(QStringLiteral("%4d. %s"), {d.ModelParamNumber(), d.ModelParamDescription()});
        w.AddLineWidth(name, value, ModelParamWidth);
    }
    CaretToStart(FMemo);
}

void TfmDeviceStatus::DriverVersion()
{
    FMemo->clear();
    MemoWriter w = StatusWriterFor(FMemo);
    TDriver& d = Driver();
    AddTitleBlock(w, tr_(" Версия драйвера:"));
    // Each version part is a separate driver property; the full version text comes last, as the
    // driver gives it.
    w.AddLineWidth(tr_("Версия"), QString::number(d.DriverMajorVersion()), DriverVersionWidth);
    w.AddLineWidth(tr_("Подверсия"), QString::number(d.DriverMinorVersion()), DriverVersionWidth);
    w.AddLineWidth(tr_("Релиз"), QString::number(d.DriverRelease()), DriverVersionWidth);
    w.AddLineWidth(tr_("Сборка"), QString::number(d.DriverBuild()), DriverVersionWidth);
    w.AddLineWidth(tr_("Полная версия"), d.DriverVersion(), DriverVersionWidth);
    CaretToStart(FMemo);
}

void TfmDeviceStatus::ShowTables()
{
    TDriver& d = Driver();
    // The driver's tables dialog is parented to the page's top-level window.
    d.setDialogParent(window());
    d.ShowTablesDlg();
}

void TfmDeviceStatus::ErrorDescriptions()
{
    FMemo->clear();
    MemoWriter w = StatusWriterFor(FMemo);
    TDriver& d = Driver();
    d.Check(d.GetDeviceMetrics());
    AddTitleBlock(w, u' ' + tr_("Описания ошибок"));
    // All 256 codes are read one by one after a metrics request; code 10 prints as " 0a: " and its
    // description, and each read's code goes to Check before its line is written.
    for (int code = 0; code < ErrorCodeCount; ++code) {
        d.setErrorCode(code);
        d.Check(d.ReadErrorDescription());
        w.AddDirect(Format(QStringLiteral(" %.2x: %s"), {code, d.ErrorDescription()}));
    }
    CaretToStart(FMemo);
}

void TfmDeviceStatus::SerialNumber()
{
    FMemo->clear();
    MemoWriter w = StatusWriterFor(FMemo);
    TDriver& d = Driver();
    // A failed read must not show an old or empty number as the register's.
    d.Check(d.ReadSerialNumber());
    // GetSerialNumber formats the driver's value for the line; unlike the other handlers, this one
    // leaves the caret where it is.
    w.AddLine(tr_("Заводской номер"), GetSerialNumber(d.SerialNumber()));
}
