#include "tools/demogame/DemoDataCheck.h"

#include "game/Module/GameAssets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

namespace {

// Where the code puts an asset index: an argument of a builtin called by
// slot, of a script, of a method called on an instance, or of a direct
// entry (counted from the first argument after the callee; a direct entry's
// own arguments from its first).
struct ArgumentKind
{
    std::string_view callee;
    int position;
    DemoAssetKind kind;
};
constexpr ArgumentKind kArguments[] = {
    {"g_fn_audio_play_sound", 0, DemoAssetKind::Sound},
    {"g_fn_audio_stop_sound", 0, DemoAssetKind::Sound},
    {"g_fn_audio_is_playing", 0, DemoAssetKind::Sound},
    {"g_fn_audio_sound_gain", 0, DemoAssetKind::Sound},
    {"g_fn_draw_sprite", 0, DemoAssetKind::Sprite},
    {"g_fn_draw_sprite_ext", 0, DemoAssetKind::Sprite},
    {"g_fn_draw_sprite_stretched", 0, DemoAssetKind::Sprite},
    {"g_fn_draw_sprite_stretched_ext", 0, DemoAssetKind::Sprite},
    {"g_fn_instance_create_depth", 3, DemoAssetKind::Object},
    {"g_fn_instance_exists", 0, DemoAssetKind::Object},
    {"g_fn_instance_number", 0, DemoAssetKind::Object},
    {"g_fn_instance_find", 0, DemoAssetKind::Object},
    {"g_fn_instance_position", 2, DemoAssetKind::Object},
    {"g_fn_collision_rectangle", 4, DemoAssetKind::Object},
    {"g_fn_instance_deactivate_object", 0, DemoAssetKind::Object},
    {"g_fn_room_goto", 0, DemoAssetKind::Room},
    {"tsl_Script_play_sound", 0, DemoAssetKind::Sound},
    {"tsl_Script_play_sound_loop", 0, DemoAssetKind::Sound},
    {"tsl_Script_create", 2, DemoAssetKind::Object},
    {"tsl_Script_create_bullet", 2, DemoAssetKind::Object},
    {"tsl_Script_coll_rect", 4, DemoAssetKind::Object},
    {"tsl_Script_act_hitbox", 2, DemoAssetKind::Sprite},
    {"tsl_Script_act_hitbox", 4, DemoAssetKind::Sound},
    {"tsl_Script_set_mask", 0, DemoAssetKind::Sprite},
    {"tsl_Script_draw_spr", 0, DemoAssetKind::Sprite},
    {"g_var_bgm_play", 0, DemoAssetKind::Sound},
    {"DrawSpriteExt_Direct", 1, DemoAssetKind::Sprite},
};

// Variables that hold an asset index (or an array of them), set by
// assignment or in a struct literal, and the fields of the code's own
// tables (struct rows) that do.
struct NamedKind
{
    std::string_view name;
    DemoAssetKind kind;
};
constexpr NamedKind kVariables[] = {
    {"sprite_index", DemoAssetKind::Sprite}, {"mask_index", DemoAssetKind::Sprite},
    {"sfx", DemoAssetKind::Sound},           {"rm", DemoAssetKind::Room},
    {"pobj", DemoAssetKind::Object},         {"hb", DemoAssetKind::Object},
    {"bobj", DemoAssetKind::Object},
};
constexpr NamedKind kFields[] = {
    {"sound", DemoAssetKind::Sound},       {"music", DemoAssetKind::Sound},
    {"sfx", DemoAssetKind::Sound},         {"landSound", DemoAssetKind::Sound},
    {"jumpSound", DemoAssetKind::Sound},   {"downSound", DemoAssetKind::Sound},
    {"sprite", DemoAssetKind::Sprite},     {"mask", DemoAssetKind::Sprite},
    {"standMask", DemoAssetKind::Sprite},  {"object", DemoAssetKind::Object},
    {"bobj", DemoAssetKind::Object},       {"onlyFor", DemoAssetKind::Object},
    {"droppedWeapon", DemoAssetKind::Object}, {"room", DemoAssetKind::Room},
};

std::optional<DemoAssetKind> KindOf(const NamedKind* begin, const NamedKind* end, std::string_view name)
{
    for (const NamedKind* k = begin; k != end; ++k)
        if (k->name == name)
            return k->kind;
    return std::nullopt;
}

const char* KindName(DemoAssetKind kind)
{
    switch (kind) {
    case DemoAssetKind::Object: return "object";
    case DemoAssetKind::Sprite: return "sprite";
    case DemoAssetKind::Sound: return "sound";
    case DemoAssetKind::Room: return "room";
    }
    return "";
}

// The text with comments blanked and string and character literals
// emptied, offsets and lines kept.
std::string Clean(std::string_view text)
{
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        if (out.compare(i, 2, "//") == 0) {
            while (i < out.size() && out[i] != '\n')
                out[i++] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            const size_t end = std::min(out.find("*/", i + 2), out.size() - 2) + 2;
            for (; i < end; ++i)
                if (out[i] != '\n')
                    out[i] = ' ';
            --i;
        } else if (out[i] == '"' || out[i] == '\'') {
            const char quote = out[i++];
            for (; i < out.size() && out[i] != quote && out[i] != '\n'; ++i) {
                if (out[i] == '\\' && i + 1 < out.size())
                    out[i++] = ' ';
                out[i] = ' ';
            }
        }
    }
    return out;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The position of the bracket that closes the one at open (npos if none).
size_t MatchClose(std::string_view text, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if ((c == ')' || c == ']' || c == '}') && --depth == 0)
            return i;
    }
    return std::string_view::npos;
}

