/*
 * Splits a text into words and acts on those that name an option. ParseCommandLine resets the
 * per-turn flags, then a TokenReader takes word after word; a word found in kOptions runs its
 * handler, which may pull its values from the same reader. Handlers write straight to the global
 * settings, so where two assign the same field the later one wins. Words read through
 * CommandLine_NextToken are also recorded in g_CommandLineWords, option values included.
 * CommandLine_FromArguments goes the other way and builds text for this scanner.
 */
#include "runner/startup/CommandLine.h"

#include "base/console/Console.h"
#include "base/options/CommandLine_Words.h"
#include "base/options/RunnerSettings.h"
#include "world/physics/PhysicsAssert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kAudioDebugFlag = 0x10;
constexpr int32_t kDebugModeFlags = 2;

// Bytes above 127 belong to words, so unquoted UTF-8 paths stay whole.
bool IsSeparator(char c)
{
    // Plain char may be signed, so without the cast a byte such as 0xC3 would be negative and pass
    // the test against 32. Zero is excluded because it ends the text: the skipping loop in
    // ScanToken would otherwise run past it.
    const auto byte = static_cast<unsigned char>(c);
    return byte != 0 && byte <= 32;
}

// Moves pos past the next word, which it copies without its quotes; false
// when only separators are left.
bool ScanToken(const char* text, size_t& pos, std::string& token)
{
    token.clear();
    while (IsSeparator(text[pos]))
        ++pos;
    if (text[pos] == '\0')
        return false;
    bool quoted = false;
    for (; text[pos] != '\0'; ++pos) {
        const char c = text[pos];
        // Quotes may open and close inside a word: a"b c"d gives ab cd. A bare pair "" gives an
        // empty word that still counts as found, and a quote left open runs to the end of the
        // text.
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && IsSeparator(c))
            break;
        token.push_back(c);
    }
    return true;
}

struct OptionEntry;
// Declared ahead because of a circle: the reader looks options up, the table behind the lookup
// names the handlers, and the handlers take the reader.
const OptionEntry* FindOption(const std::string& word);

// Walks the text word by word for the option handlers.
struct TokenReader
{
    const char* text;
    size_t pos;
    // Holds the last word read. Next, Value and OptionalValue return references to it, so a
    // returned word changes with the following read.
    std::string token;
    const char* option = nullptr; // the option whose handler is running

    bool AtEnd() const { return text[pos] == '\0'; }
    const std::string& Next()
    {
        pos = CommandLine_NextToken(text, pos, token);
        return token;
    }
    // The running option's value: the next word, empty (with a warning) when
    // the text has ended or the next word is an option.
    const std::string& Value()
    {
        // Only names in kOptions are refused here, so a negative number is a valid value:
        // -sleepmargin -1 passes -1 on.
        if (!NextIsValue()) {
            std::fprintf(stderr, "Option %s needs a value\n", option);
            token.clear();
            return token;
        }
        return Next();
    }
    // A value that may be left out: empty when it is.
    const std::string& OptionalValue()
    {
        if (NextIsValue())
            return Next();
        token.clear();
        return token;
    }
    // A value left out before another option would take that option's name
    // and lose the option.
    bool NextIsValue() const
    {
        // Looks ahead from a copy of the position and through ScanToken, so the reader does not
        // move and the word is not recorded in g_CommandLineWords before it is really read.
        size_t at = pos;
        std::string next;
        return ScanToken(text, at, next) && FindOption(next) == nullptr;
    }
};

int32_t ToInt(const std::string& text)
{
    // Text that does not start with a number gives 0, and so does an empty value; digits followed
    // by other text count up to that text, so 12ab gives 12.
    return static_cast<int32_t>(std::atoi(text.c_str()));
}

