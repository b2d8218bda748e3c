#include "base/options/RunnerSettings.h"
#include "base/time/FrameClock.h"
#include "base/support/ProcessState.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/JS_Property.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/gc/GC_DeferredList.h"
#include "runtime/gc/GC_Generation.h"
#include "runtime/gc/GC_ObjectTable.h"
#include "runtime/gc/GC_Thread.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/CWeakRef.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/objects/ObjectPool.h"
#include "runtime/datastructures/Support_DsGCProxy.h"
#include "runtime/datastructures/Support_DsList.h"
#include "tests/support/CollectorKeeper.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

namespace
{
int g_disposeCalls = 0;
int g_plainDisposeCalls = 0;

RValue* CountDispose(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    ++g_disposeCalls;
    return result;
}

RValue* CountPlainDispose(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    ++g_plainDisposeCalls;
    return result;
}

ZqObjectBase* NewStruct()
{
    RValue holder = {};
    return RValue_NewStruct(&holder);
}

// Stores an object into a member; with the barrier, as script stores do.
void StoreMember(ZqObjectBase* container, const char* name, ZqObjectBase* object, bool barrier)
{
    RValue* cell = container->GetMemberSlotByName(name);
    RValue_Destroy(cell);
    cell->flags = 0;
    cell->pObj = object;
    cell->kind = VALUE_OBJECT;
    if (barrier)
        GC_WriteBarrier(container, object);
}

void ClearMember(ZqObjectBase* container, const char* name)
{
    RValue* cell = container->GetMemberSlotByName(name);
    RValue_Destroy(cell);
    RValue_InitUnset(cell);
}

CScriptRef* NativeMethod(TSLScriptFunction entry)
{
    auto* method = new CScriptRef();
    method->m_pNativeEntry = entry;
    return method;
}

// Collector tests run against everything other tests left registered: a
// keeper container, rooted in every generation, holds those objects, and a
// fresh root container holds what a test roots.
class GCTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        m_savedRoot = g_pGCRootContainer;
        m_savedAuto = g_RunnerSettings.gcEnabled;
        g_RunnerSettings.gcEnabled = 1;
        GC_SetCurrentGeneration(4);
        Collector_KeepEverythingAlive();
        m_root = new GCObjectContainer();
        GC_AddRoot(m_root);
        g_pGCRootContainer = m_root;
        GC_SetCurrentGeneration(0);
        g_GC.threadSwitch = GetParam();
        if (GetParam())
            GC_StartThread();
        GC_CollectAll();
        m_baseline = g_GCObjectTable.count;
    }

    void TearDown() override
    {
        GC_StopThread();
        g_GC.threadSwitch = true;
        g_GC.targetTime = 100;
        g_pGCRootContainer = m_savedRoot;
        g_RunnerSettings.gcEnabled = m_savedAuto;
        g_RunnerProcess.running = 0;
    }

    // A weak reference to the target, rooted, so the test sees the target go.
    CWeakRef* Probe(ZqObjectBase* target)
    {
        auto* weak = new CWeakRef();
        weak->SetTarget(target);
        ZqObjectBase::AddWeakRef(target, weak);
        GC_AddToRootContainer(weak);
        return weak;
    }

    // Full collection, drained: every release is done when it returns.
    static void Collect() { GC_CollectAll(); }

    // Begins a collection of generations 0 to 3 in slices that stop at
    // their first clock check, and runs slices until the object is marked
    // (at most limit slices).
    static void SliceUntilMarked(const ZqObjectBase* object, int limit)
    {
        g_GC.targetTime = -1; // every clock check finds the slice over
        g_GC.minimumWork = 0.0f;
        g_GC.generationsToCollect = 3;
        GC_Collect(-1);
        for (int i = 0; i < limit && g_GC.cycleInProgress != 0 && object->m_markStamp != g_GC.cycle; ++i)
            GC_Collect(-1);
    }

    // Begins a collection of generations 0 to n in slices that stop at
    // their first clock check, with no object creation for them to keep up
    // with, and runs slices until the cycle is in the phase (at most limit).
    static void SliceUntilPhase(int32_t n, GC_Phase phase, int limit)
    {
        g_GC.registeredBefore = g_GCObjectTable.registered;
        g_GC.targetTime = -1;
        g_GC.minimumWork = 0.0f;
        g_GC.generationsToCollect = n;
        GC_Collect(-1);
        for (int i = 0; i < limit && g_GC.cycleInProgress != 0 && g_GC.phase != phase; ++i)
            GC_Collect(-1);
    }

    // Runs slices until the cycle ends (at most limit), then gives slices
    // their budget back.
    static void SliceToTheEnd(int limit)
    {
        for (int i = 0; i < limit && g_GC.cycleInProgress != 0; ++i)
            GC_Collect(-1);
        g_GC.targetTime = 100;
    }

    GCObjectContainer* m_root = nullptr;
    GCObjectContainer* m_savedRoot = nullptr;
    uint8_t m_savedAuto = 1;
    int32_t m_baseline = 0;
};
} // namespace

TEST_P(GCTest, ObjectReachableOnlyFromARootLivesUntilTheRootLetsGo)
{
    ZqObjectBase* rooted = NewStruct();
    ZqObjectBase* child = NewStruct();
    ZqObjectBase* loose = NewStruct();
    GC_AddToRootContainer(rooted);
    StoreMember(rooted, "gc_child", child, true);
    CWeakRef* rootedProbe = Probe(rooted);
    CWeakRef* childProbe = Probe(child);
    CWeakRef* looseProbe = Probe(loose);

    Collect();
    EXPECT_EQ(rootedProbe->m_pTarget, rooted);
    EXPECT_EQ(childProbe->m_pTarget, child);
    EXPECT_EQ(looseProbe->m_pTarget, nullptr);

    GC_RemoveFromRootContainer(rooted);
    Collect();
    EXPECT_EQ(rootedProbe->m_pTarget, nullptr);
    EXPECT_EQ(childProbe->m_pTarget, nullptr);
}

