// Asking the user for the game data file when none was given and none lies
// beside the runner.
#pragma once

// The chosen file's name as a new runner-memory string, or null when the
// user cancelled or no dialog could be shown.
char* PickGameFileDialog();
