// The step's asynchronous-results stage: completes the finished records of
// the pending request list and raises their asynchronous events.
#pragma once

// Under "HttpMutex" and then "DsMutex" (held through the game's handlers, so
// a handler may post or start a request): a receiving record with a
// completion sends a progress event (62); a finished one is unlinked,
// completed, its event delivered with async_load set, its map destroyed, its
// clean-up run and the record deleted, and the walk starts again from the
// head, so an event posted by a handler arrives in the same pass.
void Event_DispatchHttp();
