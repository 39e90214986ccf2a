/*
 * Implements the "КТ 2" page, which shows a marking code in a memo and sends it to the FN through
 * the driver. The memo displays the group separator character 1Dh as the six-character token
 * "<0x1D>". Each button on the right is wired through ConnectOperation: it sets driver properties
 * from the form, calls one FN marking or notification command, and prints the driver's result
 * properties into memResult. SendCode is the shared step that hands the memo text to the driver,
 * either as ASCII with tokens turned back into 1Dh or as hex. QuantityTlv builds the quantity tags
 * for measured statuses, and AddResultBlock prints the local and server check fields after a pass
 * or a check. UpdateState keeps field enablement in step with the planned status and the check
 * boxes. A whole-notification read fills the number and CRC fields that the confirm button later
 * sends.
 */
#include "pages/receipt/fnktn2.h"

#include "driver/binutils.h"
#include "driver/untdriver.h"
#include "pages/fn/notificationreader.h"
#include "pages/receipt/markingtexts.h"
#include "pages/receipt/receiptform.h"
#include "protocol/gs1.h"
#include "shell/operation.h"
#include "shell/resultmemo.h"
#include "shell/untutil.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace receiptform;

namespace {

// Uses the "brentatest" context, the same one the QT_TRANSLATE_NOOP markers in this file name, so
// the marked texts are found when looked up here.
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// keyPressEvent inserts this text for a typed separator. It has to be the same token that
// UnescapeGS turns back into 1Dh in SendCode, or a typed separator would reach the driver as six
// plain characters.
const QString GSText = QStringLiteral("<0x1D>");

// A marking code of shoes: product number, serial, key and an 88-character check code.
QString sampleCode()
{
    // Written in the ASCII form with separators already given as tokens, which matches the ASCII
    // radio button the constructor checks.
    return QStringLiteral("0104601234567893215aB&c!dEf%gHi<0x1D>91EE07<0x1D>92"
                          "QmFzZTY0Q2hlY2tDb2RlT2ZBTWFya2luZ0NvZGVGb3JUaGVUZXN0UGFnZTAxMjM0NTY3ODkwMTIzNDU2Nzg5QUJD");
}

} // namespace

// ---- the code memo ----

