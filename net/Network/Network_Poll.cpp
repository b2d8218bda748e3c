#include "net/Network/Network_Poll.h"

// Sockets arrive with the networking module.
void Network_Poll() {}
