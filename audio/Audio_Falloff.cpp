/*
 * Holds the chosen falloff model as a small number and translates it to the mixer's constant on
 * request.
 */
#include "audio/Audio_Falloff.h"

#include "audio/mixer/ALEnums.h"
#include "base/console/Console.h"

uint32_t g_AudioFalloffModel = 0;

namespace
{
constexpr uint32_t kLastModel = 8;
}

void Audio_SetFalloffModel(int32_t model)
{
    if (model < 0 || static_cast<uint32_t>(model) > kLastModel) {
        g_pDebugConsole->Output("Attempting to set audio falloff to unknown model\n");
        return;
    }
    g_AudioFalloffModel = static_cast<uint32_t>(model);
}

int32_t Audio_GetFalloffModelEnum()
{
    // The variable is public and can be written without the setter's check, so the range is tested
    // again.
    if (g_AudioFalloffModel > kLastModel) {
        g_pDebugConsole->Output("Audio falloff is an unknown model\n");
        return -1;
    }
    // Model n above 0 is the mixer's model 0xD000 + n, in the same order.
    if (g_AudioFalloffModel == 0)
        return 0;
    // AL_INVERSE_DISTANCE stands for model 1, hence the minus one: model 3 gives 0xD003.
    return static_cast<int32_t>(AL_INVERSE_DISTANCE - 1 + g_AudioFalloffModel);
}
