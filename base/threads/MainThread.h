// Which thread is the main thread. Game code, the error path and the object
// model run on it; other threads must never unwind through script errors.
#pragma once

// The thread that ran the process's static initialisation (the main thread).
bool IsMainThread();
