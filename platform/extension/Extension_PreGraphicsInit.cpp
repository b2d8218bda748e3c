#include "platform/extension/Extension_PreGraphicsInit.h"

bool Extension_PreGraphicsInit(const char*, const char*, const char*) { return false; }
