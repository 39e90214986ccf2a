/*
 * Translates through zelmor's tables and replaces their failure results, a negative code or a zero
 * rate, with fixed values.
 */
#include "wizard/search/baudrate.h"
#include "zelmor/driversettings.h"

int TZelmorBaudrate::BaudrateToCode(int baudrate)
{
    const int code = zelmor::codeOfBaudRate(baudrate);
    return code < 0 ? 6 : code;
}

int TZelmorBaudrate::CodeToBaudrate(int code)
{
    const int rate = zelmor::baudRateOfCode(code);
    return rate == 0 ? 115200 : rate;
}