TEST_P(GCTest, AnObjectMadeARootYoungStaysARootOnceItIsPromoted)
{
    ZqObjectBase* shared = NewStruct();
    ASSERT_EQ(shared->m_generation, 0);
    GC_AddRoot(shared);
    CWeakRef* probe = Probe(shared);
    // Full collections promote it one generation at a time up to 3; the
    // fourth takes its roots from the oldest generation's set.
    for (int i = 0; i < 5; ++i)
        Collect();
    EXPECT_EQ(probe->m_pTarget, shared);
    EXPECT_EQ(shared->m_generation, 3);
    GC_RemoveFromRememberedSets(shared);
    Collect();
    EXPECT_EQ(probe->m_pTarget, nullptr);
}

TEST_P(GCTest, YoungObjectStoredInAnOlderOneSurvivesAYoungCollectionOnlyThroughTheBarrier)
{
    GC_SetCurrentGeneration(3);
    ZqObjectBase* old = NewStruct();
    GC_SetCurrentGeneration(0);
    GC_AddToRootContainer(old);
    ZqObjectBase* viaBarrier = NewStruct();
    ZqObjectBase* unrecorded = NewStruct();
    ASSERT_EQ(old->m_generation, 3);
    ASSERT_EQ(viaBarrier->m_generation, 0);
    StoreMember(old, "gc_young", viaBarrier, true);
    StoreMember(old, "gc_unrecorded", unrecorded, false);
    EXPECT_NE(viaBarrier->m_flags & OBJECT_FLAG_REMEMBERED, 0u);
    CWeakRef* barrierProbe = Probe(viaBarrier);
    CWeakRef* unrecordedProbe = Probe(unrecorded);

    GC_Collect(0);
    GC_CollectAll(); // nothing reachable is lost by a full collection either
    EXPECT_EQ(barrierProbe->m_pTarget, viaBarrier);
    // A generation-0 collection does not scan the old object: a store that
    // skipped the barrier leaves its target to be collected.
    ZqObjectBase* second = NewStruct();
    StoreMember(old, "gc_unrecorded", second, false);
    CWeakRef* secondProbe = Probe(second);
    GC_Collect(0);
    GC_CollectAll();
    EXPECT_EQ(secondProbe->m_pTarget, nullptr);
    (void)unrecordedProbe;
    ClearMember(old, "gc_unrecorded");

    ClearMember(old, "gc_young");
    Collect();
    EXPECT_EQ(barrierProbe->m_pTarget, nullptr);
}

TEST_P(GCTest, WeakReferenceDoesNotKeepItsTargetAndReadsUndefinedOnceItIsGone)
{
    ZqObjectBase* held = NewStruct();
    ZqObjectBase* weaklyHeld = NewStruct();
    GC_AddToRootContainer(held);
    CWeakRef* heldRef = Probe(held);
    CWeakRef* weakRef = Probe(weaklyHeld);
    const int32_t refId = Code_Variable_FindAlloc_Slot_From_Name(nullptr, "ref");

    Collect();
    EXPECT_EQ(RValue_GetKind(heldRef->GetVarSlot(refId)), VALUE_OBJECT);
    EXPECT_EQ(heldRef->GetVarSlot(refId)->pObj, held);
    EXPECT_EQ(RValue_GetKind(weakRef->GetVarSlot(refId)), VALUE_UNDEFINED);
    EXPECT_EQ(weakRef->m_pTarget, nullptr);

    // A weak reference that nothing holds goes too and leaves its target's list.
    auto* orphan = new CWeakRef();
    orphan->SetTarget(held);
    ZqObjectBase::AddWeakRef(held, orphan);
    const uint32_t listed = held->m_weakRefCount;
    GC_RemoveFromRootContainer(held);
    StoreMember(m_root, "gc_held", held, true);
    Collect();
    EXPECT_EQ(heldRef->m_pTarget, held);
    EXPECT_EQ(held->m_weakRefCount, listed); // the list keeps its weak references alive
    ClearMember(m_root, "gc_held");
    Collect();
    EXPECT_EQ(heldRef->m_pTarget, nullptr);
}

TEST_P(GCTest, ContainersArraysMethodsAndProxiesKeepWhatTheyHold)
{
    ZqObjectBase* holder = NewStruct();
    GC_AddToRootContainer(holder);
    RefDynamicArrayOfRValue* array = Array_New();
    ZqObjectBase* element = NewStruct();
    array->GrowTo(2);
    array->ElementAt(1)->pObj = element;
    array->ElementAt(1)->kind = VALUE_OBJECT;
    GC_WriteBarrier(array, element);
    RValue* cell = holder->GetMemberSlotByName("gc_array");
    cell->flags = 0;
    cell->pArray = array;
    cell->kind = VALUE_ARRAY;
    GC_WriteBarrier(holder, array);

    CScriptRef* method = NativeMethod(&CountDispose);
    ZqObjectBase* boundSelf = NewStruct();
    ZqObjectBase* statics = NewStruct();
    method->m_boundSelf.pObj = boundSelf;
    method->m_boundSelf.kind = VALUE_OBJECT;
    method->m_pStatics = statics;
    StoreMember(holder, "gc_method", method, true);

    CDS_List list;
    TestValue inList = Object(NewStruct());
    ZqObjectBase* listed = inList->pObj;
    list.Add(inList.get());
    ASSERT_NE(list.m_pProxy, nullptr);

    CWeakRef* probes[] = {Probe(array), Probe(element), Probe(method), Probe(boundSelf), Probe(statics),
                          Probe(listed)};
    Collect();
    for (CWeakRef* probe : probes)
        EXPECT_NE(probe->m_pTarget, nullptr);

    ClearMember(holder, "gc_array");
    array->DecRef();
    ClearMember(holder, "gc_method");
    list.Clear();
    Collect();
    for (CWeakRef* probe : probes)
        EXPECT_EQ(probe->m_pTarget, nullptr);
}

