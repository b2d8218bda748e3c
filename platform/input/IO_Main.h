// Keyboard, mouse and touch input as the window procedure feeds it, and the
// tables of pointer slots. The feed operations write the window-side record
// (IO_WindowState.h) only.
#pragma once

#include <cstdint>

// One touch or mouse pointer. flags: bit 31 set while active; 0x80000003 went
// down, 0x80000002 moved, 0 free.
struct PointerSlot
{
    int32_t flags;
    int32_t x;
    int32_t y;
    int32_t reserved;
    int32_t pointerId;
};

constexpr int kPointerSlotCount = 128;
constexpr int32_t kPointerWentDown = static_cast<int32_t>(0x80000003u);
constexpr int32_t kPointerMoved = static_cast<int32_t>(0x80000002u);
// Touch devices 0 .. 9 mirror pointer slots 0 .. 9.
constexpr int kTouchDeviceCount = 10;

// Written by the window procedure.
extern PointerSlot g_LivePointerSlots[kPointerSlotCount];
// Copied from the live table at the start of every main-loop turn.
extern PointerSlot g_FramePointerSlots[kPointerSlotCount];

// Clears all input state and the frame pointer table, makes the key map the
// identity, opens the input recording or playback and the virtual keys.
void IO_Init();
void IO_Shutdown();

// vk: the key code of the message; repeat: the key was already down.
void IO_OnKeyDown(int vk, bool repeat);
void IO_OnKeyUp(int vk);
// One UTF-16 code unit of typed text; 8 (backspace) deletes the last one.
void IO_OnChar(uint32_t code);
// button: 1 left, 2 right, 3 middle, 4 and 5 extra; client coordinates.
void IO_OnMouseDown(int button, int x, int y);
void IO_OnMouseUp(int button, int x, int y);
void IO_OnMouseMove(int x, int y);
void IO_OnWheelUp();
void IO_OnWheelDown();
// Touch device d (0 .. 9) moved to (x, y); down tells whether it touches.
void IO_OnTouchDevice(int device, int x, int y, bool down);
