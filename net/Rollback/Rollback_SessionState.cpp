/*
 * Defines the rollback session state, which lives for the whole run.
 */
#include "net/Rollback/Rollback_SessionState.h"

RollbackSessionState g_RollbackSessionState;
