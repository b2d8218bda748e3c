// The input, question, message, login and file dialogs, driven through a
// stand-in for the desktop's dialog tool: a script that records the
// arguments of each start and answers with a prepared output and exit code.
#include "base/console/Console.h"
#include "base/files/PathWhitelist.h"
#include "base/memory/CAllocation.h"
#include "base/memory/MemoryManager.h"
#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "base/test/TestHooks.h"
#include "host/window/HostMessages.h"
#include "platform/dialog/DialogQueue.h"
#include "platform/dialog/FileDialog.h"
#include "platform/dialog/InputQuery.h"
#include "platform/input/IO_FrameState.h"
#include "runner/startup/LoadSave_PickGameFile.h"
#include "runner/run/Run_DispatchHttp.h"
#include "runtime/async/AsyncEventMaps.h"
#include "runtime/async/HttpRequestList.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/library/LibraryTestSupport.h"
#include "tests/runner/EventTestWorld.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ScopedTempDir.h"
#include "world/builtins/Builtins_Interaction.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// The stand-in numbers its starts 1, 2, ...; start n writes its arguments
// after its name (NUL-separated) to "args.n", prints "output.n" and exits with "exit.n"
// (0 when absent).
class StandInTool
{
public:
    // Writes the script into a temporary folder of its own and makes the dialogs start it. The
    // script finds its folder from its own path and keeps the number of starts in the file
    // "count", so numbering begins at 1 for each StandInTool.
    StandInTool()
    {
        const std::string script = m_dir / "zenity";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before anything can start it.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "dir=$(dirname \"$0\")\n"
                                 "n=$(cat \"$dir/count\" 2>/dev/null || echo 0)\n"
                                 "n=$((n + 1))\n"
                                 "echo $n > \"$dir/count\"\n"
                                 "for a in \"$@\"; do printf '%s\\000' \"$a\"; done > \"$dir/args.$n\"\n"
                                 "[ -f \"$dir/output.$n\" ] && cat \"$dir/output.$n\"\n"
                                 "exit $(cat \"$dir/exit.$n\" 2>/dev/null || echo 0)\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        m_path = script;
        TestHooks_SetDialogProgram(m_path.c_str());
    }
    // The hook is cleared first; the members, and with them the script's folder, go only after
    // this body.
    ~StandInTool() { TestHooks_SetDialogProgram(nullptr); }
    StandInTool(const StandInTool&) = delete;
    StandInTool& operator=(const StandInTool&) = delete;

    // The answer of start n.
    void Answer(int start, const std::string& output, int exitCode = 0)
    {
        // The output is printed exactly as given, so a line break must be part of it. Call this
        // before start n happens; without it that start prints nothing and exits with 0.
        std::ofstream(m_dir / ("output." + std::to_string(start))) << output;
        std::ofstream(m_dir / ("exit." + std::to_string(start))) << exitCode;
    }
    // Before the first start there is no count file, the read fails and the result stays 0. The
    // script raises the count before it writes its arguments, so a new count does not yet mean
    // that ArgumentsOf is complete.
    int Starts() const
    {
        std::ifstream in(m_dir / "count");
        int count = 0;
        in >> count;
        return count;
    }
    // Splitting at NUL keeps spaces and line breaks inside an argument. The NUL after the last
    // argument adds no empty one, and a start that never happened gives an empty list.
    Arguments ArgumentsOf(int start) const
    {
        std::ifstream in(m_dir / ("args." + std::to_string(start)), std::ios::binary);
        Arguments arguments;
        std::string argument;
        while (std::getline(in, argument, '\0'))
            arguments.push_back(argument);
        return arguments;
    }
    std::string Folder() const { return m_dir.Path().string(); }

private:
    ScopedTempDir m_dir;
    std::string m_path;
};

// Matches a whole argument, not a part of one.
bool Has(const Arguments& arguments, const std::string& argument)
{
    return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
}

