// Keeps the methods in a camera's script values alive for the collector:
// made the first time the camera stores a method, the proxy sits in the
// root container while its camera exists and marks the three values.
#pragma once

#include "graphics/camera/CCamera.h"
#include "runtime/objects/GCValuesProxy.h"

class Camera_GCProxy
    : public GCValuesProxy<CCamera, &CCamera::m_beginScript, &CCamera::m_endScript, &CCamera::m_updateScript>
{
public:
    using GCValuesProxy::GCValuesProxy;
};
