#include "runner/Run/Run_Main.h"

#include "runner/Run/Run_Frame.h"
#include "runner/Run/Run_RoomChange.h"
#include "runtime/Code/UncaughtException.h"
#include "runtime/Code/ZqTSLException.h"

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
