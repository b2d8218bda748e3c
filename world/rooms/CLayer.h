// A room's layers and their elements: the records, their defaults and the
// doubly linked lists that hold them. Layers are sorted by ascending depth;
// a layer's elements are kept in drawing order in three groups (instances
// of active instances, other elements, instances of deactivated instances).
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>
#include <string>
#include <vector>

class CInstance;
class Layer_GCProxy;
struct CLayer;

enum LayerElementType : uint32_t
{
    LAYER_ELEMENT_BACKGROUND = 1,
    LAYER_ELEMENT_INSTANCE = 2,
    LAYER_ELEMENT_SPRITE = 4,
    LAYER_ELEMENT_TILEMAP = 5,
    LAYER_ELEMENT_PARTICLE_SYSTEM = 6,
    LAYER_ELEMENT_TILE = 7,
    LAYER_ELEMENT_SEQUENCE = 8,
};

struct CLayerElement
{
    uint32_t type;
    int32_t id = -1;
    bool prepared = false;
    const char* name = nullptr; // into the game data image, or null; never freed
    CLayer* layer = nullptr;
    CLayerElement* next = nullptr;
    CLayerElement* prev = nullptr;

    explicit CLayerElement(uint32_t kind) : type(kind) {}
};

struct LayerBackgroundSettings
{
    uint8_t visible = 0;
    uint8_t foreground = 0;
    int32_t spriteIndex = 0;
    uint8_t htiled = 0;
    uint8_t vtiled = 0;
    float xscale = 1.0f;
    float yscale = 1.0f;
    uint8_t stretch = 0;
    int32_t blend = 0;
    float alpha = 0.0f;
    float imageIndex = 0.0f;
    float imageSpeed = 0.0f;
    int32_t speedType = 0;
};

struct CLayerBackgroundElement : CLayerElement
{
    static constexpr uint32_t kType = LAYER_ELEMENT_BACKGROUND;
    CLayerBackgroundElement() : CLayerElement(kType) {}
    LayerBackgroundSettings* settings = nullptr;
};

struct CLayerInstanceElement : CLayerElement
{
    static constexpr uint32_t kType = LAYER_ELEMENT_INSTANCE;
    CLayerInstanceElement() : CLayerElement(kType) {}
    int32_t instanceId = -1;
    CInstance* instance = nullptr;
};

struct CLayerSpriteElement : CLayerElement
{
    static constexpr uint32_t kType = LAYER_ELEMENT_SPRITE;
    CLayerSpriteElement() : CLayerElement(kType) {}
    int32_t spriteIndex = -1;
    float sequenceHeadPosition = 0.0f;
    float sequenceHeadDirection = 1.0f;
    float imageIndex = 0.0f;
    float imageSpeed = 1.0f;
    int32_t speedType = 0;
    float xscale = 1.0f;
    float yscale = 1.0f;
    float angle = 0.0f;
    uint32_t blend = 0xFFFFFFFFu;
    float alpha = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
};

struct CLayerTilemapElement : CLayerElement
{
    static constexpr uint32_t kType = LAYER_ELEMENT_TILEMAP;
    CLayerTilemapElement() : CLayerElement(kType) {}
    int32_t tilesetIndex = -1;
    float x = 0.0f;
    float y = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    float frame = 0.0f;
    uint32_t* tiles = nullptr; // width x height words; may point into the game data image
    uint32_t tileMask = 0x7FFFFFFFu;
    bool ownsTiles = false; // false while tiles point into the game data image

    // New size (each at least 1), keeping the cells both sizes share.
    void Resize(int32_t newWidth, int32_t newHeight);
    // A copy of its own of cells that lie in the game data image, which the
    // room's template shares, before they are written.
    void OwnCells();
};

struct CLayerParticleSystemElement : CLayerElement
{
    static constexpr uint32_t kType = LAYER_ELEMENT_PARTICLE_SYSTEM;
    CLayerParticleSystemElement() : CLayerElement(kType) {}
    int32_t systemId = -1;
    int32_t assetIndex = -1;
    float xscale = 1.0f;
    float yscale = 1.0f;
    float angle = 0.0f;
    uint32_t blend = 0xFFFFFFu;
    float alpha = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
};

