/*
 * Reads the result of the registration back from the FN and the register's tables into the
 * controller's registration parameters. It lays them out as a slip at the printer's line width,
 * and lets the user print it on the tape, save it as text or, in X5 mode, save it in the X5
 * format. OnShow reads first and builds second, both inside one disconnect guard; the print and
 * save buttons use the slip that the last show built. Going back marks the confirmation page's
 * pass as resumed, so that page does not register again.
 */
#include "wizard/pages/fiscalizationinfo.h"
#include "wizard/pages/fiscalizationbefore.h" // the way back resumes its pass
#include "shell/memofile.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/labeltext.h"
#include "wizard/report/registrationslip.h"
#include "wizard/report/reportfiles.h"
#include "wizard/shell/guard.h"
#include "protocol/resultcodes.h"
#include "zelmor/zelmor.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int FeedLines = 8;
constexpr int CutterParam = 35;
} // namespace

int PrinterLineWidth(int printWidth, int charWidth)
{
    // A zero character width would divide by zero, so the default width is used instead.
    if (charWidth == 0)
        return TSlip::DefaultWidth;
    // Ties to even, as the register program rounds.
    const int width = int(std::nearbyint(double(printWidth) / double(charWidth)));
    // A zero or negative result, for example from a zero print width, also falls back to the
    // default.
    return width > 0 ? width : TSlip::DefaultWidth;
}

int PrintReportLines(const QStringList& lines)
{
    TDisconnectGuard disconnect;
    TDriver& d = Driver();
    int missed = 0;
    for (const QString& line : lines) {
        d.setStringForPrinting(line);
        // Only the two busy codes are retried; a line still refused after the retries counts as
        // missed, and printing goes on with the next line.
        const int rc = RetryWhileBusy([&d] { return d.PrintString(); }, {zelmor::D_BUSYPRINTING, zelmor::D_BUSYBUFFER}, PrintLineRetry);
        if (rc != 0)
            ++missed;
    }
    // The feed and the wait run even when lines were missed, so the printed part leaves the
    // printer.
    d.setStringQuantity(FeedLines);
    Check(d.FeedDocument());
    Check(d.WaitForPrinting());
    d.setCutType(true);
    // The cut is made only when model parameter CutterParam reads true.
    d.setModelParamNumber(CutterParam);
    Check(d.ReadModelParamValue());
    if (d.ModelParamValue().toBool())
        d.CutCheck();
    return missed;
}