void OnDebug(TokenReader&)
{
    // Order decides: "-debug -game a.win" turns debug mode on, while "-game a.win -debug" only
    // prints the notice.
    if (!g_RunnerSettings.gameFile.empty()) {
        std::fprintf(stderr, "Option -debug is ignored once the game file is known: give it before -game\n");
        return;
    }
    g_fDebugMode = 1;
    g_DebugFlags = kDebugModeFlags;
    Physics_SetAssertHandler();
}

void OnTrace(TokenReader&) { g_fTrace = 1; }
void OnVmTrace(TokenReader&) { g_RunnerSettings.vmTrace = 1; }
void OnExt(TokenReader&) { g_RunnerSettings.extensionTrace = 1; }

void OnNoErrors(TokenReader&)
{
    g_fShowErrors = 0;
    g_RunnerSettings.noErrors = 1;
}

void OnOldExec(TokenReader&) { g_RunnerSettings.executionMode = 0; }
void OnNoAudio(TokenReader&) { g_RunnerSettings.noAudio = 1; }
void OnInAWindow(TokenReader&) { g_fInAWindow = 1; }

void OnMinidump(TokenReader&)
{
    g_RunnerSettings.minidumpEnabled = 1;
    g_RunnerSettings.minidumpFullMemory = 0;
}

void OnFullMinidump(TokenReader&)
{
    g_RunnerSettings.minidumpEnabled = 1;
    g_RunnerSettings.minidumpFullMemory = 1;
}

void OnOutputDebugString(TokenReader&) { g_ConsoleSettings.outputDebugString = true; }
void OnMinidumpDir(TokenReader& r) { g_RunnerSettings.minidumpDir = r.Value(); }
void OnGame(TokenReader& r) { g_RunnerSettings.gameFile = r.Value(); }
void OnExit(TokenReader& r) { g_RunnerSettings.exitTarget = r.Value(); }
void OnDir(TokenReader& r) { g_RunnerSettings.dir = r.Value(); }
void OnZqDebugPath(TokenReader& r) { g_RunnerSettings.zqDebugPath = r.Value(); }

void OnRecord(TokenReader& r)
{
    // The file name goes into the field that -playback uses too. With both options given, both
    // flags are set and the later name stays.
    g_RunnerSettings.record = 1;
    g_RunnerSettings.inputRecordFile = r.Value();
}

void OnSteam(TokenReader&) { g_fStorePlatform = 1; }
void OnSoftware(TokenReader&) { g_RunnerSettings.software = 1; }

void OnIntel(TokenReader&)
{
    g_RunnerSettings.intel = 1;
    g_RunnerSettings.intelSecond = 1;
}

void OnAudioDebug(TokenReader&) { g_DebugFlags |= kAudioDebugFlag; }
void OnNetworkDebug(TokenReader&) { g_RunnerSettings.networkDebug = 1; }
void OnVanillaGfx(TokenReader&) { g_RunnerSettings.vanillaGfx = 1; }

void OnPlayback(TokenReader& r)
{
    g_RunnerSettings.playback = 1;
    g_RunnerSettings.inputRecordFile = r.Value();
}

void OnOutput(TokenReader& r) { g_ConsoleSettings.outputFile = r.Value(); }

void OnDebugOutput(TokenReader& r)
{
    g_ConsoleSettings.debugOutputFile = r.Value();
    Console_EnableDebugOutput();
}

void OnHeadless(TokenReader&)
{
    // Also selects the small crash dump, so a -fullminidump given earlier is overridden and one
    // given later takes effect.
    g_RunnerSettings.headless = 1;
    g_RunnerSettings.minidumpEnabled = 1;
    g_RunnerSettings.minidumpFullMemory = 0;
    g_RunnerSettings.gcEnabled = 0;
}

void OnProfileDump(TokenReader& r)
{
    // The name must be copied into the settings before the interval is read, because both come
    // back through the reader's one token.
    g_RunnerSettings.profileDumpFile = r.Value();
    // The interval may be left out: 0 writes the dump at shutdown only.
    g_RunnerSettings.profileDumpInterval = ToInt(r.OptionalValue());
}

