// The modal input and question dialogs: the caller waits until the player
// closes them. A dialog that cannot be shown says so on the debug console and
// answers Cancel (or No).
#pragma once

// Asks for a text, starting with the default text. OK: frees *answer (runner
// memory), stores a new copy of the entered text there and returns true.
// Cancel: returns false and leaves *answer.
bool InputQuery_Show(const char* caption, const char* prompt, const char* defaultText, char** answer);
// Asks a yes/no question: true for Yes, false for No.
bool Question_Show(const char* caption, const char* prompt);
