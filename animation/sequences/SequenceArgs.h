// Argument decoders of the sequence builtins: a sequence or a track given as
// a struct, name, index or id.
#pragma once

#include "runtime/code/RValue.h"

class ZqObjectBase;

// A sequence struct is itself (other structs null); a string is a sequence
// name; anything else a sequence index. Null when nothing matches.
ZqObjectBase* Resource_SequenceFromArg(const RValue* argument);
// A track struct is itself (other structs null); anything else a track id.
ZqObjectBase* Resource_TrackFromArg(const RValue* argument);
