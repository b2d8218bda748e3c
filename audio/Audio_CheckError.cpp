/*
 * Fetches the mixer's pending error, prints it when there is one, and returns the code so that
 * callers can branch on it.
 */
#include "audio/Audio_CheckError.h"

#include "audio/mixer/ZqOpenAL.h"
#include "base/console/Console.h"

uint32_t Audio_CheckError(const char* label)
{
    const uint32_t code = alGetError();
    if (code == AL_NO_ERROR)
        return code;
    if (label != nullptr)
        g_pDebugConsole->Output("OpenAL error: %d (%s)\n", code, label);
    else
        g_pDebugConsole->Output("OpenAL error: %d\n", code);
    return code;
}
