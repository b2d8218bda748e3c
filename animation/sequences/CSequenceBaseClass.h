// Base of every sequence, track, keyframe, key, curve, channel and point
// object: a collected script struct that remembers when it last changed.
// Change stamps come from one global counter, so evaluation can ask "has
// this changed since I last looked?" without walking unchanged data.
#pragma once

#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/BuiltinStruct.h"

#include <cstdint>
#include <span>

// Object kinds of the sequence classes.
enum SequenceObjectKind : int32_t
{
    OBJECT_KIND_SEQUENCE = 8,
    OBJECT_KIND_SEQUENCE_INSTANCE = 9,
    OBJECT_KIND_SEQUENCE_TRACK = 10,
    OBJECT_KIND_ANIMCURVE = 11,
    OBJECT_KIND_ANIMCURVE_CHANNEL = 12,
    OBJECT_KIND_ANIMCURVE_POINT = 13,
    OBJECT_KIND_KEYFRAME_STORE = 14,
    OBJECT_KIND_KEYFRAME = 15,
    OBJECT_KIND_TRACK_KEY = 16,
    OBJECT_KIND_EVAL_NODE = 18,
};

// The global change counter: every change takes its current value and
// moves it on.
extern int32_t SequenceChangeCounter;

class CSequenceBaseClass : public ZqObjectBase
{
public:
    explicit CSequenceBaseClass(int32_t objectKind);

    // The collector's release: contents, then the object itself.
    void Free(bool flag) override;

    // Raises changeIndex to that of any child changed since (containers).
    virtual void RefreshChangeIndex() {}
    // Whether this object (or, after a refresh, one of its children)
    // changed after the stamp since.
    virtual bool HasChangedSince(int32_t since);
    // Stamps a change; returns the counter's new value.
    virtual int32_t MarkChanged();

    int32_t changeIndex = 0;
    int32_t refreshIndex = 0;

protected:
    // Makes the object a script struct of its class, sharing the class's
    // prototype (built on first use, with one accessor per property).
    void InstallScriptView(ZqObjectBase** prototype, const char* className, const char* prototypeName,
                           std::span<const BuiltinStructAccessor> properties = {});
    // Makes the object a generic struct ("[[Object]]" prototype) named className.
    void InstallGenericView(const char* className);
    // Raises changeIndex when the child changed after it.
    void TakeChildChange(CSequenceBaseClass* child);
};

// Keeps the object queued for marking by its holder.
inline void Sequence_Mark(ZqObjectBase* holder, ZqObjectBase* object)
{
    if (object != nullptr)
        ZqObjectBase::AddToMarkStack(object, holder, false);
}
