/*
 * Keeps the descriptions of layer effects by name and turns them into live effects. A name is
 * resolved through the map first, then through a global variable's text, then from the name alone,
 * and the result is stored for later requests. Creating an effect picks a constructed script
 * struct or a shader host from that description and wraps it. The layer work goes through the
 * installed EffectLayers hooks. One shared state holds the map, the self object for constructors,
 * the frame counter and the surface pool; Init must run before script effects are constructed.
 */
#include "graphics/backend/EffectsManager.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/containers/HashMap.h"
#include "base/gamedata/GameData_Reader.h"
#include "graphics/backend/EffectDescription.h"
#include "graphics/backend/EffectInstance.h"
#include "graphics/backend/EffectLayers.h"
#include "graphics/backend/FilterHost.h"
#include "graphics/backend/Shaders.h"
#include "graphics/backend/TempSurfacePool.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/JS_Operators.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/objects/InternalObject.h"
#include "runtime/registry/Script_Main.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// A description with the name it is stored under (its own name may differ).
struct StoredDescription
{
    // The map's key pointer refers to this text, so it must not change while the description is
    // registered.
    std::string key;
    EffectDescription description;
};

struct ManagerState
{
    // The map borrows its keys and values. Both point into the entries of the vector below, whose
    // heap allocations stay put when the vector grows.
    CHashMap<const char*, EffectDescription*> byName{16};
    // Every description ever made: effects keep pointing at theirs.
    std::vector<std::unique_ptr<StoredDescription>> all;
    // Held in the collector's root container from Init until DropHostInstance.
    CInstance* host = nullptr;
    int32_t frame = 0;
    TempSurfacePool pool;
};

// Built on first use, so it does not depend on the order in which other static objects are
// initialised.
ManagerState& State()
{
    static ManagerState state;
    return state;
}

EffectDescription* Store(const char* name)
{
    ManagerState& s = State();
    s.all.push_back(std::make_unique<StoredDescription>());
    StoredDescription* stored = s.all.back().get();
    stored->key = name;
    // A repeated name replaces the old entry. Deleting first also drops the key pointer into the
    // old record, so the map refers to the new record alone. The old record stays in the vector
    // for effects that still point at it.
    s.byName.Delete(stored->key.c_str());
    s.byName.Insert(stored->key.c_str(), &stored->description);
    return &stored->description;
}

// The global variable of that name as text; false when it is not set.
bool ReadGlobalText(const std::string& name, std::string* text)
{
    const int32_t id = Code_Variable_Find_Slot_From_Name(name.c_str());
    if (id < 0 || Variable_GlobalObject() == nullptr)
        return false;
    ScopedValue value;
    // The value is read into a scoped holder and copied out as text, so the caller's string does
    // not depend on the global afterwards.
    Variable_Global_GetValue(id, ARRAY_INDEX_WHOLE_VALUE, &value.value, false, false);
    const uint32_t kind = RValue_GetKind(&value.value);
    if (kind == VALUE_UNSET || kind == VALUE_UNDEFINED)
        return false;
    *text = Arg_GetString(&value.value, 0);
    return true;
}

void Fail(const char* name, const std::string& reason)
{
    g_pMainConsole->Output("Effect \"%s\" cannot be created: %s\n", name, reason.c_str());
}

// Looks up "cleanup" when the struct is disposed, so a method the script assigned after
// construction is the one that runs. A struct without one is left alone.
void DisposeCallsCleanup(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    FilterHost::CallEvent(self, "cleanup", 0, nullptr);
}

// A new struct made by the script as "new" makes it, with the host
// instance as self; null when the constructor made no struct.
ZqObjectBase* ConstructScriptEffect(int32_t scriptId)
{
    ScopedValue id;
    RValue_FromReal(&id.value, scriptId);
    ScopedValue made;
    // The script id is the single argument. The result stays in a scoped value while the dispose
    // method is attached.
    JS_NewTSLObject(&made.value, State().host, 1, &id.value);
    if (RValue_GetKind(&made.value) != VALUE_OBJECT || made.value.pObj == nullptr)
        return nullptr;
    ZqObjectBase* effect = made.value.pObj;
    effect->SetMemberObject("@@Dispose@@", JS_NewBuiltinFunction(&DisposeCallsCleanup, 0, false),
                            MEMBER_CONFIGURABLE | MEMBER_WRITABLE);
    return effect;
}

// A null result has already been reported on the console, so callers only need to pass it on. The
// shader index is checked before Shader_Get, which means a FilterHost made here comes from an
// index that was found.
ZqObjectBase* MakeHost(const char* name, const EffectDescription* d)
{
    if (d->kind == EFFECT_KIND_SCRIPT)
    {
        const int32_t script = Script_FindByName(d->target.c_str()); // a script id
        if (script < 0)
        {
            Fail(name, "there is no script \"" + d->target + "\"");
            return nullptr;
        }
        ZqObjectBase* effect = ConstructScriptEffect(script);
        if (effect == nullptr)
            Fail(name, "its script \"" + d->target + "\" made no struct");
        return effect;
    }
    if (d->kind == EFFECT_KIND_FILTER)
    {
        const int32_t shader = Shader_FindByName(d->target.c_str());
        if (shader < 0)
        {
            Fail(name, "there is no shader \"" + d->target + "\"");
            return nullptr;
        }
        return new FilterHost(Shader_Get(shader), d);
    }
    Fail(name, "it has no usable description");
    return nullptr;
}

// Does nothing when there is no host, so Init and Clear can both call it in either order. The root
// entry goes first, because a deleted object must not remain among the roots.
void DropHostInstance()
{
    ManagerState& s = State();
    if (s.host == nullptr)
        return;
    GC_RemoveFromRootContainer(s.host);
    // Without the collector nothing would reclaim it.
    if (!g_GC.enabled)
        delete s.host;
    s.host = nullptr;
}
} // namespace

