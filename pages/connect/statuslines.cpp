/*
 * Writes the register's status texts into a MemoWriter for two pages, the status page and the full
 * status page, which share one code path and differ by TKind. Each request method passes one
 * driver query's result to the supplied check callback, then writes lines from the driver's
 * properties. Model parameters read along the way add or drop lines: the FN parameter drops the
 * fiscal-memory and EKLZ lines, the cash-core parameter adds its flags, and the SKNO parameter
 * adds the SKNO bits. SetupWriter sets the memo's widths for each kind.
 */
#include "pages/connect/statuslines.h"
#include "driver/untdriver.h"
#include "pages/print/printertypes.h"
#include "shell/datetimetext.h"
#include "shell/format.h"
#include "shell/untutil.h"

#include <QCoreApplication>

namespace {

// A local translation helper in the "brentatest" context, the same context the QT_TRANSLATE_NOOP
// marks below use, so the bit names are looked up where they were marked.
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// Model parameters behind the branches.
constexpr int ParamCashCore = 28;
constexpr int ParamModelID = 32;
constexpr int ParamLastPrintResult = 50;
constexpr int ParamSKNO = 57;
constexpr int ParamFN = 71;
constexpr int KeysModelID = 254;

// Indexed by bit number of SKNOStatus: entry 0 names bit 0, so these twelve names cover bits 0 to
// 11, and higher bits get no line.
const char* const SKNOBits[] = {
    QT_TRANSLATE_NOOP("brentatest", "Занят"),
    QT_TRANSLATE_NOOP("brentatest", "СКЗИ"),
    QT_TRANSLATE_NOOP("brentatest", "Соединение с сервером"),
    QT_TRANSLATE_NOOP("brentatest", "Запрет обслуживания по окончанию сертификата СКЗИ"),
    QT_TRANSLATE_NOOP("brentatest", "Запрет обслуживания по не переданным суточным (сменным) отчетам (Z-отчетам)"),
    QT_TRANSLATE_NOOP("brentatest", "Запрет обслуживания по переполнению памяти СКНО"),
    QT_TRANSLATE_NOOP("brentatest", "Идентификация прошла успешно"),
    QT_TRANSLATE_NOOP("brentatest", "Смена открыта"),
    QT_TRANSLATE_NOOP("brentatest", "Не завершена процедура по переданному документу"),
    QT_TRANSLATE_NOOP("brentatest", "Наличие в памяти СКНО не переданных документов"),
    QT_TRANSLATE_NOOP("brentatest", "Превышен максимальный размер электронного кассового документа"),
    QT_TRANSLATE_NOOP("brentatest", "СКНО исправно"),
};

} // namespace

QString StatusKeysResultText(int ResultCode, int Status)
{
    switch (ResultCode) {
    case 0:
        // The count of updated keys sits above the two low bits, which StatusKeysStatusText reads
        // as flags. For example, status 13 (binary 1101) gives 3 keys.
        return Format(tr_("ОБНОВЛЕНО КЛЮЧЕЙ: %d, ОШИБОК НЕТ"), {quint32(Status) >> 2});
    // Codes 254 and 255 have their own texts; every other nonzero code goes to
    // GetFNErrorDescription.
    case 254:
        return tr_("Обновление не производилось, потому что не требуется");
    case 255:
        return tr_("Нет связи с сервером АС ОКП");
    default:
        return GetFNErrorDescription(ResultCode);
    }
}

QString StatusKeysStatusText(int Status)
{
    // Bit 1 is tested before bit 0, so with both set (status 3) only the urgent text is given.
    // With neither set the result is an empty string.
    if (TestBit(Status, 1))
        return tr_("Требуется срочное обновление");
    if (TestBit(Status, 0))
        return tr_("Требуется обновление");
    return {};
}

// Numbers 0 to 3 have names; any other number, negatives included, reads as an unknown type.
QString InterfaceName(int PortNumber)
{
    switch (PortNumber) {
    case 0: return tr_("RS-232");
    case 1: return tr_("USB vCOM");
    case 2: return tr_("TCP сокет (RNDIS, Ethernet, WI-FI, ppp)");
    case 3: return tr_("I2C (Основная плата)");
    default: return tr_("неизвестный тип");
    }
}

TStatusWriter::TStatusWriter(MemoWriter& Memo, TDriver& Driver, TKind Kind, std::function<void(int)> Check)
    : FMemo(Memo), FDriver(Driver), FKind(Kind), FCheck(std::move(Check))
{
}

void TStatusWriter::SetupWriter(MemoWriter& Memo, TKind Kind)
{
    // The full status uses 52-wide separators and 24-wide names; the status page uses 40 and 26.
    // Boolean lines are 33 wide on both.
    const bool full = Kind == TKind::FullStatus;
    Memo.SeparatorWidth = full ? 52 : 40;
    Memo.LineWidth = full ? 24 : 26;
    Memo.BoolWidth = 33;
}

