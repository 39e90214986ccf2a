#pragma once
// The pages that check the device, run the job and report its outcome.
#include "wizard/pages/beforeclosefn.h"
#include "wizard/pages/calculationstatereport.h"
#include "wizard/pages/checkstatus.h"
#include "wizard/pages/closefn.h"
#include "wizard/pages/finalmessage.h"
#include "wizard/pages/fiscalizationbefore.h"
#include "wizard/pages/fiscalizationinfo.h"
#include "wizard/pages/ofdexchangestate.h"