TfmFiscalizationInfo::TfmFiscalizationInfo(QWidget* parent) : TParamPage(QStringLiteral("Печать чека о фискализации"), parent)
{
    setObjectName(QStringLiteral("fmFiscalizationInfo"));
    lblHeading = new QLabel(this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setWordWrap(true);
    memReport = new QPlainTextEdit(this);
    memReport->setObjectName(QStringLiteral("memReport"));
    memReport->setReadOnly(true);
    memReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    memReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memReport->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* lblOFD = new QLabel(QStringLiteral("Необходимо зарегистрировать ККТ в личном кабинете ОФД"), this);
    lblOFD->setObjectName(QStringLiteral("lblOFDCabinet"));
    lblOFD->setWordWrap(true);
    QFont bold = lblOFD->font();
    bold.setBold(true);
    lblOFD->setFont(bold);
    auto* lblContinue = new QLabel(QStringLiteral("Для продолжения нажмите \"Далее\""), this);
    lblContinue->setObjectName(QStringLiteral("lblContinue"));

    btnPrint = new QPushButton(QStringLiteral("Распечатать чек для регистрации в ЛК ОФД"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnSave = new QPushButton(QStringLiteral("Сохранить..."), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSaveX5 = new QPushButton(QStringLiteral("Сохранить в формате X5..."), this);
    btnSaveX5->setObjectName(QStringLiteral("btnSaveX5"));
    btnSaveX5->hide();
    for (QPushButton* b : {btnPrint, btnSave, btnSaveX5})
        PageButton(b);

    auto* side = new QVBoxLayout;
    side->addWidget(lblOFD);
    side->addSpacing(8);
    side->addWidget(btnPrint);
    side->addWidget(btnSave);
    side->addWidget(btnSaveX5);
    side->addStretch(1);
    side->addWidget(lblContinue);

    auto* body = new QHBoxLayout;
    body->addWidget(memReport, 1);
    body->addSpacing(8);
    body->addLayout(side);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(lblHeading);
    layout->addLayout(body, 1);

    connect(btnPrint, &QPushButton::clicked, this, [this] { Guarded(this, [this] { PrintReport(); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SaveReport(); }); });
    connect(btnSaveX5, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SaveReportX5(); }); });
}

void TfmFiscalizationInfo::OnShow()
{
    TController& c = Controller();
    // The X5 save button is shown only in X5 mode.
    btnSaveX5->setVisible(c.X5Mode);
    memReport->clear();
    FSlip.Clear();
    lblHeading->setText(c.RegParams.FirstTime ? QStringLiteral("Произведена фискализация ККТ со следующими параметрами:")
                                              : QStringLiteral("Произведена перерегистрация ККТ со следующими параметрами:"));
    // The guard covers both the FN reads and the font metrics that BuildReport asks for.
    TDisconnectGuard disconnect;
    ReadBack();
    BuildReport();
}

void TfmFiscalizationInfo::ReadBack()
{
    TRegParams& p = Controller().RegParams;
    TDriver& d = Driver();
    // Waits for printing first, so the FN and the tables are read once the report has printed.
    Check(d.WaitForPrinting());
    Check(d.FNGetSerial());
    p.FNSerial = d.SerialNumber();
    Check(d.FNGetFiscalizationResult());
    // Date and time come as two values: the date part of one and the time part of the other make
    // the timestamp.
    p.DateTime = QDateTime(d.Date().date(), d.Time().time());
    p.INN = d.INN().trimmed();
    p.RNM = d.KKTRegistrationNumber().trimmed();
    p.TaxSystem = quint8(d.TaxType());
    p.WorkMode = quint8(d.WorkMode());
    p.ReasonCode = int(d.RegistrationReasonCode());
    p.DocNumber = int(d.DocumentNumber());
    p.FiscalSign = d.FiscalSignAsString();
    // The register's serial comes from table 18 field 1 here, overwriting the value the
    // confirmation page read.
    p.KKTSerial = d.ReadTableStr(18, 1, 1).trimmed();
    p.Cashier = d.ReadTableStr(18, 1, 8).trimmed();
    p.User = d.ReadTableStr(18, 1, 7).trimmed();
    p.Address = d.ReadTableStr(18, 1, 9).trimmed();
    p.OFDName = d.ReadTableStr(18, 1, 10).trimmed();
    p.OFDUrl = d.ReadTableStr(18, 1, 11).trimmed();
    p.OFDINN = d.ReadTableStr(18, 1, 12).trimmed();
    // The version is a fixed string; the document type is 1 for a registration and 2 for a
    // re-registration.
    p.VersionKKT = QStringLiteral("001");
    p.DocType = p.FirstTime ? 1 : 2;
}

void TfmFiscalizationInfo::BuildReport()
{
    TDriver& d = Driver();
    // Font 1's metrics give the line width: the print width divided by the character width,
    // rounded by PrinterLineWidth.
    d.setFontType(1);
    Check(d.GetFontMetrics());
    FSlip.Clear();
    FSlip.SetWidth(PrinterLineWidth(d.PrintWidth(), d.CharWidth()));
    // Right-aligned, unlike the preview on the confirmation page.
    FSlip.SetRightAligned(true);
    BuildRegistrationSlip(FSlip, Controller().RegParams, true);
    memReport->setPlainText(FSlip.Lines().join(u'\n'));
}

void TfmFiscalizationInfo::Next() { Controller().GoOn(this); }

// qobject_cast gives null when the previous page is of another type, and then no pass is marked.
void TfmFiscalizationInfo::Prev()
{
    // Back on the confirmation page the pass goes on: forward again shows this result again.
    if (auto* before = qobject_cast<TfmFiscalizationBefore*>(PrevPage))
        before->ResumePass();
}

void TfmFiscalizationInfo::PrintReport()
{
    // The same list gives the total in the error, for example 3 missed of 42.
    const QStringList lines = FSlip.Lines();
    const int missed = PrintReportLines(lines);
    // Any missed line raises an error that names the missed count and the total.
    if (missed > 0)
        RaiseError(QStringLiteral("Не напечатано строк отчета: %1 из %2").arg(missed).arg(lines.size()));
    // The user takes the slip to the OFD's cabinet: say that it is there to take.
    QMessageBox::information(this, QStringLiteral("Информация"), QStringLiteral("Чек для регистрации в ЛК ОФД напечатан."));
}

void TfmFiscalizationInfo::SaveReport()
{
    const QString serial = Controller().RegParams.KKTSerial.trimmed();
    // Example: serial 0012 gives "Отчет о регистрации 0012.txt"; an empty serial gives the name
    // without a number.
    const QString name = serial.isEmpty() ? QStringLiteral("Отчет о регистрации.txt") : QStringLiteral("Отчет о регистрации %1.txt").arg(serial);
    // The file goes into the report folder and holds the slip's lines exactly as shown.
    SaveMemoToFile(this, FSlip.Lines(), QDir(ReportFolder()).filePath(name));
}

void TfmFiscalizationInfo::SaveReportX5()
{
    // The X5 report is built from the registration parameters, not from the slip.
    SaveX5RegistrationReport(this, Controller().RegParams);
}