void TStatusWriter::Line(const QString& Name, const QString& Value) { FMemo.AddLine(Name, Value); }
void TStatusWriter::Bool(const QString& Name, bool Value) { FMemo.AddBool(Name, Value); }
void TStatusWriter::Separator() { FMemo.AddSeparator(); }
// The leading empty line keeps consecutive blocks apart in the memo.
void AddTitleBlock(MemoWriter& Memo, const QString& Heading)
{
    Memo.AddDirect(QString());
    Memo.AddSeparator();
    Memo.AddDirect(Heading);
    Memo.AddSeparator();
}

void TStatusWriter::Heading(const QString& Text) { FMemo.AddDirect(Text); }
void TStatusWriter::Title(const QString& Text) { AddTitleBlock(FMemo, Text); }

namespace {

// A model parameter read through the page's check, so a failure ends the request like any call.
QVariant ParamValue(TDriver& d, const std::function<void(int)>& check, int Number)
{
    // The number must be set before the read, because ReadModelParamValue reads whichever number
    // is set. The result goes through check before the value is taken.
    d.setModelParamNumber(Number);
    check(d.ReadModelParamValue());
    return d.ModelParamValue();
}

bool BoolParam(TDriver& d, const std::function<void(int)>& check, int Number)
{
    // Only a value that compares equal to QVariant(true) counts as set.
    return ParamValue(d, check, Number) == QVariant(true);
}

QString Num(qint64 v) { return QString::number(v); }

} // namespace

void TStatusWriter::LongStatus()
{
    TDriver& d = FDriver;
    // The full status reads the cash-core parameter here, right after its requests, and reuses the
    // value further on; the status page reads it later instead.
    bool param28 = false;
    if (Full()) {
        // The full status asks for device metrics before the status, and both results pass through
        // the check before any line is written.
        FCheck(d.GetDeviceMetrics());
        FCheck(d.GetECRStatus());
        param28 = BoolParam(d, FCheck, ParamCashCore);
    } else {
        FCheck(d.GetECRStatus());
    }

    Title(tr_(" Запрос состояния:"));
    Heading(tr_(" Режим: "));
    // The pages format the mode differently: the full page uses one leading blank and %s, the
    // status page two leading blanks and %S.
    if (Full())
        Heading(u' ' + Format(QStringLiteral("%d, %s"), {d.ECRMode(), d.ECRModeDescription()}));
    else
        Heading(Format(QStringLiteral("  %d, %S"), {d.ECRMode(), d.ECRModeDescription()}));
    Separator();
    Line(tr_("Версия ПО"), d.ECRSoftVersion());
    Line(tr_("Сборка ПО"), Num(d.ECRBuild()));
    Line(tr_("Дата ПО"), DateText(d.ECRSoftDate()));

    // This parameter is read after the software lines, so those three lines are already written if
    // the read fails.
    const bool capFN = BoolParam(d, FCheck, ParamFN);
    if (!capFN) {
        Separator();
        Line(tr_("Версия ПО ФП"), d.FMSoftVersion());
        Line(tr_("Сборка ПО ФП"), Num(d.FMBuild()));
        Line(tr_("Дата ПО ФП"), DateText(d.FMSoftDate()));
    }

    Separator();
    Line(tr_("Подрежим"), Format(QStringLiteral("%d, %s"), {d.ECRAdvancedMode(), d.ECRAdvancedModeDescription()}));
    Line(tr_("Статус режима"), Num(d.ECRModeStatus()));
    Line(tr_("Номер ККМ в зале"), Num(d.LogicalNumber()));
    Line(tr_("Номер документа"), Num(d.OpenDocumentNumber()));
    // Only the status page adds the interface name, giving for example "2, TCP сокет ..." for
    // PortNumber 2.
    if (Full())
        Line(tr_("Интерфейс подключения"), Num(d.PortNumber()));
    else
        Line(tr_("Интерфейс подключения"), Num(d.PortNumber()) + QStringLiteral(", ") + InterfaceName(d.PortNumber()));
    if (!capFN) {
        Line(tr_("Количество фискализаций"), Num(d.RegistrationNumber()));
        Line(tr_("Осталось фискализаций"), Num(d.FreeRegistration()));
    }
    Line(tr_("Последняя закрытая смена"), Num(d.SessionNumber()));
    if (!capFN)
        Line(tr_("Свободных записей в ФП"), Num(d.FreeRecordInFM()));
    Line(tr_("Дата"), DateText(d.Date()));
    Line(tr_("Время"), TimeText(d.Time()));
    // The serial number always appears on the status page, and on the full page only without FN
    // capability.
    if (!Full() || !capFN)
        Line(tr_("Заводской номер"), GetSerialNumber(d.SerialNumber()));
    Line(tr_("ИНН"), GetINN(d.INN()));

    // FlagsBlock opens with its own separator. On the full page the separator written after it
    // leads into the FM block, which skips its own leading separator there.
    FlagsBlock(capFN);
    if (Full())
        Separator();
    FMBlock(capFN, param28);

    // The status page reads the cash-core parameter only here, after the FM block has been
    // written.
    const bool cashCore = Full() ? param28 : BoolParam(d, FCheck, ParamCashCore);
    if (cashCore) {
        Separator();
        Bool(tr_("Режим АСПД"), d.IsASPDMode());
        if (!Full())
            Bool(tr_("Блокировка ККТ по неверному паролю НИ"), d.IsBlockedByWrongTaxPassword());
        if (!capFN) {
            Bool(tr_("Повреждены 3 или более записей"), d.IsCorruptedFMRecords());
            Bool(tr_("Повреждена запись фискализации"), d.IsCorruptedFiscalizationInfo());
            if (!Full())
                Line(tr_("Тип последней записи ФП"),
                     d.LastFMRecordType() == 0 ? tr_("Фиск./активиз. ЭКЛЗ") : tr_("Сменный итог"));
        }
    }
    // The full status ends here; the SKNO lines below belong to the status page only.
    if (Full())
        return;

    Separator();
    if (BoolParam(d, FCheck, ParamSKNO)) {
        const int status = d.SKNOStatus();
        // The status is shown with a %.4x field, at least four hex digits, followed by one line
        // per named bit with GetBitStr's text.
        FMemo.AddDirect(Format(tr_("Статус СКНО:") + QStringLiteral(" %.4xh"), {status}));
        for (int bit = 0; bit < int(std::size(SKNOBits)); ++bit)
            FMemo.AddDirect(tr_(SKNOBits[bit]) + QStringLiteral(": ") + GetBitStr(status, bit));
    }
}

