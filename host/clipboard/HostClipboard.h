// The system clipboard, as plain text.
#pragma once

// Puts the UTF-8 text on the clipboard; false when no window system is up
// or the clipboard refuses it.
bool HostClipboard_SetText(const char* text);
