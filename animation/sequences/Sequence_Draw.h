// The drawing of sequence elements: the element's instance is brought up to
// date when its placement changed, then its tracks draw from the evaluation
// nodes of the last update (sprites of graphic tracks, nested sequences,
// texts, clip masks and the particle systems of particle tracks) under the
// nodes' matrices.
#pragma once

#include "graphics/backend/Matrices.h"

struct CLayer;
struct CLayerSequenceElement;

void Layer_DrawSequenceElement(const CullingRect& rect, const CLayer* layer, CLayerSequenceElement* element);
