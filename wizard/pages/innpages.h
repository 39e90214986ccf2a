#pragma once
// The taxpayer-number and work-mode pages.
#include "wizard/pages/enterinn.h"
#include "wizard/pages/workmode.h"
