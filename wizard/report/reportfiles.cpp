/*
 * Gathers and saves the wizard's X5 report files. Both save functions go through
 * SaveX5FileOrAbort, which encodes the lines, puts the proposed name in ReportFolder and turns a
 * failed save into EAbort. CollectX5CloseFN reads the closing record from the shared driver.
 * SaveX5CloseFNReport refuses a record whose DocNumber is not positive, so a collection must have
 * filled it first.
 */
#include "wizard/report/reportfiles.h"
#include "shell/memofile.h"
#include "wizard/controller/driverops.h"
#include "wizard/shell/guard.h"

#include <QDir>
#include <QStandardPaths>

QString ReportFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty location, or a folder that does not exist, falls back to the home folder.
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

void SaveX5FileOrAbort(QWidget* parent, const QStringList& lines, const QString& name)
{
    if (!SaveBytesToFile(parent, X5EncodeLines(lines), QDir(ReportFolder()).filePath(name)))
        throw EAbort();
}

void SaveX5RegistrationReport(QWidget* parent, const TRegParams& p)
{
    SaveX5FileOrAbort(parent, X5RegistrationReportLines(p), X5FileName(p.DocType, p.KKTSerial, p.X5FactoryCode, p.DateTime));
}

TX5CloseFNRec CollectX5CloseFN()
{
    TDriver& d = Driver();
    TX5CloseFNRec r;
    // Each text field comes from the same table and row, chosen by field number, and is trimmed of
    // padding.
    r.Address = d.ReadTableStr(18, 1, 9).trimmed();
    r.PayPlace = d.ReadTableStr(18, 1, 14).trimmed();
    r.UserName = d.ReadTableStr(18, 1, 7).trimmed();
    r.INN = d.ReadTableStr(18, 1, 2).trimmed();
    r.RNM = d.ReadTableStr(18, 1, 3).trimmed();
    r.KKTSerial = d.ReadTableStr(18, 1, 1).trimmed();
    r.Cashier = d.ReadTableStr(18, 1, 8).trimmed();
    r.FNSerial = d.ReadTableStr(18, 1, 4).trimmed();
    r.FFD = ReadFFDCode();
    // The FN's last document is the closing: its number, sign and time come from the FN, so
    // they are the same when the page is shown again later.
    Check(d.FNGetStatus());
    // DocumentNumber, FiscalSignAsString, Date and Time below are read after this call, and the
    // session number only after its own call.
    Check(d.FNFindDocument());
    r.DocNumber = int(d.DocumentNumber());
    r.FiscalSign = d.FiscalSignAsString();
    r.DateTime = QDateTime(d.Date().date(), d.Time().time());
    Check(d.FNGetCurrentSessionParams());
    r.SessionNumber = int(d.SessionNumber());
    return r;
}

void SaveX5CloseFNReport(QWidget* parent, const TX5CloseFNRec& r, const QString& factoryCode)
{
    // A non-positive document number stops the save before any dialog opens.
    if (r.DocNumber <= 0)
        RaiseError(QStringLiteral("Данные о закрытии архива ФН не прочитаны. Вернитесь назад и нажмите \"Далее\" ещё раз"));
    SaveX5FileOrAbort(parent, X5CloseFNReportLines(r), X5FileName(X5CloseFN, r.KKTSerial, factoryCode, r.DateTime));
}
