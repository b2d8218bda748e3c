// Game data files whose code is written as bytecode listings: scripts,
// objects with event code and one room of instances. Variables ("$name$")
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
};

struct ListingEvent
{
    int32_t type = 0;
    int32_t subtype = 0;
    std::string listing;
};

struct ListingObject
{
    std::string name;
    std::vector<ListingEvent> events;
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
    // Variables read and written through the global instance; they take the
    // first variable slots.
    std::vector<std::string> globals;
    std::vector<ListingScript> scripts;
    std::vector<ListingObject> objects;
    std::vector<ListingInstance> instances;
};

// Assembles every listing and writes the game file; returns the first
// assembly error ("<code name>: line N: what") or a write failure, empty on
// success.
std::string Bytecode_WriteGame(const ListingGame& game, const std::string& path);