TEST_P(GCTest, ForcedFullCollectionLeavesNothingUnreachable)
{
    // Cycles, arrays holding structs and structs holding arrays.
    ZqObjectBase* previous = nullptr;
    for (int i = 0; i < 2000; ++i)
    {
        ZqObjectBase* s = NewStruct();
        if (previous != nullptr)
            StoreMember(s, "gc_next", previous, true);
        RefDynamicArrayOfRValue* a = Array_New();
        a->GrowTo(0);
        a->ElementAt(0)->pObj = s;
        a->ElementAt(0)->kind = VALUE_OBJECT;
        RValue* cell = s->GetMemberSlotByName("gc_items");
        cell->flags = 0;
        cell->pArray = a;
        cell->kind = VALUE_ARRAY;
        RValue_InitString(s->GetMemberSlotByName("gc_name"), "node");
        previous = s;
    }
    StoreMember(NewStruct(), "gc_cycle", previous, true);
    ASSERT_GT(g_GCObjectTable.count, m_baseline + 4000);

    Collect();
    EXPECT_EQ(g_GCObjectTable.count, m_baseline);
}

// Marking keeps a stack of its own: a chain of a million arrays, each the
// one element of the next, is kept whole while rooted and freed whole after.
TEST_P(GCTest, AChainNestedAMillionDeepIsMarkedAndFreed)
{
    constexpr int kDeep = 1000000;
    ZqObjectBase* holder = NewStruct();
    GC_AddToRootContainer(holder);
    RefDynamicArrayOfRValue* innermost = Array_New();
    RefDynamicArrayOfRValue* chain = innermost;
    for (int i = 1; i < kDeep; ++i)
    {
        RefDynamicArrayOfRValue* outer = Array_New();
        outer->GrowTo(0);
        outer->ElementAt(0)->pArray = chain;
        outer->ElementAt(0)->kind = VALUE_ARRAY;
        GC_WriteBarrier(outer, chain);
        chain = outer;
    }
    RValue* cell = holder->GetMemberSlotByName("gc_chain");
    cell->flags = 0;
    cell->pArray = chain;
    cell->kind = VALUE_ARRAY;
    GC_WriteBarrier(holder, chain);
    CWeakRef* probe = Probe(innermost);
    Collect();
    EXPECT_EQ(probe->m_pTarget, innermost);
    EXPECT_GE(g_GCObjectTable.count, m_baseline + kDeep);

    ClearMember(holder, "gc_chain");
    GC_RemoveFromRootContainer(holder);
    Collect();
    EXPECT_EQ(probe->m_pTarget, nullptr);
    ZqObjectBase_FreeAllPools();
}

TEST_P(GCTest, UnreachableObjectWithDisposeIsDisposedOnceThenFreedByALaterCycle)
{
    g_RunnerProcess.running = 1;
    const int32_t disposeId = Code_Variable_FindAlloc_Slot_From_Name(nullptr, "@@Dispose@@");
    ASSERT_GE(disposeId, 0);
    g_disposeCalls = 0;
    ZqObjectBase* doomed = NewStruct();
    StoreMember(doomed, "@@Dispose@@", NativeMethod(&CountDispose), true);
    CWeakRef* probe = Probe(doomed);

    GC_Collect(4);
    EXPECT_EQ(g_disposeCalls, 1);
    EXPECT_EQ(probe->m_pTarget, doomed);
    EXPECT_NE(doomed->m_flags & OBJECT_FLAG_DISPOSED, 0u);

    Collect();
    Collect();
    EXPECT_EQ(g_disposeCalls, 1);
    EXPECT_EQ(probe->m_pTarget, nullptr);
}

TEST_P(GCTest, PlainStructDisposeMemberRunsOnceWhenReleasedOnTheMainThread)
{
    g_plainDisposeCalls = 0;
    ZqObjectBase* doomed = NewStruct();
    doomed->m_pGetOwnProperty = &JS_DefaultGetOwnProperty;
    StoreMember(doomed, "dispose", NativeMethod(&CountPlainDispose), true);
    Collect();
    Collect();
    // The collector thread's release makes no such call.
    EXPECT_EQ(g_plainDisposeCalls, GetParam() ? 0 : 1);
}

