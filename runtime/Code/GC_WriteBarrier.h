// Records that a container object now references another object, so that a
// collection of the younger generation sees the reference.
#pragma once

class ZqObjectBase;

void GC_WriteBarrier(ZqObjectBase* container, ZqObjectBase* object);
