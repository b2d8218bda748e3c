/*
 * Defines the single rollback session state object that the program shares.
 */
#include "runtime/Rollback/Rollback_SessionState.h"

RollbackSessionState g_RollbackSessionState;
