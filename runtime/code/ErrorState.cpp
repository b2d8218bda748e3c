/*
 * Keeps the shown-error flag and the reference to the last error's text.
 */
#include "runtime/code/ErrorState.h"

#include "runtime/code/RefString.h"

uint8_t g_ErrorShown = 0;

namespace {
RefString* s_pLastErrorText = nullptr;
} // namespace

RefString* Error_LastText()
{
    return s_pLastErrorText;
}

RefString*& Error_LastTextSlot()
{
    return s_pLastErrorText;
}

void Error_FreeLastText()
{
    if (s_pLastErrorText != nullptr)
        RefString_Release(s_pLastErrorText);
    // Cleared so that a second call does not release it again.
    s_pLastErrorText = nullptr;
}
