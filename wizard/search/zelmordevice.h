#pragma once
// A driver object of its own, for a worker thread; its Check raises "<code>, <description>".
#include "zelmor/zelmor.h"

class TZelmorDevice : public zelmor::Zelmor {
public:
    void Check(int code);
};
