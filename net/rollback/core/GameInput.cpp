/*
 * Resets an input record: Init stores the size, sets the frame to -1 and clears the bits.
 */
#include "net/rollback/core/GameInput.h"

#include "net/rollback/core/RollbackLog.h"

#include <cstring>

void GameInput::Init(int32_t inputSize)
{
    const int32_t new_size = inputSize;
    ROLLBACK_ASSERT(new_size);
    ROLLBACK_ASSERT(new_size <= GAMEINPUT_MAX_BYTES * GAMEINPUT_MAX_PLAYERS);
    frame = -1;
    size = new_size;
    Clear();
}

void GameInput::Clear()
{
    // Covers the whole array, not just the first size bytes.
    std::memset(bits, 0, sizeof bits);
}