void OnSleepMargin(TokenReader& r)
{
    g_SleepMargin = ToInt(r.Value());
    g_fSleepMarginFromCommandLine = 1;
}

void OnMultiVb(TokenReader&)
{
    g_RunnerSettings.singleVertexBuffer = 0;
    g_RunnerSettings.vertexBufferMethodFromCommandLine = 1;
}

void OnNoVb(TokenReader&)
{
    g_RunnerSettings.noVertexBuffers = 1;
    g_RunnerSettings.vertexBufferMethodFromCommandLine = 1;
}

void OnCompressTextures(TokenReader&) { g_RunnerSettings.compressTextures = 1; }

void OnManualVSync(TokenReader&)
{
    g_RunnerSettings.manualVSync = 1;
    g_RunnerSettings.manualVSyncFromCommandLine = 1;
}

void OnNoDirectInput(TokenReader&) { g_RunnerSettings.noDirectInput = 1; }
void OnRunTest(TokenReader&) { g_RunnerSettings.runTest = 1; }
void OnWallpaper(TokenReader&) { g_RunnerSettings.wallpaper = 1; }
// A word that is no port would serve the debugger on a port the user did
// not ask for: it is refused and no debugger is served.
void OnDebugger(TokenReader& r)
{
    const std::string& value = r.Value();
    char* end = nullptr;
    const long port = std::strtol(value.c_str(), &end, 10);
    // An empty value needs its own test: strtol finds no digits, returns 0 and leaves end on the
    // terminator, which would look like port 0. The test on end refuses words such as 80x, and
    // numbers too large for a long come back clamped and fail the range test.
    if (value.empty() || *end != '\0' || port < 0 || port > 65535) {
        std::fprintf(stderr,
                     "Option -debugger takes a port from 0 to 65535 (0 picks a free one), not \"%s\": no "
                     "debugger is served\n",
                     value.c_str());
        g_RunnerSettings.debuggerPort = -1;
        return;
    }
    g_RunnerSettings.debuggerPort = static_cast<int32_t>(port);
}
void OnDebugAnnounce(TokenReader& r) { g_RunnerSettings.debuggerAnnounce = ToInt(r.Value()); }

void OnMonitor(TokenReader& r)
{
    const std::string& value = r.Value();
    if (value == "span") {
        g_RunnerSettings.monitorMode = MONITOR_SPAN;
    } else if (value == "main") {
        g_RunnerSettings.monitorMode = MONITOR_MAIN;
    } else {
        // Any other word counts as an index, so a missing or non-numeric value selects index 0.
        g_RunnerSettings.monitorMode = MONITOR_INDEX;
        g_RunnerSettings.monitorIndex = ToInt(value);
    }
}

struct OptionEntry
{
    const char* name;
    void (*apply)(TokenReader& reader);
};

// Compared in this order; the first exact match acts.
constexpr OptionEntry kOptions[] = {
    {"-debug", OnDebug},
    {"-trace", OnTrace},
    {"-vmtrace", OnVmTrace},
    {"-ext", OnExt},
    {"-noerrors", OnNoErrors},
    {"-oldexec", OnOldExec},
    {"-noaudio", OnNoAudio},
    {"-inawindow", OnInAWindow},
    {"-minidump", OnMinidump},
    {"-fullminidump", OnFullMinidump},
    {"-outputdebugstring", OnOutputDebugString},
    {"-minidumpdir", OnMinidumpDir},
    {"-game", OnGame},
    {"-exit", OnExit},
    {"-dir", OnDir},
    {"-zqdebugpath", OnZqDebugPath},
    {"-record", OnRecord},
    {"-steam", OnSteam},
    {"-software", OnSoftware},
    {"-intel", OnIntel},
    {"-audiodebug", OnAudioDebug},
    {"-networkdebug", OnNetworkDebug},
    {"-vanillaGFX", OnVanillaGfx},
    {"-playback", OnPlayback},
    {"-output", OnOutput},
    {"-debugoutput", OnDebugOutput},
    {"-headless", OnHeadless},
    {"-profiledump", OnProfileDump},
    {"-sleepmargin", OnSleepMargin},
    {"-multivb", OnMultiVb},
    {"-novb", OnNoVb},
    {"-compresstextures", OnCompressTextures},
    {"-manualvsync", OnManualVSync},
    {"-nodirectinput", OnNoDirectInput},
    {"-runTest", OnRunTest},
    {"-wallpaper", OnWallpaper},
    {"-debugger", OnDebugger},
    {"-debugannounce", OnDebugAnnounce},
    {"-monitor", OnMonitor},
};