TEST_P(GCTest, ObjectMadeDuringAMarkingSliceIsNotFreedByThatCycle)
{
    // Enough reachable objects that a zero-budget slice stops half-way.
    ZqObjectBase* holder = NewStruct();
    GC_AddToRootContainer(holder);
    for (int i = 0; i < 500; ++i)
        StoreMember(holder, ("gc_m" + std::to_string(i)).c_str(), NewStruct(), true);
    Collect();
    g_GC.targetTime = -1; // every clock check finds the slice over
    g_GC.minimumWork = 0.0f;
    g_GC.generationsToCollect = 3;

    GC_Collect(-1);
    ASSERT_NE(g_GC.cycleInProgress, 0);
    ZqObjectBase* late = NewStruct();
    StoreMember(holder, "gc_late", late, true);
    ZqObjectBase* lateLoose = NewStruct();
    CWeakRef* lateProbe = Probe(late);
    CWeakRef* looseProbe = Probe(lateLoose);
    for (int i = 0; i < 100000 && g_GC.cycleInProgress != 0; ++i)
        GC_Collect(-1);
    EXPECT_EQ(g_GC.cycleInProgress, 0);
    EXPECT_EQ(lateProbe->m_pTarget, late);
    EXPECT_EQ(looseProbe->m_pTarget, lateLoose); // outside the cycle's range
    g_GC.targetTime = 100;
    Collect();
    EXPECT_EQ(lateProbe->m_pTarget, late);
    EXPECT_EQ(looseProbe->m_pTarget, nullptr);
}

// Every object lies inside its generation's slot range, or later cycles
// would never look at it.
void ExpectObjectsInsideTheirGenerationRanges()
{
    for (int32_t slot = 0; slot < g_GCObjectTable.capacity; ++slot)
    {
        const ZqObjectBase* object = g_GCObjectTable.entries[slot];
        if (object == nullptr)
            continue;
        const GC_Generation& gen = GC_GetGeneration(std::clamp(object->m_generation, 0, GC_GENERATION_COUNT - 1));
        ASSERT_LE(gen.lowestSlot, slot);
        ASSERT_GE(gen.highestSlot, slot);
    }
}

TEST_P(GCTest, SweepAndCompactionProceedInSlicesAndAForcedCollectionFinishesThem)
{
    ZqObjectBase* holder = NewStruct();
    GC_AddToRootContainer(holder);
    for (int i = 0; i < 300; ++i)
        StoreMember(holder, ("gc_m" + std::to_string(i)).c_str(), NewStruct(), true);
    CWeakRef* liveProbe = Probe(NewStruct());
    StoreMember(holder, "gc_probed", liveProbe->m_pTarget, true);
    Collect();
    const int32_t live = g_GCObjectTable.count;

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "sliced to the end" : "finished by a forced collection");
        ZqObjectBase* garbage = nullptr;
        for (int i = 0; i < 2000; ++i)
            garbage = NewStruct();
        CWeakRef* deadProbe = Probe(garbage);
        g_GC.registeredBefore = g_GCObjectTable.registered; // no creation for the slices to keep up with
        g_GC.targetTime = -1;                               // every clock read ends the slice
        g_GC.minimumWork = 0.0f;
        g_GC.generationsToCollect = 3;
        int sweepSlices = 0;
        int compactSlices = 0;
        for (int i = 0; i < 100000; ++i)
        {
            GC_Collect(-1);
            if (g_GC.cycleInProgress == 0 || (round == 1 && g_GC.phase == GC_PHASE_COMPACTING))
                break;
            sweepSlices += g_GC.phase == GC_PHASE_SWEEPING ? 1 : 0;
            compactSlices += g_GC.phase == GC_PHASE_COMPACTING ? 1 : 0;
        }
        g_GC.targetTime = 100;
        EXPECT_GT(sweepSlices, 1);
        if (round == 0)
        {
            EXPECT_GT(compactSlices, 1);
            EXPECT_EQ(g_GC.cycleInProgress, 0);
        }
        else
        {
            ASSERT_EQ(g_GC.phase, GC_PHASE_COMPACTING);
            Collect();
        }
        EXPECT_EQ(deadProbe->m_pTarget, nullptr);
        EXPECT_NE(liveProbe->m_pTarget, nullptr);
        ExpectObjectsInsideTheirGenerationRanges();
        // Nothing is left that the cycle should have released.
        const int32_t afterCycle = g_GCObjectTable.count;
        EXPECT_LT(afterCycle, live + 10);
        Collect();
        EXPECT_EQ(g_GCObjectTable.count, afterCycle);
    }
}

// Marking a long array takes time in proportion to its length: once a slice
// is past its budget, a long array waits for the next slice (which marks it
// first), so no slice marks two of them, and the cycle still ends with all
// of them and what they hold alive.
TEST_P(GCTest, ALongArrayPastTheBudgetWaitsForTheNextSlice)
{
    constexpr int kArrays = 4;
    ZqObjectBase* holder = NewStruct();
    GC_AddToRootContainer(holder);
    RefDynamicArrayOfRValue* arrays[kArrays] = {};
    std::vector<CWeakRef*> probes;
    for (int a = 0; a < kArrays; ++a)
    {
        arrays[a] = Array_New();
        arrays[a]->GrowTo(999);
        ZqObjectBase* element = NewStruct();
        arrays[a]->ElementAt(999)->pObj = element;
        arrays[a]->ElementAt(999)->kind = VALUE_OBJECT;
        GC_WriteBarrier(arrays[a], element);
        RValue* cell = holder->GetMemberSlotByName(("gc_long" + std::to_string(a)).c_str());
        cell->flags = 0;
        cell->pArray = arrays[a];
        cell->kind = VALUE_ARRAY;
        GC_WriteBarrier(holder, arrays[a]);
        probes.push_back(Probe(arrays[a]));
        probes.push_back(Probe(element));
    }
    Collect();
    g_GC.targetTime = -1; // every slice is past its budget
    g_GC.minimumWork = 0.0f;
    g_GC.generationsToCollect = 3;

    int mostInOneSlice = 0;
    int slices = 0;
    const auto arraysMarked = [&arrays] {
        return static_cast<int>(std::count_if(std::begin(arrays), std::end(arrays), [](const ZqObjectBase* a) {
            return a->m_markStamp == g_GC.cycle;
        }));
    };
    do
    {
        const int before = g_GC.cycleInProgress != 0 ? arraysMarked() : 0;
        GC_Collect(-1);
        if (g_GC.cycleInProgress != 0)
            mostInOneSlice = std::max(mostInOneSlice, arraysMarked() - before);
    } while (g_GC.cycleInProgress != 0 && ++slices < 100000);
    g_GC.targetTime = 100;

    EXPECT_EQ(g_GC.cycleInProgress, 0);
    EXPECT_EQ(mostInOneSlice, 1);
    for (CWeakRef* probe : probes)
        EXPECT_NE(probe->m_pTarget, nullptr);
    for (int a = 0; a < kArrays; ++a)
    {
        ClearMember(holder, ("gc_long" + std::to_string(a)).c_str());
        arrays[a]->DecRef();
    }
    Collect();
    for (CWeakRef* probe : probes)
        EXPECT_EQ(probe->m_pTarget, nullptr);
}