struct CLayerTileElement : CLayerElement
{
    static constexpr uint32_t kType = LAYER_ELEMENT_TILE;
    CLayerTileElement() : CLayerElement(kType) {}
    uint8_t visible = 0;
    int32_t spriteIndex = -1;
    float x = 0.0f;
    float y = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    float xscale = 1.0f;
    float yscale = 1.0f;
    float angle = 0.0f;
    uint32_t blend = 0xFFFFFFFFu;
    float alpha = 1.0f;
    int32_t sourceX = 0;
    int32_t sourceY = 0;
};

struct CLayerSequenceElement : CLayerElement
{
    static constexpr uint32_t kType = LAYER_ELEMENT_SEQUENCE;
    CLayerSequenceElement() : CLayerElement(kType) {}
    int32_t sequenceIndex = -1;
    int32_t instanceId = -1;
    float speedScale = 1.0f;
    int32_t speedType = 0;
    float xscale = 1.0f;
    float yscale = 1.0f;
    float angle = 0.0f;
    uint32_t blend = 0xFFFFFFFFu;
    float alpha = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float headPosition = 0.0f;
    uint32_t changeFlags = 0;
};

// Head, tail and count of a doubly linked list of nodes with next and prev.
template <typename T>
struct LayerList
{
    T* head = nullptr;
    T* tail = nullptr;
    int32_t count = 0;

    void Prepend(T* node)
    {
        node->prev = nullptr;
        node->next = head;
        if (head != nullptr)
            head->prev = node;
        else
            tail = node;
        head = node;
        ++count;
    }
    void Append(T* node)
    {
        node->next = nullptr;
        node->prev = tail;
        if (tail != nullptr)
            tail->next = node;
        else
            head = node;
        tail = node;
        ++count;
    }
    // Links node right after where; a null where prepends.
    void InsertAfter(T* where, T* node)
    {
        if (where == nullptr) {
            Prepend(node);
            return;
        }
        node->prev = where;
        node->next = where->next;
        if (where->next != nullptr)
            where->next->prev = node;
        else
            tail = node;
        where->next = node;
        ++count;
    }
    // Links node right before where; a null where appends.
    void InsertBefore(T* where, T* node) { InsertAfter(where != nullptr ? where->prev : tail, node); }
    void Unlink(T* node)
    {
        if (node->prev != nullptr)
            node->prev->next = node->next;
        else
            head = node->next;
        if (node->next != nullptr)
            node->next->prev = node->prev;
        else
            tail = node->prev;
        node->next = nullptr;
        node->prev = nullptr;
        --count;
    }
};

// One effect parameter: reals (value type 1) or texts (value type 4). A
// colour is four reals, its bytes from the lowest up, each divided by 255.
struct LayerEffectParam
{
    std::string name;
    int32_t type = 1;
    std::vector<float> reals;
    std::vector<std::string> texts;
};

// The effect a layer record describes; the effect instance is made from it
// when the room starts.
struct LayerEffectInfo
{
    std::string type;
    std::vector<LayerEffectParam> params;
    // 0 for an effect layer's effect, which applies to what lies below it.
    uint8_t affectsSingleLayer = 1;
};

struct CLayer
{
    int32_t id = -1;
    int32_t depth = 0;
    float x = 0.0f;
    float y = 0.0f;
    float hspeed = 0.0f;
    float vspeed = 0.0f;
    bool visible = true;
    bool destroying = false;
    bool dynamic = false;
    const char* name = nullptr;
    bool ownsName = false; // a heap copy, else a pointer into the game data image
    bool effectApplied = true; // the effect is in force; drawing reads this
    bool effectEnabled = true; // requested; the effects step copies it into effectApplied
    int32_t shader = -1;
    // Scripts run before and after the layer draws: a script index (-1 for
    // none) or a method value, which the layer holds a reference to.
    RValue beginScript = {{-1.0}, 0, VALUE_REAL};
    RValue endScript = {{-1.0}, 0, VALUE_REAL};
    // The layer's effect (an effect instance once one is attached).
    RValue effect = {{0.0}, 0, VALUE_UNDEFINED};
    LayerEffectInfo* effectInfo = nullptr; // owned
    LayerList<CLayerElement> elements;
    CLayer* next = nullptr;
    CLayer* prev = nullptr;
    // Made when one of the script or effect values first holds an object.
    Layer_GCProxy* gcProxy = nullptr;

    // A script index, bool or method value; anything else is an invalid
    // script reference, stored all the same where the error comes back.
    void SetBeginScript(const RValue* value);
    void SetEndScript(const RValue* value);
    // A script index of 0 or more, or a method value.
    bool HasBeginScript() const;
    bool HasEndScript() const;
};
