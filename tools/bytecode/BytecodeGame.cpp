/*
 * Turns a ListingGame into a game data file, plus a side file that leads from bytecode offsets
 * back to listing lines. Bytecode_WriteGame drives the work: CodeSources fixes the order of code
 * entries, each listing is assembled with the names NameFunctions resolves, and the chunks go
 * through one GameDataWriter. Scripts, events, occurrences and line records all refer to a code
 * entry by its position in that order. A listing that fails to assemble or a texture page that
 * cannot be encoded ends the work before the game file is written.
 */
#include "tools/bytecode/BytecodeGame.h"

#include "graphics/textures/ImageLimits.h"
#include "runtime/registry/GameData_DebugFile.h"
#include "tools/bytecode/BytecodeAssembler.h"
#include "tools/bytecode/BytecodeBuiltins.h"
#include "tools/bytecode/BytecodeEvents.h"
#include "tools/gamedata/GameDataChunks.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "tools/gamedata/GameDataSprites.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

using namespace gamedata;

namespace {

// Room instances are numbered upward from here in list order, and the header's lastInstanceId is
// one past the last: three instances get 100001 to 100003 and the header holds 100004.
constexpr uint32_t kFirstInstanceId = 100001;

struct CodeSource
{
    std::string name;
    const std::string* listing;
    int32_t arguments;
    int32_t firstLine;
};

// Every code entry in file order: scripts first, then the events object by object.
std::vector<CodeSource> CodeSources(const ListingGame& game)
{
    std::vector<CodeSource> sources;
    for (const ListingScript& script : game.scripts)
        sources.push_back({"tsl_Script_" + script.name, &script.listing, script.arguments, script.firstLine});
    for (const ListingObject& object : game.objects)
        for (const ListingEvent& event : object.events) {
            // A negative subtype becomes a huge index, so the sign is tested first below. Other
            // kinds of event may get a name here too, but Bytecode_EventCodeName uses it only for
            // collisions.
            const auto other = static_cast<size_t>(event.subtype);
            const std::string* otherName =
                event.subtype >= 0 && other < game.objects.size() ? &game.objects[other].name : nullptr;
            sources.push_back({Bytecode_EventCodeName(object.name, event.type, event.subtype, otherName),
                               &event.listing, 0, event.firstLine});
        }
    return sources;
}

// The game's name as one word, as a "#line" directive takes it.
std::string DirectiveName(std::string name)
{
    if (name.empty())
        return "game";
    // Spaces separate the directive's fields, so "my game" becomes "my_game". The unsigned char
    // cast is needed because std::isspace is undefined for negative char values.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// The side file's line information: each code entry's listing as its source
// text, and the character position of each instruction's line in it. A
// "#line" directive first makes the lines count as the game text's do.
class LineInfo
{
public:
    void Add(const std::string& gameName, const CodeSource& source,
             const std::vector<BytecodeSourcePosition>& positions)
    {
        std::string text;
        if (source.firstLine > 0)
            text = "#line " + DirectiveName(gameName) + " " + std::to_string(source.firstLine) + "\n";
        // Positions count from the start of the stored text, so they shift by the directive's
        // length: "#line my_game 12" and its newline take 17 characters, and a listing line at 0
        // is recorded at 17.
        const auto prefix = static_cast<int32_t>(text.size());
        text += *source.listing;
        // A record is a 32-bit count of the words that follow, then an offset and a position per
        // instruction: three instructions give a count of 6 and 28 bytes.
        std::vector<uint8_t> record(4 + 8 * positions.size());
        const auto words = static_cast<uint32_t>(2 * positions.size());
        std::memcpy(record.data(), &words, 4);
        for (size_t i = 0; i < positions.size(); ++i) {
            const int32_t entry[2] = {positions[i].offset, prefix + positions[i].position};
            std::memcpy(&record[4 + 8 * i], entry, 8);
        }
        // Taken before the push, this is the index of the record about to be added. Add must be
        // called once per code entry, in entry order, for the map to match the code.
        m_map.push_back(static_cast<int32_t>(m_records.size()));
        m_records.push_back(std::move(record));
        m_texts.push_back(std::move(text));
    }

    // Beside the game file, as the runner looks for it; empty on success.
    std::string Write(const std::string& gamePath) const
    {
        const std::string path = Bytecode_DebugFileName(gamePath);
        if (path.empty())
            return {};
        GameDataWriter side;
        WriteDebugInfo(side, m_map, m_records);
        WriteDebugSources(side, m_texts);
        return side.WriteFile(path) ? std::string() : "cannot write " + path;
    }

private:
    std::vector<int32_t> m_map;
    std::vector<std::vector<uint8_t>> m_records;
    std::vector<std::string> m_texts;
};

// The sprites [first, end) side by side on one texture page.
TexturePageDesc SpritePage(const std::vector<ListingSprite>& sprites, size_t first, size_t end)
{
    int32_t pageWidth = 0, pageHeight = 0;
    for (size_t i = first; i < end; ++i) {
        pageWidth += sprites[i].width;
        pageHeight = std::max(pageHeight, sprites[i].height);
    }
    // Zero filling leaves the space below shorter sprites blank: 16x16 and 32x24 share a 48x24
    // page, with eight empty rows under the first.
    std::vector<uint8_t> rgba(static_cast<size_t>(pageWidth) * static_cast<size_t>(pageHeight) * 4, 0);
    int32_t left = 0;
    for (size_t i = first; i < end; ++i) {
        for (int32_t y = 0; y < sprites[i].height; ++y)
            for (int32_t x = 0; x < sprites[i].width; ++x) {
                const uint32_t colour = Bytecode_SpritePixel(sprites[i], x, y);
                // For the second of those sprites left is 16, so its pixel (0, 1) lands at byte
                // (48 + 16) * 4 = 256.
                std::memcpy(&rgba[(static_cast<size_t>(y) * pageWidth + left + x) * 4], &colour, 4);
            }
        left += sprites[i].width;
    }
    return TexturePageFromPixels(rgba, pageWidth, pageHeight);
}

// Every sprite one frame, side by side on texture pages of a size the
// runner decodes, a new page where the row would outgrow it.
std::string WriteSpriteArt(GameDataWriter& w, const std::vector<ListingSprite>& sprites)
{
    if (sprites.empty())
        return {};
    std::vector<TexturePageDesc> pages;
    std::vector<std::optional<TexturePageEntryDesc>> entries;
    std::vector<std::optional<SpriteDesc>> descs;
    size_t pageFirst = 0;
    int32_t left = 0, pageHeight = 0;
    // Runs one step past the end so that the final page is flushed by the same code. On that step
    // sprites[i] does not exist, which is why the condition tests last before anything else.
    for (size_t i = 0; i <= sprites.size(); ++i) {
        const bool last = i == sprites.size();
        if (last ||
            !Bytecode_SpriteSizeFits(int64_t{left} + sprites[i].width, std::max(pageHeight, sprites[i].height))) {
            pages.push_back(SpritePage(sprites, pageFirst, i));
            if (pages.back().data.empty())
                return "cannot encode texture page " + std::to_string(pages.size() - 1);
            pageFirst = i;
            left = 0;
            pageHeight = 0;
        }
        if (last)
            break;
        const ListingSprite& sprite = sprites[i];
        const auto width = static_cast<int16_t>(sprite.width), height = static_cast<int16_t>(sprite.height);
        // The page being filled is not in pages yet, so the number of finished pages is its index.
        entries.push_back(TexturePageEntryDesc{static_cast<int16_t>(left), 0, width, height, 0, 0, width, height, width,
                                               height, static_cast<int16_t>(pages.size())});
        SpriteDesc desc;
        desc.name = sprite.name;
        desc.width = sprite.width;
        desc.height = sprite.height;
        desc.bboxRight = sprite.width - 1;
        desc.bboxBottom = sprite.height - 1;
        // Entries and descs grow in step, one frame per sprite, so the sprite's own index is also
        // that of its page entry.
        desc.frames = {static_cast<int32_t>(descs.size())};
        descs.push_back(desc);
        left += sprite.width;
        pageHeight = std::max(pageHeight, sprite.height);
    }
    WriteTexturePages(w, pages);
    WriteSprites(w, WriteTexturePageEntries(w, entries), descs);
    return {};
}

// Calls name the game's scripts (any argument count) or the runner's
// builtins, as the loader resolves them: a script before a builtin.
void NameFunctions(const ListingGame& game, BytecodeNames& names)
{
    // The set holds views of the script names, so game must outlive names. It is shared because
    // std::function copies its callable and two callbacks use it.
    auto scripts = std::make_shared<std::unordered_set<std::string_view>>();
    for (const ListingScript& script : game.scripts)
        scripts->insert(script.name);
    const auto& builtins = Bytecode_Builtins();
    // An empty result means an unknown name, while -1 means a known one that takes any argument
    // count. Only functionIndex tells the two apart; functionArguments gives -1 for both.
    auto arguments = [scripts, &builtins](std::string_view name) -> std::optional<int32_t> {
        if (scripts->count(name) != 0)
            return -1;
        const auto builtin = builtins.find(std::string(name));
        return builtin == builtins.end() ? std::nullopt : std::optional<int32_t>(builtin->second);
    };
    // Operands are placeholders: the loader writes the ids into them.
    names.functionIndex = [arguments](std::string_view name) { return arguments(name) ? 0 : -1; };
    names.functionArguments = [arguments](std::string_view name) { return arguments(name).value_or(-1); };
}

} // namespace

bool Bytecode_SpriteSizeFits(int64_t width, int64_t height)
{
    return Image_SizeAllowed(width, height);
}

uint32_t Bytecode_SpritePixel(const ListingSprite& sprite, int32_t x, int32_t y)
{
    const bool border = x == 0 || y == 0 || x == sprite.width - 1 || y == sprite.height - 1;
    // The border halves the three low channels and keeps the top byte; the mask drops the bit each
    // channel receives from its neighbour. 0xFF804020 gives 0xFF402010. A sprite one or two pixels
    // wide or high is all border.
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
    // CodeSources puts the scripts first, so script i is also code entry i.
    for (size_t i = 0; i < game.scripts.size(); ++i)
        scripts.push_back({game.scripts[i].name, static_cast<int32_t>(i)});
    WriteScripts(w, scripts);

    BytecodeNames names;
    names.stringIndex = [&w](std::string_view text) { return w.Strings().Intern(text); };
    NameFunctions(game, names);
    names.variableId = [](std::string_view) { return 0; };

    std::vector<CodeEntryDesc> entries;
    LineInfo lines;
    std::map<std::string, std::vector<Occurrence>> variables;
    std::map<std::string, std::vector<Occurrence>> functions;
    const std::vector<CodeSource> sources = CodeSources(game);
    for (size_t i = 0; i < sources.size(); ++i) {
        const AssembledCode code = Bytecode_Assemble(*sources[i].listing, names, sources[i].firstLine);
        if (!code.error.empty())
            return sources[i].name + ": " + code.error;
        // Uses are gathered by name across all entries, each with its entry index i. A call at
        // offset 8 is recorded at 12, a variable instruction there at 8.
        for (const BytecodeReference& ref : code.references) {
            // A call's occurrence is its operand word; a variable's, the instruction.
            if (ref.function)
                functions[ref.name].push_back({i, static_cast<uint32_t>(ref.offset + 4)});
            else
                variables[ref.name].push_back({i, static_cast<uint32_t>(ref.offset)});
        }
        entries.push_back({sources[i].name, code.bytes, 0, static_cast<uint16_t>(sources[i].arguments), 0});
        lines.Add(game.name, sources[i], code.positions);
    }
    CodeChunk code = WriteCode(w, entries);

    VariablesDesc vars;
    vars.globalCount = static_cast<uint32_t>(game.globals.size());
    const std::unordered_set<std::string_view> globals(game.globals.begin(), game.globals.end());
    // Looking up a global that no listing uses yields an empty list, so it is still declared.
    // Names outside game.globals follow in the next loop with -1, in the map's sorted order.
    for (const std::string& name : game.globals)
        vars.variables.push_back({name, -5, 0, variables[name]});
    for (const auto& [name, occurrences] : variables)
        if (globals.count(name) == 0)
            vars.variables.push_back({name, -1, 0, occurrences});
    vars.instanceCount = static_cast<uint32_t>(vars.variables.size());
    vars.localCount = 0;
    WriteVariables(w, code, vars);
    std::vector<FunctionDesc> calls;
    for (const auto& [name, occurrences] : functions)
        calls.push_back({name, occurrences});
    WriteFunctions(w, code, calls, {});
    const std::string artFault = WriteSpriteArt(w, game.sprites);
    if (!artFault.empty())
        return artFault;

    std::vector<std::optional<ObjectDesc>> objects;
    // Events were assembled after the scripts, object by object, so this counter meets each
    // event's code entry in turn: with two scripts the first event is entry 2. These loops must
    // keep the order of CodeSources, or events would be tied to the wrong code.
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
    if (!w.WriteFile(path))
        return "cannot write " + path;
    // The game file has already been written here, so a message from this step concerns only the
    // side file.
    return lines.Write(path);
}

std::string Bytecode_DebugFileName(const std::string& path)
{
    return DebugFile_Name(path.c_str());
}
