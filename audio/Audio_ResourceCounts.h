// How many audio emitters exist, for the resource report.
#pragma once

#include <cstdint>

int32_t AudioEmitter_CountInfo(int32_t* highest, int32_t* allocated);
