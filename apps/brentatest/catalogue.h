/*
 * Declares the function that supplies the test bench's page groups.
 */
#pragma once
#include "shell/catalogue.h"

QList<TCatalogueGroup> BrentatestCatalogue();
