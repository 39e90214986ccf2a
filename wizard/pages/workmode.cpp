/*
 * Builds the page of tax-system, work-mode, extended-mode and agent checkboxes, plus the automat
 * number, time zone and re-registration reasons. OnShow fills the boxes from the controller's
 * RegParams, where 255 means unset. On a re-registration it also reads the device, and it enables
 * boxes by format and by registration kind. Bits counts only enabled boxes, so the enabling done
 * in OnShow decides what Next stores. Next checks the tax system and reasons, asks about OSU
 * support when an OSU mode is ticked, writes the time zone to the device, stores every value in
 * RegParams and moves on.
 */
#include "wizard/pages/workmode.h"
#include "pages/fn/reasoncodes.h"
#include "pages/fn/regcodes.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/shell/guard.h"
#include "wizard/shell/widgets.h"
#include "protocol/resultcodes.h"
#include "zelmor/zelmor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Bit 2 of the work mode; a user click on its box runs AutomatRefresh.
constexpr int AutomaticModeBit = 2;
// Modes that need the FN's ОСУ: catering and wholesale (work modes), the vending machine (extended).
constexpr int OSUWorkModeBits = 0xC0;
// Bits 6 and 7 (0xC0) match the catering and wholesale captions, and bit 7 (0x80) matches the
// vending-machine caption. UsesOSU tests against both masks.
constexpr int OSUWorkModeExBits = 0x80;
// Boxes that exist only from format 1.2 on.
constexpr int FFD12WorkModeBits = 0xC0;
// 0xC0 covers work-mode bits 6–7, and 0xF0 covers extended bits 4–7, the captions marked "ФФД
// 1.2".
constexpr int FFD12WorkModeExBits = 0xF0;
// These match FFDText's codes: 2 is FFD 1.05 and 4 is FFD 1.2.
constexpr int FFD105 = 2;
constexpr int FFD12 = 4;

// Indexed by bit: caption i labels the box for bit i, so the order must follow the bit layout.
const char* const WorkModeCaptions[8] = {
    "Шифрование",
    "Автономный режим",
    "Автоматический режим",
    "Применение в сфере услуг",
    "Режим БСО",
    "Применение в Интернет",
    "ККТ в общественном питании (ФФД 1.2 + ОСУ)",
    "Опт. торговля с организациями и ИП (ФФД 1.2 + ОСУ)",
};

// Indexed by bit of the extended work mode, like WorkModeCaptions.
const char* const WorkModeExCaptions[8] = {
    "Продажа подакцизных товаров",
    "Проведение азартных игр",
    "Проведение лотереи",
    "Установка принтера в автомате",
    "Торговля маркиров. товарами (ФФД 1.2)",
    "Ломбардная деятельность (ФФД 1.2)",
    "Страховая деятельность (ФФД 1.2)",
    "ККТ с торговым автоматом (ФФД 1.2 + ОСУ)",
};

// Shared by ReasonCodes and ChooseReasonCodes when the field is not a number.
QString reasonCodesError()
{
    return QStringLiteral("Расширенные коды причин изменения сведений о ККТ должны быть числом от 0 до 4294967295.\n"
                          "Выберите коды кнопкой \"Выбрать коды...\"");
}

QCheckBox* box(const QString& caption, const QString& name, QWidget* parent)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

} // namespace

