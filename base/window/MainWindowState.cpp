/*
 * Defines the single main-window state, starting from its members' default initialisers.
 */
#include "base/window/MainWindowState.h"

MainWindowState g_MainWindow;
