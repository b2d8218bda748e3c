#include "runtime/objects/CInstance.h"

#include "base/threads/MainThread.h"
#include "runtime/code/CCode.h"
#include "runtime/code/JS_Object.h"
#include "runtime/gc/GC_ObjectTable.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/InstanceTeardown.h"
#include "runtime/objects/PendingActivation.h"

#include <cmath>
#include <cstddef>

// The layout the header describes: the step's fields, from the flags to the
// object, fill one cache line, and the line before holds the walks' others.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(CInstance, m_instanceFlags) % 64 == 0);
static_assert(offsetof(CInstance, m_pObject) + sizeof(CObject*) == offsetof(CInstance, m_instanceFlags) + 64);
static_assert(offsetof(CInstance, m_creationPass) / 64 == offsetof(CInstance, m_pSkeleton) / 64);
#pragma GCC diagnostic pop


uint64_t g_EventPassCounter = 0;

namespace
{
constexpr float kPi = 3.1415927f;

ZqObjectBase* g_pInstancePrototype = nullptr;

// Values within 0.0001 of a whole number become that number.
float SnapToWhole(float value)
{
    const float whole = std::nearbyint(value);
    return std::fabs(value - whole) < 0.0001f ? whole : value;
}
} // namespace

CInstance::CInstance(float x, float y, int32_t id, int32_t objectIndex, bool link)
    : ZqObjectBase(0, VALUE_UNSET),
      m_creationPass(g_EventPassCounter),
      m_id(id),
      m_x(x),
      m_y(y),
      m_xPrevious(x),
      m_yPrevious(y),
      m_xStart(x),
      m_yStart(y)
{
    for (int32_t& alarm : m_alarms)
        alarm = -1;
    for (InstanceLink& l : m_links)
        InstanceLink_Init(&l, this);
    SetObject(objectIndex, link);
    m_objectKind = OBJECT_KIND_INSTANCE;
    m_pPrototype = GetPrototype();
}

CInstance::~CInstance()
{
    // The pending list belongs to the main thread; an instance released on
    // the collector thread already left it when it was swept.
    if (IsMainThread()) {
        PendingActivation_Remove(this);
        HookTable<InstanceTeardown>::Current().collisionTreeRemove(this);
        GC_RemoveFromRootContainer(this);
        // Rooms take bodies away when they release their instances; this
        // covers instances freed any other way.
        HookTable<InstanceTeardown>::Current().destroyPhysicsBody(this);
    }
    HookTable<InstanceTeardown>::Current().releaseSkeleton(this);
    delete m_pPathAndTimeline;
    m_pPathAndTimeline = nullptr;
    for (InstanceLink& l : m_links)
        InstanceLink_Unlink(&l);
    m_pObject = nullptr;
    m_pSequenceInstance = nullptr;
    GC_ReleaseSlot(this);
}

void CInstance::Free(bool flag)
{
    FreeContents(flag);
    delete this;
}

void CInstance::DetachWeakRefs()
{
    PendingActivation_Remove(this);
    HookTable<InstanceTeardown>::Current().collisionTreeRemove(this);
    for (InstanceLink& l : m_links)
        InstanceLink_Unlink(&l);
    m_pObject = nullptr;
    ZqObjectBase::DetachWeakRefs();
}

bool CInstance::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    if (m_pSequenceInstance != nullptr)
        AddToMarkStack(m_pSequenceInstance, this, false);
    return true;
}

void CInstance::SetObject(int32_t objectIndex, bool link)
{
    // Joining the object's lists and taking over its settings is instance
    // behaviour, kept with the rest of it in the world code.
    HookTable<InstanceTeardown>::Current().setObjectIndex(this, objectIndex, link);
}

void CInstance::AddMotion(float direction, float amount)
{
    const float radians = direction * kPi / 180.0f;
    m_hspeed += std::cos(radians) * amount;
    m_vspeed -= std::sin(radians) * amount;
    ComputeDirectionSpeed();
}

void CInstance::ComputeDirectionSpeed()
{
    float d = 0.0f;
    if (m_hspeed != 0.0f)
    {
        const float c = std::atan2(m_vspeed, m_hspeed) * 180.0f / kPi;
        d = c <= 0.0f ? -c : 360.0f - c;
    }
    else if (m_vspeed != 0.0f)
    {
        d = m_vspeed > 0.0f ? 270.0f : 90.0f;
    }
    m_direction = std::fmod(SnapToWhole(d), 360.0f);
    m_speed = SnapToWhole(std::sqrt(m_hspeed * m_hspeed + m_vspeed * m_vspeed));
    m_instanceFlags |= INSTANCE_BBOX_DIRTY;
}

CPathAndTimeline* CInstance::PathAndTimeline()
{
    if (m_pPathAndTimeline == nullptr)
        m_pPathAndTimeline = new CPathAndTimeline();
    return m_pPathAndTimeline;
}

ZqObjectBase* CInstance::GetPrototype()
{
    if (g_pInstancePrototype != nullptr)
        return g_pInstancePrototype;
    g_pInstancePrototype = Code_NewStaticStruct();
    g_pInstancePrototype->m_pClassName = "[[Instance]]";
    JS_KeepShared(g_pInstancePrototype);
    return g_pInstancePrototype;
}

void CInstance::ForgetPrototype()
{
    g_pInstancePrototype = nullptr;
}
