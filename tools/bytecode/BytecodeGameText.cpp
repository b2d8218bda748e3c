/*
 * Turns the text of a game into a ListingGame, one line at a time. Reader::Line sends a line whose
 * first word starts with "." to Directive, which closes the open listing and fills the game; other
 * lines are added to the listing that the last .script or .event opened. Names become indices as
 * soon as they are read, so a sprite or object must be defined above its first use. The first
 * fault ends the reading, and the caller gets its message and an empty game.
 */
#include "tools/bytecode/BytecodeGameText.h"

#include "graphics/textures/ImageLimits.h"
#include "tools/bytecode/BytecodeEvents.h"

#include <charconv>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

bool ToInt(const std::string& word, int32_t& value, int base = 10)
{
    // The whole word must be the number: "12px" stops before end and fails, as does a value too
    // large for int32_t.
    const char* end = word.data() + word.size();
    const auto [at, fault] = std::from_chars(word.data(), end, value, base);
    return fault == std::errc() && at == end;
}

std::vector<std::string> Words(std::string_view line)
{
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        // A comment is seen only where a word begins: "add ;x" gives "add", while "add;x" stays
        // one word.
        if (word[0] == ';')
            break;
        words.push_back(word);
    }
    return words;
}

// The names of one kind of part, each with its index and the line that
// defined it.
class NameTable
{
public:
    int32_t Index(const std::string& name) const
    {
        const auto found = m_names.find(name);
        return found == m_names.end() ? -1 : found->second.index;
    }

    // False, with the first line in firstLine, when the name stands already.
    bool Add(const std::string& name, int line, int& firstLine)
    {
        // The size is taken before the insertion, so the first name gets 0, the next 1.
        // try_emplace leaves an entry that stands already untouched, so its line is still that of
        // the first definition.
        const auto [at, added] = m_names.try_emplace(name, Entry{static_cast<int32_t>(m_names.size()), line});
        firstLine = at->second.line;
        return added;
    }

private:
    struct Entry
    {
        int32_t index;
        int line;
    };
    std::unordered_map<std::string, Entry> m_names;
};

// The state of one reading. A handler that returns false has set error through Fail, and nothing
// reads on after that, so a game left half changed is never handed out.
struct Reader
{
    ListingGame game;
    // Points into a string held by the game's vectors, so it must be dropped before one of them
    // grows; Directive does that first.
    std::string* listing = nullptr; // the code block being read
    int line = 0;
    std::string error;
    int gameLine = 0;
    // An index in sprites, objects or scripts is also the position in the game's vector of that
    // name, which holds as long as each successful Define is followed by exactly one push_back.
    NameTable globals, sprites, objects, scripts;
    std::set<std::tuple<int32_t, int32_t, int32_t>> events; // object, type, subtype

