// The network_* builtins: creating, connecting, configuring, sending
// through and destroying sockets and servers.
#pragma once

// Frees every socket left from an earlier start, then registers the
// builtins in their fixed order.
void Network_InitFunctions();
