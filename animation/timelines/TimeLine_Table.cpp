/*
 * Holds the timelines and their names in two tables that share one index and must keep the same
 * length. Loading calls TimeLine_SetLength and then TimeLine_Store for each used slot, while
 * scripts append with TimeLine_Add. Deleting shifts both tables down together. An empty slot holds
 * a null timeline, so code walking the table has to test for null.
 */
#include "animation/timelines/TimeLine_Table.h"

#include "animation/timelines/CTimeLine.h"
#include "base/memory/CAllocation.h"
#include "base/memory/MemoryManager.h"
#include "runtime/code/CurrentEvent.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// A name lies in the game data, or is the table's own copy.
struct TimeLineName
{
    const char* text = nullptr;
    bool owned = false;
};

// The table is allocated once and never destroyed, so it stays usable while other static objects
// are torn down at exit; ReleaseAll empties it instead. Names() works the same way.
cOwningArrayDelete<CTimeLine*>& TimeLines()
{
    static auto* table = new cOwningArrayDelete<CTimeLine*>();
    return *table;
}

std::vector<TimeLineName>& Names()
{
    static auto* names = new std::vector<TimeLineName>();
    return *names;
}

// Only the table's own copies are freed; text lying in the game data belongs to that data. The
// reset also clears the owned flag, so releasing the same entry twice frees nothing the second
// time.
void ReleaseName(TimeLineName& name)
{
    if (name.owned)
        MemoryManager::Free(const_cast<char*>(name.text));
    name = TimeLineName{};
}

void ReleaseAll()
{
    TimeLines().Clear();
    for (TimeLineName& name : Names())
        ReleaseName(name);
    Names().clear();
}
} // namespace

void TimeLine_Init()
{
    ReleaseAll();
}

void TimeLine_Free()
{
    ReleaseAll();
}

bool TimeLine_Prepare()
{
    // Moment code is translated or bytecode that runs as it is: each moment
    // in turn is only made the error context, and nothing can fail.
    for (int32_t i = 0; i < TimeLine_Count(); ++i) {
        const CTimeLine* timeline = TimeLine_Data(i);
        if (timeline == nullptr)
            continue;
        for (int32_t m = 0; m < timeline->GetMomentCount(); ++m) {
            g_EventObjectIndex = i;
            g_EventType = EVENT_TYPE_TIMELINE_MOMENT;
            g_EventSubtype = static_cast<int32_t>(timeline->GetMomentTime(m));
        }
    }
    return true;
}

CTimeLine* TimeLine_Data(int32_t index)
{
    // The sign is tested before the cast, which would turn -1 into a huge unsigned index.
    if (index < 0 || static_cast<uint64_t>(index) >= TimeLines().Length())
        return nullptr;
    return TimeLines()[static_cast<uint64_t>(index)];
}

bool TimeLine_Exists(int32_t index)
{
    return TimeLine_Data(index) != nullptr;
}

const char* TimeLine_Name(int32_t index)
{
    // The existence test also guards the Names() access, as both tables have the same length.
    if (!TimeLine_Exists(index) || Names()[static_cast<size_t>(index)].text == nullptr)
        return "<undefined>";
    return Names()[static_cast<size_t>(index)].text;
}

int32_t TimeLine_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int32_t i = 0; i < TimeLine_Count(); ++i)
    {
        const char* text = Names()[static_cast<size_t>(i)].text;
        // Empty slots are passed over, so after a deletion the vacant last slot never matches.
        if (TimeLine_Exists(i) && text != nullptr && std::strcmp(text, name) == 0)
            return i;
    }
    return -1;
}

int32_t TimeLine_Count()
{
    return static_cast<int32_t>(TimeLines().Length());
}

int32_t TimeLine_CountExisting()
{
    int32_t count = 0;
    for (int32_t i = 0; i < TimeLine_Count(); ++i)
        if (TimeLine_Exists(i))
            ++count;
    return count;
}

int32_t TimeLine_Add()
{
    // The new index is the table length, not the number of existing timelines: slots emptied by a
    // deletion are not reused.
    const int32_t index = TimeLine_Count();
    char name[32];
    std::snprintf(name, sizeof name, "__newtimeline%d", index);
    TimeLines().SetLength(static_cast<uint64_t>(index) + 1);
    TimeLines()[static_cast<uint64_t>(index)] = new CTimeLine();
    // The name is built in a local buffer, so the table needs its own copy, marked as owned.
    Names().push_back(TimeLineName{MemoryManager_StrDup(name), true});
    return index;
}

bool TimeLine_Delete(int32_t index)
{
    if (!TimeLine_Exists(index))
        return false;
    const int32_t count = TimeLine_Count();
    // The timeline and its name are released before the shift, which overwrites their slot without
    // freeing anything.
    TimeLines().ClearSlot(static_cast<uint64_t>(index));
    ReleaseName(Names()[static_cast<size_t>(index)]);
    // Deleting 1 of four moves 2 to 1 and 3 to 2, then empties slot 3. The length stays 4, so the
    // next added timeline gets index 4.
    for (int32_t i = index; i + 1 < count; ++i)
    {
        TimeLines()[static_cast<uint64_t>(i)] = TimeLines()[static_cast<uint64_t>(i + 1)];
        Names()[static_cast<size_t>(i)] = Names()[static_cast<size_t>(i + 1)];
    }
    TimeLines()[static_cast<uint64_t>(count - 1)] = nullptr;
    // Reset without freeing: an owned text has moved to the slot below together with its flag.
    Names()[static_cast<size_t>(count - 1)] = TimeLineName{};
    return true;
}

void TimeLine_SetLength(int32_t count)
{
    ReleaseAll();
    TimeLines().SetLength(static_cast<uint64_t>(count));
    Names().resize(static_cast<size_t>(count));
}

// The index must be below the length set before, and the slot's timeline should be empty, as it is
// overwritten without being deleted.
void TimeLine_Store(int32_t index, CTimeLine* timeline, const char* name)
{
    TimeLines()[static_cast<uint64_t>(index)] = timeline;
    ReleaseName(Names()[static_cast<size_t>(index)]);
    Names()[static_cast<size_t>(index)] = TimeLineName{name, false};
}