    bool Fail(const std::string& what)
    {
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    bool Define(NameTable& table, const char* directive, const std::string& name)
    {
        int first = 0;
        return table.Add(name, line, first) || Fail(std::string("duplicate ") + directive + " " + name +
                                                    " (first on line " + std::to_string(first) + ")");
    }

    // The listing's faults count from its own line on.
    std::string* OpenListing(std::string& target, int32_t& firstLine)
    {
        firstLine = line;
        return &target;
    }

    bool Sprite(const std::vector<std::string>& w)
    {
        ListingSprite sprite;
        int32_t rgb = 0;
        if (w.size() != 5 || !ToInt(w[2], sprite.width) || !ToInt(w[3], sprite.height) || sprite.width <= 0 ||
            sprite.height <= 0 || w[4].size() != 6 || !ToInt(w[4], rgb, 16))
            return Fail(".sprite takes NAME WIDTH HEIGHT RRGGBB (sizes above 0, the colour in hexadecimal)");
        if (!Bytecode_SpriteSizeFits(sprite.width, sprite.height))
            return Fail("sprite " + w[1] + " of " + w[2] + " x " + w[3] + " px is larger than the runner's textures (" +
                        std::to_string(kImageMaxSide) + " px a side, " + std::to_string(kImageMaxPixels) +
                        " px in all)");
        if (!Define(sprites, ".sprite", w[1]))
            return false;
        const auto value = static_cast<uint32_t>(rgb);
        sprite.name = w[1];
        // Swaps red and blue and makes the pixel opaque: FF8000 becomes 0xFF0080FF.
        sprite.colour = 0xFF000000u | (value & 0xFFu) << 16 | (value & 0xFF00u) | (value >> 16);
        game.sprites.push_back(sprite);
        return true;
    }

    bool Object(const std::vector<std::string>& w)
    {
        if (w.size() < 2 || w.size() > 3)
            return Fail(".object takes NAME and an optional SPRITE");
        ListingObject object;
        object.name = w[1];
        // Without a third word the sprite stays at -1, none; an unknown name also gives -1, but is
        // a fault here.
        if (w.size() == 3 && (object.sprite = sprites.Index(w[2])) < 0)
            return Fail("no sprite " + w[2] + " (a .sprite line must come first)");
        if (!Define(objects, ".object", w[1]))
            return false;
        game.objects.push_back(object);
        return true;
    }

    bool Instance(const std::vector<std::string>& w)
    {
        ListingInstance instance;
        if (w.size() != 4 || !ToInt(w[2], instance.x) || !ToInt(w[3], instance.y))
            return Fail(".instance takes OBJECT X Y");
        if ((instance.object = objects.Index(w[1])) < 0)
            return Fail("no object " + w[1] + " (an .object line must come first)");
        game.instances.push_back(instance);
        return true;
    }

    bool Script(const std::vector<std::string>& w)
    {
        ListingScript script;
        if (w.size() != 3 || !ToInt(w[2], script.arguments) || script.arguments < 0)
            return Fail(".script takes NAME ARGUMENTS");
        if (!Define(scripts, ".script", w[1]))
            return false;
        script.name = w[1];
        game.scripts.push_back(script);
        // Taken from the stored copy, since the local script is gone when the following lines
        // arrive.
        listing = OpenListing(game.scripts.back().listing, game.scripts.back().firstLine);
        return true;
    }

    bool Event(const std::vector<std::string>& w)
    {
        if (w.size() < 3 || w.size() > 4)
            return Fail(".event takes OBJECT EVENT and an optional SUBTYPE");
        const int32_t object = objects.Index(w[1]);
        if (object < 0)
            return Fail("no object " + w[1] + " (an .object line must come first)");
        ListingEvent event;
        // A known event name is tried first, then a plain number.
        const std::optional<int32_t> named = Bytecode_EventType(w[2]);
        if (named)
            event.type = *named;
        else if (!ToInt(w[2], event.type))
            return Fail("unknown event " + w[2]);
        if (w.size() == 4 && !ToInt(w[3], event.subtype))
            return Fail("the event's subtype must be a number");
        // The key holds the resolved type, so an event given once by name and once by its number
        // is a duplicate. A subtype left out counts as 0, the same as one written as 0.
        if (!events.emplace(object, event.type, event.subtype).second)
            return Fail("duplicate .event " + w[1] + " " + w[2] + (w.size() == 4 ? " " + w[3] : std::string()));
        std::vector<ListingEvent>& list = game.objects[static_cast<size_t>(object)].events;
        list.push_back(event);
        listing = OpenListing(list.back().listing, list.back().firstLine);
        return true;
    }

    bool Directive(const std::vector<std::string>& w)
    {
        // Every directive ends the open listing, even one that opens no other, so code after a
        // .sprite line is a fault.
        listing = nullptr;
        const std::string& name = w[0];
        if (name == ".game") {
            if (w.size() != 2)
                return Fail(".game takes one NAME");
            // Lines count from 1, so 0 means that no .game line has come yet.
            if (gameLine != 0)
                return Fail("a second .game line (the first on line " + std::to_string(gameLine) + ")");
            gameLine = line;
            game.name = w[1];
            return true;
        }
        if (name == ".globals") {
            for (size_t i = 1; i < w.size(); ++i)
                if (!Define(globals, ".globals", w[i]))
                    return false;
            game.globals.insert(game.globals.end(), w.begin() + 1, w.end());
            return true;
        }
        if (name == ".sprite")
            return Sprite(w);
        if (name == ".object")
            return Object(w);
        if (name == ".instance")
            return Instance(w);
        if (name == ".script")
            return Script(w);
        if (name == ".event")
            return Event(w);
        return Fail("unknown directive " + name);
    }

    bool Line(std::string_view text)
    {
        const std::vector<std::string> w = Words(text);
        // Tested before the open listing, so a listing can't hold a line whose first word starts
        // with ".".
        if (!w.empty() && w[0][0] == '.')
            return Directive(w);
        if (listing != nullptr) {
            // The line is kept whole, blank lines and comments included; leaving any out would
            // shift the line numbers of the listing's later faults.
            listing->append(text);
            listing->push_back('\n');
            return true;
        }
        if (w.empty())
            return true;
        return Fail("code outside a .script or .event block");
    }
};

} // namespace

ListingGame Bytecode_ReadGameText(std::string_view text, std::string& error)
{
    Reader reader;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        // Counted before the line is read, so the first is 1 and Fail names the current one.
        ++reader.line;
        if (!reader.Line(text.substr(start, end - start))) {
            error = reader.error;
            return {};
        }
        start = end + 1;
    }
    // An accepted .game line always has a name, so an empty one means there was none.
    if (reader.game.name.empty()) {
        error = "no .game line names the game";
        return {};
    }
    error.clear();
    // A member is not moved by a plain return; without std::move the whole game would be copied.
    return std::move(reader.game);
}
