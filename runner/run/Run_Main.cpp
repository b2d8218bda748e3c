#include "runner/run/Run_Main.h"

#include "runner/run/Run_Frame.h"
#include "runner/run/Run_RoomChange.h"
#include "runtime/code/UncaughtException.h"
#include "runtime/code/ZqTSLException.h"

int Run_Frame()
{
    // The paced frame releases the frame's scratch memory as it begins.
    try {
        return Run_PacedFrame();
    } catch (const ZqTSLException& thrown) {
        HandleUncaughtException(thrown);
    }
}

void EndGame()
{
    Run_EndGame();
}
