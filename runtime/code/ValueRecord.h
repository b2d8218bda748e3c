// The compact record of a value in a saved game: the kind word, then the
// payload that the kind carries (a number, a text, an array's length and
// its elements, 8 raw bytes or an int32). Objects do not survive the record.
// Arrays are walked with an explicit stack, so neither an array that holds
// itself nor a hostile save nested a million deep reaches the native stack:
// nesting is bounded by kValueNestingLimit.
#pragma once

#include "runtime/code/RValue.h"

class IBuffer;
class SaveReader;

// An array nested deeper than the limit (one that contains itself) raises a
// script error; should that return, it is written as an empty array.
void RValue_Serialise(const RValue* value, IBuffer* buffer);
// Reads one record into uninitialised storage. A record that the reader
// refuses (too short, too deep, an impossible count) leaves the reason in
// the reader and the value unset. Pointers come back as the null pointer
// (an address of another run means nothing), and kinds that have no record
// (objects, accessors, iterators, vectors) as undefined.
bool RValue_ReadSaved(SaveReader& reader, RValue* destination);
// The same at the buffer's position, which moves past what was read; false
// (and undefined) for a refused record.
bool RValue_Deserialise(RValue* destination, IBuffer* buffer);
// Lets go of a value read but never used (a load that was refused): without
// the collector its arrays, which nothing else holds, are freed at once.
// The value is left unset.
void RValue_DiscardSaved(RValue* value);
