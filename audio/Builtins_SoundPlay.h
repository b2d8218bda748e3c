// The four play builtins: each fills a play request from its arguments and
// returns the new voice id (or -1) as a real.
#pragma once

#include "runtime/objects/ScriptFunction.h"

void F_AudioPlaySound(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_AudioPlaySoundOn(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_AudioPlaySoundAt(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_AudioPlaySoundExt(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
