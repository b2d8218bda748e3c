// Skeleton sprites drawn for real: a skeleton sprite in the sprite table
// whose atlas pages are given texture pages (or none), and instances that
// show it. "stage" is a one-bone skeleton of four slots: a green square 12
// pixels right of the origin ("right", additive), a white square 12 pixels
// left ("tinted"), a square on a page without texture 12 pixels down
// ("hidden") and two bounding polygons, one around each coloured square.
#pragma once

#include "graphics/sprites/SkeletonInstance.h"
#include "graphics/sprites/SkeletonSprite.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/graphics/sprites/SkeletonFixture.h"
#include "tests/graphics/sprites/SpriteDrawFixture.h"

#include <memory>
#include <string>
#include <vector>

inline const std::string kStageAtlas = "stage.png\n"
                                       "  size: 16,8\n"
                                       "green\n"
                                       "  xy: 0,0\n"
                                       "  size: 8,8\n"
                                       "white\n"
                                       "  xy: 8,0\n"
                                       "  size: 8,8\n"
                                       "\n"
                                       "dark.png\n"
                                       "  size: 8,8\n"
                                       "hidden\n"
                                       "  xy: 0,0\n"
                                       "  size: 8,8\n";

inline const std::string kStageJson = R"({
  "bones": [ {"name": "root"} ],
  "slots": [ {"name": "right", "bone": "root", "attachment": "right", "blend": "additive"},
             {"name": "tinted", "bone": "root", "attachment": "tinted"},
             {"name": "hidden", "bone": "root", "attachment": "hidden"},
             {"name": "box", "bone": "root", "attachment": "box"},
             {"name": "box2", "bone": "root", "attachment": "box2"} ],
  "skins": { "default": {
      "right": { "right": {"path": "green", "x": 12, "width": 8, "height": 8} },
      "tinted": { "tinted": {"path": "white", "x": -12, "width": 8, "height": 8} },
      "hidden": { "hidden": {"y": 12, "width": 8, "height": 8} },
      "box": { "box": {"type": "boundingbox", "vertexCount": 4, "vertices": [8, -4, 8, 4, 16, 4, 16, -4]} },
      "box2": { "box2": {"type": "boundingbox", "vertexCount": 4, "vertices": [-16, -4, -16, 4, -8, 4, -8, -4]} } } },
  "animations": { "idle": { "bones": { "root": { "rotate": [ {"time": 0, "angle": 0}, {"time": 1, "angle": 0} ] } } } }
})";

template <int Size>
class SkeletonStageFixture : public SpriteDrawFixture<Size>
{
protected:
    void TearDown() override
    {
        Instance_DeleteAll();
        SpriteDrawFixture<Size>::TearDown();
    }

    // A skeleton sprite of the texts; atlas page i draws from pages[i]
    // (-1: the page has no texture).
    CSprite* AddSkeleton(const std::string& json, const std::string& atlasText, const std::vector<int>& pages)
    {
        CSprite* sprite = Sprite_Data(Sprite_AddEmpty());
        auto skeleton = std::make_unique<CSkeletonSprite>();
        std::string error;
        skeleton->atlas = SkelAtlas_Read(atlasText.data(), atlasText.size(), "", nullptr, error);
        EXPECT_NE(skeleton->atlas, nullptr) << error;
        for (size_t i = 0; i < pages.size() && i < skeleton->atlas->pages.size(); ++i)
            if (pages[i] >= 0)
                skeleton->atlas->pages[i].rendererObject = new SkeletonPageTexture{nullptr, pages[i], 1};
        skeleton->data = SkelData_ReadJson(json.data(), json.size(), *skeleton->atlas, error);
        EXPECT_NE(skeleton->data, nullptr) << error;
        sprite->kind = SPRITE_KIND_SKELETON;
        sprite->frameCount = SPRITE_SKELETON_FRAMES;
        sprite->skeleton = std::move(skeleton);
        return sprite;
    }

    // The stage skeleton over a 16 x 8 page: green left half, white right.
    CSprite* AddStage()
    {
        const int page = this->Page(16, 8, [](int x, int) { return x < 8 ? kGreen : 0xFFFFFFFFu; });
        return AddSkeleton(kStageJson, kStageAtlas, {page, -1});
    }

    CInstance* NewInstance(int32_t sprite, float x = 0, float y = 0)
    {
        auto* instance = new CInstance(x, y, nextId++, 0, false);
        Instance_IdTable().Insert(instance->m_id, instance);
        instance->m_spriteIndex = sprite;
        return instance;
    }

    static int32_t NewList()
    {
        const int32_t index = DsList_AllocIndex();
        g_DsLists.slots[index] = new CDS_List();
        return index;
    }

    int32_t nextId = 200000;
};
