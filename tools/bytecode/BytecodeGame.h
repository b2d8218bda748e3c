// Game data files whose code is written as bytecode listings: scripts,
// objects with event code and a sprite, placeholder sprites and one room of
// instances. Variables ("$name$")
// and called functions (by name) become the file's variable and function
// references, resolved by the runner when it loads the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ListingScript
{
    std::string name;
    int32_t arguments = 0;
    std::string listing;
    int32_t firstLine = 0; // lines of a longer text before the listing
};

struct ListingEvent
{
    int32_t type = 0;
    int32_t subtype = 0;
    std::string listing;
    int32_t firstLine = 0; // lines of a longer text before the listing
};

// Placeholder art: a box of one colour with a border of half its brightness,
// of a size the runner's image decoders take (Bytecode_SpriteSizeFits).
struct ListingSprite
{
    std::string name;
    int32_t width = 16;
    int32_t height = 16;
    uint32_t colour = 0xFFFFFFFFu; // 0xAABBGGRR
};

struct ListingObject
{
    std::string name;
    std::vector<ListingEvent> events;
    int32_t sprite = -1; // index into the game's sprites; -1: none
};

struct ListingInstance
{
    int32_t object = 0;
    int32_t x = 0;
    int32_t y = 0;
};

struct ListingGame
{
    std::string name;
    // The header's display flags (bit 3: linear texture filtering).
    uint32_t displayFlags = 0;
    // Variables read and written through the global instance; they take the
    // first variable slots.
    std::vector<std::string> globals;
    std::vector<ListingScript> scripts;
    std::vector<ListingSprite> sprites;
    std::vector<ListingObject> objects;
    std::vector<ListingInstance> instances;
};

// Assembles every listing and writes the game file and, beside it, its
// debug side file (Bytecode_DebugFileName) with each listing and the line of
// each instruction, which error reports name; returns the first assembly
// error ("<code name>: line N: what") or a write failure, empty on success.
// Calls name a script of the game or a builtin of the runner, with the
// builtin's argument count where it has a fixed one.
std::string Bytecode_WriteGame(const ListingGame& game, const std::string& path);

// The debug side file the runner reads beside the game file at path: its
// extension replaced by ".zqdebug"; empty for a name without one.
std::string Bytecode_DebugFileName(const std::string& path);

// Whether a sprite of this size fits a texture page the runner decodes.
bool Bytecode_SpriteSizeFits(int64_t width, int64_t height);

// The colour of a placeholder sprite's pixel (x, y) (0xAABBGGRR).
uint32_t Bytecode_SpritePixel(const ListingSprite& sprite, int32_t x, int32_t y);