TfmWorkMode::TfmWorkMode(QWidget* parent) : TParamPage(QStringLiteral("Тип налогообложения и режим работы ККТ"), parent)
{
    setObjectName(QStringLiteral("fmWorkMode"));

    auto* gbTax = new QGroupBox(QStringLiteral("Системы налогообложения"), this);
    gbTax->setObjectName(QStringLiteral("gbTax"));
    auto* taxRow = new QHBoxLayout(gbTax);
    taxRow->setContentsMargins(8, 4, 8, 4);
    // Slots are kept by bit number. A bit whose entry has no checkbox caption keeps a null slot,
    // which Bits and SetBits both skip.
    chkTax.resize(6);
    for (const TRegCodeBit& b : TaxSystemBits()) {
        if (b.CheckBox.isEmpty())
            continue;
        chkTax[b.Bit] = box(b.CheckBox, QStringLiteral("chkTax%1").arg(b.Bit), gbTax);
        taxRow->addWidget(chkTax[b.Bit]);
        taxRow->addSpacing(10);
    }
    taxRow->addStretch(1);

    auto* gbWorkMode = new QGroupBox(QStringLiteral("Режим работы"), this);
    gbWorkMode->setObjectName(QStringLiteral("gbWorkMode"));
    auto* modes = new QGridLayout(gbWorkMode);
    modes->setContentsMargins(8, 4, 8, 4);
    modes->setVerticalSpacing(2);
    modes->setHorizontalSpacing(16);
    // Row i holds the work-mode box for bit i in column 0 and the extended box in column 1, so the
    // vector index equals the bit.
    for (int bit = 0; bit < 8; ++bit) {
        chkWorkMode.append(box(QString::fromUtf8(WorkModeCaptions[bit]), QStringLiteral("chkWorkMode%1").arg(bit), gbWorkMode));
        chkWorkModeEx.append(box(QString::fromUtf8(WorkModeExCaptions[bit]), QStringLiteral("chkWorkModeEx%1").arg(bit), gbWorkMode));
        modes->addWidget(chkWorkMode[bit], bit, 0);
        modes->addWidget(chkWorkModeEx[bit], bit, 1);
    }
    modes->setColumnStretch(2, 1);
    // clicked fires only on a user's click, not on setChecked, so a change made by SetBits does
    // not reach AutomatRefresh; OnShow calls it itself.
    connect(chkWorkMode[AutomaticModeBit], &QCheckBox::clicked, this, [this] { AutomatRefresh(); });

    lblAgent = new QLabel(QStringLiteral("Признак агента (ФФД 1.05)"), this);
    lblAgent->setObjectName(QStringLiteral("lblAgent"));
    auto* agents = new QGridLayout;
    agents->setVerticalSpacing(2);
    agents->setHorizontalSpacing(16);
    agents->addWidget(lblAgent, 0, 0, 1, 4);
    // Boxes are appended in list order, but Bits reads a box's index as its bit, so AgentBits must
    // list bits from 0 up with no gaps. Four per row: bit 5 goes to row 2, column 1, under the
    // label in row 0.
    for (const TRegCodeBit& b : AgentBits()) {
        chkAgent.append(box(b.Text, QStringLiteral("chkAgent%1").arg(b.Bit), this));
        agents->addWidget(chkAgent.last(), 1 + b.Bit / 4, b.Bit % 4);
    }
    agents->setColumnStretch(4, 1);

    edtAutomatNumber = new QLineEdit(this);
    edtAutomatNumber->setObjectName(QStringLiteral("edtAutomatNumber"));
    edtAutomatNumber->setMaxLength(20);
    edtAutomatNumber->setFixedWidth(170);
    cbTimeZone = new QComboBox(this);
    cbTimeZone->setObjectName(QStringLiteral("cbTimeZone"));
    // Rows 0 to TimeZoneCount-1 are zones. The trailing empty row and index -1 both mean no zone,
    // and for either one Next writes nothing.
    for (int i = 0; i < TimeZoneCount; ++i)
        cbTimeZone->addItem(TimeZoneCaption(i));
    cbTimeZone->addItem(QString()); // NoTimeZoneRow: takes a choice back
    cbTimeZone->setCurrentIndex(-1);
    cbTimeZone->setToolTip(TimeZoneHint(-1));
    cbTimeZone->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The tooltip follows the chosen row, including -1, which AutomatRefresh sets.
    connect(cbTimeZone, &QComboBox::currentIndexChanged, this, [this](int row) { cbTimeZone->setToolTip(TimeZoneHint(row)); });

    lblReasonCode = new QLabel(QStringLiteral("Код причины перерегистрации:"), this);
    lblReasonCode->setObjectName(QStringLiteral("lblReasonCode"));
    cbReasonCode = new QComboBox(this);
    cbReasonCode->setObjectName(QStringLiteral("cbReasonCode"));
    // Row 0, 1 or 2 becomes reason code 2, 3 or 4 in Next, the codes RegistrationReasonText names.
    cbReasonCode->addItems({QStringLiteral("2. Замена ОФД"), QStringLiteral("3. Изменение реквизитов"), QStringLiteral("4. Изменение настроек ККТ")});
    cbReasonCode->setCurrentIndex(0);
    cbReasonCode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblReasonCodes = new QLabel(QStringLiteral("Расширенн. коды причин изменения сведений о ККТ (ФФД 1.2):"), this);
    lblReasonCodes->setObjectName(QStringLiteral("lblReasonCodes"));
    edtReasonCodes = new QLineEdit(QStringLiteral("0"), this);
    edtReasonCodes->setObjectName(QStringLiteral("edtReasonCodes"));
    edtReasonCodes->setMaxLength(20);
    edtReasonCodes->setFixedWidth(110);
    btnReasonCodes = new QPushButton(QStringLiteral("Выбрать коды..."), this);
    btnReasonCodes->setObjectName(QStringLiteral("btnReasonCodes"));
    // ChooseReasonCodes can raise an error, and here it runs from a click rather than from Next,
    // so it is wrapped in Guarded.
    connect(btnReasonCodes, &QPushButton::clicked, this, [this] { Guarded(this, [this] { ChooseReasonCodes(); }); });
    auto* lblNote = new QLabel(QStringLiteral("Укажите нужные параметры и нажмите \"Далее\""), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));

    auto* lblAutomat = new QLabel(QStringLiteral("Номер автомата:"), this);
    lblAutomat->setObjectName(QStringLiteral("lblAutomatNumber"));
    auto* lblTimeZone = new QLabel(QStringLiteral("Часовая зона:"), this);
    lblTimeZone->setObjectName(QStringLiteral("lblTimeZone"));
    auto* automat = new QHBoxLayout;
    automat->addWidget(lblAutomat);
    automat->addWidget(edtAutomatNumber);
    automat->addSpacing(20);
    automat->addWidget(lblTimeZone);
    automat->addWidget(cbTimeZone);
    automat->addStretch(1);
    auto* reason = new QHBoxLayout;
    reason->addWidget(lblReasonCode);
    reason->addWidget(cbReasonCode);
    reason->addStretch(1);
    auto* reasons = new QHBoxLayout;
    reasons->addWidget(lblReasonCodes);
    reasons->addWidget(edtReasonCodes);
    reasons->addWidget(btnReasonCodes);
    reasons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(5);
    layout->addWidget(gbTax);
    layout->addWidget(gbWorkMode);
    layout->addLayout(agents);
    layout->addSpacing(4);
    layout->addLayout(automat);
    layout->addLayout(reason);
    layout->addLayout(reasons);
    layout->addStretch(1);
    layout->addWidget(lblNote, 0, Qt::AlignHCenter);

    // One dialog for the whole run: it remembers nothing of its own between uses.
    FReasonCodes = new TfmReasonCodes(this);
}

