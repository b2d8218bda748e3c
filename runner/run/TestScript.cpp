/*
 * Turns script text into calls on a running TestGame: TestScript_Run cuts the text into lines,
 * SplitWords cuts a line into words, and ScriptRun::Command picks the handler by the first word. A
 * handler checks its arguments, drives the game and appends what it prints to the caller's output.
 * Failures travel as strings in which empty means success, and the first one that is not empty
 * ends the run. ScriptRun lives for one script and carries a single piece of state between lines,
 * the flag that the game has ended.
 */
#include "runner/run/TestScript.h"

#include "base/test/TestHooks.h"
#include "runner/run/TestGame.h"
#include "runner/run/TestInput.h"
#include "runtime/code/ZqTSLException.h"

#include <charconv>
#include <cstdlib>
#include <vector>

namespace {

// One word of a line with its quotes taken off. The quoted flag is what lets Set tell "5", a text,
// from 5, a number.
struct Word
{
    std::string text;
    bool quoted = false;
};

// The words of a line up to its comment; a word in double quotes may hold
// spaces and "#". False when a quote is not closed.
bool SplitWords(std::string_view line, std::vector<Word>& words)
{
    // A quote opens a quoted word only where a word begins; inside a bare word it is an ordinary
    // character, so a"b stays one word of three characters.
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos)
                return false;
            // The closing quote ends the word even when no space follows, so "a"b gives the two
            // words a and b. There is no escape for a quote within quotes, and "" gives an empty
            // word.
            words.push_back({std::string(line.substr(i + 1, end - i - 1)), true});
            i = end + 1;
        } else {
            // A bare word also ends at "#", so step#note is the command step followed by a
            // comment.
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#')
                ++end;
            words.push_back({std::string(line.substr(i, end - i)), false});
            i = end;
        }
    }
    return true;
}