void TStatusWriter::FMBlock(bool CapFN, bool Param28)
{
    // With FN capability nothing of this block is written, not even its separator.
    if (CapFN)
        return;
    TDriver& d = FDriver;
    // On the full status the separator after the flags block leads in.
    if (!Full())
        Separator();
    // The same value is shown twice, as hex with at least two digits and as decimal: flags 10 give
    // "0ah, 10".
    Line(tr_("Флаги ФП"), Format(QStringLiteral("%.2xh, %d"), {d.FMFlags(), d.FMFlags()}));
    // The extra flags appear only on the full page, and only when the cash-core parameter was read
    // as true.
    if (Full() && Param28)
        Line(tr_("Доп. Флаги ФП"), Format(QStringLiteral("%.2xh, %d"), {d.FMFlagsEx(), d.FMFlagsEx()}));
    Separator();
    Bool(tr_("24 часа в ФП кончились"), d.IsFM24HoursOver());
    Bool(tr_("Смена в ФП открыта"), d.IsFMSessionOpen());
    Bool(tr_("Последняя запись в ФП повреждена"), d.IsLastFMRecordCorrupted());
    // Both pages: a low battery is not one charged above 80 %.
    Bool(tr_("Батарея ФП заряжена более 80 %"), !d.IsBatteryLow());
    Bool(tr_("Переполнение ФП"), d.FMOverflow());
    Bool(tr_("ФП2 есть"), d.FM2IsPresent());
    Bool(tr_("ФП1 есть"), d.FM1IsPresent());
}

void TStatusWriter::FlagsBlock(bool CapFN)
{
    TDriver& d = FDriver;
    Separator();
    // The flags are shown as hex of at least four digits, then as decimal.
    Line(tr_("Флаги") + u' ' + tr_("кассовой техники"), Format(QStringLiteral("%.4xh, %d"), {d.ECRFlags(), d.ECRFlags()}));
    Separator();
    Bool(tr_("Увеличенная точность количества"), d.QuantityPointPosition());
    Bool(tr_("Бумага на выходе из накопителя"), d.PresenterOut());
    Bool(tr_("Бумага на входе в накопитель"), d.PresenterIn());
    // The EKLZ lines are dropped when the register has FN capability.
    if (!CapFN)
        Bool(tr_("ЭКЛЗ почти заполнена"), d.IsEKLZOverflow());
    Bool(tr_("Денежный ящик открыт"), d.IsDrawerOpen());
    Bool(tr_("Крышка корпуса поднята"), d.LidPositionSensor());
    Bool(tr_("Рычаг термоголовки чека опущен"), d.ReceiptRibbonLever());
    Bool(tr_("Рычаг термоголовки журнала опущен"), d.JournalRibbonLever());
    Bool(tr_("Оптический датчик чека"), d.ReceiptRibbonOpticalSensor());
    Bool(tr_("Оптический датчик журнала"), d.JournalRibbonOpticalSensor());
    if (!CapFN)
        Bool(tr_("ЭКЛЗ есть"), d.EKLZIsPresent());
    Bool(tr_("2 знака после запятой в цене"), d.PointPosition());
    Bool(tr_("Нижний датчик ПД"), d.SlipDocumentIsPresent());
    Bool(tr_("Верхний датчик ПД"), d.SlipDocumentIsMoving());
    Bool(tr_("Рулон чековой ленты"), d.ReceiptRibbonIsPresent());
    Bool(tr_("Рулон контрольной ленты"), d.JournalRibbonIsPresent());
}

