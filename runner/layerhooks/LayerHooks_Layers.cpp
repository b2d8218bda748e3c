/*
 * Fills the single table through which room layers reach elements kept by animation. The first
 * group serves sequences, the second particle systems and effects. Entries are positional within
 * each group, so their order must follow the struct's fields.
 */
#include "runner/layerhooks/LayerHooks_Layers.h"

#include "animation/particles/ParticleEffects.h"
#include "animation/particles/ParticleLayers.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/SequenceRooms.h"
#include "animation/sequences/Sequence_Draw.h"
#include "animation/sequences/SpriteSequence.h"
#include "world/rooms/Layer_ElementKinds.h"

void LayerHooks_Layers()
{
    HookTable<LayerElementKinds>::Install({
        {Sequence_BindRoomElement, Sequence_ReleaseRoomElement, Layer_DrawSequenceElement,
         SequenceManager::AddRoomSequences, SpriteSequence_StepElement, SpriteSequence_HeadAtIndex},
        {ParticleSystem_BindRoomElement, ParticleSystem_DrawElement, ParticleSystem_RoomStart, ParticleSystem_RoomEnd,
         Effect_Clear},
    });
}
