// The text of a text track's key, laid out in the frame its node gives and
// clipped to that frame with the stencil when it is wrapped and overflows.
#pragma once

#include <cstdint>

class CTextTrackKey;
class TrackEvalNode;

void Sequence_DrawTextKey(const CTextTrackKey& key, const TrackEvalNode& node, uint32_t colour, float alpha);