// The match is exact and case-sensitive: -vanillaGFX is found, -vanillagfx is not and ends as an
// unknown option.
const OptionEntry* FindOption(const std::string& word)
{
    for (const OptionEntry& option : kOptions) {
        if (word == option.name)
            return &option;
    }
    return nullptr;
}

bool LooksLikeAnOption(const std::string& word)
{
    // A lone dash does not count as an option and passes without a message.
    return word.size() > 1 && word[0] == '-';
}

void ResetTurnFlags()
{
    // Bytecode settings aside, fields not listed here, such as headless or gameFile, carry over
    // from one parse to the next.
    g_RunnerSettings.executionMode = 1;
    g_DebugFlags = 0;
    g_fDebugMode = 0;
    g_RunnerSettings.extensionTrace = 0;
    g_RunnerSettings.record = 0;
    g_RunnerSettings.playback = 0;
    g_RunnerSettings.noAudio = 0;
    g_fInAWindow = 0;
}

bool NeedsQuotes(const char* argument)
{
    // Without quotes an empty argument would leave only separators in the text, and the scanner
    // would skip it.
    if (argument[0] == '\0')
        return true;
    for (const char* p = argument; *p != '\0'; ++p) {
        if (IsSeparator(*p))
            return true;
    }
    return false;
}

} // namespace

size_t CommandLine_NextToken(const char* text, size_t pos, std::string& token)
{
    // With only separators left, pos still moves to the end of the text, which is what ends the
    // loop in ParseCommandLine.
    if (ScanToken(text, pos, token))
        g_CommandLineWords.words.push_back(token);
    return pos;
}

void ParseCommandLine(const char* text)
{
    ResetTurnFlags();
    if (text == nullptr || text[0] == '\0')
        return;
    // Comes after the early return, so a null or empty text keeps the words of the previous parse.
    g_CommandLineWords.words.clear();

    TokenReader reader{text, 0, {}};
    while (!reader.AtEnd()) {
        // Copied, since a handler that reads a value overwrites the reader's token. Trailing
        // separators give an empty word here, which matches no option and prints nothing.
        const std::string word = reader.Next();
        const OptionEntry* option = FindOption(word);
        if (option != nullptr) {
            reader.option = option->name;
            option->apply(reader);
        } else if (LooksLikeAnOption(word)) {
            // Still ignored, but a mistyped option must not pass unnoticed.
            std::fprintf(stderr, "Unknown option %s (ignored)\n", word.c_str());
        }
    }
}

std::string CommandLine_FromArguments(int argc, const char* const* argv)
{
    std::string text;
    for (int i = 0; i < argc; ++i) {
        if (i > 0)
            text.push_back(' ');
        // The arguments run, "a b" and an empty one become the text run "a b" "", which splits
        // into the same three words. The program name argv[0] is included as the first word.
        const bool quote = NeedsQuotes(argv[i]);
        if (quote)
            text.push_back('"');
        for (const char* p = argv[i]; *p != '\0'; ++p) {
            if (*p != '"')
                text.push_back(*p);
        }
        if (quote)
            text.push_back('"');
    }
    return text;
}
