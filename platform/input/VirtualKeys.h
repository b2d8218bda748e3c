// The on-screen virtual keys: rectangles in GUI coordinates that act as a
// keyboard key (or a mouse button of device 0) while a touch point or the
// left mouse button lies on them. Scripts name a key by its table position
// + 1.
#pragma once

#include <cstdint>

class IBuffer;
class SaveReader;

constexpr int kVirtualKeyCount = 128;
// The touch state is one bit per entry: entries from 32 on never respond.
constexpr int kVirtualKeyTouchBits = 32;
constexpr int32_t kVirtualKeySaveTag = 852;

enum VirtualKeyFlags : uint16_t
{
    kVirtualKeyInUse = 1,
    kVirtualKeyVisible = 2,
};

struct VirtualKey
{
    uint16_t flags;
    uint16_t index;
    int32_t x;
    int32_t y;
    int32_t right; // exclusive
    int32_t bottom; // exclusive
    int32_t width;
    int32_t height;
    int32_t reserved1;
    int32_t reserved2;
    int32_t key; // 0: the entry drives button instead
    int32_t button;
};
static_assert(sizeof(VirtualKey) == 44, "an entry is stored as 44 bytes");

// Sets up the key table (input start-up).
void VirtualKeys_Init();
// Turns the keys touched this step into key states (input update): the
// active frame pointer slots are consumed.
void VirtualKeys_Update();
// Draws the visible keys as opaque white rectangles after the step.
void VirtualKeys_Draw();
// Frees every entry (room end).
void VirtualKeys_Reset();
void VirtualKeys_Free();

// The handle of a new in-use, hidden key; -1 when the table is full.
int32_t VirtualKeys_Add(int32_t x, int32_t y, int32_t width, int32_t height, int32_t key);
// The entry of a handle, or null when the handle lies outside the table.
VirtualKey* VirtualKeys_Get(int32_t handle);

// The saved-game block of the table; Read is false (nothing changed) for a
// wrong tag, a count above the table's size or a block cut short.
void VirtualKeys_Write(IBuffer& buffer);
bool VirtualKeys_Read(IBuffer& buffer);

// A block read but not yet applied (a game load applies every part only
// once the whole save has been read).
struct SavedVirtualKeys
{
    int32_t count = 0;
    VirtualKey keys[kVirtualKeyCount] = {};
};
bool VirtualKeys_ReadSaved(SaveReader& reader, SavedVirtualKeys& saved);
// The table's count becomes the block's; its records fill the first slots.
void VirtualKeys_ApplySaved(const SavedVirtualKeys& saved);
