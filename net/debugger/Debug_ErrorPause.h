// The remote debugger's part in a shown runtime error: it receives the error
// text, and the game waits in its pause loop until it is resumed.
#pragma once

// Keeps the text as the pending error message that the debugger reads.
void Debug_SetErrorMessage(const char* text);
// Waits while the debugger keeps the game paused, serving the link: 1 once
// a step mode is armed, 0 when the pause ends or the debugger quits.
int Debug_WaitWhilePaused();
