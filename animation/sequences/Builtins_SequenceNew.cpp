// The constructors of script-built sequence parts: tracks, keyframes and
// keyframe data of a type number, belonging to no sequence until a list
// property takes them.
#include "animation/sequences/Builtins_SequenceAssets.h"

#include "animation/sequences/KeyframeStore.h"
#include "animation/sequences/SequenceProperty.h"
#include "animation/sequences/SequenceTracks.h"
#include "base/console/ReportError.h"
#include "runtime/code/ValueConversion.h"

namespace
{
// Keyframe and keyframe-data type numbers: the track types with keys, 15
// for message events and 16 for moments.
constexpr int32_t kMessageKeyType = 15;
constexpr int32_t kMomentKeyType = 16;

// Calls make.template operator()<Key>() for the key class of the type;
// null for a type without one.
template <typename Make>
CSequenceBaseClass* ForKeyClass(int32_t type, Make make)
{
    switch (type)
    {
    case SEQUENCE_TRACK_GRAPHIC: return make.template operator()<CGraphicTrackKey>();
    case SEQUENCE_TRACK_AUDIO: return make.template operator()<CAudioTrackKey>();
    case SEQUENCE_TRACK_REAL: return make.template operator()<CRealTrackKey>();
    case SEQUENCE_TRACK_COLOUR: return make.template operator()<CColorTrackKey>();
    case SEQUENCE_TRACK_BOOL: return make.template operator()<CBoolTrackKey>();
    case SEQUENCE_TRACK_STRING: return make.template operator()<CStringTrackKey>();
    case SEQUENCE_TRACK_SEQUENCE: return make.template operator()<CSequenceTrackKey>();
    case SEQUENCE_TRACK_SPRITE_FRAMES: return make.template operator()<CSpriteFramesTrackKey>();
    case SEQUENCE_TRACK_INSTANCE: return make.template operator()<CInstanceTrackKey>();
    case SEQUENCE_TRACK_TEXT: return make.template operator()<CTextTrackKey>();
    case SEQUENCE_TRACK_PARTICLE: return make.template operator()<CParticleTrackKey>();
    case kMessageKeyType: return make.template operator()<CMessageEventKey>();
    case kMomentKeyType: return make.template operator()<CMomentEventKey>();
    default: return nullptr;
    }
}

// The result starts as -1; the one argument is the type number.
bool TypeArgument(RValue& result, int argc, const RValue* args, const char* countError, int32_t* type)
{
    RValue_FromReal(&result, -1.0);
    if (argc != 1)
    {
        ReportError("%s", countError);
        return false;
    }
    *type = RValue_ToInt32(&args[0]);
    return true;
}

// The object as the result, or the error when there is none.
void OutMade(RValue& result, CSequenceBaseClass* made, const char* unsupported)
{
    if (made == nullptr)
        ReportError("%s", unsupported);
    else
        SeqProp_OutObject(result, made);
}
} // namespace

SEQUENCE_BUILTIN(F_SequenceTrackNew)
{
    int32_t type = 0;
    if (TypeArgument(result, argc, args, "sequencetrack_new() - requires a type parameter", &type))
        OutMade(result, SequenceTrack_Create(type), "Unsupported track type");
}

SEQUENCE_BUILTIN(F_SequenceKeyframeNew)
{
    int32_t type = 0;
    if (!TypeArgument(result, argc, args, "sequencekeyframe_new() - requires a type parameter", &type))
        return;
    CSequenceBaseClass* keyframe =
        ForKeyClass(type, []<typename Key>() -> CSequenceBaseClass* { return new Keyframe<Key>(); });
    OutMade(result, keyframe, "Unsupported keyframe type");
}

SEQUENCE_BUILTIN(F_SequenceKeyframedataNew)
{
    int32_t type = 0;
    if (!TypeArgument(result, argc, args, "sequencekeyframedata_new() - requires a type parameter", &type))
        return;
    CSequenceBaseClass* key = ForKeyClass(type, []<typename Key>() -> CSequenceBaseClass* {
        auto* made = new Key();
        made->CreateScriptView();
        return made;
    });
    OutMade(result, key, "Unsupported keyframe type");
}
