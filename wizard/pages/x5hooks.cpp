/*
 * Gives every caller the same TX5RunHooks, built on the first call.
 */
#include "wizard/pages/x5hooks.h"

TX5RunHooks& X5RunHooks()
{
    static TX5RunHooks hooks;
    return hooks;
}
