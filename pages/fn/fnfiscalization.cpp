/*
 * Builds the form for registering and re-registering the FN and runs the driver calls behind its
 * buttons. Three groups of check boxes each fold their ticked bits into a read-only number: the
 * tax system, the work mode and the extended work mode. The buttons send those numbers, together
 * with the INN, the registration number and the other fields. Each button's work goes through Run,
 * which hands the body to RunOperation and then scrolls the memo to its top. The fiscalization
 * queries write their answer both into the memo and back into the fields and boxes, so a later
 * report can reuse it. UpdateForm is rerun when the page is shown, when the INN type changes and
 * after every work-mode box change.
 */
#include "pages/fn/fnfiscalization.h"

#include "driver/untdriver.h"
#include "pages/fn/fnlines.h"
#include "pages/fn/reasoncodes.h"
#include "pages/fn/regcodes.h"
#include "shell/datetimetext.h"
#include "shell/digitedit.h"
#include "shell/format.h"
#include "shell/operation.h"
#include "shell/resultmemo.h"
#include "shell/untutil.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Translates under the "brentatest" context, which is the same context the QT_TRANSLATE_NOOP
// captions of the button table are marked with, so tr_ finds them when the buttons are created.
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// Device tables and fields the registration writes.
constexpr int RegionalTable = 17;
constexpr int TimeZoneField = 66;
constexpr int FFDVersionField = 17;
// This field is only read, in GetFiscalizationResult, as the fallback when the answer's INN of the
// OFD is empty.
constexpr int OFDINNField = 12;
constexpr int WorkModeExField = 21;
constexpr int ReasonCodeExField = 22;
// The model parameter that names the table holding the automat number.
constexpr int AutomatTableParam = 75;
// An FFD version field above this: the device keeps the reason mask.
constexpr int FFD105 = 2;
// The lowest driver time-out used while the report calls run. A larger time-out already set is
// kept.
constexpr int ReportTimeoutMs = 10000;
// The index in chbWorkMode of the box that enables the automat number field and makes BuildReport
// write that number.
constexpr int AutomaticModeBit = 2;
// The INN type list is at index 0 for 12 digits and index 1 for 10; UpdateForm's typing limit and
// CheckINN both follow that order.
constexpr int INNLengthIP = 12;
constexpr int INNLengthCompany = 10;

// The tax bits that have a box; TaxClick and AddTaxSystem read only these indices of chbTax. For
// example, boxes 0 and 4 ticked give 1 | 16 = 17.
const int TaxBoxBits[] = {0, 1, 2, 4, 5};

// Returns the same pointer it was given, so creating, naming and assigning a widget fit in one
// expression. The object names are what findChild looks up below.
template <class T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The buddy lets the label's mnemonic move focus to its field.
QLabel* label(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// The time-out floor of the report calls, undone however the call ends.
class TimeoutFloor {
public:
    // Saves the current time-out and raises it only when it is below the floor: 3000 becomes
    // 10000, while 15000 stays as it is.
    TimeoutFloor(TDriver& D, int Floor) : FDriver(D), FSaved(D.Timeout())
    {
        if (FSaved < Floor)
            D.setTimeout(Floor);
    }
    // Restores the saved value even when the report call throws, because unwinding runs the
    // destructor.
    ~TimeoutFloor() { FDriver.setTimeout(FSaved); }
    // Copying is barred so the saved time-out is restored exactly once, by the single owner.
    TimeoutFloor(const TimeoutFloor&) = delete;
    TimeoutFloor& operator=(const TimeoutFloor&) = delete;

private:
    TDriver& FDriver;
    int FSaved;
};

} // namespace

// Measures every item with the popup view's font and sets the view's minimum width to the widest
// item plus 10. The list then drops down wider than the combo box, which keeps its narrow width on
// the page.
void TWideDropDownComboBox::showPopup()
{
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, view()->fontMetrics().horizontalAdvance(itemText(i)));
    view()->setMinimumWidth(widest + 10);
    QComboBox::showPopup();
}

