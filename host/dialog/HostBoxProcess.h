// A message box shown by a program of its own (brawlmark_box, beside the
// runner) while the runner waits, so that a quit signal (Ctrl+C, SIGTERM) can
// close it: the box's process and whatever it starts form one process group,
// which the runner ends when a quit arrives. Main thread only.
#pragma once

#include <SDL.h>

#include <string>

enum class HostBoxOutcome
{
    Answered, // chosen holds the button's id (-1: the box was closed)
    Failed,   // no box could be shown (no display, no box program beside the runner)
    Quit,     // a quit signal closed the box; it stays pending for the pump
};

HostBoxOutcome HostBox_Show(const SDL_MessageBoxData& box, int& chosen);

// The text with line breaks at blanks so that no line is longer than
// columns characters (a longer word stands alone on its line); the text's
// own line breaks stay.
std::string HostBox_Wrap(const char* text, int columns);
// How many characters a line of a box may hold on the current display.
int HostBox_Columns();