// Bit i is set only when box i exists, is enabled and is ticked. For example, ticked enabled boxes
// 0 and 2 give 0b101 = 5. A disabled box contributes nothing even if it is ticked.
quint8 TfmWorkMode::Bits(const QVector<QCheckBox*>& boxes)
{
    quint8 bits = 0;
    for (int bit = 0; bit < boxes.size(); ++bit)
        if (boxes[bit] && boxes[bit]->isEnabled() && boxes[bit]->isChecked())
            bits |= quint8(1u << bit);
    return bits;
}

// Only boxes firstBit..lastBit are touched (clipped to the vector size); the others keep their
// state. For example, value 0x13 with range 0–3 ticks boxes 0 and 1, clears 2 and 3, and leaves 4
// as it was.
void TfmWorkMode::SetBits(const QVector<QCheckBox*>& boxes, int value, int firstBit, int lastBit)
{
    for (int bit = firstBit; bit <= lastBit && bit < boxes.size(); ++bit)
        if (boxes[bit])
            boxes[bit]->setChecked((value >> bit) & 1);
}

// This always drops the time-zone choice, so it must run before anything that sets cbTimeZone.
void TfmWorkMode::AutomatRefresh()
{
    cbTimeZone->setCurrentIndex(-1);
    SetFieldEnabled(edtAutomatNumber, chkWorkMode[AutomaticModeBit]->isChecked());
}

