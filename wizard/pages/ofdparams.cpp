/*
 * Edits the OFD link settings that the registration record carries. On show, each field takes the
 * value already in the controller's record, or else the one read from the register's tables, and
 * that set is kept so the template list's first row can bring it back. Choosing a template or
 * opening a file fills the fields, and the fields can be saved as a template file. Next checks the
 * fields, writes server and port to the register only in OFD setting mode, then stores the trimmed
 * values in the record and moves on.
 */
#include "wizard/pages/ofdparams.h"
#include "protocol/innrnm.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/regdatarules.h"
#include "wizard/shell/guard.h"
#include "wizard/shell/widgets.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString FileFilter = QStringLiteral("*.xml (*.xml);;*.* (*)");

// Zero or less gives an empty field, so a port that was never set shows blank instead of "0".
QString portText(qint64 port) { return port > 0 ? QString::number(port) : QString(); }

// An empty or non-numeric port is no port.
int portValue(const QString& text)
{
    // Examples: " 7777 " gives 7777, while "abc", "" and "-5" all give 0.
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port > 0 ? port : 0;
}

// A maxLength of 0 leaves Qt's own limit in place.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

} // namespace

TfmOFDParams::TfmOFDParams(QWidget* parent) : TParamPage(QStringLiteral("Настройки ОФД"), parent)
{
    setObjectName(QStringLiteral("fmOFDParams"));
    cbTemplate = new QComboBox(this);
    cbTemplate->setObjectName(QStringLiteral("cbTemplate"));
    // Field sizes follow the register's OFD tables.
    edtOFDServer = lineEdit(this, "edtOFDServer", 64);
    // Five characters is enough for 65535. The range itself is checked only by RequirePort in
    // Next.
    edtOFDPort = lineEdit(this, "edtOFDPort", 5);
    edtOFDName = lineEdit(this, "edtOFDName", 256);
    edtOFDUrl = lineEdit(this, "edtOFDUrl", 64);
    edtINNOFD = lineEdit(this, "edtINNOFD");
    edtTaxOfficeURL = lineEdit(this, "edtTaxOfficeURL", 64);
    edtServerKM = lineEdit(this, "edtServerKM", 64);
    edtPortKM = lineEdit(this, "edtPortKM", 5);
    // Accepts zero to five digits, the empty text included, so the field can be cleared. The KM
    // port gets this validator and the OFD port does not.
    edtPortKM->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), edtPortKM));
    edtSenderEmail = lineEdit(this, "edtSenderEmail", 64);
    btnOpenTemplate = new QPushButton(QStringLiteral("Открыть шаблон..."), this);
    btnOpenTemplate->setObjectName(QStringLiteral("btnOpenTemplate"));
    btnSaveTemplate = new QPushButton(QStringLiteral("Сохранить шаблон..."), this);
    btnSaveTemplate->setObjectName(QStringLiteral("btnSaveTemplate"));

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    grid->setHorizontalSpacing(10);
    int row = 0;
    // Puts the label in column 0 and the field in column 1 spanning span columns, then moves to
    // the next row. It returns the label so the KM labels can be enabled together with their
    // fields.
    auto add = [&](const QString& text, QWidget* field, const char* labelName, int span = 1) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QLatin1String(labelName));
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, 1, span);
        ++row;
        return label;
    };
    add(QStringLiteral("Шаблоны:"), cbTemplate, "lblTemplate", 2);
    add(QStringLiteral("Сервер ОФД (URL):"), edtOFDServer, "lblOFDServer", 2);
    add(QStringLiteral("Порт сервера ОФД:"), edtOFDPort, "lblOFDPort");
    add(QStringLiteral("Имя ОФД:"), edtOFDName, "lblOFDName", 2);
    add(QStringLiteral("URL ОФД:"), edtOFDUrl, "lblOFDUrl", 2);
    add(QStringLiteral("ИНН ОФД:"), edtINNOFD, "lblINNOFD");
    add(QStringLiteral("URL налог. органа:"), edtTaxOfficeURL, "lblTaxOfficeURL", 2);
    lblServerKM = add(QStringLiteral("Сервер КМ:"), edtServerKM, "lblServerKM", 2);
    lblPortKM = add(QStringLiteral("Порт сервера КМ:"), edtPortKM, "lblPortKM");
    add(QStringLiteral("E-mail отправителя:"), edtSenderEmail, "lblSenderEmail", 2);
    // Only column 2 stretches, so one-column fields (ports, INN) keep at least 130 pixels, while
    // fields that span two columns grow with the window.
    grid->setColumnMinimumWidth(1, 130);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOpenTemplate);
    buttons->addWidget(btnSaveTemplate);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 8, 40, 6);
    layout->setSpacing(6);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addStretch(1);

    // currentIndexChanged also fires when the code changes the row, which is why OnShow and the
    // failed-load path block the combo's signals.
    connect(cbTemplate, &QComboBox::currentIndexChanged, this, [this](int index) { Guarded(this, [this, index] { TemplateChosen(index); }); });
    connect(btnOpenTemplate, &QPushButton::clicked, this, [this] { Guarded(this, [this] { OpenTemplate(); }); });
    connect(btnSaveTemplate, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SaveTemplateAs(); }); });
}

