// Fuzzes the JSON reader and the value conversions: the input is parsed;
// what parses is turned into script values and into maps and lists, and
// both are written back as JSON, which must parse again. The collector and
// the data-structure tables are emptied after each input.
#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/json/Json_Map.h"
#include "runtime/json/Json_Text.h"
#include "runtime/json/Json_Value.h"
#include "runtime/datastructures/Support_DsTables.h"

#include <json-c/json.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
DummyConsole s_quiet;

// The text must parse again.
void MustParse(const std::string& text)
{
    json_object* again = Json_ParseText(text.c_str());
    if (again == nullptr && text != "null")
        std::abort();
    json_object_put(again);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_pMainConsole = &s_quiet;
    g_pSecondMainConsole = &s_quiet;
    if (!Code_Variable_MapExists())
        Code_Variable_Init(0, 0, 0);
    if (size > 1 << 16)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (json_object* root = Json_ParseText(text.c_str()))
    {
        {
            ScopedValue value;
            Json_ToValue(&value.value, root);
            json_object* back = Json_FromValue(&value.value);
            MustParse(Json_Print(back, kJsonPlain));
            json_object_put(back);
        }
        json_object_put(root);
    }
    const int32_t map = Json_DecodeTextToMap(text.c_str(), -1);
    if (map >= 0)
    {
        char* encoded = nullptr;
        Json_EncodeMapToText(map, &encoded);
        if (encoded == nullptr)
            std::abort();
        MustParse(encoded);
        MemoryManager::Free(encoded);
    }
    DS_FreeAll();
    GC_CollectAll();
    return 0;
}