// The builtins that sort, reverse or shift an array move its elements in
// place without a barrier. An array that marking has reached keeps every
// element it held then, wherever the elements move afterwards.
TEST_P(GCTest, ElementsMovedWithinAMarkedArrayDuringACycleSurviveIt)
{
    RefDynamicArrayOfRValue* array = Array_New();
    GC_AddToRootContainer(array);
    constexpr int32_t kCount = 100;
    for (int32_t i = 0; i < kCount; ++i)
    {
        ZqObjectBase* element = NewStruct();
        array->GrowTo(i);
        array->ElementAt(i)->pObj = element;
        array->ElementAt(i)->kind = VALUE_OBJECT;
        GC_WriteBarrier(array, element);
    }
    Collect();
    SliceUntilMarked(array, 100000);
    ASSERT_NE(g_GC.cycleInProgress, 0);
    ASSERT_EQ(array->m_markStamp, g_GC.cycle);
    ASSERT_TRUE(std::any_of(array->ElementAt(0), array->ElementAt(0) + kCount,
                            [](const RValue& e) { return e.pObj->m_markStamp != g_GC.cycle; }));

    std::reverse(array->ElementAt(0), array->ElementAt(0) + kCount);
    std::vector<CWeakRef*> probes;
    for (int32_t i = 0; i < kCount; ++i)
        probes.push_back(Probe(array->ElementAt(i)->pObj));
    SliceToTheEnd(100000);
    ASSERT_EQ(g_GC.cycleInProgress, 0);
    for (int32_t i = 0; i < kCount; ++i)
        EXPECT_EQ(probes[i]->m_pTarget, array->ElementAt(i)->pObj) << i;
    // What later tests keep alive stays small.
    GC_RemoveFromRootContainer(array);
    for (CWeakRef* probe : probes)
        GC_RemoveFromRootContainer(probe);
    Collect();
}

TEST_P(GCTest, ObjectMovedIntoAMarkedContainerDuringACycleSurvivesIt)
{
    // holder -> 500 links, each link -> its own target. A cycle that has
    // marked the holder but not yet every link is interrupted; then one
    // target that existed before the cycle moves from its unmarked link into
    // the marked holder. Only the barrier can report it to the marking.
    ZqObjectBase* holder = NewStruct();
    GC_AddToRootContainer(holder);
    std::vector<ZqObjectBase*> links;
    for (int i = 0; i < 500; ++i)
    {
        ZqObjectBase* link = NewStruct();
        StoreMember(holder, ("gc_link" + std::to_string(i)).c_str(), link, true);
        StoreMember(link, "gc_target", NewStruct(), true);
        links.push_back(link);
    }
    Collect();
    SliceUntilMarked(holder, 100000);
    ASSERT_NE(g_GC.cycleInProgress, 0);
    ASSERT_EQ(holder->m_markStamp, g_GC.cycle);
    const auto unmarked = std::find_if(links.begin(), links.end(),
                                       [](const ZqObjectBase* link) { return link->m_markStamp != g_GC.cycle; });
    ASSERT_NE(unmarked, links.end());
    ZqObjectBase* link = *unmarked;
    ZqObjectBase* target = link->GetMemberSlotByName("gc_target")->pObj;
    ASSERT_NE(target->m_markStamp, g_GC.cycle);

    StoreMember(holder, "gc_moved", target, true);
    ClearMember(link, "gc_target");
    CWeakRef* targetProbe = Probe(target);
    SliceToTheEnd(100000);
    ASSERT_EQ(g_GC.cycleInProgress, 0);
    EXPECT_EQ(targetProbe->m_pTarget, target);
    Collect();
    EXPECT_EQ(targetProbe->m_pTarget, target);
    EXPECT_EQ(holder->GetMemberSlotByName("gc_moved")->pObj, target);
}

TEST_P(GCTest, ShutdownLetsTheInstancePrototypeGoAndTheNextRunMakesItsOwn)
{
    // A relaunch frees everything of the finished run in its last
    // collection; the prototype must not be handed to the next run.
    ZqObjectBase* prototype = CInstance::GetPrototype();
    GC_Shutdown();
    g_pGCRootContainer = m_root; // the next run's root container
    ZqObjectBase* next = CInstance::GetPrototype();
    EXPECT_NE(next, prototype);
    EXPECT_STREQ(next->m_pClassName, "[[Instance]]");
    Collect();
    EXPECT_EQ(CInstance::GetPrototype(), next);
}

