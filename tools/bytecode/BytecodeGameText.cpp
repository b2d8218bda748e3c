#include "tools/bytecode/BytecodeGameText.h"

#include "runtime/code/EventIds.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace {

struct EventName
{
    const char* name;
    int32_t type;
};

constexpr EventName kEvents[] = {
    {"create", EVENT_CREATE},     {"destroy", EVENT_DESTROY}, {"alarm", EVENT_ALARM},
    {"step", EVENT_STEP},         {"collision", EVENT_COLLISION}, {"keyboard", EVENT_KEYBOARD},
    {"mouse", EVENT_MOUSE},       {"other", EVENT_OTHER},     {"draw", EVENT_DRAW},
    {"keypress", EVENT_KEYPRESS}, {"keyrelease", EVENT_KEYRELEASE}, {"cleanup", EVENT_CLEANUP},
};

bool ToInt(const std::string& word, int32_t& value, int base = 10)
{
    const char* end = word.data() + word.size();
    const auto [at, fault] = std::from_chars(word.data(), end, value, base);
    return fault == std::errc() && at == end;
}

std::vector<std::string> Words(std::string_view line)
{
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        if (word[0] == ';')
            break;
        words.push_back(word);
    }
    return words;
}

struct Reader
{
    ListingGame game;
    std::string* listing = nullptr; // the code block being read
    int line = 0;
    std::string error;

    bool Fail(const std::string& what)
    {
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    int32_t ObjectIndex(const std::string& name) const
    {
        for (size_t i = 0; i < game.objects.size(); ++i)
            if (game.objects[i].name == name)
                return static_cast<int32_t>(i);
        return -1;
    }

    int32_t SpriteIndex(const std::string& name) const
    {
        for (size_t i = 0; i < game.sprites.size(); ++i)
            if (game.sprites[i].name == name)
                return static_cast<int32_t>(i);
        return -1;
    }

    // The listing starts with as many empty lines as the text held before
    // it, so that its faults name lines of the text.
    std::string* OpenListing(std::string& target)
    {
        target.assign(static_cast<size_t>(line), '\n');
        return &target;
    }

    bool Sprite(const std::vector<std::string>& w)
    {
        ListingSprite sprite;
        int32_t rgb = 0;
        if (w.size() != 5 || !ToInt(w[2], sprite.width) || !ToInt(w[3], sprite.height) || sprite.width <= 0 ||
            sprite.height <= 0 || w[4].size() != 6 || !ToInt(w[4], rgb, 16))
            return Fail(".sprite takes NAME WIDTH HEIGHT RRGGBB (sizes above 0, the colour in hexadecimal)");
        const auto value = static_cast<uint32_t>(rgb);
        sprite.name = w[1];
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
        if (w.size() == 3 && (object.sprite = SpriteIndex(w[2])) < 0)
            return Fail("no sprite " + w[2] + " (a .sprite line must come first)");
        game.objects.push_back(object);
        return true;
    }

    bool Instance(const std::vector<std::string>& w)
    {
        ListingInstance instance;
        if (w.size() != 4 || !ToInt(w[2], instance.x) || !ToInt(w[3], instance.y))
            return Fail(".instance takes OBJECT X Y");
        if ((instance.object = ObjectIndex(w[1])) < 0)
            return Fail("no object " + w[1] + " (an .object line must come first)");
        game.instances.push_back(instance);
        return true;
    }

    bool Script(const std::vector<std::string>& w)
    {
        ListingScript script;
        if (w.size() != 3 || !ToInt(w[2], script.arguments) || script.arguments < 0)
            return Fail(".script takes NAME ARGUMENTS");
        script.name = w[1];
        game.scripts.push_back(script);
        listing = OpenListing(game.scripts.back().listing);
        return true;
    }

    bool Event(const std::vector<std::string>& w)
    {
        if (w.size() < 3 || w.size() > 4)
            return Fail(".event takes OBJECT EVENT and an optional SUBTYPE");
        const int32_t object = ObjectIndex(w[1]);
        if (object < 0)
            return Fail("no object " + w[1] + " (an .object line must come first)");
        ListingEvent event;
        bool named = false;
        for (const EventName& e : kEvents)
            if (w[2] == e.name) {
                event.type = e.type;
                named = true;
            }
        if (!named && !ToInt(w[2], event.type))
            return Fail("unknown event " + w[2]);
        if (w.size() == 4 && !ToInt(w[3], event.subtype))
            return Fail("the event's subtype must be a number");
        std::vector<ListingEvent>& events = game.objects[static_cast<size_t>(object)].events;
        events.push_back(event);
        listing = OpenListing(events.back().listing);
        return true;
    }

    bool Directive(const std::vector<std::string>& w)
    {
        listing = nullptr;
        const std::string& name = w[0];
        if (name == ".game") {
            if (w.size() != 2)
                return Fail(".game takes one NAME");
            game.name = w[1];
            return true;
        }
        if (name == ".globals") {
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
        if (!w.empty() && w[0][0] == '.')
            return Directive(w);
        if (listing != nullptr) {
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
        ++reader.line;
        if (!reader.Line(text.substr(start, end - start))) {
            error = reader.error;
            return {};
        }
        start = end + 1;
    }
    if (reader.game.name.empty()) {
        error = "no .game line names the game";
        return {};
    }
    error.clear();
    return std::move(reader.game);
}