bool EffectsManager::LoadChunk(const ChunkReader& chunk)
{
    // A chunk too short for the count holds no records.
    uint32_t count = 0;
    // The count sits 4 bytes into the chunk and the table of 4-byte offsets starts at 8. A short
    // chunk counts as success unless the reader has marked the game data as damaged.
    if (!chunk.Has(4, 4) || !chunk.U32(4, count, "effect count") || !chunk.Table(8, count, 4, "effect record"))
        return !GameData_IsDamaged();
    const GameDataImage& image = chunk.Image();
    for (uint32_t i = 0; i < count; ++i)
    {
        // Entry i lies at start + 8 + 4 * i, so entry 2 is read at start + 16. An offset of 0 is
        // an empty entry and is skipped.
        const uint32_t at = image.ReadU32(chunk.Start() + 8 + 4 * i);
        if (at == 0)
            continue;
        const char* name = nullptr;
        const char* info = nullptr;
        if (!chunk.ImageRecord(at, 8, "effect record") ||
            !chunk.StringAtImageOffset(image.ReadU32(at), name, "effect name") ||
            !chunk.StringAtImageOffset(image.ReadU32(at + 4), info, "effect info text", true))
            return false;
        // The record is stored before its text is parsed, and the parse result does not stop the
        // load. Two records with the same name leave the later one in the map.
        EffectDescription_Parse(Store(name), info, name);
    }
    return true;
}

const EffectDescription* EffectsManager::GetDescription(const char* name)
{
    if (EffectDescription** found = State().byName.FindValue(name))
        return *found;
    std::string info;
    const bool described = ReadGlobalText(std::string(name) + "_info", &info);
    // Stored before it is filled in, so later calls return this same description without reading
    // the global again. A change to the "_info" variable therefore has no effect until
    // ForgetDescriptions empties the map.
    EffectDescription* d = Store(name);
    if (described)
    {
        g_pDebugConsole->Output("Info string found for filter/effect \"%s\":\n%s\n", name, info.c_str());
        // The game's own text: a fault in it is the script's error.
        if (!EffectDescription_Parse(d, info.c_str(), name))
            ReportError_Plain("JSON parse error");
    }
    else
    {
        EffectDescription_FromName(d, name);
    }
    return d;
}

void EffectsManager::ForgetDescriptions()
{
    // Only the names are dropped. The owning vector is untouched, so description pointers held by
    // live effects stay valid.
    State().byName.Init();
}

EffectInstance* EffectsManager::CreateEffect(const char* name)
{
    const EffectDescription* d = GetDescription(name);
    ZqObjectBase* host = MakeHost(name, d);
    if (host == nullptr)
        return nullptr;
    auto* effect = new EffectInstance(host, d);
    // Nothing else refers to the new effect yet, and applying defaults can create arrays, so it is
    // rooted until this function returns.
    GC_RootScope keep(effect);
    effect->ApplyDefaults();
    // Written after the defaults, so a new effect starts in full-target mode whatever they
    // contain.
    effect->SetSingleLayer(false);
    return effect;
}

void EffectsManager::Init()
{
    ManagerState& s = State();
    // Removes a host left by an earlier start, so that calling Init twice does not leave two in
    // the root container.
    DropHostInstance();
    s.host = new CInstance(0.0f, 0.0f, 0, Object_InternalIndex(), false);
    GC_AddToRootContainer(s.host);
    // Must come last: setting up layers can construct script effects, and those run with the new
    // host as self.
    HookTable<EffectLayers>::Current().setUp();
}

void EffectsManager::Clear()
{
    ManagerState& s = State();
    // Layers let go of their effects first, while the host instance and the pooled surfaces still
    // exist.
    HookTable<EffectLayers>::Current().clear();
    DropHostInstance();
    s.pool.FreeAll();
}

void EffectsManager::Step(CRoom* room)
{
    ManagerState& s = State();
    HookTable<EffectLayers>::Current().step(room);
    // Trimming uses the number that surfaces released since the last step were stamped with. If
    // the counter is 5, a surface released now is stamped 5 and the next Trim also receives 5;
    // only then does the counter move to 6.
    s.pool.Trim(s.frame);
    ++s.frame;
}

void EffectsManager::CallRoomEvent(CRoom* room, const char* method, bool visibleOnly)
{
    HookTable<EffectLayers>::Current().callEvent(room, method, visibleOnly);
}

bool EffectsManager::IsEffectInstance(const RValue* value)
{
    // The value kind is tested before the pointer is read, since other kinds do not hold an object
    // there. The object kind is what makes the cast in GetFilterHost valid.
    return RValue_GetKind(value) == VALUE_OBJECT && value->pObj != nullptr &&
           value->pObj->m_objectKind == OBJECT_KIND_EFFECT_INSTANCE;
}

ZqObjectBase* EffectsManager::GetFilterHost(const RValue* value)
{
    return IsEffectInstance(value) ? static_cast<EffectInstance*>(value->pObj)->host : nullptr;
}

int32_t EffectsManager::AcquireTempSurface(int32_t width, int32_t height)
{
    return State().pool.Acquire(width, height);
}

void EffectsManager::ReleaseTempSurface(int32_t surface)
{
    // The current frame is stamped on the surface, which is what Trim later measures idleness
    // against.
    State().pool.Release(surface, State().frame);
}

const TempSurfacePool& EffectsManager::TempSurfaces()
{
    return State().pool;
}

int32_t EffectsManager::Frame()
{
    return State().frame;
}

CInstance* EffectsManager::HostInstance()
{
    return State().host;
}
