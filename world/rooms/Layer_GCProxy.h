// Keeps what a layer's script and effect values hold alive for the
// collector: the proxy sits in the root container while its layer exists
// and marks the layer's begin script, end script and effect values.
#pragma once

#include "runtime/objects/GCValuesProxy.h"
#include "world/rooms/CLayer.h"

class Layer_GCProxy : public GCValuesProxy<CLayer, &CLayer::beginScript, &CLayer::endScript, &CLayer::effect>
{
public:
    using GCValuesProxy::GCValuesProxy;
};

// The layer's proxy, made on first need.
Layer_GCProxy* Layer_EnsureGCProxy(CLayer* layer);
// The layer is cleared: its proxy lets go of it.
void Layer_DetachGCProxy(CLayer* layer);

// Replaces one of the layer's values with a copy of the value (the old one
// released); an object value gives the layer its proxy first, and the proxy
// is on the root stack during the change.
void Layer_StoreValue(CLayer* layer, RValue* slot, const RValue* value);
void Layer_SetEffect(CLayer* layer, const RValue* value);