// The comma-separated parts between two brackets, each with its offset.
struct Part
{
    std::string_view text;
    size_t at;
};
std::vector<Part> SplitTopLevel(std::string_view text, size_t open, size_t close, char separator = ',')
{
    std::vector<Part> parts;
    int depth = 0;
    size_t start = open + 1;
    for (size_t i = open + 1; i <= close; ++i) {
        const char c = text[i];
        if (i == close || (depth == 0 && c == separator)) {
            parts.push_back({Trim(text.substr(start, i - start)), start});
            start = i + 1;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            --depth;
        }
    }
    return parts;
}

int32_t IndexIn(const char* const* names, int32_t count, std::string_view name)
{
    for (int32_t i = 0; i < count; ++i)
        if (name == names[i])
            return i;
    return -1;
}

const char* const* ObjectNames()
{
    static const std::vector<const char*> names = [] {
        std::vector<const char*> v;
        for (const GameObjectInfo& o : g_GameObjects)
            v.push_back(o.name);
        return v;
    }();
    return names.data();
}

class SourceScan
{
public:
    SourceScan(std::string_view text, std::string_view file, const std::vector<std::string>& headers)
        : m_text(Clean(text)), m_file(file)
    {
        ReadDeclarations(m_text);
        for (const std::string& h : headers)
            ReadDeclarations(Clean(h));
    }

    std::vector<DemoAssetUse> Run()
    {
        if (m_file.ends_with(".def"))
            ScanCodeRows();
        else
            ScanCode();
        return std::move(m_uses);
    }

private:
    // Named number constants, and the structs with fields that hold
    // indices.
    void ReadDeclarations(const std::string& text)
    {
        static const std::regex constant(R"(constexpr\s+[\w:]+\s+(\w+)\s*=\s*(-?[0-9]+(?:\.[0-9]+)?)\s*;)");
        static const std::regex structure(R"(\bstruct\s+(\w+)\s*\{([^{}]*)\}\s*;)");
        for (std::sregex_iterator m(text.begin(), text.end(), constant), end; m != end; ++m)
            m_constants.emplace((*m)[1].str(), std::stod((*m)[2].str()));
        for (std::sregex_iterator m(text.begin(), text.end(), structure), end; m != end; ++m) {
            std::vector<std::string> fields = Fields((*m)[2].str());
            if (std::any_of(fields.begin(), fields.end(), [](const std::string& f) {
                    return KindOf(std::begin(kFields), std::end(kFields), f).has_value();
                }))
                m_structs.emplace((*m)[1].str(), std::move(fields));
        }
    }

