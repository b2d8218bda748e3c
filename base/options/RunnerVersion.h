// The runner's version, shown by the start-up banner and the debug overlay's
// panel.
#pragma once

// The runner's name, where no game names a window or a box yet.
constexpr const char* kRunnerName = "Tallow Games Runner";

constexpr int kRunnerVersionYear = 2023;
constexpr int kRunnerVersionMonth = 4;
constexpr int kRunnerVersionPatch = 0;
constexpr int kRunnerVersionRevision = 113;
// The build text of the overlay's banner.
constexpr const char* kRunnerBuildText = "r113";
