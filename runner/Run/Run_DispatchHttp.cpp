#include "runner/Run/Run_Dispatch.h"

// HTTP requests and their contexts come with the networking module; until
// then no request has a result to deliver.
void Event_DispatchHttp() {}
