/*
 * Follows the attached joysticks as a linked list of nodes and copies their input into pooled
 * pads. DInput_CreatePadPool must come first, then DInput_Init, which lists the devices and,
 * through Gamepad_Init, has DInput_AssignPads hand out pads. DInput_Poll then reads the attached
 * nodes that have a pad, through a mapping if there is one, and DInput_Rescan matches the list
 * against what is attached now. The pool owns the pads; nodes, the free stack and the slot table
 * only point at them.
 */
#include "platform/input/Gamepad_Joysticks.h"

#include "base/console/Console.h"
#include "base/options/RunnerSettings.h"
#include "host/gamepad/HostGamepads.h"
#include "host/gamepad/HostJoysticks.h"
#include "platform/input/CGamepad.h"
#include "platform/input/GamepadMapping.h"
#include "platform/input/GamepadMapping_Apply.h"
#include "platform/input/Gamepad_Devices.h"
#include "platform/input/Gamepad_Slots.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPoolButtons = 128;
constexpr int32_t kPoolAxes = 40;
// A raw -32768 reads as -1.0 and 16384 as 0.5.
constexpr float kAxisScale = 32768.0f;

struct DInputDevice
{
    DInputDevice* next = nullptr;
    int32_t instanceId = -1; // recognises the device again on rescan
    uint8_t guid[16] = {};   // mapping lookup
    HostJoystick* device = nullptr;
    std::string name;
    // Null while the node has no pool record; such a node is not read.
    CGamepad* pad = nullptr;
    int32_t buttonCount = 0;
    int32_t hatCount = 0;
    int32_t axisCount = 0;
    // One poll's raw values, kept so that polling allocates nothing.
    std::vector<float> buttons;
    std::vector<float> axes;
    std::vector<int32_t> hats;
};

bool s_loaded = false;
DInputDevice* s_devices = nullptr; // newest first
std::unique_ptr<CGamepad> s_pool[kDInputPadCount];
std::vector<CGamepad*> s_free; // top at the back

// Opens the device and reads its counts; null when it cannot be opened.
DInputDevice* Setup(const HostJoystickInfo& info)
{
    HostJoystick* device = HostJoystick_Open(info.instanceId);
    if (device == nullptr)
        return nullptr;
    auto* node = new DInputDevice;
    node->instanceId = info.instanceId;
    std::copy(std::begin(info.guid), std::end(info.guid), node->guid);
    node->device = device;
    node->name = info.name;
    const HostJoystickCounts counts = HostJoystick_GetCounts(device);
    node->buttonCount = counts.buttons;
    node->axisCount = counts.axes;
    node->hatCount = counts.hats;
    node->buttons.resize(counts.buttons);
    node->axes.resize(counts.axes);
    node->hats.resize(counts.hats);
    return node;
}

// Leaves the node's pad alone, so a caller that keeps the pool must put the pad back on the free
// stack first.
void Release(DInputDevice* node)
{
    HostJoystick_Close(node->device);
    delete node;
}

// A free record for the node, named by the mapping found for its identifier
// or else by the device.
void GivePad(DInputDevice& node)
{
    // With all eight records taken the node stays listed without a pad.
    if (s_free.empty())
        return;
    node.pad = s_free.back();
    s_free.pop_back();
    // Set before GetMapping, whose answer depends on the identifier.
    node.pad->SetGUID(node.guid);
    const GamepadMapping* mapping = node.pad->GetMapping();
    node.pad->SetDescription(mapping != nullptr ? mapping->name.c_str() : node.name.c_str());
}

// The attached devices as a new list, newest first: a device still in the old
// list moves over from there, a new one is set up (and given a pad).
DInputDevice* Enumerate(DInputDevice** old, bool givePads)
{
    std::vector<HostJoystickInfo> infos;
    HostJoysticks_Enumerate(infos);
    DInputDevice* list = nullptr;
    for (const HostJoystickInfo& info : infos) {
        DInputDevice* node = nullptr;
        // link points at the pointer that leads to the node, so unlinking works the same at the
        // head as further in. What is left in old at the end is the set of devices that have gone.
        for (DInputDevice** link = old; *link != nullptr; link = &(*link)->next) {
            if ((*link)->instanceId == info.instanceId) {
                node = *link;
                *link = node->next;
                break;
            }
        }
        if (node == nullptr) {
            node = Setup(info);
            // A device that fails to open is left out, so the next rescan tries it again.
            if (node == nullptr)
                continue;
            if (givePads)
                GivePad(*node);
        }
        // Pushing at the front reverses the host's order: devices A, B give the list B, A.
        node->next = list;
        list = node;
    }
    return list;
}

