#include "library/highscore/HighScore_Table.h"

void HighScore_Clear() {}

void HighScore_FreeAll() {}
