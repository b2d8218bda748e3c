// Loads the high-score table from the save area. Nothing is stored yet: the
// table comes with the high-score module.
#pragma once

void HighScore_Load();