void TfmWorkMode::OnShow()
{
    const TRegParams& p = Controller().RegParams;
    AutomatRefresh();
    // Only code 4 (FFD 1.2) passes this test. For other codes the masked boxes are disabled, so
    // Bits drops their bits.
    const bool ffd12 = p.FFD > 3;
    for (int bit = 0; bit < 8; ++bit) {
        if (FFD12WorkModeBits & (1 << bit))
            chkWorkMode[bit]->setEnabled(ffd12);
        if (FFD12WorkModeExBits & (1 << bit))
            chkWorkModeEx[bit]->setEnabled(ffd12);
    }
    // The reason widgets take input only on a re-registration. Next also reads edtReasonCodes only
    // then.
    const bool rereg = !p.FirstTime;
    for (QWidget* w : std::initializer_list<QWidget*>{cbReasonCode, lblReasonCode, edtReasonCodes, lblReasonCodes, btnReasonCodes})
        w->setEnabled(rereg);
    // Agent boxes are enabled only for FFD 1.05, so Bits stores 0 agent bits for every other
    // format.
    lblAgent->setEnabled(p.FFD == FFD105);
    for (QCheckBox* c : chkAgent)
        c->setEnabled(p.FFD == FFD105);
    // Only a re-registration that keeps its FN names the old single reason.
    lblReasonCode->setVisible(!p.FirstTime && !p.NewFN);
    cbReasonCode->setVisible(!p.FirstTime && !p.NewFN);

    // 255 marks an unset record value, and its boxes start cleared.
    SetBits(chkTax, p.TaxSystem == 255 ? 0 : p.TaxSystem);
    SetBits(chkWorkMode, p.WorkMode == 255 ? 0 : p.WorkMode);
    // Extended bits 4–7 are loaded only for FFD 1.2; otherwise those boxes keep their state but
    // are disabled.
    if (p.WorkModeEx == 255) {
        SetBits(chkWorkModeEx, 0);
    } else {
        SetBits(chkWorkModeEx, p.WorkModeEx, 0, 3);
        if (ffd12)
            SetBits(chkWorkModeEx, p.WorkModeEx, 4, 7);
    }
    {
        TDisconnectGuard disconnect;
        // The device's agent bits are read only when the record has none (255).
        SetBits(chkAgent, p.Agent != 255 ? p.Agent : int(Driver().TryReadTableInt(18, 1, 16)));
        if (!p.FirstTime) {
            const bool model19 = IsModel19();
            if (p.OFDEnabled && !model19)
                edtAutomatNumber->setText(Driver().ReadTableStr(24, 1, 1).trimmed());
            if (!model19) {
                // On a re-registration that is not model 19, the device's extended bits overwrite
                // what the record loaded above.
                const int bits = int(Driver().TryReadTableInt(18, 1, 21));
                SetBits(chkWorkModeEx, bits, 0, 3);
                if (ffd12)
                    SetBits(chkWorkModeEx, bits, 4, 7);
            }
            // An FN that was never registered has no result: the boxes keep what they have.
            TDriver& d = Driver();
            // A zero result is the only case in which the device's work mode and tax type fill the
            // boxes, and only for record values still at 255.
            if (d.FNGetFiscalizationResult() == 0) {
                if (p.WorkMode == 255)
                    SetBits(chkWorkMode, d.WorkMode());
                if (p.TaxSystem == 255)
                    SetBits(chkTax, d.TaxType());
            }
        }
    }
    // Runs again because SetBits may have changed the automatic-mode box without a click. It also
    // enables the automat number field that was just filled.
    AutomatRefresh();
}

