#pragma once
// What both status pages write about the register: the long and the short status, the flags
// block and the printer parameters, each in the widths and with the lines of its page.
#include "shell/memowriter.h"

#include <QString>

#include <functional>

class TDriver;

// The key-update lines of the status page (their texts differ from GetUpdateKeysResult's).
QString StatusKeysResultText(int ResultCode, int Status);
QString StatusKeysStatusText(int Status);
// The name of the interface a long status reports in PortNumber.
QString InterfaceName(int PortNumber);

// A block title of the status texts: an empty line, a separator, the heading (which carries its
// own leading blank), a separator.
void AddTitleBlock(MemoWriter& Memo, const QString& Heading);

class TStatusWriter {
public:
    enum class TKind { StatusPage, FullStatus };
    // Check runs on every driver result: it ends the request with an abort when the code is not
    // 0 (and on the full status page also when "Прервать" was pressed).
    TStatusWriter(MemoWriter& Memo, TDriver& Driver, TKind Kind, std::function<void(int)> Check);

    // "Длинный запрос": GetECRStatus and the lines. The full status asks GetDeviceMetrics and
    // model parameter 28 first.
    void LongStatus();
    // "Краткий запрос": GetShortECRStatus and the lines.
    void ShortStatus();
    // "Параметры устройства": GetDeviceMetrics and the printer lines.
    void DeviceMetrics();

    // The widths of the page's lines.
    static void SetupWriter(MemoWriter& Memo, TKind Kind);

private:
    bool Full() const { return FKind == TKind::FullStatus; }
    void Line(const QString& Name, const QString& Value);
    void Bool(const QString& Name, bool Value);
    void Separator();
    void Heading(const QString& Text);
    void Title(const QString& Text);
    void FlagsBlock(bool CapFN);
    void FMBlock(bool CapFN, bool Param28);

    MemoWriter& FMemo;
    TDriver& FDriver;
    TKind FKind;
    std::function<void(int)> FCheck;
};
