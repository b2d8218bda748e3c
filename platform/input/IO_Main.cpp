#include "platform/input/IO_Main.h"

PointerSlot g_LivePointerSlots[kPointerSlotCount];
PointerSlot g_FramePointerSlots[kPointerSlotCount];

void IO_Init() {}
void IO_Shutdown() {}
void IO_OnKeyDown(int, bool) {}
void IO_OnKeyUp(int) {}
void IO_OnChar(uint32_t) {}
void IO_OnMouseDown(int, int, int) {}
void IO_OnMouseUp(int, int, int) {}
void IO_OnMouseMove(int, int) {}
void IO_OnWheelUp() {}
void IO_OnWheelDown() {}
void IO_OnTouchDevice(int, int, int, bool) {}
void IO_ClearKeyboard() {}
void IO_ClearMouseDevice(int) {}
