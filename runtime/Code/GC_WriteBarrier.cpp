#include "runtime/Code/GC_WriteBarrier.h"

void GC_WriteBarrier(ZqObjectBase* /*container*/, ZqObjectBase* /*object*/) {}