TOfdTemplate TfmOFDParams::Values() const
{
    // The values go in by position, so their order must follow TOfdTemplate's fields; SetValues
    // assigns them by name.
    return {edtOFDServer->text(), edtOFDPort->text(), edtOFDName->text(),  edtOFDUrl->text(),     edtINNOFD->text(),
            edtTaxOfficeURL->text(), edtServerKM->text(), edtPortKM->text(), edtSenderEmail->text()};
}

void TfmOFDParams::SetValues(const TOfdTemplate& t)
{
    edtOFDServer->setText(t.OFDServer);
    edtOFDPort->setText(t.OFDPort);
    edtOFDName->setText(t.OFDName);
    edtOFDUrl->setText(t.OFDUrl);
    edtINNOFD->setText(t.INNOFD);
    edtTaxOfficeURL->setText(t.TaxOfficeURL);
    edtServerKM->setText(t.ServerKM);
    edtPortKM->setText(t.PortKM);
    edtSenderEmail->setText(t.SenderEmail);
}

void TfmOFDParams::OnShow()
{
    const TRegParams& r = Controller().RegParams;
    // The list is rebuilt without loading anything.
    QSignalBlocker block(cbTemplate);
    cbTemplate->clear();
    FFileList.clear();
    // Row 0 carries NoTemplate as its data, and each file row carries its index in FFileList. With
    // three files, rows 1 to 3 carry 0 to 2.
    cbTemplate->addItem(QStringLiteral("--Выбрать шаблон--"), NoTemplate);
    // A folder that cannot be made costs the templates, not the page.
    QStringList skipped;
    // If the folder step fails, FFileList stays empty and the list holds only row 0.
    Guarded(this, [this, &skipped] { FFileList = ListOfdTemplates(OfdTemplateFolder(), &skipped); });
    for (int i = 0; i < FFileList.size(); ++i)
        cbTemplate->addItem(QFileInfo(FFileList.at(i)).completeBaseName(), i);
    cbTemplate->setCurrentIndex(0);
    FShownRow = 0;
    // Files left out are said once, not each time the page comes back.
    if (!skipped.isEmpty() && skipped != FSkippedTold) {
        FSkippedTold = skipped;
        Guarded(this, [&skipped] { RaiseError(QStringLiteral("Эти файлы шаблонов не показаны в списке:\n%1").arg(skipped.join(u'\n'))); });
    }
    // Lets every row show without scrolling.
    cbTemplate->setMaxVisibleItems(cbTemplate->count());

    // The server and port live in the OFD table; the marking-code server also needs FFD 1.2.
    const bool ofd = r.OFDEnabled;
    const bool km = ofd && r.FFD == 4;
    SetFieldEnabled(edtOFDServer, ofd);
    SetFieldEnabled(edtOFDPort, ofd);
    SetFieldEnabled(edtServerKM, km);
    SetFieldEnabled(edtPortKM, km);
    lblServerKM->setEnabled(km);
    lblPortKM->setEnabled(km);
    // The fields are filled only after their enabled state is set.
    ReadCurrentValues();
}

