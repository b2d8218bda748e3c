/*
 * Writes a struct's own members into a growing text and sets the result from it.
 * Struct_DefaultToString takes a snapshot of the ids, looks each one up again and lets
 * AppendMember write the value; the scoped builder frees its buffer after the result is set.
 * Prototypes are not visited.
 */
#include "runtime/code/StructText.h"

#include "runtime/code/ArrayAccess.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/TextBuilder.h"
#include "runtime/code/ZqObjectBase.h"

#include <cstring>
#include <vector>

namespace
{
void Append(TextBuilder* builder, const char* text)
{
    TextBuilder_Append(builder, text, static_cast<int32_t>(std::strlen(text)));
}

// Member ids are taken first: getters that run while the text is written
// may add members.
std::vector<int32_t> MemberIds(ZqObjectBase* object)
{
    std::vector<int32_t> ids;
    if (object->m_pMembers != nullptr)
        object->m_pMembers->ForEach([&](MemberMap::Element& e) { ids.push_back(e.key); });
    return ids;
}

void AppendMember(TextBuilder* builder, ZqObjectBase* self, RValue* cell)
{
    // Undefined is written directly, without the read through RValue_ArrayIndex that other kinds
    // take.
    if (RValue_GetKind(cell) == VALUE_UNDEFINED)
    {
        Append(builder, "undefined");
        return;
    }
    ScopedValue value;
    RValue_ArrayIndex(&value.value, cell, self, ARRAY_INDEX_WHOLE_VALUE, false, false);
    TextBuilder_AppendValue(builder, &value.value);
}
} // namespace

void Struct_DefaultToString(RValue& result, ZqObjectBase* self, ZqObjectBase* /*other*/, int /*argc*/,
                            RValue* /*args*/)
{
    ScopedTextBuilder text;
    Append(&text.builder, "{ ");
    bool first = true;
    // With a null self or no members the loop adds nothing, and the text is the two braces with
    // two blanks between them.
    for (int32_t id : self != nullptr ? MemberIds(self) : std::vector<int32_t>{})
    {
        RValue* cell = self->FindMemberById(id);
        if (cell == nullptr || RValue_GetKind(cell) == VALUE_UNSET)
            continue;
        if (!first)
            Append(&text.builder, ", ");
        // Cleared only once a member is really written, so skipped ones leave no stray separator:
        // two undefined members x and y give "{ x : undefined, y : undefined }".
        first = false;
        Append(&text.builder, Code_Variable_GetName(0, id));
        Append(&text.builder, " : ");
        AppendMember(&text.builder, self, cell);
    }
    Append(&text.builder, " }");
    RValue_SetString(&result, TextBuilder_Text(&text.builder));
}
