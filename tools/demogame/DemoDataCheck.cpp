#include "tools/demogame/DemoDataCheck.h"

#include "game/Module/GameAssets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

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
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        if (out[i] == '/' && next == '/') {
            while (i < out.size() && out[i] != '\n')
                out[i++] = ' ';
        } else if (out[i] == '/' && next == '*') {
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

// Word and space characters, as the C locale has them.
bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsSpaceChar(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsSpaceChar(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpaceChar(s.back()))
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

// The sounds and sprites the game's code names, by their enum's name.
struct NamedIndex
{
    std::string_view name;
    int32_t index;
};
constexpr NamedIndex kSoundNames[] = {
#define SOUND(name, index) {#name, index},
#include "game/Module/GameAssets_Sounds.def"
};
constexpr NamedIndex kSpriteNames[] = {
#define SPRITE(name, index) {#name, index},
#include "game/Module/GameAssets_Sprites.def"
};

template <size_t N>
int32_t IndexIn(const NamedIndex (&names)[N], std::string_view name)
{
    for (const NamedIndex& n : names)
        if (n.name == name)
            return n.index;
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

// A position in a text that reads a form piece by piece: each read takes
// what it names where it stands and says whether it was there. Runs of
// spaces, word characters and digits are taken whole: no form matches with
// a shorter one.
struct Reader
{
    std::string_view text;
    size_t at = 0;

    bool AtEnd() const { return at == text.size(); }
    bool Sees(char c) const { return at < text.size() && text[at] == c; }
    // No word character just before: a word can start here.
    bool AtWordStart() const { return at == 0 || !IsWordChar(text[at - 1]); }

    bool Char(char c)
    {
        if (!Sees(c))
            return false;
        ++at;
        return true;
    }

    bool Literal(std::string_view s)
    {
        if (text.substr(at, s.size()) != s)
            return false;
        at += s.size();
        return true;
    }

    // All the spaces here; true if there was one.
    bool Spaces() { return !Take(IsSpaceChar).empty(); }
    // Any spaces, then c.
    bool SpacesThen(char c)
    {
        Spaces();
        return Char(c);
    }
    // The word here, empty if none.
    std::string_view Word() { return Take(IsWordChar); }
    // A name with its scopes (std::int32_t, Rival::HitboxRow).
    std::string_view ScopedName()
    {
        return Take([](char c) { return IsWordChar(c) || c == ':'; });
    }

    // -12 or 3.5, empty where none stands (a point with no digits after it
    // is no part of the number).
    std::string_view Number()
    {
        const size_t from = at;
        Char('-');
        if (Take(IsDigit).empty()) {
            at = from;
            return {};
        }
        const size_t point = at;
        if (Char('.') && Take(IsDigit).empty())
            at = point;
        return text.substr(from, at - from);
    }

    // Everything up to the next c, which stays; false (taking nothing) if
    // no c follows.
    bool SkipTo(char c)
    {
        const size_t next = text.find(c, at);
        if (next == std::string_view::npos)
            return false;
        at = next;
        return true;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    template <class Is>
    std::string_view Take(Is is)
    {
        const size_t from = at;
        while (at < text.size() && is(text[at]))
            ++at;
        return text.substr(from, at - from);
    }
};

// Each match of a form in a text, left to right and not overlapping:
// read(at) gives the match that starts at at (with its end) or none.
// Matches start only where lead stands (an empty lead stands everywhere).
template <class Read, class Use>
void EachMatch(std::string_view text, std::string_view lead, Read read, Use use)
{
    for (size_t at = text.find(lead); at != std::string_view::npos;) {
        const auto match = read(Reader{text, at});
        if (match)
            use(*match);
        at = text.find(lead, match ? match->end : at + 1);
    }
}

// constexpr <type> <name> = <number>;
struct ConstantForm
{
    std::string_view name, value;
    size_t end;
};
std::optional<ConstantForm> ConstantAt(Reader r)
{
    if (!r.Literal("constexpr") || !r.Spaces() || r.ScopedName().empty() || !r.Spaces())
        return std::nullopt;
    const std::string_view name = r.Word();
    if (name.empty() || !r.SpacesThen('='))
        return std::nullopt;
    r.Spaces();
    const std::string_view value = r.Number();
    if (value.empty() || !r.SpacesThen(';'))
        return std::nullopt;
    return ConstantForm{name, value, r.at};
}

// struct <name> { <members> }; with no braces among the members.
struct StructForm
{
    std::string_view name, members;
    size_t end;
};
std::optional<StructForm> StructAt(Reader r)
{
    if (!r.AtWordStart() || !r.Literal("struct") || !r.Spaces())
        return std::nullopt;
    const std::string_view name = r.Word();
    if (name.empty() || !r.SpacesThen('{'))
        return std::nullopt;
    const size_t from = r.at;
    r.at = std::min(r.text.find_first_of("{}", from), r.text.size());
    const std::string_view members = r.text.substr(from, r.at - from);
    if (!r.Char('}') || !r.SpacesThen(';'))
        return std::nullopt;
    return StructForm{name, members, r.at};
}

// <name> [= <value>] up to a comma or the end of a member declaration:
// one declarator of a struct's members.
struct DeclaratorForm
{
    std::string_view name;
    size_t end;
};
std::optional<DeclaratorForm> DeclaratorAt(Reader r)
{
    const std::string_view name = r.Word();
    if (name.empty())
        return std::nullopt;
    // An initialiser runs to the next comma or the declaration's end.
    if (r.SpacesThen('=') && !r.SkipTo(','))
        r.at = r.text.size();
    r.Spaces();
    if (!r.Char(',') && !r.AtEnd())
        return std::nullopt;
    return DeclaratorForm{name, r.at};
}

// OBJ_<name>, ROOM_<name>, SND_<name> or SPR_<name>, a word of its own and
// not a macro's name (ROOM_CODE(...), the rows of the code list).
struct AssetNameForm
{
    DemoAssetKind kind;
    std::string_view name;
    size_t start, end;
};
std::optional<AssetNameForm> AssetNameAt(Reader r)
{
    const size_t start = r.at;
    if (!r.AtWordStart())
        return std::nullopt;
    DemoAssetKind kind;
    if (r.Literal("OBJ_"))
        kind = DemoAssetKind::Object;
    else if (r.Literal("ROOM_"))
        kind = DemoAssetKind::Room;
    else if (r.Literal("SND_"))
        kind = DemoAssetKind::Sound;
    else if (r.Literal("SPR_"))
        kind = DemoAssetKind::Sprite;
    else
        return std::nullopt;
    const std::string_view name = r.Word();
    if (name.empty())
        return std::nullopt;
    const size_t end = r.at;
    if (r.SpacesThen('('))
        return std::nullopt;
    return AssetNameForm{kind, name, start, end};
}

// The asset name that a whole value is.
std::optional<AssetNameForm> AssetNameIn(std::string_view value)
{
    const auto name = AssetNameAt(Reader{value});
    return name && name->end == value.size() ? name : std::nullopt;
}

bool IsNumber(std::string_view value)
{
    Reader r{value};
    return !r.Number().empty() && r.AtEnd();
}

bool IsIdentifier(std::string_view value)
{
    return !value.empty() && !(value.front() >= '0' && value.front() <= '9') &&
           Reader{value}.Word().size() == value.size();
}

// <builder>.Array( at the start of a value: the position of its bracket.
std::optional<size_t> ArrayOpenIn(std::string_view value)
{
    Reader r{value};
    if (r.Word().empty() || !r.Literal(".Array") || !r.SpacesThen('('))
        return std::nullopt;
    return r.at - 1;
}

// A call by slot, script or method (.Call(, .Script(, .CallMember() or of
// a direct entry (<name>_Direct().
struct CallForm
{
    std::string_view via; // Call, Script or CallMember, or the direct entry
    bool direct;
    size_t open, end;
};
std::optional<CallForm> CallAt(Reader r)
{
    const bool direct = !r.Char('.');
    if (direct && !r.AtWordStart())
        return std::nullopt;
    const std::string_view via = r.Word();
    if (direct ? via.size() <= std::string_view("_Direct").size() || !via.ends_with("_Direct")
               : via != "Call" && via != "Script" && via != "CallMember")
        return std::nullopt;
    if (!r.SpacesThen('('))
        return std::nullopt;
    return CallForm{via, direct, r.at - 1, r.at};
}

// [g_var_<name>] = (an assignment, not a comparison) or {g_var_<name>,
// (a struct literal's field): the variable's name and where its value
// starts.
struct VariableForm
{
    std::string_view name;
    size_t start, end;
};
std::optional<VariableForm> VariableAt(Reader& r, char open, char after)
{
    const size_t start = r.at;
    if (!r.Char(open))
        return std::nullopt;
    r.Spaces();
    if (!r.Literal("g_var_"))
        return std::nullopt;
    const std::string_view name = r.Word();
    if (name.empty() || !r.SpacesThen(after))
        return std::nullopt;
    return VariableForm{name, start, r.at};
}

std::optional<VariableForm> VariableAssignmentAt(Reader r)
{
    auto variable = VariableAt(r, '[', ']');
    if (!variable || !r.SpacesThen('=') || r.Sees('='))
        return std::nullopt;
    variable->end = r.at;
    return variable;
}

std::optional<VariableForm> VariableFieldAt(Reader r)
{
    return VariableAt(r, '{', ',');
}

// An initialiser of a struct's rows, with the position of the brace that
// opens them: <struct> <name>[...] = {rows}, <struct> <name> = {row} (or
// <name>{row}), or a function returning one, <struct> <name>(...) {
// return {row}. In the first two the struct's name may also end a longer
// word (and so stand after its scope, Rival::HitboxRow); a function's
// must stand alone.
struct TableForm
{
    size_t open;
    bool rows;
    size_t end;
};

std::optional<TableForm> VariableTableAfterStructName(Reader r)
{
    if (!r.Spaces() || r.Word().empty())
        return std::nullopt;
    r.Spaces();
    const bool rows = r.Sees('[');
    if (rows && !(r.SkipTo(']') && r.Char(']')))
        return std::nullopt;
    r.SpacesThen('=');
    if (!r.SpacesThen('{'))
        return std::nullopt;
    return TableForm{r.at - 1, rows, r.at};
}

std::optional<TableForm> ReturnedRowAfterStructName(Reader r)
{
    if (!r.Spaces() || r.Word().empty() || !r.SpacesThen('(') || !r.SkipTo(')'))
        return std::nullopt;
    r.Char(')');
    if (!r.SpacesThen('{'))
        return std::nullopt;
    r.Spaces();
    if (!r.Literal("return") || !r.SpacesThen('{'))
        return std::nullopt;
    return TableForm{r.at - 1, false, r.at};
}

std::optional<TableForm> TableAt(Reader r, std::string_view structName)
{
    const bool wordStart = r.AtWordStart();
    if (!r.Literal(structName))
        return std::nullopt;
    if (const auto table = VariableTableAfterStructName(r))
        return table;
    return wordStart ? ReturnedRowAfterStructName(r) : std::nullopt;
}

// EVENT(, METHOD(, STRUCT( or ROOM_CODE(: a row of the code list; the
// one-statement rows (EVENT_CALL(, EVENT_INHERITED(, EVENT_EMPTY(,
// METHOD_CALL(, ROOM_CODE_CALL() name theirs in the same places.
struct CodeRowForm
{
    std::string_view kind;
    size_t start, open, end;
};
std::optional<CodeRowForm> CodeRowAt(Reader r)
{
    const size_t start = r.at;
    if (!r.AtWordStart())
        return std::nullopt;
    std::string_view kind = r.Word();
    for (const std::string_view suffix : {"_CALL", "_INHERITED", "_EMPTY"})
        if (kind.ends_with(suffix))
            kind.remove_suffix(suffix.size());
    if ((kind != "EVENT" && kind != "METHOD" && kind != "STRUCT" && kind != "ROOM_CODE") || !r.SpacesThen('('))
        return std::nullopt;
    return CodeRowForm{kind, start, r.at - 1, r.at};
}

// #include "<path>.h"
struct IncludeForm
{
    std::string_view path;
    size_t end;
};
std::optional<IncludeForm> IncludeAt(Reader r)
{
    if (!r.Literal("#include") || !r.Spaces() || !r.Char('"'))
        return std::nullopt;
    const size_t from = r.at;
    if (!r.SkipTo('"'))
        return std::nullopt;
    const std::string_view path = r.text.substr(from, r.at - from);
    if (path.size() <= 2 || !path.ends_with(".h"))
        return std::nullopt;
    return IncludeForm{path, r.at + 1};
}

// The names a struct body declares: each declarator's last word before
// any initialiser.
std::vector<std::string> Fields(std::string_view body)
{
    std::vector<std::string> fields;
    for (size_t from = 0; from < body.size();) {
        const size_t to = std::min(body.find(';', from), body.size());
        EachMatch(body.substr(from, to - from), "", DeclaratorAt,
                  [&](const DeclaratorForm& d) { fields.emplace_back(d.name); });
        from = to + 1;
    }
    return fields;
}

// What a text declares: its named number constants and its structs with
// fields that hold indices, each the first of its name.
struct Declarations
{
    std::map<std::string, double, std::less<>> constants;
    std::map<std::string, std::vector<std::string>> structs;

    // Those of a text read later: the names this one lacks.
    void Add(const Declarations& more)
    {
        constants.insert(more.constants.begin(), more.constants.end());
        structs.insert(more.structs.begin(), more.structs.end());
    }
};

Declarations DeclarationsIn(std::string_view cleanText)
{
    Declarations d;
    EachMatch(cleanText, "constexpr", ConstantAt, [&](const ConstantForm& c) {
        d.constants.emplace(std::string(c.name), std::stod(std::string(c.value)));
    });
    EachMatch(cleanText, "struct", StructAt, [&](const StructForm& s) {
        std::vector<std::string> fields = Fields(s.members);
        if (std::any_of(fields.begin(), fields.end(), [](const std::string& f) {
                return KindOf(std::begin(kFields), std::end(kFields), f).has_value();
            }))
            d.structs.emplace(std::string(s.name), std::move(fields));
    });
    return d;
}

// The offset of each line's first character.
std::vector<size_t> LineStarts(std::string_view text)
{
    std::vector<size_t> starts = {0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            starts.push_back(i + 1);
    return starts;
}

class SourceScan
{
public:
    // Constants and structs are looked up in the text, then in each header
    // in turn.
    SourceScan(std::string_view text, std::string_view file, const std::vector<const Declarations*>& headers)
        : m_text(Clean(text)), m_file(file), m_lineStarts(LineStarts(m_text)), m_declarations(DeclarationsIn(m_text))
    {
        for (const Declarations* h : headers)
            m_declarations.Add(*h);
    }

    std::vector<DemoAssetUse> Run()
    {
        // The code list's one-statement rows hold code as well.
        if (m_file.ends_with(".def"))
            ScanCodeRows();
        ScanCode();
        return std::move(m_uses);
    }

private:
    void ScanCode()
    {
        ScanNames();
        ScanCalls();
        ScanVariables();
        ScanTables();
    }

    std::string Where(size_t at) const
    {
        const auto line = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), at) - m_lineStarts.begin();
        return std::string(m_file) + ":" + std::to_string(line);
    }

    void AddNamed(DemoAssetKind kind, std::string_view name, size_t at)
    {
        const int32_t index = kind == DemoAssetKind::Room     ? IndexIn(g_GameRooms, GAME_ROOM_COUNT, name)
                              : kind == DemoAssetKind::Sound  ? IndexIn(kSoundNames, name)
                              : kind == DemoAssetKind::Sprite ? IndexIn(kSpriteNames, name)
                                                              : IndexIn(ObjectNames(), GAME_OBJECT_COUNT, name);
        // The data file names its sounds and sprites by number (snd_<i>,
        // spr_<i>): a listed one need only be there.
        const bool byNumber = index >= 0 && (kind == DemoAssetKind::Sound || kind == DemoAssetKind::Sprite);
        m_uses.push_back({kind, index, byNumber ? std::string() : std::string(name), std::string(name), Where(at)});
    }

    // Every OBJ_, ROOM_, SND_ and SPR_ name names its asset, wherever it stands
    // but in a preprocessor line (#ifndef ROOM_CODE).
    void ScanNames()
    {
        EachMatch(m_text, "", AssetNameAt, [&](const AssetNameForm& n) {
            if (n.name != "none" && !InDirective(n.start))
                AddNamed(n.kind, n.name, n.start);
        });
    }

    bool InDirective(size_t at) const
    {
        const size_t lineStart = m_text.rfind('\n', at) + 1;
        return Trim(std::string_view(m_text).substr(lineStart)).starts_with("#");
    }

    // A value where the code expects an asset of kind: a number, a named
    // constant, an array of them, or an OBJ_/ROOM_/SND_/SPR_ name (already counted,
    // but of the wrong kind here). Other expressions are computed at run
    // time and left alone.
    void AddValue(DemoAssetKind kind, std::string_view value, size_t at)
    {
        const std::string v(value);
        std::optional<double> n;
        if (IsNumber(v)) {
            n = std::stod(v);
        } else if (const auto named = AssetNameIn(v)) {
            if (named->kind != kind)
                m_uses.push_back({kind, -1, std::string(named->name), v, Where(at)});
        } else if (IsIdentifier(v)) {
            if (const auto c = m_declarations.constants.find(v); c != m_declarations.constants.end())
                n = c->second;
        } else if (const auto open = ArrayOpenIn(v)) {
            if (MatchClose(value, *open) == value.size() - 1)
                for (const Part& p : SplitTopLevel(value, *open, value.size() - 1))
                    AddValue(kind, p.text, at + p.at);
        }
        // Negative numbers are the code's "none" (no sound, no one).
        if (n && *n >= 0 && *n == std::floor(*n))
            m_uses.push_back({kind, static_cast<int32_t>(*n), "", v, Where(at)});
    }

    void ScanCalls()
    {
        EachMatch(m_text, "", CallAt, [&](const CallForm& call) { AddCall(call); });
    }

    void AddCall(const CallForm& call)
    {
        const size_t close = MatchClose(m_text, call.open);
        if (close == std::string::npos)
            return;
        std::vector<Part> args = SplitTopLevel(m_text, call.open, close);
        std::string_view callee = call.via;
        if (!call.direct) {
            // A method call names its method second, after the instance.
            const size_t skip = call.via == "CallMember" ? 1 : 0;
            if (args.size() <= skip)
                return;
            callee = args[skip].text;
            args.erase(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(skip + 1));
        }
        for (const ArgumentKind& k : kArguments)
            if (k.callee == callee && static_cast<size_t>(k.position) < args.size())
                AddValue(k.kind, args[static_cast<size_t>(k.position)].text, args[static_cast<size_t>(k.position)].at);
    }

    // [g_var_<name>] = value; and {g_var_<name>, value} in a struct literal.
    void ScanVariables()
    {
        EachMatch(m_text, "[", VariableAssignmentAt, [&](const VariableForm& v) {
            if (const auto kind = KindOf(std::begin(kVariables), std::end(kVariables), v.name)) {
                const size_t to = StatementEnd(v.end);
                AddValue(*kind, Trim(std::string_view(m_text).substr(v.end, to - v.end)), v.end);
            }
        });
        EachMatch(m_text, "{", VariableFieldAt, [&](const VariableForm& v) {
            if (const auto kind = KindOf(std::begin(kVariables), std::end(kVariables), v.name)) {
                const size_t close = MatchClose(m_text, v.start);
                const std::vector<Part> parts = close == std::string::npos ? std::vector<Part>{}
                                                                            : SplitTopLevel(m_text, v.start, close);
                if (parts.size() == 2)
                    AddValue(*kind, parts[1].text, parts[1].at);
            }
        });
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
        for (const auto& entry : m_declarations.structs) {
            const std::string& name = entry.first;
            const std::vector<std::string>& fields = entry.second;
            EachMatch(
                m_text, name, [&](Reader r) { return TableAt(r, name); },
                [&](const TableForm& table) { AddTable(fields, table); });
        }
    }

    void AddTable(const std::vector<std::string>& fields, const TableForm& table)
    {
        const size_t close = MatchClose(m_text, table.open);
        if (close == std::string::npos)
            return;
        if (!table.rows) {
            AddRow(fields, table.open);
            return;
        }
        for (const Part& row : SplitTopLevel(m_text, table.open, close))
            if (!row.text.empty() && row.text.front() == '{')
                AddRow(fields, static_cast<size_t>(row.text.data() - m_text.data()));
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
        EachMatch(m_text, "", CodeRowAt, [&](const CodeRowForm& row) { AddCodeRow(row); });
    }

    void AddCodeRow(const CodeRowForm& row)
    {
        // The list's own macro definitions name no asset.
        if (InDirective(row.start))
            return;
        const size_t close = MatchClose(m_text, row.open);
        if (close == std::string::npos)
            return;
        const std::vector<Part> args = SplitTopLevel(m_text, row.open, close);
        if (row.kind == "ROOM_CODE" && !args.empty())
            AddNamed(DemoAssetKind::Room, args[0].text, args[0].at);
        if (row.kind == "EVENT" && args.size() >= 3) {
            AddNamed(DemoAssetKind::Object, args[0].text, args[0].at);
            if (args[1].text == "Collision")
                AddNamed(DemoAssetKind::Object, args[2].text, args[2].at);
        }
        if ((row.kind == "METHOD" || row.kind == "STRUCT") && args.size() >= 4)
            AddNamed(DemoAssetKind::Object, args[1].text, args[1].at);
    }

    std::string m_text;
    std::string_view m_file;
    std::vector<size_t> m_lineStarts;
    Declarations m_declarations;
    std::vector<DemoAssetUse> m_uses;
};

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// The headers a text includes (commented-out ones too), in order.
std::vector<std::string> IncludesIn(std::string_view text)
{
    std::vector<std::string> names;
    EachMatch(text, "#include", IncludeAt, [&](const IncludeForm& include) { names.emplace_back(include.path); });
    return names;
}

// The headers of a tree, each read once however many files include it.
class HeaderCache
{
public:
    struct Header
    {
        Declarations declarations;
        std::vector<std::string> includes;
    };

    explicit HeaderCache(const std::filesystem::path& root) : m_root(root) {}

    // The header of that name from the root, none where the tree lacks it.
    const Header* Find(const std::string& name)
    {
        auto [at, added] = m_headers.try_emplace(name);
        if (added && std::filesystem::exists(m_root / name)) {
            const std::string text = ReadText(m_root / name);
            at->second = Header{DeclarationsIn(Clean(text)), IncludesIn(text)};
        }
        return at->second ? &*at->second : nullptr;
    }

private:
    std::filesystem::path m_root;
    std::map<std::string, std::optional<Header>> m_headers;
};

// The declarations of the headers of the tree that a file includes, and of
// those they include, each once, in the order they are met.
void AddIncluded(const std::vector<std::string>& includes, HeaderCache& headers,
                 std::vector<const Declarations*>& out, std::vector<std::string>& seen)
{
    for (const std::string& name : includes) {
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            continue;
        const HeaderCache::Header* header = headers.Find(name);
        if (header == nullptr)
            continue;
        seen.push_back(name);
        out.push_back(&header->declarations);
        AddIncluded(header->includes, headers, out, seen);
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
    std::vector<Declarations> headers;
    for (const std::string& h : headerTexts)
        headers.push_back(DeclarationsIn(Clean(h)));
    std::vector<const Declarations*> lookup;
    for (const Declarations& h : headers)
        lookup.push_back(&h);
    return SourceScan(text, file, lookup).Run();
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
    HeaderCache headers(root);
    for (const std::filesystem::path& p : files) {
        const std::string text = ReadText(p);
        std::vector<const Declarations*> included;
        std::vector<std::string> seen;
        AddIncluded(IncludesIn(text), headers, included, seen);
        const std::string name = std::filesystem::relative(p, root).string();
        for (DemoAssetUse& use : SourceScan(text, name, included).Run())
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
