// Keys: the data of one channel of a keyframe. Each track type has its own
// key class; the message-event and moment keys belong to a sequence's own
// two keyframe stores.
#pragma once

#include "animation/sequences/CSequenceBaseClass.h"

class CAnimCurve;

// Track type numbers; 12, 15 and 16 name no track class.
enum SequenceTrackType : int32_t
{
    SEQUENCE_TRACK_GRAPHIC = 1,
    SEQUENCE_TRACK_AUDIO = 2,
    SEQUENCE_TRACK_REAL = 3,
    SEQUENCE_TRACK_COLOUR = 4,
    SEQUENCE_TRACK_BOOL = 5,
    SEQUENCE_TRACK_STRING = 6,
    SEQUENCE_TRACK_SEQUENCE = 7,
    SEQUENCE_TRACK_CLIPMASK = 8,
    SEQUENCE_TRACK_CLIPMASK_MASK = 9,
    SEQUENCE_TRACK_CLIPMASK_SUBJECT = 10,
    SEQUENCE_TRACK_GROUP = 11,
    SEQUENCE_TRACK_SPRITE_FRAMES = 13,
    SEQUENCE_TRACK_INSTANCE = 14,
    SEQUENCE_TRACK_TEXT = 17,
    SEQUENCE_TRACK_PARTICLE = 18,
};

class CTrackKeyBase : public CSequenceBaseClass
{
public:
    CTrackKeyBase() : CSequenceBaseClass(OBJECT_KIND_TRACK_KEY) {}

    // Installs the class's script class name and prototype.
    virtual void CreateScriptView();

    int32_t channel = -1;
};

class CGraphicTrackKey : public CTrackKeyBase
{
public:
    void CreateScriptView() override;
    int32_t spriteIndex = -1;
};

class CInstanceTrackKey : public CTrackKeyBase
{
public:
    void CreateScriptView() override;
    int32_t objectIndex = -1;
};

class CParticleTrackKey : public CTrackKeyBase
{
public:
    void CreateScriptView() override;
    int32_t particleSystemIndex = -1;
};

class CSequenceTrackKey : public CTrackKeyBase
{
public:
    void CreateScriptView() override;
    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;
    int32_t sequence = -1; // sequence table slot
};

class CSpriteFramesTrackKey : public CTrackKeyBase
{
public:
    void CreateScriptView() override;
    int32_t imageIndex = 0;
};

class CAudioTrackKey : public CTrackKeyBase
{
public:
    void CreateScriptView() override;
    int32_t soundIndex = -1;
    int32_t emitterIndex = -1;
    int32_t playbackMode = 0;
};

class CBoolTrackKey : public CTrackKeyBase
{
public:
    void CreateScriptView() override;
    bool value = false;
};

class CStringTrackKey : public CTrackKeyBase
{
public:
    ~CStringTrackKey() override;
    void CreateScriptView() override;
    char* value = nullptr;
};

class CTextTrackKey : public CTrackKeyBase
{
public:
    ~CTextTrackKey() override;
    void CreateScriptView() override;
    char* text = nullptr;
    bool wrap = false;
    int32_t alignment = 0; // low 8 bits horizontal, bits 8 to 15 vertical
    int32_t fontIndex = -1;
};

// Real and colour keys: a value, or a curve laid over the key's span (an
// embedded curve, or curve the index of one in the curve table).
class CCurveKey : public CTrackKeyBase
{
public:
    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;
    // Whether the key's value comes from a curve.
    bool HasCurve() const { return embeddedCurve != nullptr || curve != -1; }
    void SetEmbeddedCurve(CAnimCurve* embedded);

    int32_t curveEmbedded = 0;
    int32_t curve = -1;
    CAnimCurve* embeddedCurve = nullptr;
};

class CRealTrackKey : public CCurveKey
{
public:
    void CreateScriptView() override;
    float value = 0.0f;
};

class CColorTrackKey : public CCurveKey
{
public:
    void CreateScriptView() override;
    uint32_t colour = 0xFFFFFFFFu; // alpha, blue, green, red from the high byte down
};

class CMessageEventKey : public CTrackKeyBase
{
public:
    ~CMessageEventKey() override;
    void CreateScriptView() override;
    // Replaces the messages by count empty entries (the caller fills them
    // with owned copies or null).
    void AllocateEvents(int32_t count);

    int32_t eventCount = 0;
    char** events = nullptr;
};

// Its member "event" holds the method to call (-1 until one is bound).
class CMomentEventKey : public CTrackKeyBase
{
public:
    CMomentEventKey();
    ~CMomentEventKey() override;
    void CreateScriptView() override;

    char* scriptName = nullptr; // freed once resolved
};
