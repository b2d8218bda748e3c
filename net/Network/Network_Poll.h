// Socket polling in the update pass.
#pragma once

void Network_Poll();
