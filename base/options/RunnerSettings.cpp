/*
 * Defines the one global settings record, starting from its member defaults.
 */
#include "base/options/RunnerSettings.h"

RunnerSettings g_RunnerSettings;