    void ScanCode()
    {
        ScanNames();
        ScanCalls();
        ScanVariables();
        ScanTables();
    }

    std::string Where(size_t at) const
    {
        return std::string(m_file) + ":" + std::to_string(1 + std::count(m_text.begin(), m_text.begin() + at, '\n'));
    }

    void AddNamed(DemoAssetKind kind, std::string_view name, size_t at)
    {
        const int32_t index = kind == DemoAssetKind::Room ? IndexIn(g_GameRooms, GAME_ROOM_COUNT, name)
                                                          : IndexIn(ObjectNames(), GAME_OBJECT_COUNT, name);
        m_uses.push_back({kind, index, std::string(name), std::string(name), Where(at)});
    }

    // Every OBJ_<name> and ROOM_<name> names its asset, wherever it stands.
    void ScanNames()
    {
        static const std::regex named(R"(\b(OBJ|ROOM)_(\w+))");
        for (std::sregex_iterator m(m_text.begin(), m_text.end(), named), end; m != end; ++m)
            if ((*m)[2] != "none")
                AddNamed((*m)[1] == "OBJ" ? DemoAssetKind::Object : DemoAssetKind::Room, (*m)[2].str(),
                         static_cast<size_t>(m->position(0)));
    }

    // A value where the code expects an asset of kind: a number, a named
    // constant, an array of them, or an OBJ_/ROOM_ name (already counted,
    // but of the wrong kind here). Other expressions are computed at run
    // time and left alone.
    void AddValue(DemoAssetKind kind, std::string_view value, size_t at)
    {
        static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
        static const std::regex identifier(R"([A-Za-z_]\w*)");
        static const std::regex named(R"((OBJ|ROOM)_(\w+))");
        static const std::regex array(R"(\w+\.Array\s*\()");
        const std::string v(value);
        std::smatch m;
        std::optional<double> n;
        if (std::regex_match(v, number))
            n = std::stod(v);
        else if (std::regex_match(v, m, named)) {
            const DemoAssetKind written = m[1] == "OBJ" ? DemoAssetKind::Object : DemoAssetKind::Room;
            if (written != kind)
                m_uses.push_back({kind, -1, m[2].str(), v, Where(at)});
        } else if (std::regex_match(v, identifier)) {
            if (const auto c = m_constants.find(v); c != m_constants.end())
                n = c->second;
        } else if (std::regex_search(v, m, array, std::regex_constants::match_continuous)) {
            const size_t open = static_cast<size_t>(m.length(0)) - 1;
            if (MatchClose(value, open) == value.size() - 1)
                for (const Part& p : SplitTopLevel(value, open, value.size() - 1))
                    AddValue(kind, p.text, at + p.at);
        }
        // Negative numbers are the code's "none" (no sound, no one).
        if (n && *n >= 0 && *n == std::floor(*n))
            m_uses.push_back({kind, static_cast<int32_t>(*n), "", v, Where(at)});
    }

