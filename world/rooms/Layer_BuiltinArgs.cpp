/*
 * Turns builtin arguments into layers and elements: text is looked up as a layer name, anything
 * else as an id. An element that is missing or of the wrong kind comes back as null or -1.
 */
#include "world/rooms/Layer_BuiltinArgs.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "runtime/code/ArgGetters.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Manager.h"

#include <strings.h>

bool Layer_CheckCount(RValue& result, int argc, int expected, const char* name, double preset)
{
    // Set before the count is tested, so a builtin that stops on false still returns the preset.
    RValue_FromReal(&result, preset);
    if (argc == expected)
        return true;
    ReportError("%s() - wrong number of arguments", name);
    return false;
}

CLayer* Layer_FromArg(CRoom* room, const RValue* args, int i)
{
    if (RValue_GetKind(&args[i]) == VALUE_STRING)
        return Layer_FindByName(room, Arg_GetString(args, i));
    return Layer_FindById(room, Arg_GetInt32(args, i));
}

CLayerElement* Layer_ElementArg(const RValue* args, int i, uint32_t kind)
{
    CLayerElement* element = Layer_FindElement(Layer_GetTargetRoom(), Arg_GetInt32(args, i), nullptr);
    return element != nullptr && (kind == 0 || element->type == kind) ? element : nullptr;
}

void Layer_Console(const char* text)
{
    // Passed as an argument, so a percent sign in the text is printed and not read as a format.
    g_pDebugConsole->Output("%s", text);
}

int32_t Layer_FindNamedElement(const CLayer* layer, const char* name, uint32_t kind)
{
    if (layer == nullptr || name == nullptr)
        return -1;
    // Unnamed elements are skipped, and "Tiles" matches "tiles".
    for (const CLayerElement* e = layer->elements.head; e != nullptr; e = e->next)
        if (e->name != nullptr && strcasecmp(e->name, name) == 0)
            return e->type == kind ? e->id : -1;
    return -1;
}