TEST_P(GCTest, ChurnOfStructsAndArraysKeepsTheTableAndPoolsFlat)
{
    constexpr int kPerFrame = 100000;
    constexpr int kFrames = 16;
    int32_t highest = 0;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        for (int i = 0; i < kPerFrame / 2; ++i)
        {
            ZqObjectBase* s = NewStruct();
            RefDynamicArrayOfRValue* a = Array_New();
            RValue* cell = s->GetMemberSlotByName("gc_items");
            cell->flags = 0;
            cell->pArray = a;
            cell->kind = VALUE_ARRAY;
        }
        GC_Collect(-1);
        highest = std::max(highest, g_GCObjectTable.count);
        // The rest of the frame: time enough for the collector thread.
        GC_ThreadWait();
    }
    // A dead object is released within a few frames, so the live count does
    // not grow with the number of frames.
    EXPECT_LT(highest, m_baseline + 4 * kPerFrame);
    EXPECT_LT(ZqObjectBase_PoolCount(OBJECT_KIND_STRUCT), 3 * kPerFrame);
    Collect();
    EXPECT_EQ(g_GCObjectTable.count, m_baseline);
}

TEST_P(GCTest, CollectorThreadStartsOnceAndStopsCleanly)
{
    GC_StartThread();
    GC_StartThread();
    EXPECT_TRUE(GC_ThreadRunning());
    NewStruct();
    Collect();
    GC_StopThread();
    EXPECT_FALSE(GC_ThreadRunning());
    EXPECT_EQ(g_GCObjectTable.count, m_baseline);
    GC_StopThread(); // a second stop does nothing

    // Final shutdown stops a running thread and resets every generation.
    GC_StartThread();
    GC_ResetGenerations();
    EXPECT_FALSE(GC_ThreadRunning());
    for (int32_t g = 0; g < GC_GENERATION_COUNT; ++g)
    {
        EXPECT_EQ(GC_GetGeneration(g).remembered->Count(), 0);
        EXPECT_EQ(GC_GetGeneration(g).lastCollectionFrame, -1);
        EXPECT_EQ(GC_GetGeneration(g).highestSlot, -1);
    }
    EXPECT_EQ(g_GC.frame, 0);
    // Other tests' objects stay registered in this process: their slots go
    // back into their generations' ranges, where later tests expect them.
    for (int32_t slot = 0; slot < g_GCObjectTable.capacity; ++slot)
        if (const ZqObjectBase* object = g_GCObjectTable.entries[slot])
            GC_GenerationAddSlot(object->m_generation, slot);
}

// The task folder of the process's "GC Thread"; empty when no such thread runs.
std::filesystem::path CollectorThreadTask()
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == "GC Thread")
            return task.path();
    }
    return {};
}

