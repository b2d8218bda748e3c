// A sprite-load job: sprite images read and decoded on job workers and
// turned into a sprite's frames on the main thread. Sprite adding creates
// the job and fills its image fields; the texture load manager advances it
// one state per frame and posts the image-loaded event when it ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class CSkeletonSprite;
struct TexturePageEntry;

enum SpriteJobState : int32_t
{
    SPRITEJOB_START = 0,
    SPRITEJOB_WAIT_IMAGE = 1, // the image read and decode of sprite adding
    SPRITEJOB_READ_FILES = 2,
    SPRITEJOB_WAIT_READS = 3,
    SPRITEJOB_DECODE_FILES = 4,
    SPRITEJOB_WAIT_DECODES = 5,
    SPRITEJOB_BUILD = 6,
    SPRITEJOB_BUILT = 7,
    SPRITEJOB_CANCELLED = 8,
    SPRITEJOB_ABANDONED = 9,
    SPRITEJOB_REPORTED = 10,
    SPRITEJOB_DONE = 11,
    SPRITEJOB_NO_FILES = 12,
    SPRITEJOB_NO_DATA = 13,
    SPRITEJOB_NO_DECODE = 14,
    SPRITEJOB_BUILD_FAILED = 15,
};

// The asynchronous event kind of the image-loaded event.
constexpr int32_t kImageLoadedEvent = 60;

// A new map of the image-loaded event: "filename", "id" (the sprite),
// "http_status" and "status".
int32_t ImageLoaded_CreateMap(const char* filename, int32_t sprite, int32_t httpStatus, int32_t status);
// Posts the image-loaded event with such a map.
void ImageLoaded_Post(const char* filename, int32_t sprite, int32_t httpStatus, int32_t status);

struct SpriteLoadJob
{
    // Frees the names, per-file arrays and pixels; the image data and the
    // frame entries only when no sprite took them over.
    ~SpriteLoadJob();
    // Starts the decoder that the data's first bytes name, on a job worker
    // (sprite adding, SpriteAddExt.cpp); the job goes to state 14 when none
    // can be started. Called under the manager's lock.
    void Decode();

    int32_t id = 0;
    int32_t sprite = -1;
    int32_t frameCount = 0;
    int32_t xOrigin = 0, yOrigin = 0;
    uint8_t prefetch = 0; // keep decoded pixels and upload them at once
    std::string sourceName; // the file name or address shown in the event
    int32_t httpStatus = 200;
    // Texture sheet files of a skeleton sprite, read and decoded in states
    // 2 to 5 into the per-file arrays (one element per file).
    std::vector<std::string> files;
    std::vector<uint8_t*> fileData;
    std::vector<uint32_t> fileLengths;
    std::vector<uint8_t*> filePixels;
    std::vector<int32_t> fileWidths, fileHeights;
    std::atomic<int32_t> pending{0};
    std::atomic<int32_t> state{SPRITEJOB_START};
    std::atomic<uint8_t> abandoned{0};
    std::atomic<uint8_t> cancelled{0};
    uint8_t succeeded = 0;

    // The image of an image-file or download job, filled by the callbacks of
    // sprite adding: the file bytes, the decoded pixels (kept with prefetch)
    // and one new page entry per frame with the union of their boxes.
    uint8_t* data = nullptr;
    uint32_t length = 0;
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    std::vector<TexturePageEntry*> frameEntries;
    float bbox[4] = {}; // left, right, top, bottom

    // A skeleton sprite's load (a ".json" file with its ".atlas"): the
    // skeleton being built, owned until the sprite takes it, the folder of
    // its files and its texts. The atlas's pages become the files above.
    CSkeletonSprite* skeleton = nullptr;
    std::string folder;
    uint8_t* atlasText = nullptr;
    int32_t atlasLength = 0;
    uint8_t* jsonText = nullptr;
    int32_t jsonLength = 0;

    SpriteLoadJob* next = nullptr;
    SpriteLoadJob* prev = nullptr;
};

// Fills a new job: the given fields, HTTP status 200, state 0 and the next
// id; a frame count of 0 or less is stored as 0.
SpriteLoadJob* SpriteLoadRequest_Init(SpriteLoadJob* job, const char* sourceName, int32_t sprite, int32_t frameCount,
                                      int32_t xOrigin, int32_t yOrigin, bool prefetch);
