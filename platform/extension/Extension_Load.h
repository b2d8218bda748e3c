// Binding of the extension packages: every package function is defined as a
// library function, and each library that has an initialisation entry is
// handed the runner interface table.
#pragma once

void Extension_Load();