    void ScanCalls()
    {
        static const std::regex call(R"((\.(Call|Script|CallMember)|\b(\w+_Direct))\s*\()");
        for (std::sregex_iterator m(m_text.begin(), m_text.end(), call), end; m != end; ++m) {
            const size_t open = static_cast<size_t>(m->position(0) + m->length(0) - 1);
            const size_t close = MatchClose(m_text, open);
            if (close == std::string::npos)
                continue;
            std::vector<Part> args = SplitTopLevel(m_text, open, close);
            std::string_view callee;
            if ((*m)[3].matched) {
                callee = std::string_view(m_text).substr(static_cast<size_t>(m->position(3)), static_cast<size_t>(m->length(3)));
            } else {
                // A method call names its method second, after the instance.
                const size_t skip = (*m)[2] == "CallMember" ? 1 : 0;
                if (args.size() <= skip)
                    continue;
                callee = args[skip].text;
                args.erase(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(skip + 1));
            }
            for (const ArgumentKind& k : kArguments)
                if (k.callee == callee && static_cast<size_t>(k.position) < args.size())
                    AddValue(k.kind, args[static_cast<size_t>(k.position)].text, args[static_cast<size_t>(k.position)].at);
        }
    }

    // [g_var_<name>] = value; and {g_var_<name>, value} in a struct literal.
    void ScanVariables()
    {
        static const std::regex assign(R"(\[\s*g_var_(\w+)\s*\]\s*=(?!=))");
        static const std::regex field(R"(\{\s*g_var_(\w+)\s*,)");
        for (std::sregex_iterator m(m_text.begin(), m_text.end(), assign), end; m != end; ++m)
            if (const auto kind = KindOf(std::begin(kVariables), std::end(kVariables), (*m)[1].str())) {
                const size_t from = static_cast<size_t>(m->position(0) + m->length(0));
                const size_t to = StatementEnd(from);
                AddValue(*kind, Trim(std::string_view(m_text).substr(from, to - from)), from);
            }
        for (std::sregex_iterator m(m_text.begin(), m_text.end(), field), end; m != end; ++m)
            if (const auto kind = KindOf(std::begin(kVariables), std::end(kVariables), (*m)[1].str())) {
                const size_t open = static_cast<size_t>(m->position(0));
                const size_t close = MatchClose(m_text, open);
                const std::vector<Part> parts = close == std::string::npos ? std::vector<Part>{}
                                                                            : SplitTopLevel(m_text, open, close);
                if (parts.size() == 2)
                    AddValue(*kind, parts[1].text, parts[1].at);
            }
    }

    // The end of the statement that goes on at from: the first ';' or ','
    // outside brackets, or a bracket that closes one opened before.
    size_t StatementEnd(size_t from) const
    {
        int depth = 0;
        for (size_t i = from; i < m_text.size(); ++i) {
            const char c = m_text[i];
            if (c == '(' || c == '[' || c == '{')
                ++depth;
            else if (c == ')' || c == ']' || c == '}') {
                if (--depth < 0)
                    return i;
            } else if (depth == 0 && (c == ';' || c == ','))
                return i;
        }
        return m_text.size();
    }

    // Rows of the code's own tables: each initialiser of a struct with
    // fields that hold indices (an array of rows, one row, or the row a
    // constexpr function returns).
    void ScanTables()
    {
        for (const auto& [name, fields] : m_structs) {
            const std::regex init(R"((?:\w+::)*)" + name + R"(\s+\w+\s*(\[[^\]]*\])?\s*=?\s*\{|\b)" + name +
                                  R"(\s+\w+\s*\([^)]*\)\s*\{\s*return\s*\{)");
            for (std::sregex_iterator i(m_text.begin(), m_text.end(), init), iend; i != iend; ++i) {
                const size_t open = static_cast<size_t>(i->position(0) + i->length(0) - 1);
                const size_t close = MatchClose(m_text, open);
                if (close == std::string::npos)
                    continue;
                if ((*i)[1].matched) {
                    for (const Part& row : SplitTopLevel(m_text, open, close))
                        if (!row.text.empty() && row.text.front() == '{')
                            AddRow(fields, static_cast<size_t>(row.text.data() - m_text.data()));
                } else {
                    AddRow(fields, open);
                }
            }
        }
    }

