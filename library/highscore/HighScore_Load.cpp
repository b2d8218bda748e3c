/*
 * HighScore_Load returns at once and leaves the table untouched.
 */
#include "library/highscore/HighScore_Load.h"

void HighScore_Load() {}
