// The runner's window state: caption and full-screen flag. Only the caption
// reaches the window yet; full screen is never on.
#pragma once

// force: set even when the game's window kind does not allow captions.
void Window_SetCaption(const char* text, bool force);
bool Window_GetFullscreen();
void Window_SetFullscreen(bool on);
