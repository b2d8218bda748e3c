#include "runner/Run/Run_Main.h"

#include "host/time/HostTime.h"

namespace {
constexpr int kDefaultRate = 60;
}

int Run_Frame()
{
    HostTime_SleepMicroseconds(1000000 / kDefaultRate);
    return kDefaultRate;
}

void EndGame() {}
