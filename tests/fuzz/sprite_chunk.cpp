// Fuzzes the sprite chunk reader ("SPRT"): the input is a game data image
// whose page entry and sprite chunks are read in file order; then the first
// sprites' frames and masks are looked through, their names looked up, and
// each goes through the point, shape and line mask tests and the two
// mask-against-mask tests with itself and with the sprite before it.
#include "base/console/Console.h"
#include "base/gamedata/GameData_Container.h"
#include "base/gamedata/GameData_Header.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/Texture_LoadChunks.h"
#include "runner/gamedata/GameData_Textures.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

DummyConsole s_quiet;

void LookThrough(const CSprite& s, const CSprite* before)
{
    (void)Sprite_Find(s.name);
    (void)s.GetFrameEntry(-1);
    if (s.frameCount <= 0 || s.frameCount == SPRITE_SKELETON_FRAMES || s.width > 64 || s.height > 64)
        return;
    const float box[4] = {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
    const MaskPlacement p{s.index, -1, box, 0.5f, 0.5f, 1.0f, -1.0f, 30.0f};
    const MaskPlacement q{s.index, 1, box, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    (void)s.PreciseCollision(p, &s, q);
    (void)s.PreciseCollisionInclusive(q, &s, p);
    if (before != nullptr) {
        const MaskPlacement r{before->index, 0, box, 3.0f, -2.0f, -2.0f, 0.5f, 0.0f};
        (void)s.PreciseCollision(q, before, r);
        (void)before->PreciseCollisionInclusive(r, &s, p);
    }
    (void)s.CollisionPoint(q, 1, 1);
    (void)s.CollisionRectangle(p, box);
    (void)s.CollisionEllipse(q, box);
    (void)s.CollisionLine(p, 0, 0, s.width, s.height);
    float nine[4];
    s.NineSliceBox(2.0f, -1.5f, false, nine);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_pMainConsole = &s_quiet;
    g_pDebugConsole = &s_quiet;
    if (size > UINT32_MAX || size < 1)
        return 0;
    g_fFormat2 = (data[0] & 1) != 0;
    const auto length = static_cast<uint32_t>(size);
    // An exact-size writable copy: entries are rewritten in place, and reads
    // past the image end trip the address sanitizer.
    std::unique_ptr<uint8_t[]> image(new uint8_t[size]);
    std::memcpy(image.get(), data, size);
    const GameDataImage view{image.get(), length};
    ChunkCursor cursor(image.get(), length);
    for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk && !GameData_IsDamaged(); step = cursor.Next()) {
        const ChunkReader chunk(view, cursor.Tag(), cursor.Data(), cursor.Length());
        if (cursor.Tag() == GameData_Tag("SPRT"))
            Sprite_LoadChunk(chunk);
    }
    // The first sprites are enough to reach every path; a chunk of thousands
    // of sprites would spend seconds per input in the pixel loops.
    const CSprite* before = nullptr;
    for (int32_t i = 0, tested = 0; i < 4096 && tested < 16; ++i)
        if (const CSprite* s = Sprite_Data(i)) {
            LookThrough(*s, before);
            before = s;
            ++tested;
        }
    Sprite_FreeAll();
    GameData_ClearDamage();
    return 0;
}