    // The names a struct body declares: each declarator's last word before
    // any initialiser.
    static std::vector<std::string> Fields(const std::string& body)
    {
        static const std::regex declaration(R"([^;]+)");
        static const std::regex declarator(R"((\w+)\s*(=[^,]*)?\s*(,|$))");
        std::vector<std::string> fields;
        for (std::sregex_iterator d(body.begin(), body.end(), declaration), end; d != end; ++d) {
            const std::string text = d->str();
            for (std::sregex_iterator n(text.begin(), text.end(), declarator), nend; n != nend; ++n)
                fields.push_back((*n)[1].str());
        }
        return fields;
    }

    void AddRow(const std::vector<std::string>& fields, size_t open)
    {
        const size_t close = MatchClose(m_text, open);
        if (close == std::string::npos)
            return;
        const std::vector<Part> values = SplitTopLevel(m_text, open, close);
        for (size_t i = 0; i < values.size() && i < fields.size(); ++i)
            if (const auto kind = KindOf(std::begin(kFields), std::end(kFields), fields[i]))
                AddValue(*kind, values[i].text, values[i].at);
    }

    // The code list's rows: the objects whose events, methods and
    // constructors they list, a collision's other object and the rooms of
    // the creation code.
    void ScanCodeRows()
    {
        static const std::regex row(R"(\b(EVENT|METHOD|STRUCT|ROOM_CODE)\s*\()");
        for (std::sregex_iterator m(m_text.begin(), m_text.end(), row), end; m != end; ++m) {
            // The list's own macro definitions name no asset.
            const size_t lineStart = m_text.rfind('\n', static_cast<size_t>(m->position(0))) + 1;
            if (Trim(std::string_view(m_text).substr(lineStart)).starts_with("#"))
                continue;
            const size_t open = static_cast<size_t>(m->position(0) + m->length(0) - 1);
            const size_t close = MatchClose(m_text, open);
            if (close == std::string::npos)
                continue;
            const std::vector<Part> args = SplitTopLevel(m_text, open, close);
            const std::string kind = (*m)[1].str();
            if (kind == "ROOM_CODE" && !args.empty())
                AddNamed(DemoAssetKind::Room, args[0].text, args[0].at);
            if (kind == "EVENT" && args.size() == 3) {
                AddNamed(DemoAssetKind::Object, args[0].text, args[0].at);
                if (args[1].text == "Collision")
                    AddNamed(DemoAssetKind::Object, args[2].text, args[2].at);
            }
            if ((kind == "METHOD" || kind == "STRUCT") && args.size() == 4)
                AddNamed(DemoAssetKind::Object, args[1].text, args[1].at);
        }
    }

    std::string m_text;
    std::string_view m_file;
    std::map<std::string, double, std::less<>> m_constants;
    std::map<std::string, std::vector<std::string>> m_structs;
    std::vector<DemoAssetUse> m_uses;
};

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The texts of the headers of the tree that a text includes, and of those
// they include.
void IncludedHeaders(const std::string& text, const std::filesystem::path& root, std::vector<std::string>& out,
                     std::vector<std::string>& seen)
{
    static const std::regex include(R"(#include\s+\"([^\"]+\.h)\")");
    for (std::sregex_iterator m(text.begin(), text.end(), include), end; m != end; ++m) {
        const std::string name = (*m)[1].str();
        const std::filesystem::path path = root / name;
        if (std::find(seen.begin(), seen.end(), name) != seen.end() || !std::filesystem::exists(path))
            continue;
        seen.push_back(name);
        out.push_back(ReadText(path));
        IncludedHeaders(out.back(), root, out, seen);
    }
}

uint32_t U32At(const std::vector<uint8_t>& image, size_t at)
{
    uint32_t v = 0;
    if (at + 4 <= image.size())
        std::memcpy(&v, &image[at], 4);
    return v;
}

