/*
 * Defines the one session state, with managed objects writable at start.
 */
#include "runtime/rollback/Rollback_SessionState.h"

RollbackSessionState g_RollbackSessionState;
