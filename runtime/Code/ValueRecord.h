// The compact record of a value in a byte buffer, used by saved games: the
// kind word, then the payload items that the kind carries. Objects and
// pointers to objects do not survive the record.
#pragma once

#include "runtime/Code/RValue.h"

class IBuffer;

void RValue_Serialise(const RValue* value, IBuffer* buffer);
// Reads a record into uninitialised destination storage.
void RValue_Deserialise(RValue* destination, IBuffer* buffer);
