// The host of a shader filter: the object whose members hold the filter's
// parameter values and whose methods ("step", "layer_begin", "layer_end",
// "room_start", "room_end", "cleanup") the runner calls. It keeps the
// shader, the uniform handles looked up once, the time since its first step
// and, between "layer_begin" and "layer_end", the surface its layer draws
// into when it filters that layer alone.
#pragma once

#include "runtime/code/ZqObjectBase.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct EffectDescription;
struct EffectParameterInfo;
struct Shader;

constexpr int32_t OBJECT_KIND_FILTER_HOST = 21;

// 1 / size, or 0 for a size below 1.
float Filter_TexelSize(int32_t size);

class FilterHost : public ZqObjectBase
{
public:
    FilterHost(Shader* shader, const EffectDescription* description);

    void Free(bool flag) override;

    // Calls the host's method of that name, when it has one, with the host
    // as self; the result is dropped. Any host, script structs too.
    static void CallEvent(ZqObjectBase* host, const char* method, int argc, RValue* args);

    // The filter drawing around a layer (FilterRender.cpp); both act only
    // in the normal Draw event.
    void LayerBegin(int32_t layerId);
    void LayerEnd(int32_t layerId);
    // Into the current shader: time, target size and texel size, camera
    // offset and the premultiplied-alpha switch; then the parameters.
    void UploadBuiltinUniforms(int32_t width, int32_t height, float cameraX, float cameraY, bool singleLayer);
    void UploadParameters();
    // Binds the first frame of a bitmap sprite to the sampler parameter's
    // slot with its sampler states and size uniforms; false (nothing bound)
    // for a missing, vector or skeleton sprite.
    bool BindSamplerParameter(size_t parameter, int32_t spriteIndex);

    Shader* shader;
    const EffectDescription* description;
    int32_t singleLayerSurface = -1;
    int64_t startTime = -1; // microseconds; -1 until the first step
    int64_t elapsedTime = 0;
    int32_t uniformVTime = -1;
    int32_t uniformPTime = -1;
    int32_t uniformSurfaceDimensions = -1;
    int32_t uniformSurfaceTexelSize = -1;
    int32_t uniformCamOffset = -1;
    int32_t uniformPreMultiplyAlpha = -1;
    // Per parameter: its uniform (sampler slot for samplers), and for
    // samplers the uniforms name + "Dimensions" and name + "TexelSize".
    std::vector<int32_t> parameterUniforms;
    std::vector<int32_t> dimensionUniforms;
    std::vector<int32_t> texelSizeUniforms;
};
