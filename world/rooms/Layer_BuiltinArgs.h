// What the layer, tilemap and element builtins share: the preset result
// with the count check, layer and element arguments looked up in the
// target room, and the debug-console line for a missing layer or element.
#pragma once

#include "runtime/code/RValue.h"
#include "world/rooms/CLayer.h"

#include <cstdint>

class CRoom;
class ZqObjectBase;

using LayerBuiltin = void (*)(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);

struct LayerBuiltinRow
{
    const char* name;
    LayerBuiltin function;
    int32_t argumentCount;
};

// Presets the result to `preset`; false (after "<name>() - wrong number of
// arguments") when argc is not `expected`.
bool Layer_CheckCount(RValue& result, int argc, int expected, const char* name, double preset = -1.0);
// A layer by name (text, ignoring case) or by id in the room.
CLayer* Layer_FromArg(CRoom* room, const RValue* args, int i);
// The element with the id of argument i in the target room, when it is of
// the kind (0: any kind).
CLayerElement* Layer_ElementArg(const RValue* args, int i, uint32_t kind);
template <typename T>
T* Layer_ElementArgOf(const RValue* args, int i)
{
    return static_cast<T*>(Layer_ElementArg(args, i, T::kType));
}
void Layer_Console(const char* text);
// The elements of the layer with the given name are walked; the first whose
// name matches decides: its id when of `kind`, else -1.
int32_t Layer_FindNamedElement(const CLayer* layer, const char* name, uint32_t kind);
