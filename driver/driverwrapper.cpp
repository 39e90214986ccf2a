/*
 * Implements TDriver's conveniences as a few driver property setters followed by one driver call.
 * That call's code goes to Check unless the method returns it or maps a failure to a default.
 * Logical table numbers pass through CorrectTableNumber, which reads a model parameter and so may
 * itself abort. PrintText splits text into lines and width-sized chunks and retries each chunk
 * while the printer reports busy.
 */
#include "driver/driverwrapper.h"
#include "driver/binutils.h"
#include "driver/retry.h"
#include "protocol/resultcodes.h"
#include "protocol/tables.h"

#include <QStringList>

namespace {

// Lines as a string list would take them: CR LF, LF or CR end a line; a final line break
// adds no empty line.
QStringList splitLines(const QString& text)
{
    // Example: "a\r\nb\n" gives a and b, and "a\n\nb" keeps the empty middle line.
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(line);
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

} // namespace

TDriver::TDriver() = default;
TDriver::~TDriver() = default;

void TDriver::Check(int Code) const
{
    // Any non-zero code ends the operation with the silent abort; overrides may react differently.
    if (Code != 0)
        throw EAbort();
}

void TDriver::QueryModelParam(int ParamID)
{
    setModelParamNumber(ParamID);
    Check(ReadModelParamValue());
}

int TDriver::ReadIntParam(int ParamID)
{
    QueryModelParam(ParamID);
    const QString text = ModelParamValue().toString();
    bool ok = false;
    // The parameter is read back as text, and text that does not parse as an int raises
    // EConvertError quoting it.
    const int value = text.toInt(&ok);
    if (!ok)
        throw EConvertError(("'" + text + "' не является допустимым целым значением").toStdString());
    return value;
}

bool TDriver::ReadBoolParam(int ParamID)
{
    QueryModelParam(ParamID);
    return ModelParamValue() == QVariant(true);
}

void TDriver::SetTableAddress(int Row, int Table, int Field)
{
    setRowNumber(Row);
    // CorrectTableNumber may query the driver and abort before the table number is set.
    setTableNumber(CorrectTableNumber(Table));
    setFieldNumber(Field);
}

bool TDriver::ReadTableAt(int Table, int Row, int Field, bool MayBeAbsent)
{
    SetTableAddress(Row, Table, Field);
    const int code = ReadTable();
    // Only the no-table code is forgiven, and only when the caller allows it. It is tested before
    // Check, so it never aborts.
    if (MayBeAbsent && code == zelmor::D_NOTABLE)
        return false;
    Check(code);
    return true;
}

qint64 TDriver::ReadTableInt(int Table, int Row, int Field)
{
    ReadTableAt(Table, Row, Field, false);
    return ValueOfFieldInteger();
}

QString TDriver::ReadTableStr(int Table, int Row, int Field)
{
    ReadTableAt(Table, Row, Field, false);
    return ValueOfFieldString();
}

qint64 TDriver::TryReadTableInt(int Table, int Row, int Field)
{
    return ReadTableAt(Table, Row, Field, true) ? ValueOfFieldInteger() : 0;
}

QString TDriver::TryReadTableStr(int Table, int Row, int Field)
{
    return ReadTableAt(Table, Row, Field, true) ? ValueOfFieldString() : QString();
}

qint64 TDriver::ReadTableDef(int Table, int Row, int Field, qint64 Default)
{
    setRowNumber(Row);
    setTableNumber(Table);
    setFieldNumber(Field);
    if (ReadTable() != 0)
        return Default;
    return ValueOfFieldInteger();
}

void TDriver::WriteTableInt(int Table, int Row, int Field, qint64 Value)
{
    setTableNumber(Table);
    setRowNumber(Row);
    setFieldNumber(Field);
    setValueOfFieldInteger(Value);
    Check(WriteTable());
}

void TDriver::WriteTableStr(int Table, int Row, int Field, const QString& Value)
{
    SetTableAddress(Row, Table, Field);
    setValueOfFieldString(Value);
    Check(WriteTable());
}

void TDriver::WriteTableNumber(int Table, int Row, int Field, qint64 Value)
{
    SetTableAddress(Row, Table, Field);
    // GetFieldStruct fills FieldType for this address. A non-zero type takes the text branch and
    // zero takes the integer one.
    Check(GetFieldStruct());
    if (FieldType())
        setValueOfFieldString(QString::number(Value));
    else
        setValueOfFieldInteger(Value);
    Check(WriteTable());
}

int TDriver::CorrectTableNumber(int Number)
{
    // ModelParamOfTable gives 0 for numbers without a mapping, so those pass through unchanged.
    // Otherwise the model's number is read, and that read may abort.
    const int param = zelmor::tables::ModelParamOfTable(Number);
    return param ? ReadIntParam(param) : Number;
}

int TDriver::FSTableNumber()
{
    return ReadIntParam(zelmor::tables::FnTableParam);
}

void TDriver::SetTag(int Tag, int Type)
{
    setTagNumber(Tag);
    setTagType(Type);
}

void TDriver::AddTagByte(int Tag, quint8 Value)
{
    // Number and type go first, the value next, and the driver call last.
    SetTag(Tag, TagTypeByte);
    setTagValueInt(Value);
    Check(FNAddTag());
}

void TDriver::AddTagStr(int Tag, const QString& Value)
{
    SetTag(Tag, TagTypeString);
    setTagValueStr(Value);
    Check(FNAddTag());
}

void TDriver::AddTagUnixTime(int Tag, const QDateTime& Value)
{
    SetTag(Tag, TagTypeDateTime);
    setTagValueDateTime(Value);
    Check(FNAddTag());
}

void TDriver::AddTagVLN(int Tag, const QString& Value)
{
    SetTag(Tag, TagTypeVLN);
    setTagValueVLN(Value);
    Check(FNAddTag());
}

void TDriver::SendTagStr(int Tag, const QString& Value)
{
    SetTag(Tag, TagTypeString);
    setTagValueStr(Value);
    Check(FNSendTag());
}

void TDriver::SendTagStrOperation(int Tag, const QString& Value)
{
    SetTag(Tag, TagTypeString);
    setTagValueStr(Value);
    Check(FNSendTagOperation());
}

void TDriver::SendTagUnixTime(int Tag, const QDateTime& Value)
{
    SetTag(Tag, TagTypeDateTime);
    setTagValueDateTime(Value);
    Check(FNSendTag());
}

void TDriver::SendTagUnixTimeOperation(int Tag, const QDateTime& Value)
{
    SetTag(Tag, TagTypeDateTime);
    setTagValueDateTime(Value);
    Check(FNSendTagOperation());
}

void TDriver::BeginSTLVTag(int Tag)
{
    // The container calls set only the tag number; TagType keeps whatever it held before.
    setTagNumber(Tag);
    Check(FNBeginSTLVTag());
}

void TDriver::SendSTLVTag(int Tag)
{
    setTagNumber(Tag);
    Check(FNSendSTLVTag());
}

void TDriver::SendSTLVTagOperation(int Tag)
{
    setTagNumber(Tag);
    Check(FNSendSTLVTagOperation());
}

QString TDriver::AmountToStr(zelmor::Currency Value) const
{
    if (PointPosition())
        return Value.toString(2);
    return QString::number(Value.units());
}

int TDriver::GetPrintStringWidth(int Font)
{
    // The guard restores the caller's password in its destructor, so it returns even when Check
    // throws after GetFontMetrics.
    struct PasswordGuard {
        TDriver& d;
        int saved;
        ~PasswordGuard() { d.setPassword(saved); }
    } guard{*this, Password()};

    setPassword(SysAdminPassword());
    setFontType(Font);
    Check(GetFontMetrics());
    const int charWidth = CharWidth();
    // A zero character width would divide by zero, so 40 characters is used instead.
    if (charWidth == 0)
        return 40;
    return PrintWidth() / charWidth;
}

void TDriver::PrintText(const QString& Text, int Font)
{
    if (Font == 0) {
        setStringForPrinting(Text);
        Check(PrintStringWithWrap());
        return;
    }
    // A width below one character would never consume the line.
    const int width = qMax(1, GetPrintStringWidth(Font));
    // Each line is a copy, so removing printed chunks leaves the list alone. An empty line still
    // prints once, because the do-while prints before it tests.
    for (QString line : splitLines(Text)) {
        do {
            setStringForPrinting(line.left(width));
            // The font is set again right before each print attempt. The attempt repeats while the
            // printer or its buffer reports busy, within PrintLineRetry. A code that is still busy
            // when the retries end, or any other non-zero code, goes to Check.
            Check(RetryWhileBusy(
                [&] {
                    setFontType(Font);
                    return PrintStringWithFont();
                },
                {zelmor::D_BUSYPRINTING, zelmor::D_BUSYBUFFER}, PrintLineRetry));
            line.remove(0, width);
        } while (!line.isEmpty());
    }
}

int TDriver::SendCommand(const QByteArray& Bytes)
{
    setBinaryConversion(1);
    // TransferBytes is given hex text from BytesToHex; the overload below parses the reply from
    // the same property.
    setTransferBytes(BinUtils::BytesToHex(Bytes));
    return ExchangeBytes();
}

int TDriver::SendCommand(const QByteArray& Bytes, QByteArray& Response)
{
    const int code = SendCommand(Bytes);
    // The reply is parsed even when the code is non-zero; the caller decides what it means.
    Response = BinUtils::HexToBytes(TransferBytes());
    return code;
}

int TDriver::GetModelID()
{
    return ReadIntParam(32);
}

bool TDriver::IsModelType2()
{
    // Only the listed IDs count as type 2, and any other ID gives false. Reading the ID can abort
    // through Check.
    switch (GetModelID()) {
    case 16: case 19: case 20: case 21: case 27: case 28: case 29: case 30: case 32: case 33:
    case 34: case 35: case 36: case 38: case 39: case 40: case 41: case 42: case 45: case 46:
        return true;
    default:
        return false;
    }
}

