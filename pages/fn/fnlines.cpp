/*
 * Turns FN status codes into texts and writes the memo blocks the FN pages share. Each Add
 * function appends lines to the MemoWriter it is given, taking its values from its arguments or
 * from the zelmor::Zelmor getters at call time. The mask writers all go through addBits, which
 * pairs a value with a bit vocabulary. AddDocumentData picks a layout by document type and builds
 * it from addDocumentHead and addRegistration.
 */
#include "pages/fn/fnlines.h"

#include "pages/fn/regcodes.h"
#include "pages/print/printertypes.h"
#include "shell/datetimetext.h"
#include "shell/format.h"
#include "shell/memowriter.h"
#include "shell/untutil.h"
#include "zelmor/zelmor.h"

#include <QCoreApplication>

namespace {

// Looks the text up in the "brentatest" context, the same one the QT_TRANSLATE_NOOP marks below
// use, so marked tables are translated when shown, not when defined.
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// One text per phase bit, indexed by bit number; AddFNLifeState walks exactly these four, so a
// higher bit in the state shows only in its numeric line.
constexpr int LifeStateBits = 4;
const char* const LifeStateTexts[LifeStateBits] = {
    QT_TRANSLATE_NOOP("brentatest", "Проведена настройка ФН"),
    QT_TRANSLATE_NOOP("brentatest", "Открыт фискальный режим"),
    QT_TRANSLATE_NOOP("brentatest", "Закрыт фискальный режим"),
    QT_TRANSLATE_NOOP("brentatest", "Закончена передача фискальных данных в ОФД"),
};

// Maps 0 to Zero and 1 to One; any other value, such as 2 or -1, gives "Неизвестное значение".
// Callers mark both texts with QT_TRANSLATE_NOOP so tr_ can find them.
QString twoCodes(int Value, const char* Zero, const char* One)
{
    switch (Value) {
    case 0: return tr_(Zero);
    case 1: return tr_(One);
    default: return tr_("Неизвестное значение");
    }
}

// Writes the value in decimal, then an indented flag line for each vocabulary entry whose bit is
// below BitCount, in the vocabulary's order. Example: Value 5 with BitCount 6 marks bits 0 and 2
// as set, and an entry for bit 6 would not appear at all.
void addBits(MemoWriter& Memo, const QString& Label, int Value, const QVector<TRegCodeBit>& Bits, int BitCount)
{
    Memo.AddLine(Label, QString::number(Value));
    for (const TRegCodeBit& b : Bits)
        if (b.Bit < BitCount)
            Memo.AddBool(QStringLiteral("  ") + b.Text, TestBit(Value, b.Bit));
}

QString dateTime(const zelmor::Zelmor& D) { return DateTimeText(D.Date(), D.Time()); }

// Every document with fields of its own starts with these three.
void addDocumentHead(MemoWriter& Memo, const zelmor::Zelmor& D)
{
    Memo.AddLine(tr_("Дата"), dateTime(D));
    Memo.AddLine(tr_("Номер ФД"), UnsignedText(D.DocumentNumber()));
    Memo.AddLine(tr_("Фискальный признак"), UnsignedText(D.FiscalSign()));
}

void addRegistration(MemoWriter& Memo, const zelmor::Zelmor& D)
{
    Memo.AddLine(tr_("ИНН"), D.INN());
    Memo.AddLine(tr_("ИНН ОФД"), D.INNOFD());
    Memo.AddLine(tr_("Рег. номер ККТ"), D.KKTRegistrationNumber());
    AddTaxSystem(Memo, D.TaxType());
    // The status page knows the first six work modes and four extended ones.
    AddWorkMode(Memo, D.WorkMode(), 6);
    AddWorkModeEx(Memo, D.WorkModeEx(), 4);
}

} // namespace

QString FNDocumentDataToStr(int Value)
{
    return twoCodes(Value, QT_TRANSLATE_NOOP("brentatest", "Нет данных документа"),
                    QT_TRANSLATE_NOOP("brentatest", "Получены данные документа"));
}

QString FNSessionStateToStr(int Value)
{
    return twoCodes(Value, QT_TRANSLATE_NOOP("brentatest", "Смена закрыта"), QT_TRANSLATE_NOOP("brentatest", "Смена открыта"));
}

QString FNVersionTypeToStr(int Value)
{
    return twoCodes(Value, QT_TRANSLATE_NOOP("brentatest", "Отладочная версия"), QT_TRANSLATE_NOOP("brentatest", "Серийная версия"));
}

// Puts the decimal code before its text: 1 gives "1, ФН поддерживает ОСУ, функция активна", 255
// means no support, and any code besides 0, 1 and 255 still shows its number before "Неизвестный
// код ответа".
QString OSUSupportStatusToStr(int Value)
{
    QString text;
    switch (Value) {
    case 0: text = tr_("ФН поддерживает ОСУ, функция не активна"); break;
    case 1: text = tr_("ФН поддерживает ОСУ, функция активна"); break;
    case 255: text = tr_("ФН не поддерживает ОСУ"); break;
    default: text = tr_("Неизвестный код ответа");
    }
    return QString::number(Value) + QStringLiteral(", ") + text;
}

QString HexCodeText(int Value, const QString& Text) { return Format(QStringLiteral("%.2Xh, %s"), {Value, Text}); }

// The cast keeps the low 32 bits, so -1 shows as 4294967295 and 0x100000005 as 5.
QString UnsignedText(qint64 Value) { return QString::number(quint32(Value)); }

