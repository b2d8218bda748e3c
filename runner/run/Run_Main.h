// The frame of the main loop and the end of the game.
#pragma once

// One frame; returns the rate it paced to.
int Run_Frame();
// Ends the running game (game-end events, clean-up).
void EndGame();
