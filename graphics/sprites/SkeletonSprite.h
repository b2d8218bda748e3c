// Skeleton sprites: the skeleton data, its reader's last error and the
// atlas whose pages hold the attachment images, built from a game data blob
// or from a ".json" file with the ".atlas" beside it.
#pragma once

#include "graphics/sprites/skelkit/SkelAtlas.h"
#include "graphics/sprites/skelkit/SkelClipping.h"
#include "graphics/sprites/skelkit/SkelData.h"

#include <cstdint>
#include <memory>
#include <string>

class CInstance;
class CSkeletonInstance;
class CSprite;
class CDS_List;
struct SpriteLoadJob;
struct TexturePageEntry;

// What every atlas page carries as its renderer object.
struct SkeletonPageTexture
{
    TexturePageEntry* entry = nullptr;
    int32_t texture = -1;
    uint8_t borrowed = 0; // the texture page belongs to someone else
};

class CSkeletonSprite
{
public:
    CSkeletonSprite();
    ~CSkeletonSprite();
    CSkeletonSprite(const CSkeletonSprite&) = delete;
    CSkeletonSprite& operator=(const CSkeletonSprite&) = delete;

    // Reads a blob (header, scrambled texts, page records) of `length`
    // bytes; the texts are copied before they are descrambled. Pages bind
    // to the sprite's texture page entries in order. False when the blob is
    // of an unknown version, runs past its length or does not read.
    bool CreateFromBlob(const uint8_t* blob, uint32_t length, const CSprite& sprite);
    // "<folder><name>.json" and "<folder><name>.atlas" from a path ending in
    // ".json": at once for a negative job id, else through that sprite-load
    // job.
    bool CreateFromFile(const char* path, int32_t jobId);

    bool IsValid() const { return data != nullptr && atlas != nullptr; }
    int32_t GetPageCount() const;
    int32_t GetPageTexture(int32_t page) const;
    bool IsPremultiplied() const { return premultiplied != 0; }
    const char* LastError() const { return error.c_str(); }

    // Drawing (SkeletonDraw.cpp): the core pass over a posed skeleton, and
    // the entry points of the sprite draw and the draw builtins. Names may
    // be null (the first animation, the default skin).
    void DrawSkeleton(CSkeletonInstance& skeleton, uint32_t colour, float alpha, float angle, float cx, float cy);
    void Draw(float frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    void DrawWithAnimation(const char* animation, const char* skin, float frame, float x, float y, float xscale,
                           float yscale, float angle, uint32_t colour, float alpha, CInstance* instance);
    void DrawAtTime(const char* animation, const char* skin, float time, float x, float y, float xscale,
                    float yscale, float angle, uint32_t colour, float alpha);
    void DrawInstanceCopy(const CSkeletonInstance& source, const char* animation, const char* skin, float frame,
                          float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    void DrawCollision(const char* animation, float frame, float x, float y, float xscale, float yscale, float angle,
                       const CSprite* sprite);
    // The names of the slots whose attachments hold the point, topmost
    // first, into the list (cleared first).
    void FindSlotsAt(CSkeletonInstance& skeleton, const char* animation, const char* skin, float frame, float x,
                     float y, float xscale, float yscale, float angle, float px, float py, CDS_List& list,
                     CInstance* instance);

    std::string error; // the reader's last error text
    std::unique_ptr<SkelData> data;
    std::unique_ptr<SkelAtlas> atlas;
    std::unique_ptr<SkelClipper> clipper; // made when a clipping attachment is first drawn
    uint8_t premultiplied = 0;

    // The atlas (its pages reported to the page callback with `renderer`)
    // and then the skeleton data; false with the reason in `error`.
    bool Read(const char* json, size_t jsonLength, const char* atlasText, size_t atlasLength, const char* folder,
              void* renderer);

private:
    bool LoadFiles(const char* name, const char* folder);
    bool LoadFilesAsync(const char* name, const char* folder, int32_t jobId);
};

// Splits a path at its last separator and drops the extension of the name.
void SkeletonSprite_SplitPath(const char* path, std::string& folder, std::string& name);
// The texture page of an atlas page record: the entry's page, else the
// record's texture, else -1.
int32_t SkeletonPage_Texture(const void* rendererObject);

// Makes the sprite a skeleton sprite from the file at once; false, with the
// sprite untouched, when no complete skeleton could be read.
bool SkeletonSprite_LoadFile(CSprite& sprite, const char* path);
// Reads the skeleton's files for the sprite-load job: the texts at once,
// the skeleton and its page files on a job worker; the job's state reports
// how that went, and the sprite takes the skeleton when the job builds it.
void SkeletonSprite_LoadFileAsync(const char* path, int32_t jobId);
// The worker step of such a load (also run at once without workers).
void SkeletonLoad_ParseJob(void* jobTag);
// Main thread, when the job builds its sprite: texture pages from the page
// files, bound to the atlas's pages; false when the job holds no skeleton
// read for it.
bool SkeletonLoad_CreatePageTextures(SpriteLoadJob& job);
// Makes the sprite a skeleton sprite of the skeleton.
void SkeletonSprite_Attach(CSprite& sprite, std::unique_ptr<CSkeletonSprite> skeleton);
