/*
 * Maps pointer positions to a fixed table of rectangles and turns hits into keyboard or button
 * states. Each update collects the touched slots in a bit mask and compares it with the mask of
 * the update before to tell press, hold and release apart. Drawing, handles and the saved block
 * all work on the same static table. A saved block is read into a separate copy that a second call
 * applies, so a bad block can be rejected with the table untouched.
 */
#include "platform/input/VirtualKeys.h"

#include "graphics/backend/Matrices.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/drawing/Display_Gui.h"
#include "platform/window/GameWindow.h"
#include "platform/input/IO_FrameState.h"
#include "platform/input/IO_Main.h"
#include "platform/window/Window_ViewPorts.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/buffers/SaveReader.h"

#include <algorithm>
#include <cstring>

namespace {

struct VirtualKeyTable
{
    VirtualKey keys[kVirtualKeyCount];
    // How many slots a save writes; touch, drawing and adding scan the array without regard to it.
    int32_t count = 0;
    uint32_t previousTouched = 0;
};

VirtualKeyTable s_VirtualKeys;

bool InUse(const VirtualKey& k)
{
    return (k.flags & kVirtualKeyInUse) != 0;
}

// The entries touched by the active pointer slots; the slots are consumed.
uint32_t TouchedKeys()
{
    uint32_t touched = 0;
    for (PointerSlot& slot : g_FramePointerSlots) {
        // A negative value, meaning the sign bit is set, marks an active slot; writing 0 below
        // consumes it.
        if (slot.flags >= 0)
            continue;
        double gx = 0.0;
        double gy = 0.0;
        Display_WindowToGui(slot.x, slot.y, &gx, &gy);
        const auto x = static_cast<int32_t>(gx);
        const auto y = static_cast<int32_t>(gy);
        for (int i = 0; i < kVirtualKeyTouchBits; ++i) {
            const VirtualKey& k = s_VirtualKeys.keys[i];
            // The right and bottom edges are exclusive: a key at x 10 with width 20 takes 10 to
            // 29. Overlapping keys are all hit.
            if (InUse(k) && k.x <= x && x < k.right && k.y <= y && y < k.bottom)
                touched |= 1u << i;
        }
        slot.flags = 0;
    }
    return touched;
}

// The down, pressed and released entries a key drives; null when it drives
// nothing.
struct DrivenEntries
{
    uint8_t* down;
    uint8_t* pressed;
    uint8_t* released;
};

// A nonzero key wins over the button. Out-of-range values return false, which keeps the pointers
// inside the state arrays.
bool Driven(const VirtualKey& k, DrivenEntries& out)
{
    InputFrameState& f = g_InputFrame;
    if (k.key != 0) {
        if (k.key < 0 || k.key >= kInputKeyCount)
            return false;
        out = {&f.keyDown[k.key], &f.keyPressed[k.key], &f.keyReleased[k.key]};
        return true;
    }
    if (k.button < 1 || k.button > kInputButtonsPerDevice)
        return false;
    const int b = k.button - 1;
    out = {&f.buttonDown[b], &f.buttonPressed[b], &f.buttonReleased[b]};
    return true;
}

// Format 24: texture coordinates, colour, then position.
void PutVertex(float* v, float x, float y)
{
    const uint32_t white = 0xFFFFFFFFu;
    v[0] = 0.0f;
    v[1] = 0.0f;
    std::memcpy(&v[2], &white, 4);
    v[3] = x;
    v[4] = y;
    v[5] = 0.5f;
}

} // namespace

void VirtualKeys_Init()
{
    s_VirtualKeys = VirtualKeyTable{};
    s_VirtualKeys.count = kVirtualKeyCount;
    for (int i = 0; i < kVirtualKeyCount; ++i)
        s_VirtualKeys.keys[i].index = static_cast<uint16_t>(i);
}

void VirtualKeys_Update()
{
    const uint32_t touched = TouchedKeys();
    const uint32_t changed = touched ^ s_VirtualKeys.previousTouched;
    for (int i = 0; i < kVirtualKeyTouchBits; ++i) {
        DrivenEntries e{};
        if (!InUse(s_VirtualKeys.keys[i]) || !Driven(s_VirtualKeys.keys[i], e))
            continue;
        const bool now = (touched >> i & 1u) != 0;
        const bool edge = (changed >> i & 1u) != 0;
        // A touch seen over four updates as 0, 1, 1, 0 gives nothing, pressed, down, released.
        // Only ones are written, so states already set in the frame stay.
        if (now && edge)
            *e.pressed = 1;
        else if (now)
            *e.down = 1;
        else if (edge)
            *e.released = 1;
    }
    s_VirtualKeys.previousTouched = touched;
}

