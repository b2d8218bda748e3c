#include "platform/input/IO_Clear.h"

#include "platform/input/IO_Main.h"

namespace {
constexpr int kMouseDevices = 10;
} // namespace

void IO_Clear()
{
    IO_ClearKeyboard();
    for (int device = 0; device < kMouseDevices; ++device)
        IO_ClearMouseDevice(device);
}
