// A modal message box with buttons of the caller's own labels. Without a
// display, or when the caller forbids interaction, the text goes to standard
// error and the default button is taken.
#pragma once

// Returns the index of the chosen button (0 .. count - 1); count is 1 to 4.
// Closing the box with Escape chooses the default button too.
int HostDialog_Choose(const char* title, const char* text, const char* const* labels, int count,
                      int defaultIndex, bool interactive);
