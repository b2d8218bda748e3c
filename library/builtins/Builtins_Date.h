// The date builtins: creating, validating, reading, shifting, comparing and
// formatting calendar dates, and the local/UTC switch.
#pragma once

// Adds date_current_datetime ... date_get_timezone in their order.
void Date_RegisterBuiltins();
