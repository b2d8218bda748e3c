// Fuzzes the gamepad mapping parser: the input is read as a mapping database
// text; every record's printed text, parsed and printed again, must be stable
// from then on (a hat number of two digits reads its mask at a fixed place,
// so the first print may still change), and evaluating the record against a
// small raw device must stay within that device's value range.
#include "platform/input/CGamepad.h"
#include "platform/input/GamepadMapping.h"
#include "platform/input/GamepadMapping_Apply.h"
#include "platform/input/GamepadMapping_Database.h"
#include "tests/fuzz/ImageFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageFuzz_Quiet();
    GamepadMapping_FreeDatabase();
    GamepadMapping_ParseDatabase(std::string_view(reinterpret_cast<const char*>(data), size));

    const float axes[] = {-1.0f, 0.25f, 1.0f};
    const float buttons[] = {1.0f, 0.0f, 0.5f, 1.0f};
    const int32_t hats[] = {3, 12};
    CGamepad pad(4, 3);
    for (const GamepadMapping* m = GamepadMapping_Front(); m != nullptr; m = m->next) {
        const std::unique_ptr<GamepadMapping> once(GamepadMapping_Parse(m->ToString()));
        if (once == nullptr)
            std::abort();
        const std::string text = once->ToString();
        const std::unique_ptr<GamepadMapping> twice(GamepadMapping_Parse(text));
        if (twice == nullptr || twice->ToString() != text)
            std::abort();
        DInput_ApplyMapping(pad, *m, axes, 3, buttons, 4, hats, 2);
        for (float v : pad.m_axes) {
            if (!(v >= -1.0f && v <= 1.0f))
                std::abort();
        }
        for (float v : pad.m_buttons) {
            if (!(v >= -1.0f && v <= 1.0f))
                std::abort();
        }
    }
    GamepadMapping_FreeDatabase();
    return 0;
}
