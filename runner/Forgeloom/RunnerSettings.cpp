/*
 * Defines the one process-wide settings object.
 */
#include "runner/Forgeloom/RunnerSettings.h"

// Static storage zeroes plain members without an initialiser.
RunnerSettings g_RunnerSettings;
