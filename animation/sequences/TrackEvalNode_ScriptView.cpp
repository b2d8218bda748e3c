/*
 * Gives scripts named getters and setters on an evaluation node, listed in one table that
 * TrackEvalNode_Properties hands out. Setters convert args[0] and write the node's fields
 * directly; what follows depends on the property. Transform parts rebuild the local matrix,
 * origins and image values raise a bit in valueFlags, and the matrix, whole colours and text
 * values raise parameter bits in setMask. The matrix and its parts are separate state: writing the
 * matrix leaves the parts alone, so the next write of a part builds the matrix from the parts
 * again.
 */
#include "animation/sequences/TrackEvalNode_ScriptView.h"

#include "animation/sequences/CSequence.h"
#include "animation/sequences/SequenceEvaluate.h"
#include "animation/sequences/SequenceProperty.h"
#include "animation/sequences/SequenceTracks.h"
#include "animation/sequences/TrackEvalNode.h"
#include "base/console/ReportError.h"
#include "runtime/code/ValueConversion.h"

#include <algorithm>
#include <vector>

namespace
{
// The bodies below rely on the names result, self, argc and args that this macro declares.
#define PROPERTY SEQ_PROPERTY

// The cast is unchecked, so these accessors may be installed on evaluation nodes only.
TrackEvalNode* Node(ZqObjectBase* self)
{
    return static_cast<TrackEvalNode*>(self);
}

// A node without a track gives -1, which matches no track type: typed getters then return their
// fallback and text setters store nothing.
int32_t TrackType(const TrackEvalNode* node)
{
    return node->track != nullptr ? node->track->type : -1;
}

// A script change of a transform part rebuilds the local matrix from the
// parts as they now stand.
void RebuildMatrix(TrackEvalNode* node)
{
    // All seven parts are passed each time, so a change to one keeps the other six. The result
    // replaces elements a script wrote through the matrix property, because SetMatrix does not
    // carry them back into the parts.
    Sequence_BuildTransform(node->matrix, node->xorigin, node->yorigin, node->scalex, node->scaley, node->rotation,
                            node->posx, node->posy);
}

float ToFloat(const RValue* value)
{
    // Node fields are 32-bit floats, so large script numbers lose precision: 16777217 is stored,
    // and read back, as 16777216.
    return static_cast<float>(RValue_ToReal(value));
}

// A float field: the getter reads it, the setter stores it and then runs
// the extra statements (node is the node).
#define FLOAT_PROPERTY(getName, setName, field, ...)                                                               \
    PROPERTY(getName)                                                                                              \
    {                                                                                                              \
        if (!SeqProp_RefuseIndex(argc, args, 0))                                                                   \
            RValue_FromReal(&result, Node(self)->field);                                                           \
    }                                                                                                              \
    PROPERTY(setName)                                                                                              \
    {                                                                                                              \
        (void)result;                                                                                              \
        if (SeqProp_RefuseIndex(argc, args, 1))                                                                    \
            return;                                                                                                \
        TrackEvalNode* node = Node(self);                                                                          \
        node->field = ToFloat(&args[0]);                                                                           \
        __VA_ARGS__;                                                                                               \
    }

// The last argument runs after the field is stored, so RebuildMatrix already sees the new value.
// It can hold several statements separated by semicolons, as the origin lines do to raise their
// flag before the rebuild. The audio values need no follow-up and pass (void)node, which also
// keeps the expansion a valid statement.
FLOAT_PROPERTY(GetPosx, SetPosx, posx, RebuildMatrix(node))
FLOAT_PROPERTY(GetPosy, SetPosy, posy, RebuildMatrix(node))
FLOAT_PROPERTY(GetRotation, SetRotation, rotation, RebuildMatrix(node))
FLOAT_PROPERTY(GetScalex, SetScalex, scalex, RebuildMatrix(node))
FLOAT_PROPERTY(GetScaley, SetScaley, scaley, RebuildMatrix(node))
FLOAT_PROPERTY(GetXorigin, SetXorigin, xorigin, node->valueFlags |= NODE_XORIGIN_SET_BY_SCRIPT; RebuildMatrix(node))
FLOAT_PROPERTY(GetYorigin, SetYorigin, yorigin, node->valueFlags |= NODE_YORIGIN_SET_BY_SCRIPT; RebuildMatrix(node))
FLOAT_PROPERTY(GetGain, SetGain, gain, (void)node)
FLOAT_PROPERTY(GetPitch, SetPitch, pitch, (void)node)
FLOAT_PROPERTY(GetFalloff, SetFalloff, falloff, (void)node)
FLOAT_PROPERTY(GetImageIndex, SetImageIndex, imageindex, node->valueFlags |= NODE_IMAGE_INDEX_SET)
FLOAT_PROPERTY(GetImageSpeed, SetImageSpeed, imagespeed, node->valueFlags |= NODE_IMAGE_SPEED_SET)

constexpr uint32_t kMatrixSetMask = 0xC100;

PROPERTY(GetMatrix)
{
    SeqProp_OutFloats(result, argc, args, Node(self)->matrix, 16);
}

// Every element is converted before any is stored, so that a value a
// conversion refuses leaves the node as it was.
void ConvertElements(RefDynamicArrayOfRValue* array, float* out, int32_t count)
{
    // Nothing here checks the length; callers must first make sure that the array holds at least
    // count elements. They pass a local buffer as out and copy it to the node once the loop has
    // finished.
    for (int32_t i = 0; i < count; ++i)
        out[i] = ToFloat(array->ElementAt(i));
}

PROPERTY(SetMatrix)
{
    (void)result;
    // Takes two forms: a single element when the call carries an index, or a whole array of
    // exactly 16 numbers. A bad index, a value that is no array or a wrong length is reported, and
    // both the matrix and setMask stay as they were.
    TrackEvalNode* node = Node(self);
    int32_t index = 0;
    if (SeqProp_SetterIndexed(argc, args, &index))
    {
        // Valid indices are 0 to 15; both -1 and 16 are refused. Row and column follow from the
        // row-major layout, so index 12 is row 3, column 0.
        if (index < 0 || index >= 16)
        {
            SeqProp_ReportRange("Trying to access index %d from an array with %d elements", index, 16);
            return;
        }
        node->matrix[index] = ToFloat(&args[0]);
        // 0xC100 is 0x100 + 0x4000 + 0x8000, that is bits 8, 14 and 15: PARAM_ROTATION,
        // PARAM_POSITION and PARAM_SCALE. One element may mix all three, so even a single write
        // marks them together. PARAM_ORIGIN, bit 16, is not part of the mask.
        node->setMask |= kMatrixSetMask;
        return;
    }
    RefDynamicArrayOfRValue* array = SeqProp_ArrayOf(&args[0]);
    // The null test must come first, since Length() is called on the pointer; both cases share one
    // message.
    if (array == nullptr || array->Length() != 16)
    {
        ReportError("Invalid array passed to matrix property");
        return;
    }
    float matrix[16];
    ConvertElements(array, matrix, 16);
    std::copy(matrix, matrix + 16, node->matrix);
    node->setMask |= kMatrixSetMask;
}

// The node keeps its colours as red, green, blue, alpha; scripts see them
// as [alpha, red, green, blue] in 0..1.
constexpr int32_t FieldOfComponent(int32_t component)
{
    // Turns a script position into a field position: 0 (alpha) gives (0 + 3) % 4 = 3, while 1, 2
    // and 3 (red, green, blue) give 0, 1 and 2.
    return (component + 3) % 4;
}

void OutColour(RValue& result, int argc, const RValue* args, const float (&colour)[4])
{
    // This is FieldOfComponent written out for all four places: components[c] is
    // colour[FieldOfComponent(c)]. The two must agree, or a script that reads a colour and writes
    // it back would swap its channels.
    const float components[4] = {colour[3], colour[0], colour[1], colour[2]};
    SeqProp_OutFloats(result, argc, args, components, 4);
}

// A whole write takes a 4-element array or an 0xAARRGGBB integer and marks
// the parameter as set; an element write changes one component only.
void SetColour(TrackEvalNode* node, int argc, const RValue* args, float (&colour)[4], uint32_t bit,
               const char* arrayError)
{
    int32_t index = 0;
    // An element write returns from inside this branch, so it never reaches the line that raises
    // the parameter's bit in setMask.
    if (SeqProp_SetterIndexed(argc, args, &index))
    {
        if (index < 0 || index >= 4)
        {
            SeqProp_ReportRange("Trying to access index %d from an array with %d elements", index, 4);
            return;
        }
        // Script index 0 lands in colour[3], the alpha, and index 3 in colour[2], the blue.
        colour[FieldOfComponent(index)] = ToFloat(&args[0]);
        return;
    }
    // Filled in script order (alpha, red, green, blue) by both branches, so that one loop at the
    // end can store either form.
    float components[4];
    if (RValue_GetKind(&args[0]) == VALUE_ARRAY)
    {
        RefDynamicArrayOfRValue* array = args[0].pArray;
        if (array == nullptr || array->Length() != 4)
        {
            ReportError("%s", arrayError);
            return;
        }
        // Array elements are taken as given, without clamping to 0..1; only the integer form is
        // bound to that range by its byte mask.
        ConvertElements(array, components, 4);
    }
    else
    {
        // The top byte is component 0. For 0xFF804000 the shifts 24, 16, 8 and 0 give 255, 128, 64
        // and 0, hence alpha 1.0, red about 0.502, green about 0.251 and blue 0. The unsigned type
        // keeps the sign bit of a large alpha out of the shifts.
        const auto argb = static_cast<uint32_t>(RValue_ToInt32(&args[0]));
        for (int32_t c = 0; c < 4; ++c)
            components[c] = static_cast<float>((argb >> (24 - 8 * c)) & 0xFF) / 255.0f;
    }
    // Reached only when all four components are ready, so the colour and its bit in setMask change
    // together or not at all.
    for (int32_t c = 0; c < 4; ++c)
        colour[FieldOfComponent(c)] = components[c];
    node->setMask |= bit;
}

PROPERTY(GetColorMultiply)
{
    OutColour(result, argc, args, Node(self)->colormultiply);
}

PROPERTY(SetColorMultiply)
{
    (void)result;
    // The bit is 1 << 10 = 0x400. The field is passed by reference to its four floats, so
    // SetColour can serve both colours and touches only the one named here.
    SetColour(Node(self), argc, args, Node(self)->colormultiply, ParameterBit(PARAM_BLEND_MULTIPLY),
              "Invalid array passed to colorMultiply property");
}

PROPERTY(GetColorAdd)
{
    OutColour(result, argc, args, Node(self)->coloradd);
}

PROPERTY(SetColorAdd)
{
    (void)result;
    // The same path as the multiply colour, with bit 1 << 9 = 0x200.
    SetColour(Node(self), argc, args, Node(self)->coloradd, ParameterBit(PARAM_BLEND_ADD),
              "Invalid array passed to colorAdd property");
}

// A number that only a track of one type has; others read the fallback.
#define TYPED_READ(getName, type, expr, fallback)                                                                  \
    PROPERTY(getName)                                                                                              \
    {                                                                                                              \
        if (SeqProp_RefuseIndex(argc, args, 0))                                                                    \
            return;                                                                                                \
        const TrackEvalNode* node = Node(self);                                                                    \
        RValue_FromReal(&result, TrackType(node) == (type) ? static_cast<double>(expr) : (fallback));              \
    }

// The expression uses the local named node that the macro declares. Fallbacks for the indices and
// ids equal the defaults of the fields, -4 for instances and -1 otherwise, so a script cannot tell
// a wrong track type from a node whose driver has found nothing yet. Frame sizes and spacings
// start at 0, so there -1 does mean that the track is not a text track.
TYPED_READ(GetSpriteIndex, SEQUENCE_TRACK_GRAPHIC, node->spriteIndex, -1.0)
TYPED_READ(GetEmitterIndex, SEQUENCE_TRACK_AUDIO, node->emitterIndex, -1.0)
TYPED_READ(GetSoundIndex, SEQUENCE_TRACK_AUDIO, node->soundIndex, -1.0)
TYPED_READ(GetInstanceId, SEQUENCE_TRACK_INSTANCE, node->instanceID, -4.0)
TYPED_READ(GetSequenceId, SEQUENCE_TRACK_SEQUENCE, node->sequenceID, -1.0)
TYPED_READ(GetFrameSizeX, SEQUENCE_TRACK_TEXT, node->frameSizeX, -1.0)
TYPED_READ(GetFrameSizeY, SEQUENCE_TRACK_TEXT, node->frameSizeY, -1.0)
TYPED_READ(GetCharacterSpacing, SEQUENCE_TRACK_TEXT, node->characterSpacing, -1.0)
TYPED_READ(GetLineSpacing, SEQUENCE_TRACK_TEXT, node->lineSpacing, -1.0)
TYPED_READ(GetParagraphSpacing, SEQUENCE_TRACK_TEXT, node->paragraphSpacing, -1.0)

// Text spacing: only nodes of text tracks take the write.
#define TEXT_WRITE(setName, field, parameter)                                                                      \
    PROPERTY(setName)                                                                                              \
    {                                                                                                              \
        (void)result;                                                                                              \
        if (SeqProp_RefuseIndex(argc, args, 1))                                                                    \
            return;                                                                                                \
        TrackEvalNode* node = Node(self);                                                                          \
        if (TrackType(node) != SEQUENCE_TRACK_TEXT)                                                                \
            return;                                                                                                \
        node->field = ToFloat(&args[0]);                                                                           \
        node->setMask |= ParameterBit(parameter);                                                                  \
    }

TEXT_WRITE(SetFrameSizeX, frameSizeX, PARAM_FRAME_SIZE)
TEXT_WRITE(SetFrameSizeY, frameSizeY, PARAM_FRAME_SIZE)
TEXT_WRITE(SetCharacterSpacing, characterSpacing, PARAM_CHARACTER_SPACING)
TEXT_WRITE(SetLineSpacing, lineSpacing, PARAM_LINE_SPACING)
TEXT_WRITE(SetParagraphSpacing, paragraphSpacing, PARAM_PARAGRAPH_SPACING)

PROPERTY(GetSequence)
{
    if (SeqProp_RefuseIndex(argc, args, 0))
        return;
    const TrackEvalNode* node = Node(self);
    // The type decides, not the pointer: a node of another track type yields null here even if its
    // sequence field is set.
    SeqProp_OutObject(result, TrackType(node) == SEQUENCE_TRACK_SEQUENCE ? node->sequence : nullptr);
}

PROPERTY(GetTrack)
{
    if (!SeqProp_RefuseIndex(argc, args, 0))
        SeqProp_OutObject(result, Node(self)->track);
}

PROPERTY(GetParent)
{
    if (!SeqProp_RefuseIndex(argc, args, 0))
        SeqProp_OutObject(result, Node(self)->parent);
}

PROPERTY(GetActiveTracks)
{
    // Children form a chain from firstChild through next, ending at null, with no stored count.
    // They are gathered first because the list helper needs a length and access by position. The
    // vector holds plain pointers in chain order and lives only for this call, which is why the
    // lambda may capture it by reference.
    std::vector<TrackEvalNode*> nodes;
    for (TrackEvalNode* child = Node(self)->firstChild; child != nullptr; child = child->next)
        nodes.push_back(child);
    SeqProp_OutList(result, argc, args, static_cast<int32_t>(nodes.size()), [&nodes](int32_t i) { return nodes[i]; },
                    "trying to access index %d from an array with %d elements");
}

// A null setter marks a property that has no write path. Both spellings of colour share one pair
// of accessors, so they cannot drift apart. The names are what scripts use; renaming one breaks
// the scripts that refer to it.
const BuiltinStructAccessor kNodeProperties[] = {
    {"posx", GetPosx, SetPosx},
    {"posy", GetPosy, SetPosy},
    {"rotation", GetRotation, SetRotation},
    {"scalex", GetScalex, SetScalex},
    {"scaley", GetScaley, SetScaley},
    {"xorigin", GetXorigin, SetXorigin},
    {"yorigin", GetYorigin, SetYorigin},
    {"gain", GetGain, SetGain},
    {"pitch", GetPitch, SetPitch},
    {"falloff", GetFalloff, SetFalloff},
    {"imageindex", GetImageIndex, SetImageIndex},
    {"imagespeed", GetImageSpeed, SetImageSpeed},
    {"matrix", GetMatrix, SetMatrix},
    {"colormultiply", GetColorMultiply, SetColorMultiply},
    {"colourmultiply", GetColorMultiply, SetColorMultiply},
    {"coloradd", GetColorAdd, SetColorAdd},
    {"colouradd", GetColorAdd, SetColorAdd},
    {"spriteIndex", GetSpriteIndex, nullptr},
    {"emitterIndex", GetEmitterIndex, nullptr},
    {"soundIndex", GetSoundIndex, nullptr},
    {"instanceID", GetInstanceId, nullptr},
    {"sequenceID", GetSequenceId, nullptr},
    {"sequence", GetSequence, nullptr},
    {"frameSizeX", GetFrameSizeX, SetFrameSizeX},
    {"frameSizeY", GetFrameSizeY, SetFrameSizeY},
    {"characterSpacing", GetCharacterSpacing, SetCharacterSpacing},
    {"lineSpacing", GetLineSpacing, SetLineSpacing},
    {"paragraphSpacing", GetParagraphSpacing, SetParagraphSpacing},
    {"track", GetTrack, nullptr},
    {"parent", GetParent, nullptr},
    {"activeTracks", GetActiveTracks, nullptr},
};
} // namespace

std::span<const BuiltinStructAccessor> TrackEvalNode_Properties()
{
    // The table has static storage, so the span stays valid for the life of the program.
    return kNodeProperties;
}