void TfmOFDParams::ReadCurrentValues()
{
    const TRegParams& r = Controller().RegParams;
    const bool ofd = r.OFDEnabled;
    const bool km = ofd && r.FFD == 4;
    // Empties every field first, so the OFD or KM fields that are not read below do not keep
    // values from an earlier show.
    SetValues({});
    {
        TDisconnectGuard disconnect;
        TDriver& d = Driver();
        // The record's value wins as it stands. The register is read, and its text trimmed, only
        // when the record's value is empty; passing the read as a lambda keeps it from running
        // otherwise.
        auto pick = [](const QString& record, const auto& read) { return record.isEmpty() ? read().trimmed() : record; };
        if (ofd) {
            edtOFDServer->setText(pick(r.OFDServer, [&d] { return d.ReadTableStr(19, 1, 1); }));
            // A port of zero in the record means it is unset, so the table is read instead.
            edtOFDPort->setText(portText(r.OFDPort ? r.OFDPort : d.ReadTableInt(19, 1, 2)));
        }
        edtOFDName->setText(pick(r.OFDName, [&d] { return d.ReadTableStr(18, 1, 10); }));
        edtOFDUrl->setText(pick(r.OFDUrl, [&d] { return d.ReadTableStr(18, 1, 11); }));
        edtINNOFD->setText(pick(r.OFDINN, [&d] { return d.ReadTableStr(18, 1, 12); }));
        // This URL is never read from the register: an empty record value gives the default.
        edtTaxOfficeURL->setText(r.TaxOfficeURL.isEmpty() ? DefaultTaxOfficeURL() : r.TaxOfficeURL);
        if (km) {
            edtServerKM->setText(pick(r.ServerKM, [&d] { return d.ReadTableStr(19, 1, 5); }));
            edtPortKM->setText(portText(r.PortKM ? r.PortKM : d.ReadTableInt(19, 1, 6)));
        }
        edtSenderEmail->setText(pick(r.SenderEmail, [&d] { return d.TryReadTableStr(18, 1, 15); }));
    }
    // Built from the fields after they are filled, so row 0 brings back exactly what was shown,
    // with ports parsed by portValue.
    FDefRegParams = TRegParams();
    FDefRegParams.OFDServer = edtOFDServer->text();
    FDefRegParams.OFDPort = portValue(edtOFDPort->text());
    FDefRegParams.OFDName = edtOFDName->text();
    FDefRegParams.OFDUrl = edtOFDUrl->text();
    FDefRegParams.OFDINN = edtINNOFD->text();
    FDefRegParams.TaxOfficeURL = edtTaxOfficeURL->text();
    FDefRegParams.ServerKM = edtServerKM->text();
    FDefRegParams.PortKM = portValue(edtPortKM->text());
    FDefRegParams.SenderEmail = edtSenderEmail->text();
}

void TfmOFDParams::TemplateChosen(int row)
{
    // With only row 0 in the list, choosing it changes nothing. The -1 sent while the list is
    // empty is ignored.
    if (cbTemplate->count() <= 1 || row < 0)
        return;
    const int code = cbTemplate->itemData(row).toInt();
    if (code == NoTemplate) {
        const TRegParams& p = FDefRegParams;
        SetValues({p.OFDServer, portText(p.OFDPort), p.OFDName, p.OFDUrl, p.OFDINN, p.TaxOfficeURL, p.ServerKM, portText(p.PortKM),
                   p.SenderEmail});
        FShownRow = row;
        return;
    }
    // Skips any data value that no longer points into FFileList.
    if (code < 0 || code >= FFileList.size())
        return;
    try {
        LoadTemplate(FFileList.at(code));
        // Moves only after the load succeeded.
        FShownRow = row;
    } catch (...) {
        // The fields still hold the row shown before: the list says that row again, so the
        // broken template's name never stands over values it did not give.
        QSignalBlocker block(cbTemplate);
        cbTemplate->setCurrentIndex(FShownRow);
        // Rethrown, so the load error still reaches the caller after the row is restored.
        throw;
    }
}

void TfmOFDParams::LoadTemplate(const QString& path) { SetValues(ReadOfdTemplate(path)); }

void TfmOFDParams::SaveTemplate(const QString& path) const { WriteOfdTemplate(path, Values()); }

void TfmOFDParams::OpenTemplate()
{
    // OfdTemplateFolder can raise an error, and it also copies the bundled examples into an empty
    // folder.
    QFileDialog dialog(this, QStringLiteral("Открыть шаблон"), OfdTemplateFolder(), FileFilter);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The list row is left untouched, even though the fields now hold the file's values.
    LoadTemplate(dialog.selectedFiles().constFirst());
}

