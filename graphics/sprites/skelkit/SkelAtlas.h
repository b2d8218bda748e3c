// Texture atlases of the skeleton kit: pages (image files) and the named
// regions cut from them, read from the kit's atlas text (FORMAT.md).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SkelAtlasPage
{
    std::string name;
    int32_t width = 0, height = 0;
    void* rendererObject = nullptr; // the host's record of the page's texture
};

struct SkelAtlasRegion
{
    std::string name;
    int32_t page = 0; // index into the atlas's pages
    int32_t x = 0, y = 0, width = 0, height = 0;
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

struct SkelAtlas
{
    std::vector<SkelAtlasPage> pages;
    std::vector<SkelAtlasRegion> regions;
    void* rendererObject = nullptr;
    const SkelAtlasRegion* FindRegion(const char* name) const;
};

// Called once per page while an atlas is read (the page's file name joined
// to the folder) and once per page when it is released.
using SkelAtlasCreatePage = void (*)(SkelAtlasPage& page, const char* path, void* atlasRenderer);
using SkelAtlasDisposePage = void (*)(SkelAtlasPage& page);
void SkelAtlas_SetPageCallbacks(SkelAtlasCreatePage create, SkelAtlasDisposePage dispose);

// Reads atlas text; null with the reason in `error` when the text is
// malformed. Region coordinates become texture coordinates against the page
// size the create callback leaves on the page.
std::unique_ptr<SkelAtlas> SkelAtlas_Read(const char* text, size_t length, const char* folder, void* rendererObject,
                                          std::string& error);
// Runs the dispose callback on every page, then frees the atlas.
void SkelAtlas_Release(std::unique_ptr<SkelAtlas>& atlas);
