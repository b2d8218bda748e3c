/*
 * Builds and drives the slot table over two back ends: this code owns the four controller records,
 * while the joystick records belong to the joystick code. Gamepad_Init fills the table,
 * Gamepad_Update polls both back ends into the records, and Gamepad_Shutdown takes everything down
 * again. The noDirectInput setting leaves the joysticks out of set-up and polling.
 */
#include "platform/input/Gamepad_Devices.h"

#include "base/options/RunnerSettings.h"
#include "base/window/MainWindowState.h"
#include "host/gamepad/HostControllers.h"
#include "host/gamepad/HostGamepads.h"
#include "platform/input/CGamepad.h"
#include "platform/input/Gamepad_Joysticks.h"
#include "platform/input/Gamepad_Slots.h"
#include "platform/input/Gamepad_StandardPads.h"
#include "runtime/async/Async_PostMapEvent.h"
#include "runtime/code/EventIds.h"
#include "runtime/datastructures/Support_DsEventMaps.h"

#include <memory>

namespace {

constexpr int32_t kControllerButtons = 16;
constexpr int32_t kControllerAxes = 4;

std::unique_ptr<CGamepad> s_controllerPads[kGamepadControllerSlots];

bool InForeground()
{
    return g_MainWindow.handle != nullptr && g_MainWindow.focus != 0;
}

} // namespace

void Gamepad_Init(int32_t count)
{
    // A count of 8 gives 12 slots. The table has to grow first, because Gamepad_SetSlot ignores a
    // slot outside it.
    Gamepad_SetPadCount(count + kGamepadControllerSlots);
    for (int32_t slot = 0; slot < kGamepadControllerSlots; ++slot) {
        s_controllerPads[slot] = std::make_unique<CGamepad>(kControllerButtons, kControllerAxes);
        Gamepad_SetSlot(slot, s_controllerPads[slot].get());
    }
    if (g_RunnerSettings.noDirectInput == 0)
        DInput_AssignPads(count);
    // Runs last because it finds the controller records through the slots filled above.
    XInput_Rescan();
}

void Gamepad_Update()
{
    if (!InForeground())
        return;
    HostGamepads_Update();
    if (g_RunnerSettings.noDirectInput == 0)
        DInput_Poll();
    StandardPads_Poll();
}

void Gamepad_Shutdown()
{
    // The table goes first, so no slot points at a record that has been destroyed.
    Gamepad_ClearSlots();
    for (std::unique_ptr<CGamepad>& pad : s_controllerPads)
        pad.reset();
    HostControllers_CloseAll();
    DInput_Shutdown();
}

void Gamepad_PostConnectionEvent(int32_t slot, bool connected)
{
    const int32_t map = DsMap_CreateWithPairs(2, "event_type", 0.0, connected ? "gamepad discovered" : "gamepad lost",
                                              "pad_index", static_cast<double>(slot), nullptr);
    Async_PostMapEvent(map, EVENT_OTHER_SYSTEM_EVENT);
}

void Gamepad_ReportAllConnected()
{
    for (int32_t slot = 0; slot < Gamepad_Count(); ++slot) {
        const CGamepad* pad = Gamepad_Get(slot);
        if (pad != nullptr && pad->m_connected)
            Gamepad_PostConnectionEvent(slot, true);
    }
}

bool Gamepad_IsSupported()
{
    return StandardPads_IsLoaded();
}