// The CPU time of the process's "GC Thread" so far, from its task's stat
// (user and system ticks); -1 when no such thread runs.
double CollectorThreadCpuSeconds()
{
    const std::filesystem::path task = CollectorThreadTask();
    if (task.empty())
        return -1;
    std::ifstream statFile(task / "stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // The fields after the name: state is the 3rd field, utime the 14th and stime the 15th.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
    if (values.size() < 13)
        return -1;
    return static_cast<double>(std::stoll(values[11]) + std::stoll(values[12])) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

// How often the process's "GC Thread" has gone to sleep so far (its
// voluntary context switches); -1 when no such thread runs.
int64_t CollectorThreadSleeps()
{
    const std::filesystem::path task = CollectorThreadTask();
    if (task.empty())
        return -1;
    std::ifstream status(task / "status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("voluntary_ctxt_switches:"))
            return std::stoll(line.substr(line.find(':') + 1));
    return -1;
}

// Unpaced games set a game speed of a million frames a second, a 1
// microsecond turn for the collector thread: between hand-overs it must
// still sleep rather than spin a core.
TEST_P(GCTest, TheCollectorThreadSleepsBetweenHandOversAtAnyGameSpeed)
{
    const double rate = g_GameClock.fixedRate;
    FrameClock_SetRate(&g_GameClock, 1000000.0);
    GC_StartThread();
    const double before = CollectorThreadCpuSeconds();
    ASSERT_GE(before, 0) << "no \"GC Thread\" among the process's threads";
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < end)
    {
        NewStruct();
        Collect(); // a hand-over to the thread, waited for
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double used = CollectorThreadCpuSeconds() - before;
    FrameClock_SetRate(&g_GameClock, rate);
    EXPECT_LT(used, wall * 0.2) << "the collector thread used " << used << " s of CPU in " << wall
                                << " s: it spins instead of waiting for its next turn or hand-over";
}

// Between hand-overs the collector thread has nothing to release: after the
// turn that follows a batch (or none) it sleeps until the next hand-over,
// even at the shortest turns, rather than waking every turn.
TEST_P(GCTest, AnIdleCollectorThreadSleepsUntilTheNextHandOver)
{
    const double rate = g_GameClock.fixedRate;
    FrameClock_SetRate(&g_GameClock, 1000000.0);
    GC_StartThread();
    NewStruct();
    Collect();
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the turn after the batch
    const int64_t before = CollectorThreadSleeps();
    ASSERT_GE(before, 0) << "no \"GC Thread\" among the process's threads";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int64_t sleeps = CollectorThreadSleeps() - before;
    FrameClock_SetRate(&g_GameClock, rate);
    EXPECT_LE(sleeps, 1) << "the idle collector thread went to sleep " << sleeps
                         << " times in 300 ms: it wakes for empty turns instead of waiting for a hand-over";
    NewStruct();
    Collect(); // a hand-over still wakes it, or this waits for ever
}

// A collection of more than two generations moves the remembered sets up in
// slices. An object released before its entry has moved is left out, and
// every other entry ends where a move at once puts it: in the set above and,
// as its object is not older than the set, in its own.
TEST_P(GCTest, RememberedSetsMoveUpInSlices)
{
    GC_SetCurrentGeneration(3);
    ZqObjectBase* old = NewStruct();
    GC_SetCurrentGeneration(0);
    GC_AddToRootContainer(old);
    std::vector<ZqObjectBase*> young;
    for (int i = 0; i < 200; ++i)
    {
        young.push_back(NewStruct());
        StoreMember(old, ("gc_y" + std::to_string(i)).c_str(), young.back(), true);
    }
    auto* released = new GCObjectContainer();
    StoreMember(old, "gc_released", released, true);
    ASSERT_NE(GC_GetGeneration(0).remembered->Find(released), nullptr);

    SliceUntilPhase(2, GC_PHASE_MOVING_REMEMBERED, 100000);
    ASSERT_EQ(g_GC.phase, GC_PHASE_MOVING_REMEMBERED);
    ClearMember(old, "gc_released");
    delete released;
    int movingSlices = 1;
    for (; g_GC.cycleInProgress != 0 && g_GC.phase == GC_PHASE_MOVING_REMEMBERED; ++movingSlices)
        GC_Collect(-1);
    SliceToTheEnd(100000);
    ASSERT_EQ(g_GC.cycleInProgress, 0);

    EXPECT_GT(movingSlices, 2);
    for (ZqObjectBase* object : young)
    {
        EXPECT_EQ(object->m_generation, 1);
        EXPECT_NE(GC_GetGeneration(0).remembered->Find(object), nullptr);
        EXPECT_NE(GC_GetGeneration(1).remembered->Find(object), nullptr);
    }
    for (int32_t g = 0; g < GC_GENERATION_COUNT; ++g)
        EXPECT_EQ(GC_GetGeneration(g).remembered->Find(released), nullptr) << g;
}

// While a cycle moves its remembered sets up or compacts, the program may
// store a young object into a container that the cycle then promotes along
// with it: the reference must still be seen by collections of the object's
// new generation, or the object would be freed while the container holds it.
TEST_P(GCTest, AReferenceStoredWhileACycleMovesItsSetsOrCompactsHoldsAfterPromotion)
{
    for (const GC_Phase phase : {GC_PHASE_MOVING_REMEMBERED, GC_PHASE_COMPACTING})
    {
        SCOPED_TRACE(phase == GC_PHASE_COMPACTING ? "compacting" : "moving the remembered sets");
        ZqObjectBase* holder = NewStruct();
        GC_AddToRootContainer(holder);
        for (int i = 0; i < 500; ++i)
            StoreMember(holder, ("gc_m" + std::to_string(i)).c_str(), NewStruct(), true);
        // The parent is a root of generation 1's collections; the container
        // is one generation 1 object it holds, not remembered.
        GC_SetCurrentGeneration(1);
        ZqObjectBase* parent = NewStruct();
        ZqObjectBase* container = NewStruct();
        GC_SetCurrentGeneration(0);
        GC_AddToRootContainer(parent);
        StoreMember(parent, "gc_container", container, true);
        for (int i = 0; i < 40; ++i)
            StoreMember(parent, ("gc_y" + std::to_string(i)).c_str(), NewStruct(), true);
        ZqObjectBase* young = NewStruct();
        StoreMember(holder, "gc_young", young, true);
        CWeakRef* probe = Probe(young);

        SliceUntilPhase(3, phase, 100000);
        // The set of generation 0 is taken out last.
        for (int i = 0; i < 100000 && g_GC.phase == GC_PHASE_MOVING_REMEMBERED && g_GC.movingGeneration > 0; ++i)
            GC_Collect(-1);
        ASSERT_EQ(g_GC.phase, phase);
        if (phase == GC_PHASE_COMPACTING)
        {
            ASSERT_LT(g_GC.compactSlot, std::min(container->m_slot, young->m_slot));
        }
        StoreMember(container, "gc_young", young, true);
        ClearMember(holder, "gc_young");
        SliceToTheEnd(100000);
        ASSERT_EQ(g_GC.cycleInProgress, 0);
        ASSERT_EQ(container->m_generation, 2);
        ASSERT_EQ(young->m_generation, 1);

        GC_Collect(1);
        EXPECT_EQ(probe->m_pTarget, young);
        Collect();
        EXPECT_EQ(probe->m_pTarget, young);
        GC_RemoveFromRootContainer(holder);
        GC_RemoveFromRootContainer(parent);
        Collect();
    }
}

// The roots that a cycle takes from its oldest generation's set go onto the
// mark stack a few at a time: a slice that stops at once has taken few of
// them, a root released meanwhile is passed over, and what every other root
// holds survives the cycle.
TEST_P(GCTest, ACycleTakesItsRememberedRootsAFewAtATime)
{
    GC_SetCurrentGeneration(3);
    ZqObjectBase* old = NewStruct();
    GC_SetCurrentGeneration(0);
    GC_AddToRootContainer(old);
    constexpr int kRoots = 200;
    std::vector<ZqObjectBase*> roots;
    std::vector<CWeakRef*> probes;
    for (int i = 0; i < kRoots; ++i)
    {
        ZqObjectBase* root = NewStruct();
        ZqObjectBase* child = NewStruct();
        StoreMember(root, "gc_child", child, true);
        StoreMember(old, ("gc_r" + std::to_string(i)).c_str(), root, true);
        roots.push_back(root);
        probes.push_back(Probe(child));
    }
    auto* released = new GCObjectContainer();
    StoreMember(old, "gc_released", released, true);

    SliceUntilPhase(0, GC_PHASE_MARKING, 0);
    ASSERT_NE(g_GC.cycleInProgress, 0);
    const auto taken = std::count_if(roots.begin(), roots.end(), [](const ZqObjectBase* root) {
        return (root->m_flags & OBJECT_FLAG_ON_MARK_STACK) != 0 || root->m_markStamp == g_GC.cycle;
    });
    EXPECT_LT(taken, kRoots / 4);
    ClearMember(old, "gc_released");
    delete released;
    SliceToTheEnd(100000);
    ASSERT_EQ(g_GC.cycleInProgress, 0);
    for (CWeakRef* probe : probes)
        EXPECT_NE(probe->m_pTarget, nullptr);
}

// The dispose step walks the range in slices as well: each unreachable object
// with a dispose method is disposed once by the one cycle, which then ends
// without releasing anything; a later cycle frees them.
TEST_P(GCTest, DisposeMethodsAreCalledInSlices)
{
    g_RunnerProcess.running = 1;
    ASSERT_GE(Code_Variable_FindAlloc_Slot_From_Name(nullptr, "@@Dispose@@"), 0);
    g_disposeCalls = 0;
    std::vector<CWeakRef*> probes;
    for (int i = 0; i < 2000; ++i)
    {
        ZqObjectBase* garbage = NewStruct();
        if (i % 200 != 0)
            continue;
        StoreMember(garbage, "@@Dispose@@", NativeMethod(&CountDispose), true);
        probes.push_back(Probe(garbage));
    }
    SliceUntilPhase(3, GC_PHASE_DISPOSING, 100000);
    int disposingSlices = 0;
    for (int i = 0; i < 100000 && g_GC.cycleInProgress != 0; ++i)
    {
        disposingSlices += g_GC.phase == GC_PHASE_DISPOSING ? 1 : 0;
        GC_Collect(-1);
    }
    g_GC.targetTime = 100;
    ASSERT_EQ(g_GC.cycleInProgress, 0);
    EXPECT_GT(disposingSlices, 1);
    EXPECT_EQ(g_disposeCalls, 10);
    for (CWeakRef* probe : probes)
        EXPECT_NE(probe->m_pTarget, nullptr);
    Collect();
    EXPECT_EQ(g_disposeCalls, 10);
    for (CWeakRef* probe : probes)
        EXPECT_EQ(probe->m_pTarget, nullptr);
}

// Arrays that the sweep releases on the main thread are deleted once every
// slot is swept, so many a slice; with the collector thread they go to it.
TEST_P(GCTest, SweptArraysAreDeletedInSlices)
{
    std::vector<CWeakRef*> probes;
    for (int i = 0; i < 300; ++i)
    {
        RefDynamicArrayOfRValue* garbage = Array_New();
        garbage->GrowTo(3);
        probes.push_back(Probe(garbage));
    }
    SliceUntilPhase(3, GC_PHASE_SWEEPING, 100000);
    int slicesAfterTheLastSlot = 0;
    for (int i = 0; i < 100000 && g_GC.cycleInProgress != 0; ++i)
    {
        const bool sweptEverySlot = g_GC.sweepSlot >= std::min(g_GC.rangeEnd, g_GCObjectTable.capacity);
        slicesAfterTheLastSlot += g_GC.phase == GC_PHASE_SWEEPING && sweptEverySlot ? 1 : 0;
        GC_Collect(-1);
    }
    g_GC.targetTime = 100;
    ASSERT_EQ(g_GC.cycleInProgress, 0);
    EXPECT_EQ(slicesAfterTheLastSlot > 1, !GetParam());
    for (CWeakRef* probe : probes)
        EXPECT_EQ(probe->m_pTarget, nullptr);
}

// What the collector thread hands back (strings, member cells) returns on
// the main thread so many a slice once marking is done, before the sweep.
TEST_P(GCTest, WhatTheCollectorThreadHandsBackReturnsInSlices)
{
    for (int i = 0; i < 2000; ++i)
        RValue_InitString(NewStruct()->GetMemberSlotByName("gc_text"), "garbage");
    g_GC.generationsToCollect = 3;
    GC_Collect(-1);
    for (int i = 0; i < 100000 && g_GC.cycleInProgress != 0; ++i)
        GC_Collect(-1);
    GC_ThreadWait();
    const size_t handedBack = g_GCDeferred.values.size();
    EXPECT_EQ(handedBack >= 2000, GetParam());

    SliceUntilPhase(3, GC_PHASE_MARKING, 0);
    int partlyReturned = 0;
    for (int i = 0; i < 100000 && g_GC.cycleInProgress != 0 && g_GC.phase == GC_PHASE_MARKING; ++i)
    {
        GC_Collect(-1);
        const size_t left = g_GCDeferred.values.size();
        partlyReturned += left > 0 && left < handedBack ? 1 : 0;
    }
    SliceToTheEnd(100000);
    ASSERT_EQ(g_GC.cycleInProgress, 0);
    EXPECT_EQ(partlyReturned > 1, GetParam());
    EXPECT_TRUE(g_GCDeferred.values.empty());
    EXPECT_TRUE(g_GCDeferred.cells.empty());
    Collect();
    EXPECT_EQ(g_GCObjectTable.count, m_baseline);
}

INSTANTIATE_TEST_SUITE_P(Release, GCTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "OnGCThread" : "OnMainThread"; });
