/*
 * Holds the one game-wide state and its three caption strings. A reset releases the old captions
 * before overwriting the struct, since their pointers would be lost afterwards.
 */
#include "runtime/registry/GameState.h"

#include "runtime/code/RefString.h"

GameState g_GameState;

namespace {

void Release(RefString*& record)
{
    if (record != nullptr)
        RefString_Release(record);
    // Null here lets a second free skip this caption.
    record = nullptr;
}

} // namespace

void Variable_GameState_Reset()
{
    Variable_GameState_Free();
    g_GameState = GameState{};
    g_GameState.captionScore = RefString_Create("Score: '");
    g_GameState.captionLives = RefString_Create("Lives: ");
    g_GameState.captionHealth = RefString_Create("Health: ");
}

void Variable_GameState_Free()
{
    Release(g_GameState.captionScore);
    Release(g_GameState.captionLives);
    Release(g_GameState.captionHealth);
}
