#pragma once
// The driver wrapper both programs use: the driver component plus the conveniences their pages
// share (tables, model parameters, tags, printing, raw commands). Each program has one object of
// it behind its own accessor and decides in Check what a driver error does.
#include "driver/abort.h"
#include "protocol/currency.h"
#include "zelmor/zelmor.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <stdexcept>

// A model parameter whose value is not an integer.
struct EConvertError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every operation runs the driver call in the calling thread. "Checked" calls hand a non-zero
// result code to Check, which ends the caller's operation.
class TDriver : public TZelmor {
public:
    TDriver();
    ~TDriver() override;

    // A program's answer to a non-zero code. Here: the silent abort (EAbort); the wizard raises
    // its error text instead.
    virtual void Check(int Code) const;

    // Model parameters: ModelParamNumber, ReadModelParamValue (checked), ModelParamValue.
    int ReadIntParam(int ParamID);
    bool ReadBoolParam(int ParamID);

    // Device tables. The logical tables (protocol/tables.h) are mapped to the model's own
    // number, except in ReadTableDef and WriteTableInt, which take the number as given.
    qint64 ReadTableInt(int Table, int Row, int Field);
    QString ReadTableStr(int Table, int Row, int Field);
    // A field this model does not have (93) reads as 0 or "" instead of going to Check.
    qint64 TryReadTableInt(int Table, int Row, int Field);
    QString TryReadTableStr(int Table, int Row, int Field);
    // Default when the read fails; never aborts.
    qint64 ReadTableDef(int Table, int Row, int Field, qint64 Default);
    void WriteTableInt(int Table, int Row, int Field, qint64 Value);
    void WriteTableStr(int Table, int Row, int Field, const QString& Value);
    // A number into a field of either type: a string field gets its decimal text (the field's
    // structure is asked first).
    void WriteTableNumber(int Table, int Row, int Field, qint64 Value);
    // The model's number of a logical table (its model parameter); any other number unchanged.
    int CorrectTableNumber(int Number);
    int FSTableNumber();

    // TagType codes of the values the tag helpers send.
    enum TTagType { TagTypeByte = 0, TagTypeVLN = 3, TagTypeDateTime = 6, TagTypeString = 7 };
    // TagNumber and TagType for a tag whose value is set next.
    void SetTag(int Tag, int Type);
    // Fiscal-data tags (checked).
    void AddTagByte(int Tag, quint8 Value);
    void AddTagStr(int Tag, const QString& Value);
    void AddTagUnixTime(int Tag, const QDateTime& Value);
    void AddTagVLN(int Tag, const QString& Value);
    void SendTagStr(int Tag, const QString& Value);
    void SendTagStrOperation(int Tag, const QString& Value);
    void SendTagUnixTime(int Tag, const QDateTime& Value);
    void SendTagUnixTimeOperation(int Tag, const QDateTime& Value);
    void BeginSTLVTag(int Tag);
    void SendSTLVTag(int Tag);
    void SendSTLVTagOperation(int Tag);

    // Two decimals when the device counts kopecks (PointPosition), else whole units, truncated.
    QString AmountToStr(zelmor::Currency Value) const;
    // Characters per line of a font; Password is back to its old value afterwards in any case.
    int GetPrintStringWidth(int Font);
    // Font 0: one wrapped print. Other fonts: line by line in chunks of the line width.
    void PrintText(const QString& Text, int Font);

    // A raw command through ExchangeBytes; the result code is returned, not checked.
    int SendCommand(const QByteArray& Bytes);
    int SendCommand(const QByteArray& Bytes, QByteArray& Response);

    int GetModelID();
    bool IsModelType2();

