// Draining the window messages on the main thread: the pump that
// ProcessMessages (base/window/ProcessMessages.h) forwards to.
#pragma once

// Lets the open asynchronous dialog deliver its answer, then hands every
// waiting message to its window procedure; a quit message clears
// the running flag, sets the quit-received flag and ends the pumping. Does
// nothing on other threads.
void MessagePump_Drain();
