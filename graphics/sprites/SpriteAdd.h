// Sprites added and replaced from image files and web addresses at run time:
// PNG, JPEG and GIF images (".zqs" vector files and ".json" skeleton files
// too), looked up in the save area first, then beside the program. Results
// that arrive later are reported as image-loaded asynchronous events.
#pragma once

#include <cstdint>

struct HTTP_REQ_CONTEXT;

// A new sprite cut from the file into `frames` frames; its index, or -1
// (nothing added) when the name is empty, the file is missing or it does not
// load. An address gives a new empty sprite that the download fills later.
int32_t Sprite_Add(const char* name, int32_t frames, bool precise, bool removeBackground, bool smooth,
                   int32_t xorigin, int32_t yorigin);
// The sprite's frames replaced by the file's (an empty slot gets a sprite);
// false for an index outside the table, a missing file or one that does not
// load, and at once for an address, whose download replaces them later.
bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise, bool removeBackground, bool smooth,
                    int32_t xorigin, int32_t yorigin);

// The completion of a Sprite_Add or Sprite_Replace download: the event map
// goes to `map` and the event kind is returned; the downloaded image, when
// there is one and it decodes, becomes the sprite's frames.
int32_t Sprite_OnHttpImage(HTTP_REQ_CONTEXT* request, void* download, int32_t* map);

// A new empty sprite (its index through sprite) and the download record that
// Sprite_OnHttpImage fills it from: flags 1 precise, 2 remove background,
// 4 smooth. Sprite_FreeDownload frees the record with its request.
void* Sprite_NewDownload(int32_t* sprite, int32_t xorigin, int32_t yorigin, int32_t frames, int32_t flags);
void Sprite_FreeDownload(HTTP_REQ_CONTEXT* request, void* download);

// True for names that begin with "http://" or "https://".
bool Sprite_IsWebAddress(const char* name);
// True when the name's extension (from its last ".") is `extension`,
// compared without regard to case.
bool Sprite_HasExtension(const char* name, const char* extension);
