// The frame of the main loop and the end of the game. Frames do not run the
// game yet: each one waits out a 60th of a second.
#pragma once

// One frame; returns the rate it paced to.
int Run_Frame();
// Ends the running game (game-end events, clean-up).
void EndGame();
