// Entry points of the remote-debugger link that the rest of the runner calls.
// The link itself is not served yet: it is never connected.
#pragma once

bool Debug_IsConnected();
void Debug_SendOutput(const char* text);
