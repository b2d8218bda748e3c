// Start-up unpacking of the game folder: a plain file named "a@b@c" moves
// to "a/b/c", the folders "a" and "a/b" being created first. Only visible,
// writable plain files move, only inside the folder, and never over an
// existing file.
#pragma once

// True when the name holds '@' and every part between the '@'s is a usable
// folder or file name (not empty, not "." or "..").
bool AtName_IsMovable(const char* name);
// Applies the moves to every file of the folder; failures leave a file where
// it is and the next one is tried.
void MoveAtNamedFiles(const char* folder);