void TBarcodeMemo::keyPressEvent(QKeyEvent* e)
{
    const bool ctrlBracket = e->key() == Qt::Key_BracketRight && (e->modifiers() & Qt::ControlModifier);
    // Either the raw 1Dh character carried by the key event or Ctrl+] is replaced by the token, so
    // the control character itself never enters the document.
    if (e->text() == QString(QChar(0x1D)) || ctrlBracket) {
        textCursor().insertText(GSText); // the caret ends after it
        // Accepting and returning stops the base class from also handling the same key.
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TBarcodeMemo::insertFromMimeData(const QMimeData* source)
{
    // Only a text payload is rewritten, through EscapeGS, before insertion. Any other MIME content
    // falls through to the base handling unchanged.
    if (source && source->hasText()) {
        textCursor().insertText(EscapeGS(source->text()));
        // Keeps the caret, which now sits after the pasted text, scrolled into view.
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

// ---- the page ----

TfmFNKTN2::TfmFNKTN2(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFNKTN2"));
    setWindowTitle(tr_("КТ 2"));

    memBarcode = named(new TBarcodeMemo(this), "memBarcode");
    // The sample code fills the memo at start so the page has something to send at once.
    memBarcode->setPlainText(sampleCode());
    memBarcode->setToolTip(QStringLiteral("BarCode"));
    keepMemoLines(memBarcode, 3);
    rbASCII = named(new QRadioButton(tr_("Интерпретировать как ASCII"), this), "rbASCII");
    rbHEX = named(new QRadioButton(tr_("Интерпретировать как HEX"), this), "rbHEX");
    // ASCII is the default interpretation; the button group makes the two choices exclusive.
    rbASCII->setChecked(true);
    auto* group = new QButtonGroup(this);
    group->addButton(rbASCII);
    group->addButton(rbHEX);

    cbItemStatus = named(new QComboBox(this), "cbItemStatus");
    cbItemStatus->setToolTip(QStringLiteral("ItemStatus"));
    // The statuses are listed in code order, so the combo index plus one is the status sent; index
    // 1, for example, sends status 2.
    for (const char* s : {QT_TRANSLATE_NOOP("brentatest", "1. Штучный товар, реализован"),
                          QT_TRANSLATE_NOOP("brentatest", "2. Мерный товар, в стадии реализации"),
                          QT_TRANSLATE_NOOP("brentatest", "3. Штучный товар, возвращен"),
                          QT_TRANSLATE_NOOP("brentatest", "4. Часть товара, возвращена"),
                          QT_TRANSLATE_NOOP("brentatest", "5. Штучный товар, в стадии реализации"),
                          QT_TRANSLATE_NOOP("brentatest", "6. Мерный товар, реализован")})
        cbItemStatus->addItem(tr_(s));
    // No status is selected at start. The check button refuses index -1 with an error, and
    // UpdateState treats it as neither measured nor fractional, so the measure and quantity fields
    // start disabled.
    cbItemStatus->setCurrentIndex(-1);
    cbMeasureUnit = named(new QComboBox(this), "cbMeasureUnit");
    cbMeasureUnit->setToolTip(QStringLiteral("MeasureUnit"));
    addMeasureUnits(cbMeasureUnit);
    edtQuantity = edit(this, "edtQuantity", QStringLiteral("1"));
    chkDivisionalQuantity = named(new QCheckBox(this), "chkDivisionalQuantity");
    edtNumerator = edit(this, "edtNumerator", QStringLiteral("1"));
    edtDenominator = edit(this, "edtDenominator", QStringLiteral("1"));
    chkOSUSign = named(new QCheckBox(tr_("Признак ОСУ"), this), "chkOSUSign");
    chkOSUSign->setToolTip(QStringLiteral("MCOSUSign"));
    chkSeparateKT = named(new QCheckBox(tr_("Выделять КТ из КМ"), this), "chkSeparateKT");
    // Both confirmation fields start at 1 and are overwritten only by a complete
    // whole-notification read.
    edtNotificationNumber = edit(this, "edtNotificationNumber", QStringLiteral("1"), 0, QStringLiteral("NotificationNumber"));
    edtCheckSum = edit(this, "edtCheckSum", QStringLiteral("1"), 0, QStringLiteral("CheckSum"));
    memResult = CreateResultMemo(this, QStringLiteral("memResult"));

    // Left: the code and its check parameters, the result below.
    auto* codeLabels = new QVBoxLayout;
    codeLabels->setSpacing(0);
    codeLabels->addWidget(new QLabel(tr_("Код товара"), this));
    auto* hint = new QLabel(tr_("Данные штрихкода. Символ 0x1D следует записать как <0x1D>. При вставке в поле ввода заменяется "
                                "автоматически"),
                            this);
    hint->setWordWrap(true);
    codeLabels->addWidget(hint);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(rbASCII);
    kinds->addWidget(rbHEX);
    kinds->addStretch(1);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    addRow(grid, 0, tr_("Планируемый статус:"), cbItemStatus);
    addRow(grid, 1, tr_("Мера количества:"), cbMeasureUnit);
    addRow(grid, 2, tr_("Количество:"), edtQuantity);
    addRow(grid, 3, tr_("Дробное кол-во (ФФД 1.2):"), chkDivisionalQuantity);
    // The trailing 2 places these pairs in columns 2 and 3, beside the status and measure rows
    // that occupy columns 0 and 1.
    addRow(grid, 0, tr_("Числитель:"), edtNumerator, 2);
    addRow(grid, 1, tr_("Знаменатель:"), edtDenominator, 2);
    // Both check boxes span columns 2 and 3, under the fraction fields.
    grid->addWidget(chkOSUSign, 2, 2, 1, 2);
    grid->addWidget(chkSeparateKT, 3, 2, 1, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(codeLabels);
    left->addWidget(memBarcode);
    left->addLayout(kinds);
    left->addLayout(grid);
    // The result memo's stretch of 1 gives it the left column's spare height.
    left->addWidget(memResult, 1);

    // Right: the buttons.
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    // Creates a named button with its hint and connects its body through ConnectOperation. Buttons
    // stack in the right column in the order op is called, so that call order is the on-screen
    // order.
    const auto op = [this, buttons](const char* name, const char* caption, const char* hint, std::function<void()> body) {
        QPushButton* b = button(this, name, tr_(caption), QString::fromLatin1(hint));
        ConnectOperation(b, this, std::move(body));
        buttons->addWidget(b);
    };
    op("btnFNSendItemBarcode", QT_TRANSLATE_NOOP("brentatest", "Передать и распознать КТ"), "FNSendItemBarcode", [this] {
        TDriver& D = Driver();
        memResult->clear();
        // Every property FNSendItemBarcode reads, the OSU sign and the code, is set before the
        // call.
        D.setMCOSUSign(chkOSUSign->isChecked());
        SendCode();
        // With both the OSU sign and separation on, the code just stored by SendCode is replaced
        // by what GetGTIN extracts from it. An empty extraction leaves the full code in place.
        if (chkOSUSign->isChecked() && chkSeparateKT->isChecked()) {
            const QString gtin = GetGTIN(D.BarCode());
            if (!gtin.isEmpty())
                D.setBarCode(gtin);
        }
        // A nonzero result leaves memResult empty; nothing below reads the driver.
        if (D.FNSendItemBarcode() != 0)
            return;
        memResult->setPlainText(tr_("Распознанный тип КТ: ") + MarkingTypeToStr(D.MarkingType(), D.MarkingTypeEx()));
        // A local result of -1 skips the detail block. Any other value prints the local and server
        // fields under this button's reason label.
        if (D.CheckItemLocalResult() != -1)
            AddResultBlock(tr_("Причина ошибки               : "));
    });
    op("btnFNCheckItemBarcode", QT_TRANSLATE_NOOP("brentatest", "Проверить код маркировки"), "FNCheckItemBarcode", [this] {
        TDriver& D = Driver();
        memResult->clear();
        // "No item" has no planned status to send: the FN would refuse status 0 anyway.
        if (cbItemStatus->currentIndex() < 0)
            throw std::runtime_error(tr_("Не выбран планируемый статус товара").toStdString());
        // Index 0..5 becomes status 1..6; the index has already been checked to be non-negative.
        D.setItemStatus(cbItemStatus->currentIndex() + 1);
        // QuantityTlv runs first and uses the driver's TLVDataHex property as scratch space for
        // each tag it builds. Only its concatenated result is stored back, and that result is
        // empty for statuses other than 2 and 4.
        D.setTLVDataHex(QuantityTlv());
        D.setMCCheckWithOSU(chkOSUSign->isChecked());
        SendCode();
        Check(D.FNCheckItemBarcode());
        if (D.CheckItemLocalResult() != -1)
            AddResultBlock(tr_("Причина ошибки             : "));
    });
    // Shared body for accept and decline: it calls the given driver method, then prints the stored
    // check status as a number and as text.
    const auto acceptOrDecline = [this](int (TDriver::*call)()) {
        TDriver& D = Driver();
        memResult->clear();
        Check((D.*call)());
        Add(tr_("Сохраненный результат проверки КМ: ") + QString::number(D.KMServerCheckingStatus()));
        Add(KMServerCheckingStatusToStr(D.KMServerCheckingStatus()));
    };
    op("btnFNAcceptMakringCode", QT_TRANSLATE_NOOP("brentatest", "Принять КМ"), "FNAcceptMakringCode",
       [acceptOrDecline] { acceptOrDecline(&TDriver::FNAcceptMakringCode); });
    op("btnFNDeclineMarkingCode", QT_TRANSLATE_NOOP("brentatest", "Отвергнуть КМ"), "FNDeclineMarkingCode",
       [acceptOrDecline] { acceptOrDecline(&TDriver::FNDeclineMarkingCode); });
    op("btnFNMarkingClearBuffer", QT_TRANSLATE_NOOP("brentatest", "Очистить рез-ты проверок КМ"), "FNMarkingClearBuffer",
       [this] { Check(Driver().FNMarkingClearBuffer()); });
    op("btnFNGetMarkingCodeWorkStatus", QT_TRANSLATE_NOOP("brentatest", "Запрос статуса по работе с КМ"), "FNGetMarkingCodeWorkStatus", [this] {
        TDriver& D = Driver();
        memResult->clear();
        Check(D.FNGetMarkingCodeWorkStatus());
        Add(tr_("Состояние проверки КМ               : ") + QString::number(D.MCCheckStatus()) + QStringLiteral(", ")
            + MCCheckStatusToStr(D.MCCheckStatus()));
        Add(tr_("Сост. по форм. уведомления          : ") + QString::number(D.MCNotificationStatus()) + QStringLiteral(", ")
            + MCNotificationStatusToStr(D.MCNotificationStatus()));
        Add(tr_("Флаги разрешения команд работы с КМ : ") + QString::number(D.MCCommandFlags()));
        Add(tr_("Кол-во сохр. результатов проверки КМ: ") + QString::number(D.MCCheckResultSavedCount()));
        Add(tr_("Кол-во КМ, вкл. в уведомление о реализации: ") + QString::number(D.MCRealizationCount()));
        Add(tr_("Заполнение области хранения уведомлений   : ") + QString::number(D.MCStorageSize()) + QStringLiteral(", ")
            + MCStorageSizeToStr(D.MCStorageSize()));
        Add(tr_("Количество уведомлений в очереди: ") + QString::number(D.MessageCount()));
    });
    op("btnFNGetKMServerExchangeStatus", QT_TRANSLATE_NOOP("brentatest", "Получить сост. передачи увед."), "FNGetKMServerExchangeStatus",
       [this] {
           TDriver& D = Driver();
           memResult->clear();
           Check(D.FNGetKMServerExchangeStatus());
           // The exchange-status lines come from the shared helper, one memo line each.
           for (const QString& line : KMServerExchangeStatusLines(D))
               Add(line);
       });
    op("btnFNBeginReadNotifications", QT_TRANSLATE_NOOP("brentatest", "Начать чтение уведомлений"), "FNBeginReadNotifications", [this] {
        TDriver& D = Driver();
        memResult->clear();
        Check(D.FNBeginReadNotifications());
        Add(tr_("Количество уведомлений    : ") + QString::number(D.NotificationCount()));
        Add(tr_("Номер первого уведомления : ") + QString::number(D.NotificationNumber()));
        Add(tr_("Размер первого уведомления: ") + QString::number(D.NotificationSize()));
    });
    op("btnFNReadNotificationBlock", QT_TRANSLATE_NOOP("brentatest", "Прочитать блок уведомления"), "FNReadNotificationBlock", [this] {
        TDriver& D = Driver();
        memResult->clear();
        Check(D.FNReadNotificationBlock());
        Add(tr_("Номер текущего уведомления   : ") + QString::number(D.NotificationNumber()));
        Add(tr_("Смещение текущего уведомления: ") + QString::number(D.DataOffset()));
        Add(tr_("Размер текущего уведомления  : ") + QString::number(D.NotificationSize()));
        Add(tr_("Блок данных                  : "));
        Add(BinUtils::StrToHex(D.DataBlock()));
    });
    // Unlike the block button, a complete read here also fills the № and CRC fields that the
    // confirm button sends.
    op("btnReadNotification", QT_TRANSLATE_NOOP("brentatest", "Прочитать уведомление"), "FNReadNotificationBlock",
       [this] { ReadWholeNotification(); });
    op("btnFNConfirmNotificationRead", QT_TRANSLATE_NOOP("brentatest", "Подтвердить выгрузку"), "FNConfirmNotificationRead", [this] {
        TDriver& D = Driver();
        // Sends whatever the two fields hold, whether typed in or left there by
        // ReadWholeNotification.
        D.setNotificationNumber(StrToInt(edtNotificationNumber->text()));
        D.setCheckSum(StrToInt(edtCheckSum->text()));
        Check(D.FNConfirmNotificationRead());
    });
    auto* confirmRow = new QHBoxLayout;
    confirmRow->addWidget(new QLabel(tr_("№"), this));
    confirmRow->addWidget(edtNotificationNumber, 1);
    confirmRow->addWidget(new QLabel(tr_("CRC"), this));
    confirmRow->addWidget(edtCheckSum, 1);
    buttons->addLayout(confirmRow);
    auto* note = new QLabel(tr_("Выгрузка уведомлений на закладке \"Архив ФН\""), this);
    note->setWordWrap(true);
    buttons->addWidget(note);
    buttons->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(buttons);
    setBody(this, top);

    // The divisional box uses clicked, which fires only on user action. UpdateState's own
    // setChecked(true) therefore does not re-enter it.
    connect(cbItemStatus, &QComboBox::currentIndexChanged, this, [this] { UpdateState(); });
    connect(chkDivisionalQuantity, &QCheckBox::clicked, this, [this] { UpdateState(); });
    connect(chkOSUSign, &QCheckBox::toggled, this, [this] { UpdateState(); });
    UpdateState();
}

void TfmFNKTN2::UpdatePage() { UpdateState(); }

void TfmFNKTN2::showEvent(QShowEvent* e)
{
    TPage::showEvent(e);
    // Refreshed on every show so the enabled states match the current selections.
    UpdateState();
}

void TfmFNKTN2::UpdateState()
{
    // Worked case: index 4 (status 5) checks and locks the fractional box, disables the measure
    // and quantity fields, and enables numerator and denominator. With index 0 and the box
    // checked, all four fields stay disabled.
    const int i = cbItemStatus->currentIndex();
    const bool measured = i == 1 || i == 3;
    if (i == 4)
        chkDivisionalQuantity->setChecked(true);
    // After leaving index 4 the box becomes editable again but stays checked.
    chkDivisionalQuantity->setEnabled(i != 4);
    const bool fractional = chkDivisionalQuantity->isChecked();
    cbMeasureUnit->setEnabled(measured);
    edtQuantity->setEnabled(measured && !fractional);
    const bool fraction = fractional && (i == 1 || i == 3 || i == 4 || i == 5);
    edtNumerator->setEnabled(fraction);
    edtDenominator->setEnabled(fraction);
    // Separation needs the OSU sign. Unchecking it while disabled means the send button's test
    // finds it off.
    chkSeparateKT->setEnabled(chkOSUSign->isChecked());
    if (!chkSeparateKT->isEnabled())
        chkSeparateKT->setChecked(false);
}

void TfmFNKTN2::Add(const QString& Text)
{
    // Multi-line texts are split on CRLF into separate memo lines; text without CRLF is appended
    // as a single line.
    for (const QString& line : Text.split(QStringLiteral("\r\n")))
        memResult->appendPlainText(line);
}

void TfmFNKTN2::SendCode()
{
    TDriver& D = Driver();
    // Line breaks are removed so a code wrapped across memo lines is sent as one string; other
    // whitespace is kept.
    const QString text = memBarcode->toPlainText().remove(u'\r').remove(u'\n');
    // In HEX mode the text goes to the driver as typed, and tokens are not unescaped.
    if (rbHEX->isChecked())
        D.setBarcodeHex(text);
    else
        D.setBarCode(UnescapeGS(text));
}

QString TfmFNKTN2::QuantityTlv()
{
    // With no status selected, the index of -1 becomes 0 and falls into the empty return.
    const int status = cbItemStatus->currentIndex() + 1;
    if (status != 2 && status != 4)
        return {};
    TDriver& D = Driver();
    const bool fractional = chkDivisionalQuantity->isChecked();
    // Converted before any call: a wrong number stops here.
    const double quantity = fractional ? 1.0 : StrToFloat(edtQuantity->text());
    QString tlv;
    // Each tag follows the same sequence: set number, type and value, call GetTagAsTLV, then
    // append TLVDataHex. The order is 2108, then 1023, then 1291 only when fractional.
    D.setTagNumber(2108);
    D.setTagType(0);
    D.setTagValueInt(cbMeasureUnit->currentData().toInt());
    Check(D.GetTagAsTLV());
    tlv += D.TLVDataHex();
    D.setTagNumber(1023);
    D.setTagType(11);
    D.setTagValueFVLND(quantity);
    Check(D.GetTagAsTLV());
    tlv += D.TLVDataHex();
    if (fractional) {
        D.setTagNumber(1291);
        D.setTagType(8);
        // Opens composite tag 1291; FNAddTag then adds 1293 and 1294 into it.
        D.FNBeginSTLVTag();
        D.setTagNumber(1293);
        D.setTagType(3);
        D.setTagValueVLN(edtNumerator->text());
        D.FNAddTag();
        D.setTagNumber(1294);
        D.setTagType(3);
        D.setTagValueVLN(edtDenominator->text());
        D.FNAddTag();
        // Number and type are reset to 1291 and 8 because the inner tags overwrote them, and
        // GetTagAsTLV encodes whatever tag is current.
        D.setTagNumber(1291);
        D.setTagType(8);
        Check(D.GetTagAsTLV());
        tlv += D.TLVDataHex();
    }
    return tlv;
}

void TfmFNKTN2::AddResultBlock(const QString& ReasonLabel)
{
    TDriver& D = Driver();
    Add(tr_("Статус локальной проверки    : ") + QString::number(D.CheckItemLocalResult()));
    Add(CheckItemLocalResultToStr(D.CheckItemLocalResult()));
    Add(tr_("Результат локальной проверки : ") + QString::number(D.CheckItemLocalError()) + QStringLiteral(", ")
        + CheckItemLocalErrorToStr(D.CheckItemLocalError()));
    Add(tr_("Распознанный тип КМ          : ") + QString::number(D.MarkingType2()) + QStringLiteral(", ")
        + MarkingTypeToStr2(D.MarkingType2()));
    // A server code of -1 stops after the local fields. Code 0 adds the check status and the
    // server's TLV, code 32 adds the reason under the caller's label, and any other code prints
    // only its own line.
    const int server = D.KMServerErrorCode();
    if (server == -1)
        return;
    Add(tr_("Код ответа ФН на команду онлайн-проверки: ") + QString::number(server) + QStringLiteral(", ") + KMServerErrorCodeToStr(server));
    if (server == 0) {
        Add(tr_("Результат проверки КМ        : ") + QString::number(D.KMServerCheckingStatus()));
        Add(KMServerCheckingStatusToStr(D.KMServerCheckingStatus()));
        Add(tr_("Реквизиты ответа сервера     : ") + D.TLVDataHex());
    } else if (server == 32) {
        Add(ReasonLabel + QString::number(D.KMServerCheckingStatus()) + QStringLiteral(", ") + ReasonErrorToStr(D.KMServerCheckingStatus()));
    }
}

void TfmFNKTN2::ReadWholeNotification()
{
    memResult->clear();
    TNotificationRead r;
    Check(ReadNotification(Driver(), r));
    if (r.outcome != TNotificationRead::Complete) {
        // Nothing whole was read: the number and checksum to confirm stay as they were.
        Add(NotificationReadText(r));
        return;
    }
    // A complete read prints the number, CRC and data as hex, then copies the number and CRC into
    // the confirmation fields.
    Add(tr_("Уведомление: ") + QString::number(r.number));
    Add(tr_("CRC: ") + QString::number(r.crc));
    Add(tr_("Данные:"));
    Add(BinUtils::StrToHex(r.data));
    edtNotificationNumber->setText(QString::number(r.number));
    edtCheckSum->setText(QString::number(r.crc));
}