// Sets the headless flag for a scope and puts the former value back, so uses can nest: the fixture
// holds 0 while a test switches to 1 for a while.
class HeadlessSetting
{
public:
    explicit HeadlessSetting(uint8_t headless) : m_previous(g_RunnerSettings.headless)
    {
        g_RunnerSettings.headless = headless;
    }
    ~HeadlessSetting() { g_RunnerSettings.headless = m_previous; }
    HeadlessSetting(const HeadlessSetting&) = delete;
    HeadlessSetting& operator=(const HeadlessSetting&) = delete;

private:
    uint8_t m_previous;
};

struct DialogEvent
{
    double id;
    std::string result;
    double value;
    double status;
    std::string username;
    std::string password;
};

// Global because the event handler is a plain function with no place for state. SetUp empties it,
// and the events stand in the order of delivery.
std::vector<DialogEvent> s_events;

// Gives -99 both when the key is missing and when its value is not a real.
double Number(CDS_Map* map, const char* key)
{
    TestValue k = Str(key);
    DsMapEntry* entry = map->Find(k.get());
    return entry != nullptr && RValue_GetKind(&entry->value) == VALUE_REAL ? entry->value.real : -99.0;
}

std::string Text(CDS_Map* map, const char* key)
{
    TestValue k = Str(key);
    DsMapEntry* entry = map->Find(k.get());
    return entry != nullptr && RValue_GetKind(&entry->value) == VALUE_STRING ? RValue_GetStringText(&entry->value)
                                                                            : "<none>";
}

// Runs inside Event_DispatchHttp and reads the map that g_AsyncMapId names at that moment. The
// texts are copied into strings, so the record does not depend on the map afterwards.
void OnDialog(ZqObjectBase*, ZqObjectBase*)
{
    CDS_Map* map = DsMap_Get(g_AsyncMapId);
    ASSERT_NE(map, nullptr);
    s_events.push_back({Number(map, "id"), Text(map, "result"), Number(map, "value"), Number(map, "status"),
                        Text(map, "username"), Text(map, "password")});
}

// Gives each test one instance whose dialog event is OnDialog. Tests open dialogs, let
// AnswerAndDispatch deliver the answers and then look at s_events.
class DialogsTest : public EventTestWorld
{
protected:
    void SetUp() override
    {
        EventTestWorld::SetUp();
        Interaction_RegisterBuiltins();
        s_events.clear();
        const int32_t object = AddObject();
        // The handler is added before PrepareEvents so that the prepared events include it.
        AddEvent(object, EVENT_OTHER, EVENT_OTHER_DIALOG, OnDialog);
        PrepareEvents();
        AddInstance(object);
    }
    void TearDown() override
    {
        // Nothing may stay queued for the next test.
        Event_DispatchHttp();
        // Finished requests leave the list when their events are dispatched, so anything still
        // here is a dialog that the test left unanswered.
        EXPECT_EQ(HttpRequestList_Head(), nullptr);
        Dialog_CloseAll();
        EventTestWorld::TearDown();
    }

    // Polls until the open dialog has been answered, then delivers events.
    void AnswerAndDispatch(size_t eventsWanted)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (s_events.size() < eventsWanted && std::chrono::steady_clock::now() < deadline) {
            Dialog_PollAsync();
            Event_DispatchHttp();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(s_events.size(), eventsWanted);
    }

    // A member, so dialogs are allowed before SetUp runs and the former setting returns after
    // TearDown.
    HeadlessSetting m_interactive{0};
    LibraryTable m_table;
};

} // namespace

