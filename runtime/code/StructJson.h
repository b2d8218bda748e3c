// A struct as a JSON object: its members and those of its prototypes.
#pragma once

class ZqObjectBase;
struct json_object;

// A new JSON object (json_object_put it) with one entry per member of the
// object and then of each prototype in turn, in member-map order, named by
// the member's variable name; an own member hides a prototype's of the same
// name. Unset members and methods are left out; values are read through
// their accessors and converted by Json_FromValue. Null for a null object or
// one already being converted further out (a cycle).
json_object* Struct_ToJson(ZqObjectBase* object);