void TfmOFDParams::SaveTemplateAs()
{
    QFileDialog dialog(this, QStringLiteral("Сохранить шаблон"), OfdTemplateFolder(), FileFilter);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The template list is not rebuilt here; a saved file shows up the next time the page is
    // shown.
    SaveTemplate(dialog.selectedFiles().constFirst());
}

// Writes into the same table cells that ReadCurrentValues reads the server and port from.
void TfmOFDParams::WriteOFDLink(const QString& server, int port)
{
    TDisconnectGuard disconnect;
    TDriver& d = Driver();
    d.WriteTableStr(19, 1, 1, server);
    d.WriteTableNumber(19, 1, 2, port);
}

void TfmOFDParams::Next()
{
    TController& c = Controller();
    TRegParams& r = c.RegParams;
    const bool ofd = r.OFDEnabled;
    const bool km = ofd && r.FFD == 4;
    // Server and port are required only with OFD enabled, and the KM fields below only when km
    // holds.
    if (ofd) {
        RequireText(edtOFDServer, QStringLiteral("Сервер ОФД"));
        RequireText(edtOFDPort, QStringLiteral("Порт сервера ОФД"));
    }
    RequireText(edtOFDName, QStringLiteral("Имя ОФД"));
    RequireText(edtOFDUrl, QStringLiteral("URL ОФД"));
    RequireText(edtINNOFD, QStringLiteral("ИНН ОФД"));
    RequireText(edtTaxOfficeURL, QStringLiteral("URL налог. органа"));
    const QString taxOffice = edtTaxOfficeURL->text().trimmed();
    // The comparison trims the text and ignores case. OK keeps the typed URL; Cancel puts focus on
    // the field and raises an error.
    if (taxOffice.compare(DefaultTaxOfficeURL(), Qt::CaseInsensitive) != 0
        && !AskOkCancel(this, QStringLiteral("Внимание!"),
                        QStringLiteral("URL налогового органа отличается от \r\n\"%1\"\r\nПродолжить?").arg(DefaultTaxOfficeURL()), true)) {
        edtTaxOfficeURL->setFocus();
        RaiseError(QStringLiteral("Исправьте URL налогового органа"));
    }
    // The names keep the Latin K and M of the original messages.
    if (km) {
        RequireText(edtServerKM, QStringLiteral("Сервер KM"));
        RequireText(edtPortKM, QStringLiteral("Порт сервера KM"));
    }
    RequireText(edtSenderEmail, QStringLiteral("E-mail отправителя"));
    if (!IsValidEmail(edtSenderEmail->text())) {
        edtSenderEmail->setFocus();
        RaiseError(QStringLiteral("Введен некорректный E-mail отправителя"));
    }
    const QString inn = edtINNOFD->text().trimmed();
    // CheckINN tells non-digit input apart from an INN that fails its check, so each gets its own
    // message, and both put focus on the field first.
    switch (CheckINN(inn)) {
    case TInnCheck::Valid: break;
    case TInnCheck::Invalid: edtINNOFD->setFocus(); RaiseError(QStringLiteral("ИНН ОФД не валидный!"));
    case TInnCheck::NotDigits: edtINNOFD->setFocus(); RaiseError(QStringLiteral("Ошибка в ИНН ОФД"));
    }
    // With OFD disabled, an empty server and port 0 are stored; ports are parsed only after every
    // required-text check has passed.
    const QString server = ofd ? edtOFDServer->text().trimmed() : QString();
    const int port = ofd ? RequirePort(edtOFDPort, QStringLiteral("Порт сервера ОФД")) : 0;
    const int portKM = km ? RequirePort(edtPortKM, QStringLiteral("Порт сервера KM")) : 0;

    // The link set-up job has no registration run that would write them.
    if (c.IsOFDSettingMode && ofd)
        WriteOFDLink(server, port);

    // The record now holds trimmed values, which ReadCurrentValues prefers when the page is shown
    // again, so coming back shows what was typed, not what the register holds.
    r.OFDServer = server;
    r.OFDPort = port;
    r.OFDName = edtOFDName->text().trimmed();
    r.OFDUrl = edtOFDUrl->text().trimmed();
    r.OFDINN = inn;
    r.TaxOfficeURL = taxOffice;
    r.ServerKM = km ? edtServerKM->text().trimmed() : QString();
    r.PortKM = portKM;
    r.SenderEmail = edtSenderEmail->text().trimmed();
    c.GoOn(this);
}