// Runs the same calls twice, once for each reason why no dialog can be shown. Modal calls return
// false or nothing, and asynchronous ones still deliver an event each, with status 0.
TEST_F(DialogsTest, WithoutADisplayOrInAHeadlessRunEveryDialogAnswersCancelAtOnce)
{
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "no display");
        HeadlessSetting setting(headless ? 1 : 0);
        // The stand-in is there only for the headless case; without it the
        // offscreen test display counts as none, whatever desktop the tests
        // run on.
        ScopedEnv noX("DISPLAY", nullptr);
        ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
        ScopedEnv offscreen("SDL_VIDEODRIVER", "offscreen");
        std::optional<StandInTool> tool;
        if (headless)
            tool.emplace();
        ConsoleCapture console(g_pDebugConsole);

        char* answer = nullptr;
        EXPECT_FALSE(InputQuery_Show("Caption", "Prompt", "default", &answer));
        // The answer pointer was null and must stay so: a cancelled call allocates nothing.
        EXPECT_EQ(answer, nullptr);
        EXPECT_FALSE(Question_Show("Caption", "Sure?"));
        EXPECT_FALSE(Dialog_GetOpenFileName("All|*.*", "a.txt", nullptr, nullptr).has_value());
        EXPECT_FALSE(Dialog_GetSaveFileName("All|*.*", "a.txt", nullptr, nullptr).has_value());
        EXPECT_EQ(PickGameFileDialog(), nullptr);

        // Cleared in each pass so that the indices below start at 0 again.
        s_events.clear();
        const int32_t input = InputQuery_ShowAsync("Caption", "Name?", "Bob");
        const int32_t question = Question_ShowAsync("Caption", "Sure?");
        const int32_t login = Login_ShowAsync("user", "secret");
        // One dispatch without any polling is enough, since the requests were already answered
        // when they were made.
        Event_DispatchHttp();
        ASSERT_EQ(s_events.size(), 3u);
        EXPECT_EQ(s_events[0].id, input);
        EXPECT_EQ(s_events[0].status, 0);
        EXPECT_EQ(s_events[0].result, "");
        EXPECT_EQ(s_events[1].id, question);
        EXPECT_EQ(s_events[1].status, 0);
        EXPECT_EQ(s_events[2].id, login);
        EXPECT_EQ(s_events[2].status, 0);
        EXPECT_EQ(s_events[2].username, "");

        if (tool) {
            // A headless run must not even start the tool, though one is available.
            EXPECT_EQ(tool->Starts(), 0);
        }
        EXPECT_NE(console.Text().find("InputQuery_Show: the dialog cannot be shown ("), std::string::npos)
            << console.Text();
        EXPECT_NE(console.Text().find(headless ? "(headless run)" : "(no display)"), std::string::npos);
    }
}

