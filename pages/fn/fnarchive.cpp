/*
 * Drives two FN exports that share one progress bar, percent label and stop button. SaveArchive
 * reads every document in a chosen number range with the driver's archive item call and then has
 * the driver write the archive file. UnloadNotifications builds a notification archive header from
 * table values, fills it through ReadNotifications, saves the file, and then confirms each saved
 * notification to the FN with its CRC. FLoopRunning, set and cleared through TLoopFlag, tells
 * EnableButtons when the stop button may stay on. Both flows check for a stop request between
 * items.
 */
#include "pages/fn/fnarchive.h"

#include "driver/untdriver.h"
#include "pages/fn/notificationarchive.h"
#include "pages/fn/notificationreader.h"
#include "shell/busy.h"
#include "shell/digitedit.h"
#include "shell/format.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// The message goes into the exception as a std::string converted from the QString.
[[noreturn]] void Raise(const QString& text) { throw std::runtime_error(text.toStdString()); }

} // namespace

TfmFNArchive::TfmFNArchive(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFNArchive"));
    setWindowTitle(tr_("Архив ФН"));

    auto spin = [this](const char* name) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        // Document numbers start at 1; the top is the largest int the spin box can hold.
        s->setRange(1, 2147483647);
        s->setValue(1);
        return s;
    };
    auto button = [this](const char* name, const char* caption, const QString& hint) {
        auto* b = new QPushButton(tr_(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        return b;
    };
    seFirstDocumentNumber = spin("seFirstDocumentNumber");
    seLastDocumentNumber = spin("seLastDocumentNumber");
    chkIncludeMarkingOnly = new QCheckBox(tr_("Включать только чеки с тегом 1162"), this);
    chkIncludeMarkingOnly->setObjectName(QStringLiteral("chkIncludeMarkingOnly"));
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    lblPercent = new QLabel(QStringLiteral("0%"), this);
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    btnStop = button("btnStop", QT_TRANSLATE_NOOP("brentatest", "Прервать"), QString());
    btnStop->setEnabled(false);
    // Only records a stop request; a command already sent is not interrupted, and the loops below
    // look at it between items.
    connect(btnStop, &QPushButton::clicked, this, [] { TShellBusy::Instance().RequestStop(); });

    QPushButton* last = button("btnReadLastDocumentNumber", QT_TRANSLATE_NOOP("brentatest", "Прочитать номер последнего ФД"), QStringLiteral("FNGetStatus"));
    ConnectOperation(last, this, [this] {
        Check(Driver().FNGetStatus());
        // The number is clamped into the spin box's range, so an FN reporting 0 documents sets 1.
        seLastDocumentNumber->setValue(int(qBound(qint64(1), qint64(Driver().DocumentNumber()), qint64(2147483647))));
    });
    QPushButton* save = button("btnSaveArchive", QT_TRANSLATE_NOOP("brentatest", "Прочитать и сохранить архив ФН в файл..."),
                               tr_("Сохранить архив ФН в файл"));
    ConnectOperation(save, this, [this] { SaveArchive(); });

    auto* archive = new QGroupBox(tr_("Выгрузка архива ФН (для ЦРПТ)"), this);
    auto* ag = new QGridLayout(archive);
    ag->addWidget(new QLabel(tr_("Номер первого ФД:"), archive), 0, 0);
    ag->addWidget(seFirstDocumentNumber, 0, 1);
    ag->addWidget(last, 0, 2);
    ag->addWidget(new QLabel(tr_("Номер последнего ФД:"), archive), 1, 0);
    ag->addWidget(seLastDocumentNumber, 1, 1);
    ag->addWidget(save, 1, 2);
    ag->addWidget(chkIncludeMarkingOnly, 2, 0, 1, 3);
    ag->setColumnStretch(1, 1);

    edtFirstNotification = new TDigitEdit(QStringLiteral("1"), this);
    edtFirstNotification->setObjectName(QStringLiteral("edtFirstNotification"));
    edtNotificationCount = new TDigitEdit(QStringLiteral("1"), this);
    edtNotificationCount->setObjectName(QStringLiteral("edtNotificationCount"));
    chkDownloadAll = new QCheckBox(tr_("Выгрузить все уведомления"), this);
    chkDownloadAll->setObjectName(QStringLiteral("chkDownloadAll"));
    chkDownloadAll->setChecked(true);
    // Toggling "all" enables or disables the two notification edits.
    connect(chkDownloadAll, &QCheckBox::toggled, this, [this] { UpdatePage(); });
    QPushButton* count = button("btnFNBeginReadNotifications", QT_TRANSLATE_NOOP("brentatest", "Запросить кол-во уведомлений"),
                                QStringLiteral("FNBeginReadNotifications"));
    ConnectOperation(count, this, [this] {
        TDriver& D = Driver();
        Check(D.FNBeginReadNotifications());
        edtFirstNotification->setText(QString::number(D.NotificationNumber()));
        edtNotificationCount->setText(QString::number(D.NotificationCount()));
    });
    QPushButton* unload = button("btnUnloadNotifications", QT_TRANSLATE_NOOP("brentatest", "Выгрузить уведомления в файл..."),
                                 QStringLiteral("FNBeginReadNotifications, FNReadNotificationBlock, FNConfirmNotificationRead"));
    ConnectOperation(unload, this, [this] { UnloadNotifications(); });

    auto* notifications = new QGroupBox(tr_("Отчет о реализации маркированного товара (ФФД 1.2)"), this);
    auto* ng = new QGridLayout(notifications);
    ng->addWidget(new QLabel(tr_("Номер первого увед.:"), notifications), 0, 0);
    ng->addWidget(edtFirstNotification, 0, 1);
    ng->addWidget(count, 0, 2);
    ng->addWidget(new QLabel(tr_("Кол-во уведомлений:"), notifications), 1, 0);
    ng->addWidget(edtNotificationCount, 1, 1);
    ng->addWidget(unload, 1, 2);
    ng->addWidget(chkDownloadAll, 2, 0, 1, 3);
    ng->setColumnStretch(1, 1);

    auto* progress = new QHBoxLayout;
    progress->addWidget(Progress, 1);
    progress->addWidget(lblPercent);
    progress->addWidget(btnStop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(archive);
    layout->addWidget(notifications);
    layout->addLayout(progress);
    layout->addStretch(1);
    // With "all" checked at the start, both edits begin disabled.
    UpdatePage();
}

void TfmFNArchive::UpdatePage()
{
    edtFirstNotification->setEnabled(!chkDownloadAll->isChecked());
    edtNotificationCount->setEnabled(!chkDownloadAll->isChecked());
}

// The base class turns the page's buttons on or off; the stop button is then set from the loop
// flag alone.
void TfmFNArchive::EnableButtons(bool Value)
{
    TPage::EnableButtons(Value);
    // "Прервать" is for a running loop only.
    btnStop->setEnabled(FLoopRunning);
}

QString TfmFNArchive::ArchiveFileName(const QString& SerialNumber, int First, int Last)
{
    // A serial "123" with documents 5 and 12 gives "Arc_0000000000000123_05_12"; a serial that is
    // not a number becomes sixteen zeros.
    return Format(QStringLiteral("Arc_%.16d_%.2d_%.2d"), {SerialNumber.trimmed().toLongLong(), First, Last});
}

int TfmFNArchive::Percent(qint64 Done, qint64 Total)
{
    if (Total <= 0)
        return 0;
    // Done 1 of 8 is 12.5%: (200 + 8) / 16 = 13; a zero or negative Total gives 0.
    return int((Done * 200 + Total) / (2 * Total)); // rounded half up, in 64 bits
}

void TfmFNArchive::SetProgress(int Value)
{
    Progress->setValue(Value);
    // The bar's maximum serves as the total for the label.
    lblPercent->setText(QString::number(Percent(Value, Progress->maximum())) + u'%');
}

namespace {

// The loop's "Прервать" is enabled while it runs and disabled on every way out.
struct TLoopFlag {
    // The constructor raises the flag and enables stop; the destructor undoes both on any return
    // or thrown error.
    bool& Flag;
    QPushButton* Stop;
    TLoopFlag(bool& f, QPushButton* s) : Flag(f), Stop(s)
    {
        Flag = true;
        Stop->setEnabled(true);
    }
    ~TLoopFlag()
    {
        Flag = false;
        Stop->setEnabled(false);
    }
};

// Returns an empty name when the dialog is refused; otherwise FilterIndex gets the chosen filter's
// position.
QString AskFileName(QWidget* Parent, const QString& Proposed, const QStringList& Filters, int& FilterIndex, const QString& DefaultSuffix = {})
{
    QFileDialog dialog(Parent);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(Filters);
    if (!DefaultSuffix.isEmpty())
        dialog.setDefaultSuffix(DefaultSuffix);
    dialog.selectFile(Proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // indexOf gives -1 when the chosen filter is not in the list; callers must allow for that.
    FilterIndex = int(Filters.indexOf(dialog.selectedNameFilter()));
    return dialog.selectedFiles().constFirst();
}

} // namespace

// FNGetStatus comes first because its serial number goes into the proposed file name.
void TfmFNArchive::SaveArchive()
{
    TDriver& D = Driver();
    Check(D.FNGetStatus());
    const int first = seFirstDocumentNumber->value();
    const int last = seLastDocumentNumber->value();
    const QStringList filters = {tr_("Отчет о считывании ФД (*.crpt)"), tr_("Отчет о считывании ФД (*.txt)")};
    int filter = 0;
    QString name = AskFileName(this, ArchiveFileName(D.SerialNumber(), first, last), filters, filter);
    if (name.isEmpty())
        return;
    // The range is checked after the file dialog, so a wrong range is reported only once a name is
    // chosen.
    if (last < first)
        Raise(tr_("Номер последнего документа не может быть меньше номера первого документа"));
    // A filter index of -1 falls back to the first one, the .crpt report.
    filter = qMax(0, filter);
    // Counted in 64 bits, and the bar's maximum is capped to int.
    const qint64 count = qint64(last) - first + 1;
    Progress->setRange(0, int(qMin<qint64>(count, 2147483647)));
    Progress->setValue(0);
    lblPercent->setText(QStringLiteral("0%"));
    // The device is reset before the archive reading begins.
    Check(D.ResetECR());
    Check(D.FNBeginReadArchive());
    TLoopFlag running(FLoopRunning, btnStop);
    TLongLoop loop;
    // A 64-bit counter: with the last number at the int maximum, an int counter could never pass
    // it.
    for (qint64 n = first; n <= last; ++n) {
        // A stop before an item ends the export with no file written.
        if (loop.Stopped())
            return; // no file
        D.setDocumentNumber(n);
        Check(D.FNReadArchiveItem());
        Progress->setValue(int(qMin<qint64>(n - first + 1, 2147483647)));
        lblPercent->setText(QString::number(Percent(n - first + 1, count)) + u'%');
        loop.Step();
    }
    // A stop requested during the last step also drops the file.
    if (loop.Stopped())
        return;
    const QString suffix = filter == 0 ? QStringLiteral("crpt") : QStringLiteral("txt");
    // The filter's suffix is added when the name has another one, e.g. "arc.txt" under the .crpt
    // filter becomes "arc.txt.crpt".
    if (QFileInfo(name).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        name += u'.' + suffix;
    D.setFileName(name);
    // The archive type is the filter index: 0 for .crpt, 1 for .txt.
    D.setFNArchiveType(filter);
    D.setMarkingOnly(chkIncludeMarkingOnly->isChecked());
    Check(D.FNSaveArchive());
    QMessageBox::information(this, windowTitle(), tr_("Файл успешно сохранен"));
}

// Model 19 keeps the version in cell (10, 1, 4), models of type 2 other than 37 in (10, 1, 29),
// all others in (17, 1, 17).
int TfmFNArchive::GetFFDVersion()
{
    TDriver& D = Driver();
    const int model = D.GetModelID();
    if (model == 19)
        return int(D.ReadTableInt(10, 1, 4));
    if (D.IsModelType2() && model != 37)
        return int(D.ReadTableInt(10, 1, 29));
    return int(D.ReadTableInt(17, 1, 17));
}

// The begin call reports the first available notification number and the count, which bound the
// reading.
int TfmFNArchive::ReadNotifications(TFNNotificationArchive& Archive, int First, int Count, bool All)
{
    TDriver& D = Driver();
    lblPercent->setText(QStringLiteral("0%"));
    Progress->setValue(0);
    Check(D.FNBeginReadNotifications());
    if (All) {
        // With "all" the FN's own count replaces the one typed.
        Count = D.NotificationCount();
    } else if (First < D.NotificationNumber()) {
        // Numbers below the first available one are dropped from the count: first 3, available
        // from 5, count 10 leaves 8.
        Count -= D.NotificationNumber() - First;
    }
    // Nothing to read returns 0 before the stop button or the loop is touched.
    if (Count <= 0)
        return 0;
    // Twice the count, because the confirmation pass in UnloadNotifications advances the same bar
    // once more per notification.
    Progress->setRange(0, int(qMin<qint64>(qint64(Count) * 2, 2147483647)));
    TLoopFlag running(FLoopRunning, btnStop);
    TLongLoop loop;
    // The archive's own count is the progress of the loop.
    while (Archive.Count() < Count) {
        // A stop here is an error, so nothing read so far reaches a file.
        if (loop.Stopped())
            Raise(tr_("Прервано пользователем"));
        TNotificationRead r;
        Check(ReadNotification(D, r));
        // Any read that is not complete ends the loop; what was collected is kept and counted.
        if (r.outcome != TNotificationRead::Complete)
            break;
        // Notifications numbered below First are read but not stored.
        if (!All && r.number < First)
            continue;
        Archive.Add(r.number, r.data);
        SetProgress(Progress->value() + 1);
        loop.Step();
    }
    return Archive.Count();
}

// The header is built before the reading, and the FN is told about each notification only after
// the file is written.
void TfmFNArchive::UnloadNotifications()
{
    TDriver& D = Driver();
    // The archive file keeps both numbers in the system code page.
    const QByteArray serial = D.ReadTableStr(18, 1, 4).toLocal8Bit();
    const int ffd = GetFFDVersion();
    const QByteArray id = D.ReadTableStr(18, 1, 3).toLocal8Bit();
    const QString program = QStringLiteral("Ulmar-ELECTRO: Brenta ") + QCoreApplication::applicationVersion();
    // The format version is stored as a single byte.
    TFNNotificationArchive archive(program, id, serial, quint8(ffd));
    if (ReadNotifications(archive, StrToInt(edtFirstNotification->text()), StrToInt(edtNotificationCount->text()), chkDownloadAll->isChecked()) == 0)
        return;
    int filter = 0;
    // The proposed name is the trimmed serial with the first and last stored numbers, e.g.
    // "123_5_12".
    const QString proposed = QString::fromLocal8Bit(serial).trimmed() + u'_' + QString::number(archive.Item(0).Number()) + u'_'
                             + QString::number(archive.Item(archive.Count() - 1).Number());
    // Only "all files" is offered; the dialog adds "crpt2" when no suffix is typed.
    const QString name = AskFileName(this, proposed, {tr_("Все файлы (*.*)")}, filter, QStringLiteral("crpt2"));
    if (name.isEmpty())
        return;
    archive.SaveToFile(name);
    TLoopFlag running(FLoopRunning, btnStop);
    TLongLoop loop;
    for (int i = 0; i < archive.Count(); ++i) {
        D.setNotificationNumber(archive.Item(i).Number());
        // Each confirmation carries the stored notification's number and its CRC.
        D.setCheckSum(archive.Item(i).GetCRC());
        Check(D.FNConfirmNotificationRead());
        SetProgress(Progress->value() + 1);
        // Checked after the current confirmation, so a stop leaves the earlier ones confirmed and
        // raises an error.
        if (loop.Stopped())
            Raise(tr_("Прервано пользователем"));
        loop.Step();
    }
    QMessageBox::information(this, windowTitle(), tr_("Файл успешно сохранен"));
}