void TStatusWriter::ShortStatus()
{
    TDriver& d = FDriver;
    // A single short request: every later value comes from its properties, apart from the model
    // parameter reads.
    FCheck(d.GetShortECRStatus());

    Title(tr_(" Краткий запрос состояния:"));
    Heading(tr_(" Режим: "));
    Heading(Format(QStringLiteral(" %d, %s"), {d.ECRMode(), d.ECRModeDescription()}));
    Separator();
    Line(tr_("Подрежим"), Format(QStringLiteral("%d, %s"), {d.ECRAdvancedMode(), d.ECRAdvancedModeDescription()}));
    Line(tr_("Статус режима"), Num(d.ECRModeStatus()));
    Line(tr_("Количество операций в чеке"), Num(d.QuantityOfOperations()));
    // The full page uses QString::number's default format of up to six significant digits; the
    // status page fixes two decimals, so 3.1 becomes "3.10".
    if (Full()) {
        Line(tr_("Напряжение батареи, В"), QString::number(d.BatteryVoltage()));
        Line(tr_("Напряжение источника, В"), QString::number(d.PowerSourceVoltage()));
    } else {
        Line(tr_("Напряжение батареи, В"), Format(QStringLiteral("%.2f"), {d.BatteryVoltage()}));
        Line(tr_("Напряжение источника, В"), Format(QStringLiteral("%.2f"), {d.PowerSourceVoltage()}));
        Line(tr_("Предыдущий режим ККТ"), Num(d.PreviousECRMode()));
        Line(tr_("Температура ТПГ"), Num(d.PrinterHeadTemperature()));
        // The status properties stay as the request left them: parameter reads do not touch them.
        if (ParamValue(d, FCheck, ParamModelID).toInt() == KeysModelID) {
            // Only model KeysModelID writes key-update lines. The key count repeats the shift by
            // two used in StatusKeysResultText.
            const int result = d.UpdateKeysResultCode();
            const int status = d.UpdateKeysStatus();
            Line(tr_("Код ошибки при обновлении ключей"), Num(result) + QStringLiteral(", ") + StatusKeysResultText(result, status));
            Line(tr_("Статус обновления ключей"), Num(status) + QStringLiteral(", ") + StatusKeysStatusText(status));
            Line(tr_("Кол-во обновленных ключей"), Num(quint32(status) >> 2));
        }
        // The last print result is written only when that model parameter reads as true.
        if (BoolParam(d, FCheck, ParamLastPrintResult))
            Line(tr_("Результат последней печати"), Num(d.LastPrintResult()));
    }
    // The FN capability is read last here. On the full page without it, the FM and EKLZ error
    // codes follow.
    const bool capFN = BoolParam(d, FCheck, ParamFN);
    if (Full() && !capFN) {
        Line(tr_("Ошибка ФП"), Num(d.FMResultCode()));
        Line(tr_("Ошибка ЭКЛЗ"), Num(d.EKLZResultCode()));
    }
    FlagsBlock(capFN);
    Separator();
}

void TStatusWriter::DeviceMetrics()
{
    TDriver& d = FDriver;
    FCheck(d.GetDeviceMetrics());
    Title(tr_(" Параметры принтера:"));
    // The code page number is always shown; the status page adds its text after a comma.
    QString codePage = Num(d.UCodePage());
    if (!Full())
        codePage += QStringLiteral(", ") + d.UCodePageText();
    Heading(tr_(" Кодовая страница    : ") + codePage);
    Heading(tr_(" Описание устройства : ") + d.UDescription());
    Heading(tr_(" Версия протокола    : ") + Num(d.UMajorProtocolVersion()));
    Heading(tr_(" Подверсия протокола : ") + Num(d.UMinorProtocolVersion()));
    Heading(tr_(" Тип устройства      : ") + Num(d.UMajorType()));
    Heading(tr_(" Подтип устройства   : ") + Num(d.UMinorType()));
    Heading(tr_(" Модель устройства   : ") + Num(d.UModel()));
}