// Checks that texts reach the tool unchanged except for the doubled underscores, and that the line
// break ending the tool's output is not part of the answer.
TEST_F(DialogsTest, TheInputDialogPassesItsTextsAsSingleArgumentsAndReturnsTheEnteredText)
{
    StandInTool tool;
    tool.Answer(1, "12abc\n");
    const std::string marker = tool.Folder() + "/ran";
    // A shell would run the touch command and create the marker file, and split the rest into
    // separate words, with --help as an option. Passed as one argument, all of it is only text to
    // show.
    const std::string prompt = "Your_name? $(touch " + marker + ") ; --help";
    // Allocated by the memory manager because the call replaces what the pointer holds; whatever
    // it points to afterwards is released with MemoryManager::Free.
    char* answer = MemoryManager_StrDup("old");
    ASSERT_TRUE(InputQuery_Show("My Game", prompt.c_str(), "2.50", &answer));
    EXPECT_STREQ(answer, "12abc");
    MemoryManager::Free(answer);

    // "_" is doubled so that the tool shows it rather than taking it as a shortcut mark,
    // also in the marker's folder, which holds whatever the temporary folder's name does.
    std::string shownMarker;
    for (const char ch : marker)
        shownMarker += ch == '_' ? std::string("__") : std::string(1, ch);
    const Arguments expected = {"--entry", "--title=My Game",
                                "--text=Your__name? $(touch " + shownMarker + ") ; --help", "--entry-text=2.50"};
    // Compares the whole list, so an extra, missing or reordered argument fails too.
    EXPECT_EQ(tool.ArgumentsOf(1), expected);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

// Ctrl+C or SIGTERM while a dialog waits for the player closes it, as
// cancelled, and leaves the quit to end the run.
TEST_F(DialogsTest, AQuitSignalClosesAnOpenDialogAndItsTool)
{
    ScopedTempDir dir;
    const std::string tool = dir / "zenity";
    const std::string pidFile = dir / "pid";
    // The script writes its process id and then becomes the sleep through exec, which keeps the
    // id. The recorded id is therefore that of the process that has to end.
    std::ofstream(tool) << "#!/bin/sh\necho $$ > \"" << pidFile << "\"\nexec sleep 60\n";
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    TestHooks_SetDialogProgram(tool.c_str());
    // Must come before the signal is sent: by default SIGTERM would end the test process itself.
    HostMessage_CatchQuitSignals();
    // The signal comes from a second thread because InputQuery_Show blocks this one. The thread
    // waits up to 5 seconds for the id file, then another 100 milliseconds so that the id is
    // written and the sleep is under way.
    std::thread signaller([&pidFile] {
        for (int i = 0; i < 500 && !std::filesystem::exists(pidFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(getpid(), SIGTERM);
    });
    char* answer = MemoryManager_StrDup("old");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(InputQuery_Show("My Game", "Name?", "", &answer));
    const auto waited = std::chrono::steady_clock::now() - start;
    // The thread uses pidFile by reference and has to finish before that goes out of scope.
    signaller.join();
    TestHooks_SetDialogProgram(nullptr);
    EXPECT_STREQ(answer, "old");
    MemoryManager::Free(answer);
    // The tool would sleep for 60 seconds, so returning within 30 shows that the signal closed the
    // dialog and not the end of the sleep.
    EXPECT_LT(waited, std::chrono::seconds(30)) << "the dialog stayed open after the quit";
    pid_t toolPid = 0;
    std::ifstream(pidFile) >> toolPid;
    // An id of 0 would make the kill below address the test's own process group, which exists, so
    // the check would say nothing about the tool.
    ASSERT_GT(toolPid, 0);
    // Signal 0 sends nothing and only asks whether the process exists. An ended child that nobody
    // has waited for still counts as existing, so this also needs the tool to have been reaped.
    EXPECT_NE(kill(toolPid, 0), 0) << "the dialog tool outlived the quit";
    // The quit is still there for the runner to take.
    EXPECT_TRUE(g_RunnerProcess.quitReceived != 0 || HostMessage_QuitSignalPending());
    // Puts the process back as it was: the default signal action, an empty message queue and the
    // flags of a running game. Otherwise later tests would find a quit waiting.
    std::signal(SIGTERM, SIG_DFL);
    HostMessage taken;
    while (HostMessage_Peek(taken)) {
    }
    g_RunnerProcess.quitReceived = 0;
    g_RunnerProcess.running = 1;
}

TEST_F(DialogsTest, ACancelledInputDialogLeavesTheAnswerAlone)
{
    StandInTool tool;
    // Text together with exit code 1: the exit code decides, so the text must be ignored.
    tool.Answer(1, "typed\n", 1);
    char* answer = MemoryManager_StrDup("old");
    EXPECT_FALSE(InputQuery_Show("Caption", "Prompt", "", &answer));
    EXPECT_STREQ(answer, "old");
    MemoryManager::Free(answer);
}

// Requests return different ids at once, while their dialogs wait for one another. The second tool
// starts only after the first answer has been handled.
TEST_F(DialogsTest, AsynchronousMessagesOpenOneAtATimeAndAnswerInRequestOrder)
{
    StandInTool tool;
    // No answer is prepared, so both starts print nothing and exit with 0, which for a message
    // means confirmed.
    const int32_t first = CallBuiltin("show_message_async", {Str("One")})->real;
    const int32_t second = CallBuiltin("show_message_async", {Str("Two")})->real;
    EXPECT_NE(first, second);
    // Only the first dialog is open until its event has been delivered.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits without polling, which shows that the request itself starts the first dialog.
    while (tool.Starts() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Gives a second dialog time to appear, if one had been started along with the first.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(tool.Starts(), 1);

    AnswerAndDispatch(1);
    EXPECT_EQ(s_events[0].id, first);
    EXPECT_EQ(s_events[0].status, 1);
    AnswerAndDispatch(2);
    EXPECT_EQ(s_events[1].id, second);
    EXPECT_EQ(s_events[1].status, 1);
    EXPECT_EQ(tool.Starts(), 2);
    EXPECT_TRUE(Has(tool.ArgumentsOf(1), "--text=One"));
    EXPECT_TRUE(Has(tool.ArgumentsOf(2), "--text=Two"));
    EXPECT_TRUE(Has(tool.ArgumentsOf(2), "--info"));
}

// Three outcomes in one queue: a text that was entered, a question answered No, and a number
// dialog that was cancelled although the tool printed 7.
TEST_F(DialogsTest, AsynchronousAnswersCarryTheirResultValueAndStatus)
{
    StandInTool tool;
    tool.Answer(1, "12abc\n");
    tool.Answer(2, "", 1);
    tool.Answer(3, "7\n", 1);
    const int32_t text = CallBuiltin("get_string_async", {Str("Name?"), Str("Bob")})->real;
    const int32_t question = CallBuiltin("show_question_async", {Str("Sure?")})->real;
    const int32_t number = CallBuiltin("get_integer_async", {Str("How many?"), Num(3)})->real;
    AnswerAndDispatch(3);

    EXPECT_EQ(s_events[0].id, text);
    EXPECT_EQ(s_events[0].result, "12abc");
    // The value is the number at the start of the text: "12abc" gives 12, while the result keeps
    // the full text.
    EXPECT_EQ(s_events[0].value, 12);
    EXPECT_EQ(s_events[0].status, 1);
    EXPECT_EQ(s_events[1].id, question);
    EXPECT_EQ(s_events[1].result, "");
    EXPECT_EQ(s_events[1].value, 0);
    EXPECT_EQ(s_events[1].status, 0);
    // Cancelled: no text, whatever the tool printed.
    EXPECT_EQ(s_events[2].id, number);
    EXPECT_EQ(s_events[2].result, "");
    EXPECT_EQ(s_events[2].status, 0);

    EXPECT_TRUE(Has(tool.ArgumentsOf(1), "--entry-text=Bob"));
    EXPECT_TRUE(Has(tool.ArgumentsOf(2), "--question"));
    EXPECT_TRUE(Has(tool.ArgumentsOf(2), "--ok-label=Yes"));
    EXPECT_TRUE(Has(tool.ArgumentsOf(2), "--cancel-label=No"));
}

TEST_F(DialogsTest, AnAsynchronousQuestionSaysWhichButtonEndedIt)
{
    StandInTool tool;
    // Both questions print nothing; only the exit codes differ, 0 for Yes and 1 for No.
    tool.Answer(1, "");
    tool.Answer(2, "", 1);
    ConsoleCapture console(g_pDebugConsole);
    CallBuiltin("show_question_async", {Str("Sure?")});
    CallBuiltin("show_question_async", {Str("Really?")});
    AnswerAndDispatch(2);
    EXPECT_EQ(console.Text(), "Finished dialog - IDOK\nFinished dialog - IDCANCEL\n");

    // A question never shown was ended by no button.
    const size_t before = console.Text().size();
    // Set only now, so the first two questions were really shown and this one is answered without
    // a dialog.
    HeadlessSetting headless(1);
    CallBuiltin("show_question_async", {Str("Shown?")});
    AnswerAndDispatch(3);
    // Searches from the old end of the captured text, as the earlier lines hold the same words.
    EXPECT_EQ(console.Text().find("Finished dialog", before), std::string::npos) << console.Text();
}

TEST_F(DialogsTest, ALoginAnswersUserNameAndPasswordAndNeverPassesThePasswordOn)
{
    StandInTool tool;
    // The user name is the first line and the password the second. The # and | in the password
    // check that it is split at the line break alone.
    tool.Answer(1, "bob\npa#ss|word\n");
    tool.Answer(2, "\nonly-password\n");
    const int32_t login = CallBuiltin("get_login_async", {Str("alice"), Str("secret")})->real;
    const int32_t empty = CallBuiltin("get_login_async", {Str(""), Str("")})->real;
    AnswerAndDispatch(2);

    EXPECT_EQ(s_events[0].id, login);
    EXPECT_EQ(s_events[0].username, "bob");
    EXPECT_EQ(s_events[0].password, "pa#ss|word");
    // A completed login reports 4, unlike the 1 of the other dialogs; a cancelled one reports 0 as
    // they do.
    EXPECT_EQ(s_events[0].status, 4);
    // An empty user name counts as no login.
    EXPECT_EQ(s_events[1].id, empty);
    EXPECT_EQ(s_events[1].username, "");
    EXPECT_EQ(s_events[1].status, 0);

    const Arguments arguments = tool.ArgumentsOf(1);
    EXPECT_TRUE(Has(arguments, "--add-password=Password"));
    // The suggested password must not occur even as part of an argument; the dialog only gets an
    // empty password field.
    for (const std::string& argument : arguments)
        EXPECT_EQ(argument.find("secret"), std::string::npos) << argument;
}

TEST_F(DialogsTest, FileDialogsTranslateTheFilterAndStartFromTheFolderAndName)
{
    StandInTool tool;
    tool.Answer(1, "/data/notes.txt\n");
    const std::filesystem::path before = std::filesystem::current_path();
    const std::optional<std::string> chosen =
        Dialog_GetOpenFileName("Text files|*.txt|Pictures|*.png;*.jpg|All files|*.*", "notes.txt", "/data", "Pick");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, "/data/notes.txt");
    // The start folder is passed within --filename and must not change the folder of the process.
    EXPECT_EQ(std::filesystem::current_path(), before);

    // Each label and pattern pair becomes one filter in which spaces take the place of the
    // semicolons. "*.*" turns into "*", since here "*.*" would hide names without a dot.
    const Arguments expected = {"--file-selection",
                                "--title=Pick",
                                "--filename=/data/notes.txt",
                                "--file-filter=Text files | *.txt",
                                "--file-filter=Pictures | *.png *.jpg",
                                "--file-filter=All files | *"};
    EXPECT_EQ(tool.ArgumentsOf(1), expected);
}

TEST_F(DialogsTest, TheSaveDialogAddsTheFiltersExtensionToANameWithoutOne)
{
    StandInTool tool;
    // The extension comes from the filter's first pattern and is added only when the file name has
    // none, so .jpg stays although .png comes first. The dot in the folder me.d does not count as
    // an extension, and with "*.*" or no filter there is nothing to add.
    struct Case
    {
        const char* filter;
        const char* typed;
        const char* saved;
    };
    const Case cases[] = {
        {"Images|*.png;*.jpg", "/home/me/picture", "/home/me/picture.png"},
        {"Images|*.png;*.jpg", "/home/me/picture.jpg", "/home/me/picture.jpg"},
        {"Images|*.png;*.jpg", "/home/me.d/picture", "/home/me.d/picture.png"},
        {"All files|*.*", "/home/me/picture", "/home/me/picture"},
        {"", "/home/me/picture", "/home/me/picture"},
    };
    int start = 0;
    for (const Case& c : cases) {
        tool.Answer(++start, std::string(c.typed) + "\n");
        const std::optional<std::string> saved = Dialog_GetSaveFileName(c.filter, nullptr, nullptr, nullptr);
        ASSERT_TRUE(saved.has_value()) << c.typed;
        EXPECT_EQ(*saved, c.saved) << c.filter;
    }
    const Arguments arguments = tool.ArgumentsOf(1);
    EXPECT_TRUE(Has(arguments, "--save"));
    EXPECT_TRUE(Has(arguments, "--confirm-overwrite"));
}

// The default name may take 259 bytes. Both dialogs are cancelled, as only the recorded arguments
// matter; with an empty filter the file name is the last of them.
TEST_F(DialogsTest, ALongDefaultNameIsCutToFitWithoutSplittingACharacter)
{
    StandInTool tool;
    tool.Answer(1, "", 1);
    tool.Answer(2, "", 1);
    EXPECT_FALSE(Dialog_GetOpenFileName("", std::string(300, 'n').c_str(), nullptr, nullptr).has_value());
    EXPECT_EQ(tool.ArgumentsOf(1).back(), "--filename=" + std::string(259, 'n'));
    // 258 single bytes and a two-byte character: the character goes whole.
    const std::string name = std::string(258, 'n') + "\xC3\xA9" + "tail";
    EXPECT_FALSE(Dialog_GetOpenFileName("", name.c_str(), nullptr, nullptr).has_value());
    EXPECT_EQ(tool.ArgumentsOf(2).back(), "--filename=" + std::string(258, 'n'));
}

TEST_F(DialogsTest, AChosenFileIsLetThroughTheFileAreasAndInputIsCleared)
{
    StandInTool tool;
    // Upper and lower case are mixed on purpose: the check below asks for picked.txt and must
    // still find it.
    const std::string opened = tool.Folder() + "/Picked.TXT";
    const std::string saved = tool.Folder() + "/written.sav";
    tool.Answer(1, opened + "\n");
    tool.Answer(2, saved + "\n");
    tool.Answer(3, "", 1);

    // Stands for a key held down when the dialog opens. Its release may go to the dialog and never
    // reach the game, so the key would seem stuck unless the state is cleared.
    g_InputFrame.keyDown[65] = 1;
    EXPECT_EQ(RValue_GetStringText(CallBuiltin("get_open_filename", {Str("All|*.*"), Str("")}).get()), opened);
    EXPECT_EQ(g_InputFrame.keyDown[65], 0);
    EXPECT_TRUE(PathWhitelist_Allows(BundleWhitelist, (tool.Folder() + "/picked.txt").c_str()));
    // Opening a file lets it through for reading only; the save list gains a path from the save
    // dialog alone.
    EXPECT_FALSE(PathWhitelist_Allows(SaveWhitelist, opened.c_str()));

    EXPECT_EQ(RValue_GetStringText(
                  CallBuiltin("get_save_filename_ext", {Str("All|*.*"), Str("x"), Str("/tmp"), Str("Save")}).get()),
              saved);
    EXPECT_TRUE(PathWhitelist_Allows(SaveWhitelist, saved.c_str()));
    EXPECT_TRUE(Has(tool.ArgumentsOf(2), "--title=Save"));
    EXPECT_TRUE(Has(tool.ArgumentsOf(2), "--filename=/tmp/x"));

    // Cancelled: the empty string, nothing let through, input still cleared.
    g_InputFrame.keyDown[65] = 1;
    // Passed as the suggested name, so this also shows that a suggestion the player did not
    // confirm is not let through.
    const std::string never = tool.Folder() + "/never";
    EXPECT_EQ(RValue_GetStringText(CallBuiltin("get_open_filename", {Str("All|*.*"), Str(never.c_str())}).get()),
              std::string());
    EXPECT_EQ(g_InputFrame.keyDown[65], 0);
    EXPECT_FALSE(PathWhitelist_Allows(BundleWhitelist, never.c_str()));
}

// The answers are read as numbers from their start, after any spaces: "12abc" gives 12, "
// -2.5e1x" gives -25 and "abc", without a number, gives 0. The default 2.5 is shown with two
// decimals.
TEST_F(DialogsTest, ModalInputBuiltinsReadTheAnswer)
{
    StandInTool tool;
    tool.Answer(1, "12abc\n");
    tool.Answer(2, "", 1);
    tool.Answer(3, "  -2.5e1x\n");
    tool.Answer(4, "abc\n");
    EXPECT_EQ(CallBuiltin("get_integer", {Str("How many?"), Num(2.5)})->real, 12);
    EXPECT_TRUE(Has(tool.ArgumentsOf(1), "--entry-text=2.50"));
    // Cancelling gives the empty string, not the default "Bob".
    EXPECT_EQ(RValue_GetStringText(CallBuiltin("get_string", {Str("Name?"), Str("Bob")}).get()), std::string());
    EXPECT_EQ(CallBuiltin("get_integer", {Str("How many?"), Num(0)})->real, -25);
    EXPECT_EQ(CallBuiltin("get_integer", {Str("How many?"), Num(0)})->real, 0);
}

TEST_F(DialogsTest, TheGameFileIsPickedFromEveryFile)
{
    StandInTool tool;
    tool.Answer(1, "/games/brawl/data.win\n");
    tool.Answer(2, "", 1);
    // The caller owns the returned text and frees it through the memory manager; a cancelled
    // dialog returns null instead.
    char* chosen = PickGameFileDialog();
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen, "/games/brawl/data.win");
    MemoryManager::Free(chosen);
    // Only the pattern is translated to "*"; the label keeps its "*.*" because it is mere text.
    EXPECT_TRUE(Has(tool.ArgumentsOf(1), "--file-filter=All Files (*.*) | *"));
    EXPECT_EQ(PickGameFileDialog(), nullptr);
}

TEST_F(DialogsTest, AToolThatCannotStartAnswersCancel)
{
    // The folder does not exist, so the start must fail whatever tools the machine has installed.
    const std::string missing = (std::filesystem::temp_directory_path() / "no-such-folder" / "zenity").string();
    TestHooks_SetDialogProgram(missing.c_str());
    ConsoleCapture console(g_pDebugConsole);
    char* answer = nullptr;
    EXPECT_FALSE(InputQuery_Show("Caption", "Prompt", "x", &answer));
    EXPECT_FALSE(Dialog_GetSaveFileName("All|*.*", "x", nullptr, nullptr).has_value());
    const int32_t id = InputQuery_ShowAsync("Caption", "Prompt", "x");
    // The failed start is already an answer, so the event is there without polling.
    Event_DispatchHttp();
    // Cleared before the assertion, which could leave the test early with the hook still set to a
    // path that is about to go.
    TestHooks_SetDialogProgram(nullptr);
    ASSERT_EQ(s_events.size(), 1u);
    EXPECT_EQ(s_events[0].id, id);
    EXPECT_EQ(s_events[0].status, 0);
    EXPECT_NE(console.Text().find("(the dialog tool did not start)"), std::string::npos) << console.Text();
}

// Both directions are limited to 8193 bytes: the default text of 9000 on its way to the tool and
// the answer of 10000 on its way back.
TEST_F(DialogsTest, LongTextsAreCutToTheDialogBuffers)
{
    StandInTool tool;
    tool.Answer(1, std::string(10000, 'a') + "\n");
    const std::string longDefault(9000, 'd');
    char* answer = nullptr;
    ASSERT_TRUE(InputQuery_Show("Caption", "Prompt", longDefault.c_str(), &answer));
    EXPECT_EQ(std::string(answer), std::string(8193, 'a'));
    MemoryManager::Free(answer);
    EXPECT_TRUE(Has(tool.ArgumentsOf(1), "--entry-text=" + std::string(8193, 'd')));

    tool.Answer(2, "ok\n");
    InputQuery_ShowAsync("Caption", "Prompt", longDefault.c_str());
    AnswerAndDispatch(1);
    EXPECT_TRUE(Has(tool.ArgumentsOf(2), "--entry-text=" + std::string(8193, 'd')));
}
