/*
 * Check treats every nonzero result, negative or positive, as an error.
 */
#include "wizard/search/zelmordevice.h"
#include "wizard/shell/guard.h"

void TZelmorDevice::Check(int code)
{
    if (code != 0)
        RaiseError(QStringLiteral("%1, %2").arg(code).arg(ResultCodeDescription()));
}
