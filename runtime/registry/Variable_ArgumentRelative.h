// The builtin flag argument_relative: set by relative actions, cleared while
// an object event runs.
#pragma once

extern bool g_ArgumentRelative;