// The empty check comes before at(0), which needs a byte to read. The byte is cast to quint8
// because QByteArray yields char, which may be signed, and 0xFE would then compare as -2.
QString KeyUpdateAnswerToStr(const QByteArray& Response)
{
    if (Response.isEmpty())
        return {};
    switch (quint8(Response.at(0))) {
    case 0x00: return tr_("Успешно. 0 ключей обновлено");
    case 0x01: return tr_("Успешно. 1 ключ обновлен");
    case 0x02: return tr_("Успешно. 2 ключа обновлено");
    case 0xFE:
        return tr_("Ошибка. См. напечатанное.") + QStringLiteral("\r\n") + tr_(" Либо не поддерживается данной прошивкой,")
            + QStringLiteral("\r\n") + tr_(" либо ключи уже обновлены");
    case 0xFF: return tr_("Нет связи с сервером ОКП");
    default: return tr_("Неизвестный ответ");
    }
}

QByteArray KeyUpdateCommand()
{
    constexpr quint32 SysAdminPassword = 30;
    return QByteArray::fromHex("FEE1") + BinUtils::IntToBin(SysAdminPassword, 4);
}

// The state appears in hex and decimal, so 3 gives "03h, 3", followed by one GetBitStr line for
// each of the four phase bits.
void AddFNLifeState(MemoWriter& Memo, int LifeState)
{
    Memo.AddSeparator();
    Memo.AddLine(tr_("Состояние фазы жизни"), Format(QStringLiteral("%.2Xh, %d"), {LifeState, LifeState}));
    Memo.AddSeparator();
    for (int bit = 0; bit < LifeStateBits; ++bit)
        Memo.AddLine(QStringLiteral("  ") + tr_(LifeStateTexts[bit]), GetBitStr(LifeState, bit));
    Memo.AddSeparator();
}

void AddTaxSystem(MemoWriter& Memo, int TaxType)
{
    addBits(Memo, tr_("Код сист. налогообложения"), TaxType, TaxSystemBits(), 6);
}

void AddWorkMode(MemoWriter& Memo, int WorkMode, int BitCount)
{
    addBits(Memo, tr_("Режим работы"), WorkMode, WorkModeBits(), BitCount);
}

void AddWorkModeEx(MemoWriter& Memo, int WorkModeEx, int BitCount)
{
    addBits(Memo, tr_("Расширенные признаки работы ККТ"), WorkModeEx, WorkModeExBits(), BitCount);
}

// Only set bits that have a reason text get a line; clear bits and set bits without a text are
// silent, so a code of 0 leaves just the mask line.
void AddRegistrationReasonCodeEx(MemoWriter& Memo, qint64 Code)
{
    Memo.AddLine(tr_("Код причины изменения сведений о ККТ"), UnsignedText(Code));
    for (const TRegCodeBit& b : ReasonCodeBits())
        if (TestBit(Code, b.Bit))
            Memo.AddBool(QStringLiteral("  ") + b.Text, true);
}

void AddCalculationState(MemoWriter& Memo, const zelmor::Zelmor& D)
{
    Memo.AddLine(tr_("Номер ФД"), UnsignedText(D.DocumentNumber()));
    Memo.AddLine(tr_("Фискальный признак"), UnsignedText(D.FiscalSign()));
    Memo.AddLine(tr_("Кол-во неподтвержденных документов"), UnsignedText(D.DocumentCount()));
    // No unconfirmed document: the FN gives no date, and the line stays empty.
    Memo.AddLine(tr_("Дата первого неподтвержденного документа"), dateTime(D));
}

// Types that share a layout share a case: 2 and 5 add the session number; 3, 4 and 31 add the
// operation type and its sum with two decimals; 6 adds only the INN and registration number; 1 and
// 11 add the registration block, and 11 also adds the reason codes; 21 adds the unconfirmed count
// and its date. Any other type falls to default and writes nothing, not even the head.
void AddDocumentData(MemoWriter& Memo, const zelmor::Zelmor& D, int DocumentType)
{
    switch (DocumentType) {
    case 1:
        addDocumentHead(Memo, D);
        addRegistration(Memo, D);
        break;
    case 2:
    case 5:
        addDocumentHead(Memo, D);
        Memo.AddLine(tr_("Номер смены"), QString::number(D.SessionNumber()));
        break;
    case 3:
    case 4:
    case 31:
        addDocumentHead(Memo, D);
        Memo.AddLine(tr_("Тип операции"), QString::number(D.OperationType()));
        Memo.AddLine(tr_("Сумма операции"), Format(QStringLiteral("%.2f"), {D.Summ1()}));
        break;
    case 6:
        addDocumentHead(Memo, D);
        Memo.AddLine(tr_("ИНН"), D.INN());
        Memo.AddLine(tr_("Рег. номер ККТ"), D.KKTRegistrationNumber());
        break;
    case 11:
        addDocumentHead(Memo, D);
        addRegistration(Memo, D);
        Memo.AddLine(tr_("Код причины перерегистрации"), QString::number(D.RegistrationReasonCode()));
        AddRegistrationReasonCodeEx(Memo, D.RegistrationReasonCodeEx());
        break;
    case 21:
        addDocumentHead(Memo, D);
        Memo.AddLine(tr_("Кол-во неподтвержд. документов"), QString::number(D.DocumentCount()));
        // This date comes from Date2 and Time2; the head above already used Date and Time.
        Memo.AddLine(tr_("Дата 1-го неподтвержд. документа"), DateTimeText(D.Date2(), D.Time2()));
        break;
    default:
        break;
    }
}
