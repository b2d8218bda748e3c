#include "runtime/Code/VM_Init.h"

void VM_Init() {}
