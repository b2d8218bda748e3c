// Entry points of the remote-debugger link that the rest of the runner calls.
#pragma once

// A debugger has logged in.
bool Debug_IsConnected();
// A console line, captured for the debugger's next status request.
void Debug_SendOutput(const char* text);
