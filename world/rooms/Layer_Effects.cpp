/*
 * Makes effect instances for room layers, keeps each in its layer's effect value and calls their
 * script methods. Set-up goes over the room table, and clearing resets the values and the rooms'
 * effect-layer lists. The step pass follows that list of layer ids, while event calls walk the
 * layers themselves. A frame stamp on the effect keeps it from being stepped twice in one frame.
 */
#include "world/rooms/Layer_Effects.h"

#include "graphics/backend/EffectDescription.h"
#include "graphics/backend/EffectInstance.h"
#include "graphics/backend/EffectsManager.h"
#include "graphics/backend/FilterHost.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_GCProxy.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Room_Table.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
bool NamesAnEffect(const char* layerName)
{
    // Case matters here, and 7 is the length of both prefixes: "effect_rain" passes, "Effect_rain"
    // does not.
    return layerName != nullptr &&
           (std::strncmp(layerName, "effect_", 7) == 0 || std::strncmp(layerName, "filter_", 7) == 0);
}

void Attach(CRoom* room, CLayer* layer, EffectInstance* effect)
{
    RValue value;
    value.pObj = effect;
    value.flags = 0;
    value.kind = VALUE_OBJECT;
    Layer_SetEffect(layer, &value);
    // The step pass visits only listed ids, so without this entry the effect would never be
    // stepped.
    room->AddEffectLayer(layer->id);
}

void ApplyRecordParameters(EffectInstance* effect, const LayerEffectInfo& info)
{
    for (const LayerEffectParam& p : info.params)
    {
        const std::vector<double> numbers(p.reals.begin(), p.reals.end());
        // The count belongs to the array that the type uses: a sampler with one text and no reals
        // gives 1, a parameter of another type with four reals gives 4.
        const auto count = static_cast<int32_t>(p.type == EFFECT_PARAM_SAMPLER ? p.texts.size() : numbers.size());
        effect->SetParameter(p.name.c_str(), p.type, count, numbers.data(), p.texts.data());
    }
}

void SetUpLayer(CRoom* room, CLayer* layer)
{
    // A layer with a record never falls through to the name test, even when its effect cannot be
    // made.
    if (const LayerEffectInfo* info = layer->effectInfo)
    {
        EffectInstance* effect = EffectsManager::CreateEffect(info->type.c_str());
        if (effect == nullptr)
            return;
        Attach(room, layer, effect);
        ApplyRecordParameters(effect, *info);
        effect->SetSingleLayer(info->affectsSingleLayer != 0);
        return;
    }
    // A value already on the layer is kept; only an undefined one is filled from the name.
    if (!NamesAnEffect(layer->name) || RValue_GetKind(&layer->effect) != VALUE_UNDEFINED)
        return;
    // The layer "filter_blur" asks for the effect "_filter_blur".
    const std::string name = std::string("_") + layer->name;
    if (EffectInstance* effect = EffectsManager::CreateEffect(name.c_str()))
    {
        Attach(room, layer, effect);
        effect->SetSingleLayer(false);
    }
}

// The rooms of the game data and those added since.
template <typename Visit>
void ForEachRoom(Visit visit)
{
    // The count is read again on each pass, and indexes without a room are skipped.
    for (int32_t i = 0; i < Room_Count(); ++i)
        if (CRoom* room = Room_Data(i))
            visit(room);
}

EffectInstance* EffectOf(const CLayer* layer)
{
    // The value may be undefined or something else, so the pointer is cast only after the check.
    return EffectsManager::IsEffectInstance(&layer->effect) ? static_cast<EffectInstance*>(layer->effect.pObj)
                                                           : nullptr;
}
} // namespace

void Layer_SetUpRoomEffects()
{
    ForEachRoom([](CRoom* room) {
        // Every "_info" variable is read before any effect is made.
        for (const CLayer* layer = room->m_layers.head; layer != nullptr; layer = layer->next)
            if (layer->effectInfo == nullptr && NamesAnEffect(layer->name))
                EffectsManager::GetDescription((std::string("_") + layer->name).c_str());
        for (CLayer* layer = room->m_layers.head; layer != nullptr; layer = layer->next)
            SetUpLayer(room, layer);
    });
}

void Layer_ClearRoomEffects()
{
    ForEachRoom([](CRoom* room) {
        const RValue undefined = {{0.0}, 0, VALUE_UNDEFINED};
        // One undefined value serves all the layers, because storing it makes a copy.
        for (CLayer* layer = room->m_layers.head; layer != nullptr; layer = layer->next)
            Layer_SetEffect(layer, &undefined);
        room->ClearEffectLayers();
    });
}

void Layer_StepRoomEffects(CRoom* room)
{
    if (room == nullptr)
        room = Run_CurrentRoom;
    const int32_t frame = EffectsManager::Frame();
    // By index: a step method may add or remove effect layers.
    for (size_t i = 0; room != nullptr && i < room->m_effectLayers.size(); ++i)
    {
        // The list holds ids, not pointers, so a layer that has gone since gives null and is
        // passed over.
        CLayer* layer = Layer_FindById(room, room->m_effectLayers[i]);
        if (layer == nullptr)
            continue;
        // Copied before the tests below, so a change of effectEnabled takes hold here even on a
        // hidden layer.
        layer->effectApplied = layer->effectEnabled;
        EffectInstance* effect = EffectOf(layer);
        if (!layer->visible || !layer->effectApplied || effect == nullptr || effect->lastStepFrame == frame)
            continue;
        // Stamped before the call, so a step method that leads back here in the same frame does
        // not run again.
        effect->lastStepFrame = frame;
        FilterHost::CallEvent(effect->host, "step", 0, nullptr);
    }
}

void Layer_CallRoomEffects(CRoom* room, const char* method, bool visibleOnly)
{
    if (room == nullptr)
        room = Run_CurrentRoom;
    if (room == nullptr)
        return;
    for (CLayer* layer = room->m_layers.head; layer != nullptr; layer = layer->next)
    {
        if (visibleOnly && !layer->visible)
            continue;
        // No frame stamp applies here: an effect held by two layers gets the call twice.
        if (EffectInstance* effect = EffectOf(layer))
            FilterHost::CallEvent(effect->host, method, 0, nullptr);
    }
}
