// Fuzzes the data-structure text readers: the input is read as the text of
// every kind (with and without the legacy flag), and what was read is written
// back. The collector frees the arrays the texts made.
#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/datastructures/Support_DsGrid.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsPriority.h"
#include "runtime/datastructures/Support_DsQueue.h"
#include "runtime/datastructures/Support_DsStack.h"
#include "runtime/datastructures/Support_DsTextGrid.h"
#include "runtime/datastructures/Support_DsTextList.h"
#include "runtime/datastructures/Support_DsTextMap.h"
#include "runtime/datastructures/Support_DsTextPriority.h"
#include "runtime/datastructures/Support_DsTextQueue.h"
#include "runtime/datastructures/Support_DsTextStack.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
DummyConsole s_quiet;

template <typename T, typename Read, typename Write>
void RoundTrip(const std::string& text, Read read, Write write)
{
    for (bool legacy : {false, true})
    {
        T container;
        if (read(&container, text.c_str(), legacy))
            MemoryManager::Free(write(&container));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_pMainConsole = &s_quiet;
    g_pSecondMainConsole = &s_quiet;
    // The proxies of structures holding arrays join the root container; made
    // in the oldest generation and rooted, as the loader makes it, it
    // outlives the collection of each input's garbage.
    static GCObjectContainer* s_root = [] {
        GC_SetCurrentGeneration(4);
        g_pGCRootContainer = new GCObjectContainer();
        GC_AddRoot(g_pGCRootContainer);
        GC_SetCurrentGeneration(0);
        return g_pGCRootContainer;
    }();
    (void)s_root;
    if (size > 1 << 16)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    RoundTrip<CDS_Stack>(text, DsStack_ReadText, DsStack_WriteText);
    RoundTrip<CDS_Queue>(text, DsQueue_ReadText, DsQueue_WriteText);
    RoundTrip<CDS_List>(text, DsList_ReadText, DsList_WriteText);
    RoundTrip<CDS_Priority>(text, DsPriority_ReadText, DsPriority_WriteText);
    RoundTrip<CDS_Map>(
        text, [](CDS_Map* map, const char* t, bool) { return DsMap_ReadText(map, t); }, DsMap_WriteText);
    for (bool legacy : {false, true})
    {
        CDS_Grid grid(0, 0);
        if (DsGrid_ReadText(&grid, text.c_str(), legacy))
            MemoryManager::Free(DsGrid_WriteText(&grid));
    }
    GC_CollectAll();
    return 0;
}
