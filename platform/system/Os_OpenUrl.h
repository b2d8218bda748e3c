// Opening a URL in the user's browser: the desktop's opener program is run
// with the URL as its one argument, never through a shell, so nothing in the
// URL can change what is run.
#pragma once

#include <string>

// "\" becomes "/", and every run of "/" becomes one except the "//" right
// after a ":".
std::string OpenURL_Normalise(const std::string& url);
// Starts the opener ("xdg-open", found on PATH) on the normalised URL;
// 0 when it was started, 1 when not.
int OpenURL(const char* url);
// Starts the opener on the URL exactly as given; 0 started, 1 not.
int OpenURL_Exact(const char* url);
