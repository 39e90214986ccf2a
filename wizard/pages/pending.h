#pragma once
// Every page class of the wizard's page table.
#include "wizard/pages/datapages.h"
#include "wizard/pages/innpages.h"
#include "wizard/pages/netpages.h"
#include "wizard/pages/runpages.h"
#include "wizard/pages/x5pages.h"

