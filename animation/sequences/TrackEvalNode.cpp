/*
 * Sets up an evaluation node with a neutral matrix and a script view, and marks the objects it
 * links to for the garbage collector.
 */
#include "animation/sequences/TrackEvalNode.h"

#include "animation/sequences/CSequence.h"
#include "animation/sequences/SequenceTracks.h"
#include "animation/sequences/TrackEvalNode_ScriptView.h"

namespace
{
ZqObjectBase* s_nodePrototype = nullptr;
} // namespace

TrackEvalNode::TrackEvalNode() : CSequenceBaseClass(OBJECT_KIND_EVAL_NODE)
{
    // Indices 0, 5, 10 and 15 form the diagonal, which makes this the identity matrix.
    for (int i = 0; i < 16; ++i)
        matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
    InstallScriptView(&s_nodePrototype, "SequenceEvalNode", "SequenceEvalNodePrototype", TrackEvalNode_Properties());
}

bool TrackEvalNode::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    // A false result from the base ends the marking here, without following the links.
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    Sequence_Mark(this, track);
    Sequence_Mark(this, sequence);
    Sequence_Mark(this, next);
    // A script may hold a node whose tree is gone; its "parent" reads this.
    Sequence_Mark(this, parent);
    Sequence_Mark(this, firstChild);
    return true;
}