    // Model parameter queries.
    bool CapJrnSensor() { return ReadBoolParam(1); }
    bool CapJrnOpticalSensor() { return ReadBoolParam(2); }
    bool CapJrnLeverSensor() { return ReadBoolParam(3); }
    bool CapRecSensor() { return ReadBoolParam(4); }
    bool CapRecOpticalSensor() { return ReadBoolParam(5); }
    bool CapRecLeverSensor() { return ReadBoolParam(6); }
    bool CapSlpDocumentHiSensor() { return ReadBoolParam(7); }
    bool CapSlpDocumentLoSensor() { return ReadBoolParam(8); }
    bool CapCoverSensor() { return ReadBoolParam(9); }
    bool CapEKLZOverflowSensor() { return ReadBoolParam(10); }
    bool CapTaxCalc() { return ReadBoolParam(11); }
    int TaxCalcField() { return ReadIntParam(12); }
    bool CapCashDrawerAsPresenter() { return ReadBoolParam(13); }
    bool CapCashDrawerSensor() { return ReadBoolParam(14); }
    bool CapPrsPaperInSensor() { return ReadBoolParam(15); }
    bool CapPrsPaperOutSensor() { return ReadBoolParam(16); }
    bool CapPresenter() { return ReadBoolParam(17); }
    bool CapPresenterCommands() { return ReadBoolParam(18); }
    bool CapBillAcceptor() { return ReadBoolParam(19); }
    bool CapSlip() { return ReadBoolParam(20); }
    bool CapNonfiscalDocument() { return ReadBoolParam(21); }
    bool CapJournal() { return ReadBoolParam(22); }
    bool CapTaxKeyboard() { return ReadBoolParam(23); }
    int Font1Width() { return ReadIntParam(24); }
    int Font2Width() { return ReadIntParam(25); }
    bool SwapLineBytes() { return ReadBoolParam(26); }
    int FirstDrawLine() { return ReadIntParam(27); }
    bool CapCashCore() { return ReadBoolParam(28); }
    int InnDigitCount() { return ReadIntParam(29); }
    int RnmDigitCount() { return ReadIntParam(30); }
    bool CapEJournal() { return ReadBoolParam(34); }
    bool GetCapEJournal() { return ReadBoolParam(34); }
    bool CapCutterPresent() { return ReadBoolParam(35); }
    int DefaultTaxPassword() { return ReadIntParam(36); }
    int DefaultSysPassword() { return ReadIntParam(37); }
    int LongRnmDigitCount() { return ReadIntParam(38); }
    int LongSerialDigitCount() { return ReadIntParam(39); }
    bool CapTaxPasswordLock() { return ReadBoolParam(40); }
    bool CapInnLeadingZeros() { return ReadBoolParam(41); }
    bool CapRnmLeadingZeros() { return ReadBoolParam(42); }
    bool CapAltProtocol() { return ReadBoolParam(44); }
    bool CapWrapNonFiscalString() { return ReadBoolParam(45); }
    bool CapWrapWithFontNonFiscapString() { return ReadBoolParam(46); }
    bool CapWrapFiscalString() { return ReadBoolParam(47); }
    bool CapWrapWithFontFiscalString() { return ReadBoolParam(48); }
    bool CapChiefCashier() { return ReadBoolParam(49); }
    bool CapLastPrintResult() { return ReadBoolParam(50); }
    bool CapLoadBlockGraphics() { return ReadBoolParam(51); }
    bool CapErrorDescription() { return ReadBoolParam(52); }
    int MaxCmdLength() { return ReadIntParam(53); }
    bool CapPrintFlagsGraphics() { return ReadBoolParam(54); }
    int MaxLineWidth() { return ReadIntParam(55); }
    bool CapSKNO() { return ReadBoolParam(57); }
    bool CapFN() { return ReadBoolParam(71); }

private:
    // Not named ReadModelParam: that is the driver method of the parameter listing.
    void QueryModelParam(int ParamID);
    void SetTableAddress(int Row, int Table, int Field);
    // ReadTable at the address; 93 gives false when the field may be absent, any other failure
    // goes to Check.
    bool ReadTableAt(int Table, int Row, int Field, bool MayBeAbsent);
};
