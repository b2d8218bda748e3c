// Socket polling in the update pass: background connects and handshakes
// advance, servers accept and read their clients, sockets deliver what
// arrived, then the reliable-UDP timers run.
#pragma once

void Network_Poll();
