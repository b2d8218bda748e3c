// The system clipboard, as plain text.
#pragma once

#include <string>

// Puts the UTF-8 text on the clipboard; false when no window system is up
// or the clipboard refuses it.
bool HostClipboard_SetText(const char* text);
// Whether the clipboard offers text.
bool HostClipboard_HasText();
// The clipboard's text as UTF-8; empty when there is none.
std::string HostClipboard_GetText();
