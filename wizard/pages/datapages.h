#pragma once
// The pages that choose the job and collect the registration data: job, client type, factory
// number, format version, OFD parameters, place of installation.
#include "wizard/pages/enterserial.h"
#include "wizard/pages/ffdversion.h"
#include "wizard/pages/ofdparams.h"
#include "wizard/pages/selectclienttype.h"
#include "wizard/pages/selectworktype.h"
#include "wizard/pages/userparams.h"