quint32 TfmWorkMode::ReasonCodes() const
{
    const QString text = edtReasonCodes->text().trimmed();
    // The field is blank, for example after the user cleared it.
    if (text.isEmpty())
        return 0;
    bool ok = false;
    // toUInt fails on a negative value, on text that is not a number, and on anything over
    // 4294967295, so each of these raises reasonCodesError.
    const uint value = text.toUInt(&ok);
    if (!ok)
        RaiseError(reasonCodesError());
    return value;
}

void TfmWorkMode::ChooseReasonCodes()
{
    const QString text = edtReasonCodes->text().trimmed();
    bool ok = true;
    // Any 64-bit number opens the dialog with its low 32 bits.
    const qint64 value = text.isEmpty() ? 0 : text.toLongLong(&ok);
    if (!ok)
        RaiseError(reasonCodesError());
    FReasonCodes->SetCode(quint32(value));
    if (FReasonCodes->exec() == QDialog::Accepted)
        edtReasonCodes->setText(QString::number(quint32(FReasonCodes->GetCode())));
}

bool TfmWorkMode::UsesOSU() const
{
    // All OSU bits lie inside the FFD 1.2 masks, and Bits ignores disabled boxes, so this is false
    // for every format before 1.2.
    return (Bits(chkWorkMode) & OSUWorkModeBits) || (Bits(chkWorkModeEx) & OSUWorkModeExBits);
}

void TfmWorkMode::Next()
{
    TController& c = Controller();
    TRegParams& p = c.RegParams;
    TDisconnectGuard disconnect;
    const quint8 tax = Bits(chkTax);
    if (tax == 0)
        RaiseError(QStringLiteral("Внимание!\nВыберите систему налогообложения"));
    // A registration gives no reasons: a locked field cannot hold the user up.
    const quint32 reasons = p.FirstTime ? 0 : ReasonCodes();
    // A re-registration under FFD 1.2 must give at least one extended reason.
    if (p.FFD == FFD12 && !p.FirstTime && reasons == 0)
        RaiseError(QStringLiteral("Внимание!\nНе выбран ни один из расширенных кодов\nпричин изменения сведений о ККТ.\n"
                                  "Если причины нет в списке, укажите \"32. Иные причины\""));
    if (UsesOSU()) {
        TDriver& d = Driver();
        // The first branch covers a device that rejects the query; the second covers a successful
        // answer of 255. ConfirmOrAbort lets the user go on or stop the step.
        const int rc = d.FNGetOSUSupportStatus();
        // Another failure leaves the status of an earlier answer: it decides nothing.
        if (rc == zelmor::D_NOTSUPPORTED || rc == zelmor::D_BADPARAM)
            ConfirmOrAbort(this, QStringLiteral("Внимание"), OSUFirmwareQuestion());
        else if (rc == 0 && d.FNOSUSupportStatus() == 255)
            ConfirmOrAbort(this, QStringLiteral("Внимание"), OSUNotSupportedQuestion());
        // Disconnects once the OSU query is done, before the time-zone write below.
        d.Disconnect();
    }
    // The device changes only once nothing can refuse the step any more.
    const int zone = cbTimeZone->currentIndex();
    // Row r writes r + 1; for example row 0 writes 1. The empty row and -1 write nothing.
    if (zone >= 0 && zone < TimeZoneCount)
        Driver().WriteTableNumber(17, 1, 66, zone + 1);
    // Bits runs again here, so only boxes enabled for this format and this kind of registration
    // are stored.
    p.WorkMode = Bits(chkWorkMode);
    p.WorkModeEx = Bits(chkWorkModeEx);
    p.TaxSystem = tax;
    p.AutomatNumber = edtAutomatNumber->text().trimmed();
    // Stored even when the combo is hidden. In that case row 0 gives 2.
    p.ReasonCode = cbReasonCode->currentIndex() + 2;
    p.Agent = Bits(chkAgent);
    p.ReasonCodesEx = reasons;
    c.GoOn(this);
}
