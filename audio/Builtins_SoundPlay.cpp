/*
 * Builds an AudioPlayRequest from script arguments and hands it to Audio_PlaySound. Three of the
 * bodies check the argument count, run their Init call with the required arguments, let
 * ReadOptional overwrite up to four fields and end in Play; the fourth fills the request from a
 * struct. Init has to come before ReadOptional, which writes only the fields the script gave and
 * leaves the others as Init set them.
 */
#include "audio/Builtins_SoundPlay.h"

#include "audio/AudioIds.h"
#include "audio/AudioPlayRequest.h"
#include "audio/Audio_Limits.h"
#include "audio/Audio_VoiceControl.h"
#include "base/console/ReportError.h"
#include "runtime/code/ArgGetters.h"

namespace
{
constexpr int kOptionalArguments = 4;

float NonNegative(const RValue* args, int i)
{
    return Audio_NonNegative(static_cast<float>(Arg_GetReal(args, i)));
}

// Gain, offset, pitch and listener mask from position first on, read only
// when the call passes between one and four of them; undefined ones keep
// their defaults.
void ReadOptional(AudioPlayRequest& request, const RValue* args, int argc, int first)
{
    // With first = 3, argc 5 gives 2, so gain and offset are read; argc 8 gives 5 and nothing is
    // read, not even the first four.
    const int given = argc - first;
    if (given < 1 || given > kOptionalArguments)
        return;
    // The count is tested first so that args is not read past its end. Passing undefined lets a
    // script skip gain and still set pitch.
    const auto present = [&](int i) {
        return i < argc && RValue_GetKind(&args[i]) != VALUE_UNDEFINED;
    };
    if (present(first))
        request.gain = NonNegative(args, first);
    if (present(first + 1))
        request.offset = NonNegative(args, first + 1);
    if (present(first + 2))
        request.pitch = NonNegative(args, first + 2);
    if (present(first + 3))
        request.listenerMask = Arg_GetUInt32(args, first + 3);
}

void Play(RValue& result, const AudioPlayRequest& request)
{
    RValue_FromReal(&result, Audio_PlaySound(request));
}
} // namespace

void F_AudioPlaySound(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (argc < 3) {
        ReportError("audio_play_sound requires at least 3 arguments");
        // The result stays as the caller set it; no -1 is stored on this path.
        return;
    }
    AudioPlayRequest request;
    request.InitPlain(Audio_IdArg(args, 0), static_cast<float>(Arg_GetReal(args, 1)), Arg_GetBool(args, 2));
    ReadOptional(request, args, argc, 3);
    Play(result, request);
}

void F_AudioPlaySoundOn(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (argc < 4) {
        ReportError("audio_play_sound_on requires at least 4 arguments");
        return;
    }
    AudioPlayRequest request;
    // The flag is argument 2 and the number argument 3, the reverse of F_AudioPlaySound.
    request.InitOnEmitter(Audio_IdArg(args, 0), Audio_IdArg(args, 1), Arg_GetBool(args, 2),
                          static_cast<float>(Arg_GetReal(args, 3)));
    ReadOptional(request, args, argc, 4);
    Play(result, request);
}

void F_AudioPlaySoundAt(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (argc < 9) {
        ReportError("audio_play_sound_at requires at least 9 arguments");
        return;
    }
    AudioPosition position;
    // Arguments 1 to 6 fill the position and its falloff, between the id in 0 and the flag and
    // number in 7 and 8; optional ones are read when argc is 10 to 13.
    position.x = static_cast<float>(Arg_GetReal(args, 1));
    position.y = static_cast<float>(Arg_GetReal(args, 2));
    position.z = static_cast<float>(Arg_GetReal(args, 3));
    position.falloffRef = static_cast<float>(Arg_GetReal(args, 4));
    position.falloffMax = static_cast<float>(Arg_GetReal(args, 5));
    position.falloffFactor = static_cast<float>(Arg_GetReal(args, 6));
    AudioPlayRequest request;
    request.InitAt(Audio_IdArg(args, 0), Arg_GetBool(args, 7), static_cast<float>(Arg_GetReal(args, 8)), position);
    ReadOptional(request, args, argc, 9);
    Play(result, request);
}

void F_AudioPlaySoundExt(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Anything but a struct plays nothing.
    ZqObjectBase* parameters = argc >= 1 ? AudioPlayRequest_StructOf(&args[0]) : nullptr;
    if (parameters == nullptr) {
        // No error is reported here; the script only sees -1.
        RValue_FromReal(&result, -1.0);
        return;
    }
    AudioPlayRequest request;
    request.InitFromStruct(parameters);
    Play(result, request);
}