void VirtualKeys_Draw()
{
    // Counted up front because the vertices, six per key, are allocated in one go.
    int visible = 0;
    for (const VirtualKey& k : s_VirtualKeys.keys)
        visible += (k.flags & kVirtualKeyVisible) != 0 ? 1 : 0;
    const float windowW = static_cast<float>(Window_GetWidth());
    const float windowH = static_cast<float>(Window_GetHeight());
    if (visible == 0 || windowW <= 0.0f || windowH <= 0.0f)
        return;
    // Keys are laid out in GUI units; an unset (or empty) GUI size means the
    // window's, which also keeps the division below finite.
    const float guiW = g_Gui.width > 0 ? static_cast<float>(g_Gui.width) : windowW;
    const float guiH = g_Gui.height > 0 ? static_cast<float>(g_Gui.height) : windowH;
    const AppSurfaceRect area = AppSurface_GetPosition();
    // The keys are placed in window space, written straight in clip space.
    const SavedMatrices saved = Graphics_SetIdentityMatrices();
    auto* v = static_cast<float*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 24, 6 * visible));
    const auto clipX = [&](float gx) {
        // Assumes equal borders on both sides. For a window width of 800, a left border of 100 and
        // a GUI width of 400, gx 200 gives (100 + 0.5 * 600) / 800 * 2 - 1 = 0, the centre.
        return (area.x1 + gx / guiW * (windowW - 2.0f * area.x1)) / windowW * 2.0f - 1.0f;
    };
    const auto clipY = [&](float gy) {
        return 1.0f - (area.y1 + gy / guiH * (windowH - 2.0f * area.y1)) / windowH * 2.0f;
    };
    for (const VirtualKey& k : s_VirtualKeys.keys) {
        if ((k.flags & kVirtualKeyVisible) == 0 || v == nullptr)
            continue;
        const float l = clipX(static_cast<float>(k.x));
        const float r = clipX(static_cast<float>(k.right));
        const float t = clipY(static_cast<float>(k.y));
        const float b = clipY(static_cast<float>(k.bottom));
        const float corners[6][2] = {{l, t}, {r, t}, {l, b}, {r, t}, {r, b}, {l, b}};
        for (const auto& c : corners) {
            PutVertex(v, c[0], c[1]);
            v += 6;
        }
    }
    // Flushed before the matrices return, so that the batched keys are drawn with the identity
    // matrices.
    Graphics::Flush();
    Graphics_RestoreMatrices(saved);
}

void VirtualKeys_Reset()
{
    // Zero flags are enough to free a slot, since adding a key overwrites the whole entry.
    for (VirtualKey& k : s_VirtualKeys.keys)
        k.flags = 0;
}

void VirtualKeys_Free()
{
    VirtualKeys_Init();
    s_VirtualKeys.count = 0;
}

int32_t VirtualKeys_Add(int32_t x, int32_t y, int32_t width, int32_t height, int32_t key)
{
    for (int i = 0; i < kVirtualKeyCount; ++i) {
        VirtualKey& k = s_VirtualKeys.keys[i];
        // Any set flag keeps a slot taken, not just the in-use one.
        if (k.flags != 0)
            continue;
        k = VirtualKey{kVirtualKeyInUse, static_cast<uint16_t>(i), x, y, x + width, y + height, width, height, 0, 0, key, 0};
        return i + 1;
    }
    return -1;
}

VirtualKey* VirtualKeys_Get(int32_t handle)
{
    // A slot that is not in use is returned as well; only the range of the handle is checked.
    if (handle < 1 || handle > kVirtualKeyCount)
        return nullptr;
    return &s_VirtualKeys.keys[handle - 1];
}

void VirtualKeys_Write(IBuffer& buffer)
{
    const int32_t head[2] = {kVirtualKeySaveTag, s_VirtualKeys.count};
    buffer.WriteBlock(head, 4, 2);
    for (int i = 0; i < s_VirtualKeys.count; ++i) {
        const VirtualKey& k = s_VirtualKeys.keys[i];
        buffer.WriteBlock(&k.flags, 2, 1);
        buffer.WriteBlock(&k.index, 2, 1);
        // Writes x to button as ten consecutive integers, so the order of the fields is the file
        // format; with flags and index a record takes 44 bytes.
        buffer.WriteBlock(&k.x, 4, 10);
    }
}

bool VirtualKeys_ReadSaved(SaveReader& reader, SavedVirtualKeys& saved)
{
    reader.SetPart("virtual keys");
    if (reader.I32() != kVirtualKeySaveTag) {
        reader.Fail("the format tag is not 852");
        return false;
    }
    // A count of 0 or below leaves the table empty.
    const int32_t count = std::max(reader.I32(), 0);
    // Checked before the loop so that it can neither overrun the copy nor ask for missing bytes: 3
    // keys need 132.
    if (count > kVirtualKeyCount || static_cast<size_t>(count) * sizeof(VirtualKey) > reader.Remaining()) {
        reader.Fail("the key count is above the table's 128 slots or the bytes left");
        return false;
    }
    saved.count = count;
    for (int i = 0; i < count; ++i) {
        VirtualKey& k = saved.keys[i];
        k.flags = static_cast<uint16_t>(reader.I16());
        k.index = static_cast<uint16_t>(reader.I16());
        for (int32_t* field : {&k.x, &k.y, &k.right, &k.bottom, &k.width, &k.height, &k.reserved1, &k.reserved2,
                               &k.key, &k.button})
            *field = reader.I32();
    }
    return reader.Ok();
}

void VirtualKeys_ApplySaved(const SavedVirtualKeys& saved)
{
    // The count has to lie within 0 to 128, as the copy below does not check it; a successful
    // VirtualKeys_ReadSaved ensures this.
    s_VirtualKeys.count = saved.count;
    std::copy(saved.keys, saved.keys + saved.count, s_VirtualKeys.keys);
}

bool VirtualKeys_Read(IBuffer& buffer)
{
    SaveReader reader(buffer);
    SavedVirtualKeys saved;
    const bool ok = VirtualKeys_ReadSaved(reader, saved);
    // The buffer moves on by what the reader consumed even when the block was rejected.
    buffer.m_position = static_cast<int32_t>(reader.Position());
    if (ok)
        VirtualKeys_ApplySaved(saved);
    return ok;
}