// The whole text has to be the number: from_chars reads 12 out of "12x" but stops before the end,
// which is refused, as are empty text, a leading "+" and values outside int32_t. The value may
// have been written even when the result is false, so callers must test the result first.
bool WholeNumber(const std::string& text, int32_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Takes what strtod takes, exponents included, as long as it uses up the whole text. The test for
// empty text is needed because strtod then stops at the start, which is also the end, and would
// pass as 0.
bool RealNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

// "name" or "name[index]".
struct VariableName
{
    std::string name;
    // Stays -1 for a plain name; ParseVariable refuses negative indexes, so -1 cannot be mistaken
    // for an element.
    int32_t index = -1;
};

bool ParseVariable(const std::string& text, VariableName& variable)
{
    const size_t open = text.find('[');
    if (open == std::string::npos) {
        variable = {text, -1};
        return !text.empty();
    }
    // With a bracket found the text is not empty, so back() is valid. A bracket in first place
    // would leave no name.
    if (open == 0 || text.back() != ']')
        return false;
    variable.name = text.substr(0, open);
    // For "hp[12]" open is 2 and the size 6, so 2 characters from position 3 are taken: "12".
    // "hp[]" and "a[1][2]" fail here because "" and "1][2" are not whole numbers.
    return WholeNumber(text.substr(open + 1, text.size() - open - 2), variable.index) && variable.index >= 0;
}

// Runs the lines of one script; each command returns its failure, empty
// when it was carried out.
class ScriptRun
{
public:
    // Only references are kept, so the game and the output string must outlive the run.
    ScriptRun(TestGame& game, std::string& output) : m_game(game), m_output(output) {}

    // The game ended during a step: the rest of the script has nothing to
    // act on.
    bool Ended() const { return m_ended; }

    // Needs at least one word, since the first is read without a check; TestScript_Run skips lines
    // that have none.
    std::string Command(const std::vector<Word>& words)
    {
        const std::string& name = words[0].text;
        // The handlers get the words after the command, so args[0] is the first argument in each
        // of them.
        const std::vector<Word> args(words.begin() + 1, words.end());
        if (name == "step")
            return Step(args);
        if (name == "press" || name == "release")
            return Input(args, name == "press");
        if (name == "stick")
            return Stick(args);
        if (name == "room")
            return Room(args);
        if (name == "find")
            return Find(args);
        if (name == "create")
            return Create(args);
        if (name == "get")
            return Get(args);
        if (name == "set")
            return Set(args);
        if (name == "sounds")
            return Records(args, "sound", m_game.SoundPlays());
        if (name == "rooms")
            return Records(args, "room", m_game.RoomsEntered());
        if (name == "png")
            return Picture(args);
        return "unknown command \"" + name + "\"";
    }

private:
    std::string Step(const std::vector<Word>& args)
    {
        int32_t frames = 1;
        // Without an argument frames keeps its 1. "step 0" is accepted and passes 0 on to the
        // game.
        if (args.size() > 1 || (args.size() == 1 && (!WholeNumber(args[0].text, frames) || frames < 0)))
            return "step takes a number of frames";
        // The end of the game is no failure: it is printed as "ended FRAME" and the flag stops the
        // loop in TestScript_Run, which then returns true.
        if (!m_game.Step(frames)) {
            m_output += "ended " + std::to_string(m_game.Frame()) + "\n";
            m_ended = true;
        }
        return {};
    }

    // The virtual controller a word names, or the failure.
    static std::string Pad(const Word& word, int32_t& pad)
    {
        // The pad number comes back through the reference and is meant for use only when the
        // returned string is empty.
        if (!WholeNumber(word.text, pad) || pad < 0 || pad >= kTestInputPads)
            return "no virtual controller \"" + word.text + "\" (0-3)";
        return {};
    }

    std::string Input(const std::vector<Word>& args, bool down)
    {
        // The pad form is recognised by its three words, so "press pad" alone falls through and is
        // looked up as a key called pad.
        if (args.size() == 3 && args[0].text == "pad") {
            int32_t pad = -1;
            if (std::string error = Pad(args[1], pad); !error.empty())
                return error;
            const int32_t code = TestInput_ButtonCode(args[2].text);
            if (code < 0)
                return "unknown button \"" + args[2].text + "\"";
            if (!(down ? m_game.PressButton(pad, code) : m_game.ReleaseButton(pad, code)))
                return "the virtual controller cannot be attached";
            return {};
        }
        if (args.size() != 1)
            return "press and release take a key, or pad N BUTTON";
        const int32_t key = TestInput_KeyCode(args[0].text);
        if (key < 0)
            return "unknown key \"" + args[0].text + "\"";
        if (!(down ? m_game.PressKey(key) : m_game.ReleaseKey(key)))
            return "the key cannot be sent (no window)";
        return {};
    }

    // stick pad N x|y VALUE: the left stick along one axis, -1 to 1 (up
    // and left negative).
    std::string Stick(const std::vector<Word>& args)
    {
        double value = 0;
        // The count is tested first because the later tests index up to args[3]. "stick pad 0 y
        // -1" passes with value -1, which pushes the stick of controller 0 fully up.
        if (args.size() != 4 || args[0].text != "pad" || (args[2].text != "x" && args[2].text != "y") ||
            !RealNumber(args[3].text, value))
            return "stick takes pad N x|y VALUE";
        int32_t pad = -1;
        if (std::string error = Pad(args[1], pad); !error.empty())
            return error;
        if (!m_game.MoveStick(pad, args[2].text == "x" ? kStickHorizontal : kStickVertical, value))
            return "the virtual controller cannot be attached";
        return {};
    }

    std::string Room(const std::vector<Word>& args)
    {
        if (args.size() != 1)
            return "room takes a room name or index";
        int32_t index = -1;
        // A whole number is taken as an index, with or without quotes, so a room whose name is all
        // digits cannot be reached by that name.
        const bool entered =
            WholeNumber(args[0].text, index) ? m_game.GotoRoom(index) : m_game.GotoRoom(args[0].text);
        return entered ? std::string() : "no room \"" + args[0].text + "\" was entered";
    }

    std::string Find(const std::vector<Word>& args)
    {
        if (args.size() != 1)
            return "find takes an object name";
        // Tells an unknown object, which fails the line, from a known one without instances, which
        // prints "find NAME" with no ids and succeeds.
        if (TestGame::Object(args[0].text) < 0)
            return "no object \"" + args[0].text + "\"";
        m_output += "find " + args[0].text;
        for (const int32_t id : TestGame::Find(args[0].text))
            m_output += " " + std::to_string(id);
        m_output += "\n";
        return {};
    }

    std::string Create(const std::vector<Word>& args)
    {
        double x = 0, y = 0;
        if (args.size() != 3 || !RealNumber(args[1].text, x) || !RealNumber(args[2].text, y))
            return "create takes an object name and a position";
        const int32_t object = TestGame::Object(args[0].text);
        if (object < 0)
            return "no object \"" + args[0].text + "\"";
        int32_t id = -1;
        // A script exception from the Create event becomes the failure of this line, so the caller
        // gets a line number and message instead of an exception unwinding through TestScript_Run.
        try {
            id = TestGame::Create(object, x, y);
        } catch (const ZqTSLException& e) {
            return "the Create event of " + args[0].text + " failed: " + e.Message();
        }
        if (id < 0)
            return "no instance of \"" + args[0].text + "\" can be made here";
        m_output += "create " + args[0].text + " " + std::to_string(id) + "\n";
        return {};
    }

    // The target a word names: the globals, an instance id or object index
    // as a number, or an object by name; -1 for none.
    static int32_t TargetOf(const std::string& text)
    {
        // The word "global" is tested before anything else and so hides an object of that name. A
        // number is returned without checking that it exists; Targets finds that out.
        int32_t id = -1;
        if (text == "global")
            return TestGame::kGlobal;
        return WholeNumber(text, id) ? id : TestGame::Object(text);
    }

    // The instances a target names, or the globals alone.
    static std::vector<int32_t> Targets(int32_t target)
    {
        if (target == TestGame::kGlobal)
            return {target};
        // Numbers from kFirstInstance up are instance ids and count only while ObjectOf knows an
        // object for them; smaller ones are object indexes and stand for the instances Find
        // returns. An empty list is how the callers learn that nothing matches.
        if (target >= TestGame::kFirstInstance)
            return TestGame::ObjectOf(target) >= 0 ? std::vector<int32_t>{target} : std::vector<int32_t>{};
        return TestGame::Find(target);
    }

    std::string Get(const std::vector<Word>& args)
    {
        if (args.size() < 2)
            return "get takes a target and variable names";
        // The names are all parsed before the first line is printed, so a bad one leaves the
        // output untouched. Entry i - 1 belongs to args[i], as args[0] is the target.
        std::vector<VariableName> variables(args.size() - 1);
        for (size_t i = 1; i < args.size(); ++i) {
            if (!ParseVariable(args[i].text, variables[i - 1]))
                return "\"" + args[i].text + "\" is no variable name";
        }
        const std::vector<int32_t> targets = Targets(TargetOf(args[0].text));
        if (targets.empty())
            return "no instance of \"" + args[0].text + "\"";
        for (const int32_t target : targets) {
            std::string line = std::to_string(m_game.Frame()) + " ";
            line += target == TestGame::kGlobal
                        ? std::string("global")
                        : std::to_string(target) + " " + std::to_string(TestGame::ObjectOf(target));
            for (size_t i = 0; i < variables.size(); ++i) {
                const VariableName& v = variables[i];
                // The variable is printed as the script wrote it, index included, and one without
                // a value prints "?" instead of failing the line, as in "hp[2]=?".
                line += " " + args[i + 1].text + "=" + TestGame::Text(target, v.name, v.index).value_or("?");
            }
            m_output += line + "\n";
        }
        return {};
    }

    std::string Set(const std::vector<Word>& args)
    {
        VariableName variable;
        if (args.size() != 3 || !ParseVariable(args[1].text, variable))
            return "set takes a target, a variable name and a value";
        const std::string& target = args[0].text;
        const int32_t written = TargetOf(target);
        // The list serves only to refuse a target that matches nothing; the write below is given
        // the target itself, not each instance in turn.
        if (Targets(written).empty())
            return "no instance of \"" + target + "\"";
        double number = 0;
        bool done = false;
        // The quotes choose the type: "10" in quotes is written as text, a bare 10 as a number,
        // and a bare word such as red is refused.
        if (args[2].quoted)
            done = TestGame::Set(written, variable.name, args[2].text, variable.index);
        else if (RealNumber(args[2].text, number))
            done = TestGame::Set(written, variable.name, number, variable.index);
        else
            return "the value " + args[2].text + " is no number; text goes in double quotes";
        return done ? std::string() : "\"" + args[1].text + "\" cannot be set on \"" + target + "\"";
    }

    // One line "WORD FRAME INDEX NAME" per entry.
    std::string Records(const std::vector<Word>& args, const std::string& word,
                        const std::vector<TestRecordEntry>& entries)
    {
        // The word is the singular that starts each printed line, so the "s" is added back to name
        // the command.
        if (!args.empty())
            return word + "s takes nothing";
        for (const TestRecordEntry& entry : entries)
            m_output += word + " " + std::to_string(entry.frame) + " " + std::to_string(entry.index) + " " +
                        entry.name + "\n";
        return {};
    }

    std::string Picture(const std::vector<Word>& args)
    {
        if (args.size() != 1)
            return "png takes a file name prefix";
        // The frame number goes straight after the prefix: "shot" after 12 frames gives
        // shot12.png. A second png with the same prefix and no step between names the same file.
        const std::string file = args[0].text + std::to_string(m_game.Frame()) + ".png";
        if (!TestHooks_SaveApplicationSurface(file))
            return "the frame cannot be written to " + file;
        m_output += "wrote " + file + "\n";
        return {};
    }

    TestGame& m_game;
    std::string& m_output;
    // Set by Step alone and not cleared again during the script.
    bool m_ended = false;
};

} // namespace

