#include "tools/bytecode/BytecodeGame.h"

#include "tools/bytecode/BytecodeAssembler.h"
#include "tools/gamedata/GameDataChunks.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "tools/gamedata/GameDataSprites.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

using namespace gamedata;

namespace {

constexpr uint32_t kFirstInstanceId = 100001;

struct CodeSource
{
    std::string name;
    const std::string* listing;
    int32_t arguments;
};

// Every code entry in file order: scripts first, then the events object by object.
std::vector<CodeSource> CodeSources(const ListingGame& game)
{
    std::vector<CodeSource> sources;
    for (const ListingScript& script : game.scripts)
        sources.push_back({"tsl_Script_" + script.name, &script.listing, script.arguments});
    for (const ListingObject& object : game.objects)
        for (const ListingEvent& event : object.events)
            sources.push_back({"tsl_Object_" + object.name + "_" + std::to_string(event.type) + "_" +
                                   std::to_string(event.subtype),
                               &event.listing, 0});
    return sources;
}

// Every sprite side by side on one texture page, each one frame.
void WriteSpriteArt(GameDataWriter& w, const std::vector<ListingSprite>& sprites)
{
    if (sprites.empty())
        return;
    int32_t pageWidth = 0, pageHeight = 0;
    for (const ListingSprite& sprite : sprites) {
        pageWidth += sprite.width;
        pageHeight = std::max(pageHeight, sprite.height);
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(pageWidth) * static_cast<size_t>(pageHeight) * 4, 0);
    std::vector<std::optional<TexturePageEntryDesc>> entries;
    std::vector<std::optional<SpriteDesc>> descs;
    int32_t left = 0;
    for (const ListingSprite& sprite : sprites) {
        for (int32_t y = 0; y < sprite.height; ++y)
            for (int32_t x = 0; x < sprite.width; ++x) {
                const uint32_t colour = Bytecode_SpritePixel(sprite, x, y);
                std::memcpy(&rgba[(static_cast<size_t>(y) * pageWidth + left + x) * 4], &colour, 4);
            }
        const auto width = static_cast<int16_t>(sprite.width), height = static_cast<int16_t>(sprite.height);
        entries.push_back(TexturePageEntryDesc{static_cast<int16_t>(left), 0, width, height, 0, 0, width, height,
                                               width, height, 0});
        SpriteDesc desc;
        desc.name = sprite.name;
        desc.width = sprite.width;
        desc.height = sprite.height;
        desc.bboxRight = sprite.width - 1;
        desc.bboxBottom = sprite.height - 1;
        desc.frames = {static_cast<int32_t>(descs.size())};
        descs.push_back(desc);
        left += sprite.width;
    }
    WriteTexturePages(w, {TexturePageFromPixels(rgba, pageWidth, pageHeight)});
    WriteSprites(w, WriteTexturePageEntries(w, entries), descs);
}

} // namespace

uint32_t Bytecode_SpritePixel(const ListingSprite& sprite, int32_t x, int32_t y)
{
    const bool border = x == 0 || y == 0 || x == sprite.width - 1 || y == sprite.height - 1;
    return border ? (sprite.colour & 0xFF000000u) | ((sprite.colour >> 1) & 0x007F7F7Fu) : sprite.colour;
}

std::string Bytecode_WriteGame(const ListingGame& game, const std::string& path)
{
    GameDataWriter w;
    HeaderDesc header;
    header.projectName = game.name;
    header.displayName = game.name;
    header.displayFlags = game.displayFlags;
    header.roomOrder = {0};
    header.lastInstanceId = static_cast<int32_t>(kFirstInstanceId + game.instances.size());
    WriteHeader(w, header);
    WriteOptions(w, OptionsDesc{});
    w.AddStringTable();

    // Scripts come before the function references that name them.
    std::vector<ScriptDesc> scripts;
    for (size_t i = 0; i < game.scripts.size(); ++i)
        scripts.push_back({game.scripts[i].name, static_cast<int32_t>(i)});
    WriteScripts(w, scripts);

    BytecodeNames names;
    names.stringIndex = [&w](std::string_view text) { return w.Strings().Intern(text); };
    // Operands are placeholders: the loader writes the ids into them.
    names.functionIndex = [](std::string_view) { return 0; };
    names.variableId = [](std::string_view) { return 0; };

    std::vector<CodeEntryDesc> entries;
    std::map<std::string, std::vector<Occurrence>> variables;
    std::map<std::string, std::vector<Occurrence>> functions;
    const std::vector<CodeSource> sources = CodeSources(game);
    for (size_t i = 0; i < sources.size(); ++i) {
        const AssembledCode code = Bytecode_Assemble(*sources[i].listing, names);
        if (!code.error.empty())
            return sources[i].name + ": " + code.error;
        for (const BytecodeReference& ref : code.references) {
            // A call's occurrence is its operand word; a variable's, the instruction.
            if (ref.function)
                functions[ref.name].push_back({i, static_cast<uint32_t>(ref.offset + 4)});
            else
                variables[ref.name].push_back({i, static_cast<uint32_t>(ref.offset)});
        }
        entries.push_back({sources[i].name, code.bytes, 0, static_cast<uint16_t>(sources[i].arguments), 0});
    }
    CodeChunk code = WriteCode(w, entries);

    VariablesDesc vars;
    vars.globalCount = static_cast<uint32_t>(game.globals.size());
    for (const std::string& name : game.globals)
        vars.variables.push_back({name, -5, 0, variables[name]});
    for (const auto& [name, occurrences] : variables)
        if (std::find(game.globals.begin(), game.globals.end(), name) == game.globals.end())
            vars.variables.push_back({name, -1, 0, occurrences});
    vars.instanceCount = static_cast<uint32_t>(vars.variables.size());
    vars.localCount = 0;
    WriteVariables(w, code, vars);
    std::vector<FunctionDesc> calls;
    for (const auto& [name, occurrences] : functions)
        calls.push_back({name, occurrences});
    WriteFunctions(w, code, calls, {});
    WriteSpriteArt(w, game.sprites);

    std::vector<std::optional<ObjectDesc>> objects;
    int32_t entry = static_cast<int32_t>(game.scripts.size());
    for (const ListingObject& object : game.objects) {
        ObjectDesc desc;
        desc.name = object.name;
        desc.spriteField = static_cast<uint32_t>(object.sprite);
        for (const ListingEvent& event : object.events)
            desc.Event(event.type, event.subtype, entry++);
        objects.push_back(desc);
    }
    WriteObjects(w, objects);

    RoomDesc room;
    room.name = "rm_" + game.name;
    for (size_t i = 0; i < game.instances.size(); ++i) {
        const ListingInstance& instance = game.instances[i];
        room.instances.push_back(
            {instance.x, instance.y, instance.object, static_cast<int32_t>(kFirstInstanceId + i)});
    }
    WriteRooms(w, {room});
    return w.WriteFile(path) ? std::string() : "cannot write " + path;
}
