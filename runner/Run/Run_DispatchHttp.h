// The asynchronous-results stage of the step: finished requests fire their
// events with the maps their result builders fill.
#pragma once

void Event_DispatchHttp();