bool TestScript_Run(TestGame& game, std::string_view script, std::string& output, std::string& error)
{
    ScriptRun run(game, output);
    int32_t number = 0;
    size_t start = 0;
    // Once the game has ended, the remaining lines are not even split, so mistakes in them go
    // unreported.
    while (start < script.size() && !run.Ended()) {
        size_t end = script.find('\n', start);
        // A last line without a newline runs to the end of the text. In "step\nrooms", 10
        // characters long, the second line covers 5 to 10 and start becomes 11, which ends the
        // loop.
        if (end == std::string_view::npos)
            end = script.size();
        const std::string_view line = script.substr(start, end - start);
        start = end + 1;
        // Blank and comment lines count too, so that the number in the error matches the line in
        // the script.
        ++number;
        std::vector<Word> words;
        std::string failure;
        // The order matters: an open quote is reported even when the game is not running, while
        // lines without words pass in that case, since they ask nothing of the game.
        if (!SplitWords(line, words))
            failure = "a quote is not closed";
        else if (words.empty())
            continue;
        else if (!game.Running())
            failure = "the game is not running";
        else
            failure = run.Command(words);
        // The error is written only here, and the output keeps what the earlier lines printed.
        if (!failure.empty()) {
            error = "script line " + std::to_string(number) + ": " + failure;
            return false;
        }
    }
    return true;
}