void Read(DInputDevice& node)
{
    HostJoystick* device = node.device;
    for (int32_t b = 0; b < node.buttonCount; ++b)
        node.buttons[b] = HostJoystick_GetButton(device, b) ? 1.0f : 0.0f;
    for (int32_t a = 0; a < node.axisCount; ++a)
        node.axes[a] = static_cast<float>(HostJoystick_GetAxis(device, a)) / kAxisScale;
    for (int32_t h = 0; h < node.hatCount; ++h)
        node.hats[h] = HostJoystick_GetHat(device, h);
    CGamepad& pad = *node.pad;
    if (const GamepadMapping* mapping = pad.GetMapping()) {
        DInput_ApplyMapping(pad, *mapping, node.axes.data(), node.axisCount, node.buttons.data(), node.buttonCount,
                            node.hats.data(), node.hatCount);
    } else {
        pad.ResizeWithHats(node.buttonCount, node.axisCount, node.hatCount);
        pad.UpdateWithHats(node.buttons.data(), node.axes.data(), node.hats.data());
    }
    pad.SetConnected(true);
}

} // namespace

void DInput_CreatePadPool()
{
    s_free.clear();
    // Counts down so that record 0 ends on top: the first node served gets it, and with it slot 4.
    for (int32_t i = kDInputPadCount - 1; i >= 0; --i) {
        s_pool[i] = std::make_unique<CGamepad>(kPoolButtons, kPoolAxes);
        s_free.push_back(s_pool[i].get());
    }
}

void DInput_Init()
{
    if (g_RunnerSettings.noDirectInput != 0) {
        Gamepad_Init(0);
        return;
    }
    s_loaded = HostGamepads_Load();
    if (s_loaded) {
        // No pads yet: DInput_AssignPads gives them out during Gamepad_Init below.
        DInputDevice* none = nullptr;
        s_devices = Enumerate(&none, false);
    }
    Gamepad_Init(kDInputPadCount);
}

void DInput_AssignPads(int32_t count)
{
    int32_t given = 0;
    for (DInputDevice* node = s_devices; node != nullptr && given < count; node = node->next, ++given)
        GivePad(*node);
    // Unused records go in too, so a joystick arriving later needs only a record, with no change
    // to the table.
    for (int32_t i = 0; i < kDInputPadCount; ++i)
        Gamepad_SetSlot(kGamepadControllerSlots + i, s_pool[i].get());
}

void DInput_Poll()
{
    for (DInputDevice* node = s_devices; node != nullptr; node = node->next) {
        // The node keeps its pad until DInput_Rescan takes it off the list.
        if (!HostJoystick_IsAttached(node->device)) {
            if (node->pad != nullptr)
                node->pad->SetConnected(false);
            g_pDebugConsole->Output("Lost device -> %s\n", node->name.c_str());
            continue;
        }
        if (node->pad != nullptr)
            Read(*node);
    }
}

void DInput_Rescan()
{
    if (g_RunnerSettings.noDirectInput != 0 || !s_loaded)
        return;
    DInputDevice* old = s_devices;
    // Enumerate moves surviving nodes out of old, so their open device, pad and slot carry over.
    s_devices = Enumerate(&old, true);
    // Devices not seen again: their record goes back on top of the free
    // stack, so the next device to arrive takes that slot.
    while (old != nullptr) {
        DInputDevice* next = old->next;
        if (CGamepad* pad = old->pad) {
            pad->SetConnected(false);
            pad->SetDescription("");
            s_free.push_back(pad);
        }
        Release(old);
        old = next;
    }
}

void DInput_Shutdown()
{
    while (s_devices != nullptr) {
        DInputDevice* next = s_devices->next;
        Release(s_devices);
        s_devices = next;
    }
    // The stack points into the pool, so it is emptied before the records are destroyed.
    s_free.clear();
    for (std::unique_ptr<CGamepad>& pad : s_pool)
        pad.reset();
    s_loaded = false;
}