// A table chunk: a count, then the image offset of each record (0 for a
// gap), each record starting with the image offset of its name.
std::vector<std::optional<std::string>> ReadNames(const std::vector<uint8_t>& image, size_t chunk, size_t length)
{
    std::vector<std::optional<std::string>> names;
    const uint32_t count = U32At(image, chunk);
    if (4 + 4ull * count > length)
        return names;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = U32At(image, chunk + 4 + 4ull * i);
        const uint32_t text = record == 0 ? 0 : U32At(image, record);
        if (text == 0 || text >= image.size()) {
            names.emplace_back();
            continue;
        }
        const auto* begin = reinterpret_cast<const char*>(&image[text]);
        names.emplace_back(std::string(begin, strnlen(begin, image.size() - text)));
    }
    return names;
}

} // namespace

std::vector<DemoAssetUse> DemoCheck_ScanSource(std::string_view text, std::string_view file,
                                               const std::vector<std::string>& headerTexts)
{
    return SourceScan(text, file, headerTexts).Run();
}

std::vector<DemoAssetUse> DemoCheck_ScanTree(const std::filesystem::path& root, const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::filesystem::path& p = entry.path();
        // The module's asset lists define the names rather than use them.
        if (entry.is_regular_file() && (p.extension() == ".cpp" || p.extension() == ".h" ||
                                        p.filename() == "GameCode_Entries.def"))
            files.push_back(p);
    }
    std::sort(files.begin(), files.end());
    std::vector<DemoAssetUse> uses;
    for (const std::filesystem::path& p : files) {
        const std::string text = ReadText(p);
        std::vector<std::string> headers, seen;
        IncludedHeaders(text, root, headers, seen);
        const std::string name = std::filesystem::relative(p, root).string();
        for (DemoAssetUse& use : DemoCheck_ScanSource(text, name, headers))
            uses.push_back(std::move(use));
    }
    return uses;
}

bool DemoCheck_ReadTables(const std::vector<uint8_t>& image, DemoAssetTables& tables)
{
    if (image.size() < 8 || std::memcmp(image.data(), "FORM", 4) != 0)
        return false;
    for (size_t at = 8; at + 8 <= image.size();) {
        const uint32_t length = U32At(image, at + 4);
        if (at + 8 + length > image.size())
            return false;
        const std::string_view tag(reinterpret_cast<const char*>(&image[at]), 4);
        std::vector<std::optional<std::string>>* table = tag == "OBJT"   ? &tables.objects
                                                         : tag == "SPRT" ? &tables.sprites
                                                         : tag == "SOND" ? &tables.sounds
                                                         : tag == "ROOM" ? &tables.rooms
                                                                         : nullptr;
        if (table != nullptr)
            *table = ReadNames(image, at + 8, length);
        at += 8 + length;
    }
    return true;
}

std::vector<std::string> DemoCheck_Compare(const std::vector<DemoAssetUse>& uses, const DemoAssetTables& tables)
{
    std::vector<std::string> faults;
    for (const DemoAssetUse& use : uses) {
        const auto& table = use.kind == DemoAssetKind::Object   ? tables.objects
                            : use.kind == DemoAssetKind::Sprite ? tables.sprites
                            : use.kind == DemoAssetKind::Sound  ? tables.sounds
                                                                : tables.rooms;
        const std::string head = use.where + ": " + KindName(use.kind) + " ";
        if (use.index < 0 && !use.name.empty() && use.name != use.text) {
            faults.push_back(head + use.text + ": the name of another kind of asset");
        } else if (use.index < 0) {
            faults.push_back(head + use.name + ": not in the game's lists");
        } else if (static_cast<size_t>(use.index) >= table.size() || !table[static_cast<size_t>(use.index)]) {
            faults.push_back(head + std::to_string(use.index) + " (" + use.text + "): not in the data file");
        } else if (!use.name.empty() && *table[static_cast<size_t>(use.index)] != use.name) {
            faults.push_back(head + std::to_string(use.index) + " (" + use.text + "): the data file has " +
                             *table[static_cast<size_t>(use.index)] + " there");
        }
    }
    return faults;
}
