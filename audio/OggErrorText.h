// The message text a worker thread collects for the main thread to print:
// workers never print themselves.
#pragma once

class Mutex;

struct OggErrorText
{
    // Appends one formatted message (at most 256 characters) under the lock;
    // the whole text stays within its 2048 bytes.
    void Append(Mutex* lock, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Prints "Error (thread index %d): " and the text on the main console,
    // then empties it.
    void Flush(Mutex* lock, int index);

    char text[2048] = {};
    bool flagged = false;
};
