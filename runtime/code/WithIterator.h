// with blocks of translated code: the targets a with names, visited one by
// one as self, with other set to the self outside the block. Translated
// code runs: count = With_Begin; when count > 0 the body, repeated while
// With_Next is true; then With_End.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

struct WithIterator
{
    ZqObjectBase* savedSelf;
    ZqObjectBase* savedOther;
    ZqObjectBase** buffer; // element 0 is a null end marker; null when none
    ZqObjectBase** cursor; // just past the next instance to visit
};

// The number of passes; -1 or 0 when the body does not run.
int32_t With_Begin(WithIterator* it, ZqObjectBase** self, ZqObjectBase** other, const RValue* target);
// Moves self to the next target; false at the end.
bool With_Next(WithIterator* it, ZqObjectBase** self);
// Frees the buffer and restores self and other.
void With_End(WithIterator* it, ZqObjectBase** self, ZqObjectBase** other);
// Frees the buffer when an exception leaves the block (the enclosing
// function's exit restores self).
void With_FreeBuffer(WithIterator* it);
// The eligible instances of the object and its descendants, then those of
// the object-change and activation lists whose object is or descends from it.
int32_t With_CollectObject(WithIterator* it, ZqObjectBase** self, ZqObjectBase** other, int32_t objectIndex);