// Creates the widgets, lays them out and connects their handlers, then calls UpdateForm once to
// set the automat field's state and the INN typing limit.
TfmFNFiscalization::TfmFNFiscalization(QWidget* parent)
    : TPage(parent), FMemo(CreateResultMemo(this, QStringLiteral("Memo"))), Memo(FMemo)
{
    setObjectName(QStringLiteral("fmFNFiscalization"));
    setWindowTitle(tr_("Фискализация ФН"));

    cbReportTypeInt = named(new TWideDropDownComboBox(this), "cbReportTypeInt");
    cbReportTypeInt->addItems({tr_("Отчет о регистрации ККТ"), tr_("Отчет об изменении параметров регистрации ККТ в связи с заменой ФН"),
                               tr_("Отчет об изменении параметров регистрации ККТ без замены ФН")});
    cbReportTypeInt->setCurrentIndex(0);
    cbReportTypeInt->setToolTip(QStringLiteral("ReportTypeInt"));
    // The long lists stay narrow on the page; their drop-downs show the whole texts.
    cbReportTypeInt->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbReportTypeInt->setMinimumContentsLength(24);

    // The default text has 12 digits, which matches the 12-digit type selected at index 0 just
    // below.
    edtINN = named(new TDigitEdit(QStringLiteral("123456789012"), this), "edtINN");
    edtINN->setToolTip(QStringLiteral("INN"));
    cbINNType = named(new QComboBox(this), "cbINNType");
    cbINNType->addItems({tr_("ИП (12 цифр)"), tr_("ЮР. лицо (10 цифр)")});
    cbINNType->setCurrentIndex(0);
    edtKKTRegistrationNumber = named(new QLineEdit(this), "edtKKTRegistrationNumber");
    edtKKTRegistrationNumber->setToolTip(QStringLiteral("KKTRegistrationNumber"));
    cbTimeZone = named(new TWideDropDownComboBox(this), "cbTimeZone");
    for (int i = 0; i < TimeZoneCount; ++i)
        cbTimeZone->addItem(TimeZoneCaption(i));
    // An index of -1 means no zone is chosen, and BuildReport writes a zone only when the index is
    // 0 or higher.
    cbTimeZone->setCurrentIndex(-1);
    cbTimeZone->setToolTip(tr_("Часовая зона места (адреса) расчетов"));
    connect(cbTimeZone, &QComboBox::currentIndexChanged, this, [this](int index) { cbTimeZone->setToolTip(TimeZoneHint(index)); });
    edtAutomatNumber = named(new QLineEdit(this), "edtAutomatNumber");
    cbReasonCode = named(new TWideDropDownComboBox(this), "cbReasonCode");
    cbReasonCode->addItems({tr_("1. Замена ФН"), tr_("2. Замена ОФД"), tr_("3. Изменение реквизитов"), tr_("4. Изменение настроек ККТ")});
    // Index 1 is the default; BuildReport sends index + 1, so this default sends code 2.
    cbReasonCode->setCurrentIndex(1);
    cbReasonCode->setToolTip(QStringLiteral("RegistrationReasonCode"));
    cbReasonCode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbReasonCode->setMinimumContentsLength(8);
    edtReasonCodeEx = named(new QLineEdit(QStringLiteral("0"), this), "edtReasonCodeEx");
    edtReasonCodeEx->setToolTip(QStringLiteral("RegistrationReasonCodeEx"));
    auto* btnReasonCodes = named(new QPushButton(QStringLiteral("..."), this), "btnReasonCodes");
    btnReasonCodes->setToolTip(tr_("Коды причин изменения сведений о ККТ"));
    // Wide enough for four dots plus 16 pixels of margin.
    btnReasonCodes->setFixedWidth(btnReasonCodes->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    edtRegistrationNumber = named(new QLineEdit(QStringLiteral("1"), this), "edtRegistrationNumber");
    edtRegistrationNumber->setToolTip(QStringLiteral("RegistrationNumber"));
    edtTagNumber = named(new QLineEdit(QStringLiteral("0"), this), "edtTagNumber");
    edtTagNumber->setToolTip(QStringLiteral("TagNumber"));

    // The page fits the window as it first opens: the fields beside the buttons, the three
    // masks side by side under them, and the memo below takes what is left.
    // Fields: label, field, label, field; the long labels span the first three columns.
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(2);
    // Puts the label in the given column and the field in the next one, across span columns. For
    // example, pair(0, 0, ..., 3) fills columns 1 to 3 with the field.
    auto pair = [&](int row, int column, const QString& text, QWidget* field, int span = 1) {
        fields->addWidget(label(text, field, this), row, column);
        fields->addWidget(field, row, column + 1, 1, span);
    };
    pair(0, 0, tr_("Тип отчета:"), cbReportTypeInt, 3);
    pair(1, 0, tr_("ИНН:"), edtINN);
    pair(1, 2, tr_("Тип ИНН:"), cbINNType);
    pair(2, 0, tr_("РНМ ККТ:"), edtKKTRegistrationNumber);
    pair(2, 2, tr_("Номер автомата:"), edtAutomatNumber);
    pair(3, 0, tr_("Час. зона расчета:"), cbTimeZone, 3);
    fields->addWidget(label(tr_("Код причины перерегистрации:"), cbReasonCode, this), 4, 0, 1, 3);
    fields->addWidget(cbReasonCode, 4, 3);
    fields->addWidget(label(tr_("Коды причин изм. сведений о ККТ (ФФД 1.2):"), edtReasonCodeEx, this), 5, 0, 1, 3);
    auto* reasonCodes = new QHBoxLayout;
    reasonCodes->addWidget(edtReasonCodeEx, 1);
    reasonCodes->addWidget(btnReasonCodes);
    fields->addLayout(reasonCodes, 5, 3);
    pair(6, 0, tr_("Номер фискализации:"), edtRegistrationNumber);
    pair(6, 2, tr_("Номер тега:"), edtTagNumber);
    // Column 1 takes twice the spare width that column 3 takes.
    fields->setColumnStretch(1, 2);
    fields->setColumnStretch(3, 1);
    // The lists show their whole texts when they drop down.
    cbINNType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbINNType->setMinimumContentsLength(8);
    cbTimeZone->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbTimeZone->setMinimumContentsLength(20);
    // Room for a whole INN.
    edtINN->setMinimumWidth(13 * fontMetrics().horizontalAdvance(u'0') + 8);

    // The three masks: the number, computed from the boxes below it.
    const QString osuHint = tr_("* Требуется ФФД 1.2 и ФН с поддержкой ОСУ");
    // Builds a group box whose row 0 holds the label and the read-only number, which is written
    // through the reference into the member pointer. It returns the box and its grid so the caller
    // can add the check boxes from row 1 down.
    auto maskGroup = [this](const char* name, const QString& text, TDigitEdit*& edit, const char* editName) {
        auto* box = named(new QGroupBox(this), name);
        edit = named(new TDigitEdit(QStringLiteral("0"), box), editName);
        edit->setReadOnly(true);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(4, 0, 4, 0);
        grid->setVerticalSpacing(0);
        auto* head = new QHBoxLayout;
        head->addWidget(label(text, edit, box));
        head->addWidget(edit, 1);
        grid->addLayout(head, 0, 0);
        grid->setRowMinimumHeight(0, edit->sizeHint().height() + 1);
        return std::pair{box, grid};
    };

    auto [gbTaxType, taxGrid] = maskGroup("gbTaxType", tr_("Код налогообложения:"), edtTaxType, "edtTaxType");
    // chbTax is indexed by bit number up to bit 5. Its boxes are placed at rows 1 + n in the order
    // they come, so the rows stay contiguous even though some bits are skipped.
    chbTax.resize(6);
    {
        const QVector<TRegCodeBit> bits = TaxSystemBits();
        int n = 0;
        for (const TRegCodeBit& b : bits) {
            if (b.CheckBox.isEmpty())
                continue;
            auto* c = new QCheckBox(b.CheckBox, gbTaxType);
            c->setObjectName(QStringLiteral("chbTax%1").arg(b.Bit));
            chbTax[b.Bit] = c;
            taxGrid->addWidget(c, 1 + n, 0);
            ++n;
            connect(c, &QCheckBox::toggled, this, [this] { TaxClick(); });
        }
    }

    auto [gbWorkMode, workGrid] = maskGroup("gbWorkMode", tr_("Режим работы:"), edtWorkMode, "edtWorkMode");
    // chbWorkMode is filled in list order, but WorkModeClick and AddWorkMode index it as bits 0 to
    // 7. This list must therefore give eight entries in bit order.
    for (const TRegCodeBit& b : WorkModeBits()) {
        auto* c = new QCheckBox(b.CheckBox, gbWorkMode);
        // The first box's name is spelt so in the stored settings.
        c->setObjectName(b.Bit == 0 ? QStringLiteral("chbWorkmode0") : QStringLiteral("chbWorkMode%1").arg(b.Bit));
        // Bits 6 and 7 here, and bit 7 of the extended mode, are the bits CheckAndQueryForOSU
        // checks before a report.
        if (b.Bit >= 6)
            c->setToolTip(osuHint);
        chbWorkMode.append(c);
        workGrid->addWidget(c, 1 + b.Bit, 0);
        connect(c, &QCheckBox::toggled, this, [this] { WorkModeClick(); });
    }

    auto [gbWorkModeEx, exGrid] = maskGroup("gbWorkModeEx", tr_("Расш. режим работы:"), edtWorkModeEx, "edtWorkModeEx");
    for (const TRegCodeBit& b : WorkModeExBits()) {
        auto* c = new QCheckBox(b.CheckBox, gbWorkModeEx);
        c->setObjectName(QStringLiteral("chkWorkModeEx%1").arg(b.Bit));
        if (b.Bit == 7)
            c->setToolTip(osuHint);
        chkWorkModeEx.append(c);
        exGrid->addWidget(c, 1 + b.Bit, 0);
        connect(c, &QCheckBox::toggled, this, [this] { WorkModeClick(); });
    }
    auto* lblOSU = named(new QLabel(osuHint, this), "lblOSU");
    lblOSU->setWordWrap(true);

    // The buttons, one column beside the fields.
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    // A null handler marks the two build buttons. They need an argument, so they are connected
    // below through findChild by their names.
    struct Button {
        const char* name;
        const char* caption;
        const char* hint;
        void (TfmFNFiscalization::*handler)();
    };
    const Button list[] = {
        {"btnFNBeginRegistrationReport", QT_TRANSLATE_NOOP("brentatest", "Начать отчет о регистрации ККТ"), "FNBeginRegistrationReport",
         &TfmFNFiscalization::BeginRegistrationReport},
        {"btnFNBuildRegistrationReport", QT_TRANSLATE_NOOP("brentatest", "Сформировать отчет о регистрации ККТ"),
         "FNBuildRegistrationReport", nullptr},
        {"btnFNBuildReregistrationReport", QT_TRANSLATE_NOOP("brentatest", "Сформ. отчет о перерегистрации ККТ"),
         "FNBuildReregistrationReport", nullptr},
        {"btnFNGetFiscalizationResult", QT_TRANSLATE_NOOP("brentatest", "Запрос итогов фискализации"), "FNGetFiscalizationResult",
         &TfmFNFiscalization::GetFiscalizationResult},
        {"btnFNGetFiscalizationResultByNumber", QT_TRANSLATE_NOOP("brentatest", "Запрос итогов фискализ. по номеру"),
         "FNGetFiscalizationResultByNumber", &TfmFNFiscalization::GetFiscalizationResultByNumber},
        {"btnFNGetDocumentAsString", QT_TRANSLATE_NOOP("brentatest", "Запрос документа о регистрации"), "FNGetDocumentAsString",
         &TfmFNFiscalization::GetRegistrationDocument},
        {"btnFNRequestRegistrationTLV", QT_TRANSLATE_NOOP("brentatest", "Запрос тега документа о регистрации"),
         "FNRequestRegistrationTLV", &TfmFNFiscalization::GetRegistrationTag},
    };
    for (const Button& b : list) {
        auto* button = named(new QPushButton(tr_(b.caption), this), b.name);
        button->setToolTip(QString::fromLatin1(b.hint));
        buttons->addWidget(button);
        if (b.handler)
            connect(button, &QPushButton::clicked, this, [this, handler = b.handler] { (this->*handler)(); });
    }
    buttons->addStretch(1);
    // Looks the buttons up by the object names given in the table above.
    connect(findChild<QPushButton*>(QStringLiteral("btnFNBuildRegistrationReport")), &QPushButton::clicked, this,
            [this] { BuildReport(false); });
    connect(findChild<QPushButton*>(QStringLiteral("btnFNBuildReregistrationReport")), &QPushButton::clicked, this,
            [this] { BuildReport(true); });
    connect(btnReasonCodes, &QPushButton::clicked, this, [this] { EditReasonCodes(); });

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addLayout(fields, 1);
    top->addLayout(buttons);

    auto* taxColumn = new QVBoxLayout;
    taxColumn->addWidget(gbTaxType);
    taxColumn->addWidget(lblOSU);
    taxColumn->addStretch(1);
    auto* masks = new QHBoxLayout;
    masks->setSpacing(6);
    masks->addLayout(taxColumn, 1);
    masks->addWidget(gbWorkMode, 1, Qt::AlignTop);
    masks->addWidget(gbWorkModeEx, 1, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addLayout(masks);
    layout->addWidget(FMemo, 1);

    // Switching the INN type reruns UpdateForm, so the typing limit changes to 12 or 10 digits.
    connect(cbINNType, &QComboBox::currentIndexChanged, this, [this] { UpdateForm(); });
    UpdateForm();
}

void TfmFNFiscalization::UpdatePage() { UpdateForm(); }

void TfmFNFiscalization::showEvent(QShowEvent* e)
{
    TPage::showEvent(e);
    UpdateForm();
}

// Because WorkModeClick ends here, ticking any work-mode or extended-mode box also clears a chosen
// time zone.
void TfmFNFiscalization::UpdateForm()
{
    // The zone is written only when chosen for this very report.
    cbTimeZone->setCurrentIndex(-1);
    edtAutomatNumber->setEnabled(chbWorkMode[AutomaticModeBit]->isChecked());
    edtINN->SetTypingLimit(cbINNType->currentIndex() == 0 ? INNLengthIP : INNLengthCompany);
}

void TfmFNFiscalization::TaxClick()
{
    int value = 0;
    for (int bit : TaxBoxBits)
        if (chbTax[bit]->isChecked())
            value |= 1 << bit;
    edtTaxType->setText(QString::number(value));
}

// Rebuilds both masks from all eight boxes each time, whichever box changed. For example,
// work-mode boxes 2 and 5 give 4 + 32 = 36. It then calls UpdateForm so the automat field follows
// box 2.
void TfmFNFiscalization::WorkModeClick()
{
    int mode = 0;
    int modeEx = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (chbWorkMode[bit]->isChecked())
            mode |= 1 << bit;
        if (chkWorkModeEx[bit]->isChecked())
            modeEx |= 1 << bit;
    }
    edtWorkMode->setText(QString::number(mode));
    edtWorkModeEx->setText(QString::number(modeEx));
    UpdateForm();
}

// Gives the same value as edtWorkModeEx but reads it straight from the boxes;
// WriteRegistrationTables uses this to write the device table.
int TfmFNFiscalization::WorkModeExByte() const
{
    int value = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (chkWorkModeEx[bit]->isChecked())
            value |= 1 << bit;
    return value;
}

// Parses the text as 64-bit and rejects anything that does not fit 32 bits, with an EFieldError
// naming the field: 4294967295 passes, 4294967296 throws.
quint32 TfmFNFiscalization::ReasonCodeEx() const
{
    const quint64 value = StrToUInt64(edtReasonCodeEx->text());
    if (value > 0xFFFFFFFFu) {
        const QString field = tr_("Коды причин изм. сведений о ККТ (ФФД 1.2)");
        throw EFieldError(tr_("Некорректное значение в поле") + QStringLiteral(" \"") + field + u'"', field);
    }
    return quint32(value);
}

// Compares the character count of the field against the length for the selected type, 12 at index
// 0 and 10 at index 1.
void TfmFNFiscalization::CheckINN() const
{
    const bool company = cbINNType->currentIndex() == 1;
    if (!company && edtINN->text().size() != INNLengthIP)
        throw std::runtime_error(tr_("Длина ИНН должна быть 12 символов").toStdString());
    if (company && edtINN->text().size() != INNLengthCompany)
        throw std::runtime_error(tr_("Длина ИНН должна быть 10 символов").toStdString());
}

// Returns true with no exchange with the device unless an OSU bit is ticked. With codes 55 or 51
// it asks the firmware question; otherwise, when FNOSUSupportStatus is 255, it asks the
// not-supported question. The dialog defaults to Cancel, and only Ok lets the report go on.
bool TfmFNFiscalization::CheckAndQueryForOSU()
{
    if (!chkWorkModeEx[7]->isChecked() && !chbWorkMode[6]->isChecked() && !chbWorkMode[7]->isChecked())
        return true;
    TDriver& D = Driver();
    const int code = D.FNGetOSUSupportStatus();
    QString question;
    if (code == 55 || code == 51)
        question = OSUFirmwareQuestion();
    else if (D.FNOSUSupportStatus() == 255)
        question = OSUNotSupportedQuestion();
    else
        return true;
    QMessageBox box(QMessageBox::Warning, tr_("Внимание"), question, QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

// The memo is cleared only once the OSU check has passed, so a cancelled report leaves the earlier
// output in place.
void TfmFNFiscalization::BeginRegistrationReport()
{
    Run([this] {
        if (!CheckAndQueryForOSU())
            return;
        Memo.Clear();
        TDriver& D = Driver();
        D.setReportTypeInt(cbReportTypeInt->currentIndex());
        Check(D.FNBeginRegistrationReport());
    });
}

// The order is INN check, OSU question, time zone, driver properties, automat number, device
// tables, and then the report under the time-out floor. The document number and fiscal sign are
// shown only after the report call's result has passed Check.
void TfmFNFiscalization::BuildReport(bool Reregistration)
{
    // Nothing is sent for a wrong INN, and the buttons never go grey for it.
    if (!Guarded(this, [this] { CheckINN(); }))
        return;
    Run([this, Reregistration] {
        if (!CheckAndQueryForOSU())
            return;
        TDriver& D = Driver();
        // The zone is written as index + 1, so the first entry writes 1. It is written only for a
        // first registration.
        if (!Reregistration && cbTimeZone->currentIndex() >= 0)
            D.WriteTableInt(RegionalTable, 1, TimeZoneField, cbTimeZone->currentIndex() + 1);
        Memo.Clear();
        Memo.AddMemoLine(Reregistration ? tr_("Сформировать отчет о перерегистрации") : tr_("Сформировать отчет о регистрации ККТ"));
        Memo.AddSeparator();
        if (Reregistration)
            D.setRegistrationReasonCode(cbReasonCode->currentIndex() + 1);
        D.setINN(edtINN->text());
        D.setKKTRegistrationNumber(edtKKTRegistrationNumber->text().trimmed());
        // These numbers are the ones the boxes computed, so the driver gets the state of the
        // boxes.
        D.setTaxType(StrToInt(edtTaxType->text()));
        D.setWorkMode(StrToInt(edtWorkMode->text()));
        if (chbWorkMode[AutomaticModeBit]->isChecked())
            WriteAutomatNumber();
        WriteRegistrationTables();
        Check(CallReport(Reregistration ? &TDriver::FNBuildReregistrationReport : &TDriver::FNBuildRegistrationReport));
        Memo.AddLine(tr_("Номер ФД"), UnsignedText(D.DocumentNumber()));
        Memo.AddLine(tr_("Фискальный признак"), UnsignedText(D.FiscalSign()));
    });
}

// The table number comes from a model parameter, and the number goes into row 1, field 1 of that
// table.
void TfmFNFiscalization::WriteAutomatNumber()
{
    TDriver& D = Driver();
    const int table = D.ReadIntParam(AutomatTableParam);
    D.setTableNumber(table);
    D.setRowNumber(1);
    D.setFieldNumber(1);
    D.setValueOfFieldString(edtAutomatNumber->text());
    Check(D.WriteTable());
}

// Model type 2 returns before writing anything. Otherwise the extended mode is always written, and
// the reason mask only when the FFD version field is above 2. ReasonCodeEx can throw after the
// extended mode has already been written.
void TfmFNFiscalization::WriteRegistrationTables()
{
    TDriver& D = Driver();
    // Re-registration too: the FN's table is where the model keeps it, not always table 18.
    const int table = D.FSTableNumber();
    if (D.IsModelType2())
        return;
    D.WriteTableInt(table, 1, WorkModeExField, WorkModeExByte());
    if (D.ReadTableInt(RegionalTable, 1, FFDVersionField) > FFD105)
        D.WriteTableInt(table, 1, ReasonCodeExField, qint64(ReasonCodeEx()));
}

void TfmFNFiscalization::Run(const std::function<void()>& Body)
{
    RunOperation(this, Body);
    // Long results are read from their first line.
    FMemo->moveCursor(QTextCursor::Start);
}

// The floor lasts only as long as this call, so the time-out is restored as soon as the report
// returns or throws.
int TfmFNFiscalization::CallReport(Call Method)
{
    TDriver& D = Driver();
    TimeoutFloor floor(D, ReportTimeoutMs);
    return (D.*Method)();
}

void TfmFNFiscalization::GetFiscalizationResult()
{
    Run([this] {
        Memo.Clear();
        TDriver& D = Driver();
        // What the answer may lack, the FN's table holds. It is read before the request, so that
        // the result line shows the request's own exchange; a value that cannot be read is none.
        const int table = D.FSTableNumber();
        QString tableINNOFD;
        int tableWorkModeEx = 0;
        if (table != 0 && !D.IsModelType2()) {
            D.setRowNumber(1);
            D.setTableNumber(table);
            D.setFieldNumber(OFDINNField);
            if (D.ReadTable() == 0)
                tableINNOFD = D.ValueOfFieldString();
            tableWorkModeEx = int(D.ReadTableDef(table, 1, WorkModeExField, 0));
        }
        Check(D.FNGetFiscalizationResult());
        // An empty INN of the OFD, or an extended mode of 0, in the answer is replaced by the
        // value read from the table.
        const QString innOFD = D.INNOFD().isEmpty() ? tableINNOFD : D.INNOFD();
        const int workModeEx = D.WorkModeEx() == 0 ? tableWorkModeEx : D.WorkModeEx();
        ShowFiscalizationResult(tr_("Запрос итогов фискализации ФН"), innOFD, workModeEx);
    });
}

// No table fallback is used here; the memo shows the answer's own values.
void TfmFNFiscalization::GetFiscalizationResultByNumber()
{
    Run([this] {
        Memo.Clear();
        TDriver& D = Driver();
        D.setRegistrationNumber(StrToInt(edtRegistrationNumber->text()));
        Check(D.FNGetFiscalizationResultByNumber());
        ShowFiscalizationResult(tr_("Запрос итогов фискализации ФН по номеру"), D.INNOFD(), D.WorkModeEx());
    });
}

// Writes the answer to the memo and also fills the INN, registration number, masks and boxes.
// Setting the boxes fires their handlers, which recompute the numbers.
void TfmFNFiscalization::ShowFiscalizationResult(const QString& Title, const QString& INNOFD, int WorkModeEx)
{
    TDriver& D = Driver();
    Memo.AddMemoLine(Title);
    Memo.AddSeparator();
    Memo.AddLine(tr_("ИНН"), D.INN());
    Memo.AddLine(tr_("ИНН ОФД"), INNOFD);
    // A 10-digit INN comes back padded to 12: untrimmed it would fail the next INN check.
    edtINN->setText(D.INN().trimmed());
    Memo.AddLine(tr_("Рег. номер ККТ"), D.KKTRegistrationNumber());
    edtKKTRegistrationNumber->setText(D.KKTRegistrationNumber().trimmed());
    AddTaxSystem(D.TaxType());
    AddWorkMode(D.WorkMode());
    AddWorkModeEx(WorkModeEx);
    Memo.AddLine(tr_("Дата"), DateText(D.Date()));
    Memo.AddLine(tr_("Время"), TimeText(D.Time()));
    const qint64 reason = D.RegistrationReasonCode();
    // Shows the number followed by its text, for example "2, " and then the text ReasonCodeToStr
    // gives for 2.
    Memo.AddLine(tr_("Код причины перерегистрации"), Format(QStringLiteral("%d, %s"), {reason, ReasonCodeToStr(int(reason))}));
    AddRegistrationReasonCodeEx(Memo, D.RegistrationReasonCodeEx());
    Memo.AddLine(tr_("Номер ФД"), UnsignedText(D.DocumentNumber()));
    Memo.AddLine(tr_("Фискальный признак"), UnsignedText(D.FiscalSign()));
}

// The member shadows the free function, so the free function that writes the memo is called with
// the :: prefix.
void TfmFNFiscalization::AddTaxSystem(int TaxType)
{
    edtTaxType->setText(QString::number(TaxType));
    ::AddTaxSystem(Memo, TaxType);
    // A box that changes recomputes the number from the boxes: a bit without a box is lost then.
    for (int bit : TaxBoxBits)
        chbTax[bit]->setChecked(TestBit(TaxType, bit));
}

// Sets the number first, then ticks the boxes; each box that changes fires WorkModeClick, which
// rebuilds the number from the boxes.
void TfmFNFiscalization::AddWorkMode(int WorkMode)
{
    edtWorkMode->setText(QString::number(WorkMode));
    ::AddWorkMode(Memo, WorkMode, 8);
    for (int bit = 0; bit < 8; ++bit)
        chbWorkMode[bit]->setChecked(TestBit(WorkMode, bit));
}

// Unlike the two methods above, this one does not set edtWorkModeEx itself.
void TfmFNFiscalization::AddWorkModeEx(int WorkModeEx)
{
    ::AddWorkModeEx(Memo, WorkModeEx, 8);
    // The number follows through the boxes' handler.
    for (int bit = 0; bit < 8; ++bit)
        chkWorkModeEx[bit]->setChecked(TestBit(WorkModeEx, bit));
}

// Asks for document type 1 with tag numbers shown, using the registration number from the field.
void TfmFNFiscalization::GetRegistrationDocument()
{
    Run([this] {
        Memo.Clear();
        TDriver& D = Driver();
        D.setRequestDocumentType(1);
        D.setShowTagNumber(true);
        D.setRegistrationNumber(StrToInt(edtRegistrationNumber->text()));
        // The result is not examined: the memo shows what the driver left.
        D.FNGetDocumentAsString();
        FMemo->setPlainText(D.StringForPrinting());
    });
}

// The call's result is not checked; the memo shows the driver's TLV data as hex.
void TfmFNFiscalization::GetRegistrationTag()
{
    Run([this] {
        Memo.Clear();
        TDriver& D = Driver();
        D.setTagNumber(StrToInt(edtTagNumber->text()));
        D.setRegistrationNumber(StrToInt(edtRegistrationNumber->text()));
        D.FNRequestRegistrationTLV();
        FMemo->setPlainText(BinUtils::StrToHex(D.TLVData()));
    });
}

// Uses the dialog fmReasonCodes() returns when there is one, or else a temporary one that is
// destroyed when the lambda ends. Only an Accepted result writes the chosen code back into the
// field.
void TfmFNFiscalization::EditReasonCodes()
{
    Guarded(this, [this] {
        const quint64 code = StrToUInt64(edtReasonCodeEx->text());
        TfmReasonCodes* dialog = fmReasonCodes();
        std::unique_ptr<TfmReasonCodes> own;
        if (!dialog) {
            own = std::make_unique<TfmReasonCodes>(this);
            dialog = own.get();
        }
        dialog->SetCode(code);
        if (dialog->exec() == QDialog::Accepted)
            edtReasonCodeEx->setText(QString::number(dialog->GetCode()));
    });
}
