#pragma once
// The wizard's pages in their fixed order: the order gives each page its index and decides which
// page a forward step by class finds first.
#include "wizard/shell/mainform.h"

QList<TPageFactory> WizardPageTable();
