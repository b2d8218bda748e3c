/*
 * Lets scripts manage virtual keys by handle. Adding returns the handle as a real; the other
 * builtins look the entry up through KeyOfArgument and change only its flags.
 */
#include "platform/input/Builtins_VirtualKeys.h"

#include "base/console/ReportError.h"
#include "platform/input/VirtualKeys.h"

namespace {

// The entry of the handle argument; null (after the error) outside the table.
VirtualKey* KeyOfArgument(const RValue* args)
{
    VirtualKey* key = VirtualKeys_Get(Arg_GetInt32(args, 0));
    if (key == nullptr)
        ReportError("Illegal virtual key handle");
    return key;
}

} // namespace

LIBRARY_BUILTIN(F_VirtualKeyAdd)
{
    const int32_t handle = VirtualKeys_Add(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                           Arg_GetInt32(args, 3), Arg_GetInt32(args, 4));
    RValue_FromReal(&result, handle);
}

LIBRARY_BUILTIN(F_VirtualKeyDelete)
{
    // Clears all flags, the visible one included; the other fields of the entry keep their values.
    if (VirtualKey* key = KeyOfArgument(args))
        key->flags = 0;
}

LIBRARY_BUILTIN(F_VirtualKeyShow)
{
    if (VirtualKey* key = KeyOfArgument(args))
        key->flags |= kVirtualKeyVisible;
}

LIBRARY_BUILTIN(F_VirtualKeyHide)
{
    // The complement is computed as an int, hence the cast back to 16 bits. Flags other than the
    // visible one survive.
    if (VirtualKey* key = KeyOfArgument(args))
        key->flags &= static_cast<uint16_t>(~kVirtualKeyVisible);
}
