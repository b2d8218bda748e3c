/*
 * Stores script values in a layer so that the garbage collector learns of the objects they refer
 * to. The setters share one store routine, which roots the layer's proxy, swaps the value and
 * reports the new reference. The proxy is made when a layer first receives an object, and
 * detaching clears it.
 */
#include "world/rooms/Layer_GCProxy.h"

#include "graphics/camera/CCamera.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/gc/GC_Collector.h"
#include "world/rooms/CLayer.h"

namespace
{

bool IsScript(const RValue& value)
{
    switch (RValue_GetKind(&value)) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    // A number counts as a script from 0 up, so -1 means none.
    case VALUE_BOOL: return RValue_ToInt32(&value) >= 0;
    default: return JS_IsMethodValue(&value);
    }
}

} // namespace

Layer_GCProxy* Layer_EnsureGCProxy(CLayer* layer)
{
    if (layer->gcProxy == nullptr)
        layer->gcProxy = new Layer_GCProxy(layer);
    return layer->gcProxy;
}

void Layer_DetachGCProxy(CLayer* layer)
{
    if (layer->gcProxy == nullptr)
        return;
    layer->gcProxy->Release();
    // Without the collector nothing would reclaim it.
    if (!g_GC.enabled)
        delete layer->gcProxy;
    layer->gcProxy = nullptr;
}

void Layer_StoreValue(CLayer* layer, RValue* slot, const RValue* value)
{
    const bool object = RValue_GetKind(value) == VALUE_OBJECT && value->pObj != nullptr;
    // A plain value never creates a proxy, but one that exists is still rooted during the swap.
    Layer_GCProxy* proxy = object ? Layer_EnsureGCProxy(layer) : layer->gcProxy;
    if (proxy != nullptr)
        GC_PushRoot(proxy);
    RValue copy;
    // Copied before the old value is destroyed, so storing a slot's own value back into it works.
    RValue_CopyConstruct(&copy, value);
    RValue_Destroy(slot);
    *slot = copy;
    // Runs after the slot holds the object; other kinds have no reference to report.
    if (object)
        GC_WriteBarrier(proxy, value->pObj);
    if (proxy != nullptr)
        GC_PopRoots(1);
}

void Layer_SetEffect(CLayer* layer, const RValue* value)
{
    Layer_StoreValue(layer, &layer->effect, value);
}

void CLayer::SetBeginScript(const RValue* value)
{
    Script_CheckReference(value, "layer_script_begin");
    Layer_StoreValue(this, &beginScript, value);
}

void CLayer::SetEndScript(const RValue* value)
{
    Script_CheckReference(value, "layer_script_end");
    Layer_StoreValue(this, &endScript, value);
}

bool CLayer::HasBeginScript() const
{
    return IsScript(beginScript);
}

bool CLayer::HasEndScript() const
{
    return IsScript(endScript);
}
