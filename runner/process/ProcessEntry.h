// The process entry of the runner and its restart loop: each turn finds the
// game file, reads the command line, moves "@"-named files beside the game
// file into folders, initialises and starts the runner, runs
// frames and pumps messages until the game ends, then shuts down; a prepared
// relaunch starts another turn.
#pragma once

// The parts of a turn, replaceable so that the loop can be driven in tests.
struct RunnerTurnSteps
{
    bool (*initRunner)();
    void (*startup)();
    int (*frame)();
    void (*pumpMessages)();
    void (*endGame)();
    void (*shutdown)();
    void (*freeAll)();
    void (*prepareRelaunch)();
};

RunnerTurnSteps Runner_DefaultSteps();

// One turn of the main loop: the frame's pointer table taken from the live
// one, the frame, then (on the main thread) the waiting messages.
void Runner_MainLoopTurn(const RunnerTurnSteps& steps);

// Runs restart turns until no relaunch is prepared; returns the exit code
// (1 when runner initialisation fails).
int Runner_RunTurns(const RunnerTurnSteps& steps);

// The process entry: records the main thread, takes the command line and runs
// the turns.
int Runner_Main(int argc, const char* const* argv);
