// The object, path, room, script and asset-tag builtins of the resource
// group, called through the builtin table as game code calls them, on a
// writer-made game: objects o_base, o_child (child of o_base) and o_other
// (o_base with a Create event of its own), path pth_line, room r0 and the
// tag "enemy" on o_base.
#include "runner/registration/Code_RegistrationGroups.h"
#include "runtime/registry/Code_Function.h"
#include "base/console/Console.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/ValueConversion.h"
#include "tests/runner/GameDataFixture.h"
#include "tests/runtime/BytecodeBlock.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/RegisteredBuiltin.h"
#include "tests/support/ScopedScriptTable.h"
#include "tests/support/ValueTestSupport.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataPaths.h"
#include "tools/gamedata/GameDataRooms.h"
#include "tools/gamedata/GameDataTags.h"
#include "world/objects/CObject.h"
#include "world/objects/EventNames.h"
#include "world/objects/ObjectTable.h"
#include "world/paths/Path_Main.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/tags/TagManager.h"

#include <string>
#include <vector>

using namespace gamedata;

namespace
{

// The indices follow the order in which SetUp hands the objects to WriteObjects, so reordering
// that list means changing these too.
constexpr int32_t kBase = 0, kChild = 1, kOther = 2;
// The asset kind under which SetUp tags o_base; the tag builtins need it as an argument whenever
// an asset is given by index instead of by name.
constexpr int32_t kObjectKind = 0;

// Shared by both probes, which are plain functions and cannot reach the fixture. SetUp empties it,
// so a test sees only its own calls, in the order they were made.
std::vector<std::string> s_calls;

// What a builtin or script got: its arguments as numbers, comma-separated.
std::string ArgumentText(int argc, const RValue* const* args)
{
    std::string text;
    // Each number is cut to an int, so arguments 7 and 8 read "7,8"; with no arguments the text
    // stays empty.
    for (int i = 0; i < argc; ++i)
        text += (i ? "," : "") + std::to_string(static_cast<int>(RValue_ToReal(args[i])));
    return text;
}

// Stands in the function table as builtin 0. A builtin gets its arguments as one row of values
// while a script gets an array of pointers, so the pointers are gathered here to share
// ArgumentText. The result 11 cannot be confused with a script's 20 + N.
void ProbeBuiltin(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    std::vector<const RValue*> pointers;
    for (int i = 0; i < argc; ++i)
        pointers.push_back(&args[i]);
    s_calls.push_back("builtin(" + ArgumentText(argc, pointers.data()) + ")");
    RValue_FromReal(&result, 11);
}

// Each N gives a function with an address of its own, so a script table can hold several and a
// method value can be matched to one of them by its native entry. ProbeScript<1> logs
// "script1(...)" and returns 21.
template <int N>
RValue* ProbeScript(ZqObjectBase*, ZqObjectBase*, RValue* result, int argc, RValue** args)
{
    s_calls.push_back("script" + std::to_string(N) + "(" + ArgumentText(argc, args) + ")");
    RValue_FromReal(result, 20 + N);
    return result;
}

// Loads a fresh game for every test and calls the builtins by their registered names. The static
// helpers all go through Call and differ only in how they read the result or the error.
class AssetBuiltinsTest : public GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        s_calls.clear();
        GameDataWriter w;
        HeaderDesc h;
        h.roomOrder = {0};
        WriteHeader(w, h);
        w.AddStringTable();
        ObjectDesc base;
        base.name = "o_base";
        // o_base has a Create and a Step event while o_other has only a Create, so giving o_other
        // this parent shows both outcomes: one event kept, one inherited.
        base.Event(EVENT_CREATE, 0, 0).Event(EVENT_STEP, EVENT_STEP_NORMAL, 0);
        ObjectDesc child;
        child.name = "o_child";
        child.parent = kBase;
        ObjectDesc other;
        other.name = "o_other";
        other.Event(EVENT_CREATE, 0, 0);
        WriteObjects(w, {base, child, other});
        // The only path, so its index is 0. Its two points matter to the path test, where
        // appending it takes a copy from two points to four.
        WritePaths(w, {PathDesc{std::string("pth_line"), 0, false, 4, {{0, 0, 100}, {100, 0, 50}}}});
        RoomDesc room;
        room.name = "r0";
        WriteRooms(w, {room});
        TagsDesc tags;
        // "flying" is registered but sits on no asset until a test adds it; only "enemy" is in
        // use, on o_base.
        tags.names = {"enemy", "flying"};
        tags.assets = {{kBase, kObjectKind, {"enemy"}}};
        WriteTags(w, tags);
        // A fatal failure here keeps the test body from running, but TearDown still runs and frees
        // whatever was loaded.
        ASSERT_TRUE(Load(w.Build())) << m_output;
        // TearDown does not free the variable map, so it may still be there from an earlier test
        // and is made only when absent.
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
        // The probe is builtin 0; the resource group follows it.
        Function_Clear();
        // Must come right after the clear and before the resource group: the tests rely on the
        // probe having index 0 and on the group's first builtin having index 1.
        Function_Add("probe_builtin", ProbeBuiltin, -1, 0);
        Builtins_RegisterResource();
    }
    void TearDown() override
    {
        // The tables are emptied through global functions, so nothing else would clear them
        // between tests. The base class goes last, in reverse of SetUp.
        Function_Clear();
        TagManager_Free();
        Room_FreeAll();
        Path_FreeAll();
        Object_FreeAll();
        GameDataTest::TearDown();
    }

    // Runs a builtin with no self or other instance. A script error passes through as an
    // exception, so a test that expects none fails if one is reported.
    static TestValue Call(const char* name, std::vector<TestValue> args = {})
    {
        // The raw values only borrow: args owns the strings and arrays, takes the references and
        // lives until the call has returned.
        std::vector<RValue> raw;
        for (TestValue& a : args)
            raw.push_back(a.v);
        TestValue result;
        // The result was unset before, so overwriting it loses nothing; from here the TestValue
        // owns what the builtin returned and releases it.
        result.v = CallRegistered(name, nullptr, nullptr, raw);
        return result;
    }
    static double Real(const char* name, std::vector<TestValue> args = {})
    {
        TestValue result = Call(name, std::move(args));
        return RValue_ToReal(result.get());
    }
    static std::string Text(const char* name, std::vector<TestValue> args = {})
    {
        TestValue result = Call(name, std::move(args));
        // The text is copied into the returned string before result is destroyed. A result of
        // another kind gives a marker that shows up in the failure message instead of being read
        // as text.
        return RValue_GetKind(result.get()) == VALUE_STRING ? RValue_GetStringText(result.get()) : "<not a string>";
    }
    static std::string Error(const char* name, std::vector<TestValue> args = {})
    {
        // Gives "" when the call reports nothing, so comparing with a message also checks that an
        // error was reported at all. The arguments are moved away, which is fine because the
        // lambda runs once.
        return ReportedError([&] { Call(name, std::move(args)); });
    }
    // The result with errors silenced.
    static double SilencedReal(const char* name, std::vector<TestValue> args = {})
    {
        double value = 0;
        // Silenced, the builtin returns normally after its error, so its fallback result can be
        // read. The check makes sure that the value really came from the error path.
        EXPECT_TRUE(RaisedWhileSilenced([&] { value = Real(name, std::move(args)); })) << name;
        return value;
    }
    // A value that is not an array gives an empty list, as an empty array does, because the kind
    // is tested in the loop condition.
    static std::vector<double> Numbers(const TestValue& array)
    {
        std::vector<double> numbers;
        for (int32_t i = 0; RValue_GetKind(array.get()) == VALUE_ARRAY && i < array->pArray->Length(); ++i)
            numbers.push_back(RValue_ToReal(array->pArray->ElementAt(i)));
        return numbers;
    }
    // Like Numbers, but the elements are read as text without a check of their kind, so it is
    // meant for arrays of strings.
    static std::vector<std::string> Texts(const TestValue& array)
    {
        std::vector<std::string> texts;
        for (int32_t i = 0; RValue_GetKind(array.get()) == VALUE_ARRAY && i < array->pArray->Length(); ++i)
            texts.push_back(RValue_GetStringText(array->pArray->ElementAt(i)));
        return texts;
    }

    // As a fixture member it outlives the values declared in a test body, which therefore drop
    // their references before the arrays are deleted.
    TestObjects m_objects;
};

// Ancestry runs from child to parent only: o_child has o_base above it, and neither object counts
// as its own ancestor.
TEST_F(AssetBuiltinsTest, AnObjectIsNotItsOwnAncestorAndACycleIsRefused)
{
    EXPECT_EQ(Real("object_is_ancestor", {Num(kChild), Num(kBase)}), 1);
    EXPECT_EQ(Real("object_is_ancestor", {Num(kBase), Num(kBase)}), 0);
    EXPECT_EQ(Real("object_is_ancestor", {Num(kChild), Num(kChild)}), 0);
    EXPECT_EQ(Real("object_is_ancestor", {Num(kBase), Num(kChild)}), 0);

    // o_child already descends from o_base, so this link would close a loop, and walking up the
    // parents would never end. The parent must still read -1 afterwards.
    EXPECT_EQ(Error("object_set_parent", {Num(kBase), Num(kChild)}), "Creating a cycle in the parent relation.");
    EXPECT_EQ(Real("object_get_parent", {Num(kBase)}), -1);
    // 77 names no object. It is an error, unlike -1, which takes the parent away.
    EXPECT_EQ(Error("object_set_parent", {Num(kChild), Num(77)}), "Setting a non-existing parent.");
    EXPECT_EQ(Real("object_get_parent", {Num(kChild)}), kBase);
    // The refused change left the child inheriting along its old chain.
    EXPECT_TRUE(Object_Find(kChild)->HasEvent(EVENT_STEP, EVENT_STEP_NORMAL));
}

// Changing the parent must rebuild the inherited events, and both directions of the link have to
// agree: the child's parent and the parent's list of children.
TEST_F(AssetBuiltinsTest, ReparentingMovesTheInheritedEventsButKeepsOwnOnes)
{
    Call("object_set_parent", {Num(kOther), Num(kBase)});
    EXPECT_EQ(Real("object_get_parent", {Num(kOther)}), kBase);
    EXPECT_EQ(Real("object_is_ancestor", {Num(kOther), Num(kBase)}), 1);
    CObject* other = Object_Find(kOther);
    // The event's object index tells who defined it. Create stays with o_other although o_base has
    // one too, while Step, which o_other lacks, comes from o_base.
    EXPECT_EQ(other->GetEvent(EVENT_CREATE, 0)->m_objectIndex, kOther);
    EXPECT_EQ(other->GetEvent(EVENT_STEP, EVENT_STEP_NORMAL)->m_objectIndex, kBase);
    EXPECT_TRUE(Object_Find(kBase)->m_children.FindIndex(kOther) >= 0);

    // With the parent gone the inherited Step must vanish, the object's own Create must stay, and
    // o_base must no longer list o_other as a child.
    Call("object_set_parent", {Num(kOther), Num(-1)});
    EXPECT_EQ(Real("object_get_parent", {Num(kOther)}), -1);
    EXPECT_FALSE(other->HasEvent(EVENT_STEP, EVENT_STEP_NORMAL));
    EXPECT_TRUE(other->HasEvent(EVENT_CREATE, 0));
    EXPECT_FALSE(Object_Find(kBase)->m_children.FindIndex(kOther) >= 0);
}

TEST_F(AssetBuiltinsTest, ObjectPropertiesReadBackAndMissingObjectsGiveTheirDefaults)
{
    const struct
    {
        const char* setter;
        const char* getter;
        double value;
    } cases[] = {
        {"object_set_sprite", "object_get_sprite", 4},   {"object_set_mask", "object_get_mask", 6},
        {"object_set_solid", "object_get_solid", 1},     {"object_set_visible", "object_get_visible", 0},
        {"object_set_persistent", "object_get_persistent", 1},
    };
    for (const auto& c : cases)
    {
        Call(c.setter, {Num(kOther), Num(c.value)});
        EXPECT_EQ(Real(c.getter, {Num(kOther)}), c.value) << c.getter;
        // Setting a property of a missing object has to pass quietly; a reported error would
        // escape Call and fail the test.
        Call(c.setter, {Num(99), Num(c.value)});
    }
    // What each getter answers for an object that does not exist: indices read -1 and flags read
    // 0, without an error.
    const struct
    {
        const char* getter;
        double missing;
    } missing[] = {{"object_get_sprite", -1}, {"object_get_mask", -1},    {"object_get_parent", -1},
                   {"object_get_solid", 0},   {"object_get_visible", 0},  {"object_get_persistent", 0},
                   {"object_get_physics", 0}, {"object_exists", 0}};
    for (const auto& m : missing)
        EXPECT_EQ(Real(m.getter, {Num(99)}), m.missing) << m.getter;
    EXPECT_EQ(Text("object_get_name", {Num(99)}), "<undefined>");
    EXPECT_EQ(Text("object_get_name", {Num(kChild)}), "o_child");

    // The name of an added object is built from the index it got, so index 3 would give
    // "__ZqInternalObject__3". The test therefore takes the index from the result instead of
    // assuming one.
    const double added = Real("object_add");
    EXPECT_EQ(Text("object_get_name", {Num(added)}), "__ZqInternalObject__" + std::to_string(int(added)));
    EXPECT_EQ(Real("object_delete", {Num(added)}), 1);
    EXPECT_EQ(Real("object_exists", {Num(added)}), 0);
    // A second delete finds nothing. Normally that is a script error; with errors silenced the
    // same call answers 0, where a successful delete answers 1.
    EXPECT_EQ(Error("object_delete", {Num(added)}), "Trying to delete non-existing object.");
    EXPECT_EQ(SilencedReal("object_delete", {Num(added)}), 0);

    // Captured only from here on, so the text holds nothing but this call's output. The deprecated
    // builtin prints its notice and raises no error.
    ConsoleCapture console(g_pDebugConsole);
    Call("object_event_add", {Num(kBase), Num(0), Num(0), Num(0)});
    EXPECT_EQ(console.Text(), "object_event_add :: deprecated function\n");
}

TEST_F(AssetBuiltinsTest, PathsAreBuiltAndReadThroughTheBuiltins)
{
    const double path = Real("path_add");
    EXPECT_EQ(Text("path_get_name", {Num(path)}), "__newpath" + std::to_string(int(path)));
    // Left open so that the length is just the one segment: from (0, 0) to (30, 40) is the square
    // root of 900 + 1600, which is 50. A closed path would count the way back as well.
    Call("path_set_closed", {Num(path), Num(0)});
    Call("path_add_point", {Num(path), Num(0), Num(0), Num(100)});
    Call("path_add_point", {Num(path), Num(30), Num(40), Num(50)});
    EXPECT_EQ(Real("path_get_number", {Num(path)}), 2);
    EXPECT_EQ(Real("path_get_length", {Num(path)}), 50);
    EXPECT_EQ(Real("path_get_point_y", {Num(path), Num(1)}), 40);
    EXPECT_EQ(Real("path_get_point_speed", {Num(path), Num(1)}), 50);
    // Position 0.5 is 25 of the 50 units along, so x is half of 30.
    EXPECT_EQ(Real("path_get_x", {Num(path), Num(0.5)}), 15);
    // The shift moves the x values 0 and 30 to 10 and 40. Reversing then puts the old last point
    // first, so point 0 reads 40.
    Call("path_shift", {Num(path), Num(10), Num(0)});
    EXPECT_EQ(Real("path_get_point_x", {Num(path), Num(0)}), 10);
    Call("path_reverse", {Num(path)});
    EXPECT_EQ(Real("path_get_point_x", {Num(path), Num(0)}), 40);

    // The copy has two points, appending path 0 adds its two to make four, and assigning path 0
    // replaces them all, back to two.
    const double copy = Real("path_duplicate", {Num(path)});
    EXPECT_EQ(Real("path_get_number", {Num(copy)}), 2);
    Call("path_append", {Num(copy), Num(0)});
    EXPECT_EQ(Real("path_get_number", {Num(copy)}), 4);
    Call("path_assign", {Num(copy), Num(0)});
    EXPECT_EQ(Real("path_get_number", {Num(copy)}), 2);
    EXPECT_EQ(Real("path_delete", {Num(copy)}), 1);
    EXPECT_EQ(Real("path_exists", {Num(copy)}), 0);
}

TEST_F(AssetBuiltinsTest, MissingPathsGiveTheirMissingValuesAndErrors)
{
    // The fallback 0 is also the index of pth_line, so the number alone does not tell a caller
    // that the copy failed.
    EXPECT_EQ(SilencedReal("path_duplicate", {Num(42)}), 0) << "0, not -1";
    EXPECT_EQ(Error("path_duplicate", {Num(42)}), "Trying to duplicate non-existing path.");
    EXPECT_EQ(Error("path_delete", {Num(42)}), "Trying to delete non-existing path.");
    // Target and source are checked separately, each with its own message, so both orders are
    // tried.
    EXPECT_EQ(Error("path_append", {Num(42), Num(0)}), "Appending to non-existing path.");
    EXPECT_EQ(Error("path_append", {Num(0), Num(42)}), "Appending a non-existing path.");
    EXPECT_EQ(Error("path_assign", {Num(0), Num(42)}), "Error assigning a path.");
    EXPECT_EQ(Error("path_assign", {Num(0), Num(0)}), "ERROR: Can not assign a path to itself!");
    // The closed flag and the existence test answer 0 for a missing path; the other getters here
    // answer -1.
    const struct
    {
        const char* getter;
        double missing;
    } cases[] = {{"path_get_length", -1},  {"path_get_kind", -1},    {"path_get_closed", 0},
                 {"path_get_precision", -1}, {"path_get_number", -1}, {"path_exists", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Real(c.getter, {Num(42)}), c.missing) << c.getter;
    for (const char* getter : {"path_get_point_x", "path_get_y", "path_get_speed"})
        EXPECT_EQ(Real(getter, {Num(42), Num(0)}), -1) << getter;
    EXPECT_EQ(Text("path_get_name", {Num(42)}), "<undefined>");
}

TEST_F(AssetBuiltinsTest, RoomViewsAndInstanceRecords)
{
    // A view number of 8 and a missing room are answered alike, with -1 and no error.
    EXPECT_EQ(Real("room_get_camera", {Num(0), Num(8)}), -1);
    EXPECT_EQ(Real("room_get_camera", {Num(9), Num(0)}), -1);
    Call("room_set_camera", {Num(0), Num(3), Num(12)});
    EXPECT_EQ(Real("room_get_camera", {Num(0), Num(3)}), 12);

    Call("room_set_viewport", {Num(0), Num(2), Num(1), Num(10), Num(20), Num(300), Num(200)});
    // The five values come back in the order in which they were set. For a bad view or a missing
    // room the array still has five elements, all zero, so a script can index it without a check.
    EXPECT_EQ(Numbers(Call("room_get_viewport", {Num(0), Num(2)})), (std::vector<double>{1, 10, 20, 300, 200}));
    EXPECT_EQ(Numbers(Call("room_get_viewport", {Num(0), Num(8)})), (std::vector<double>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Numbers(Call("room_get_viewport", {Num(5), Num(0)})), (std::vector<double>{0, 0, 0, 0, 0}));

    TestValue id = Call("room_instance_add", {Num(0), Num(5), Num(6), Num(kBase)});
    // Fatal, because the checks below read the payload in the layout of a reference.
    ASSERT_EQ(RValue_GetKind(id.get()), VALUE_REF);
    // The id sits in the low 32 bits under a fixed high word: id 5 would be stored as
    // 0x7FF8000000000005, which read as a double is a NaN.
    EXPECT_EQ(static_cast<uint64_t>(id->v64) >> 32, 0x7FF80000u);
    EXPECT_GT(id->v32, 0);
    TestValue none = Call("room_instance_add", {Num(5), Num(5), Num(6), Num(kBase)});
    // For a missing room all 64 bits are set. A -1 that was only zero-extended would leave the
    // high half 0 and fail here.
    EXPECT_EQ(static_cast<uint64_t>(none->v64), ~0ull) << "-1 sign-extended";

    const double copy = Real("room_duplicate", {Num(0)});
    EXPECT_EQ(Real("room_exists", {Num(copy)}), 1);
    // Unlike path_duplicate, this answers -1 for a missing source and reports no error.
    EXPECT_EQ(Real("room_duplicate", {Num(5)}), -1);
    EXPECT_EQ(Error("room_assign", {Num(5), Num(0)}), "Error assigning a room.");
    EXPECT_EQ(Text("room_get_name", {Num(5)}), "<undefined>");
}

TEST_F(AssetBuiltinsTest, ScriptExecuteCallsBuiltinsByIndexAndScriptsById)
{
    // Script ids start at 100000, so these two scripts are 100000 and 100001. Smaller numbers are
    // indices into the function table.
    ScopedScriptTable scripts({"tsl_Script_zero", "tsl_Script_one"}, {&ProbeScript<0>, &ProbeScript<1>});
    EXPECT_EQ(Real("script_execute", {Num(0)}), 11);
    EXPECT_EQ(Real("script_execute", {Num(100001), Num(7), Num(8)}), 21);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"builtin()", "script1(7,8)"}));
    // 100005 lies beyond the two scripts, and 99999 lies below the script ids but past the
    // registered builtins. Both end in the same error.
    EXPECT_EQ(Error("script_execute", {Num(100005)}), "Trying to execute non-existing script.");
    EXPECT_EQ(Error("script_execute", {Num(99999)}), "Trying to execute non-existing script.");

    // The fraction is dropped, giving 100001. Rounding would give 100002, which does not exist, as
    // the check two lines below shows.
    EXPECT_EQ(Real("script_exists", {Num(100001.7)}), 1);
    EXPECT_EQ(Real("script_exists", {Num(1)}), 1);
    EXPECT_EQ(Real("script_exists", {Num(100002)}), 0);
    // A negative number and an unused builtin index have different fallback names. For a script id
    // the "tsl_Script_" prefix is left out.
    EXPECT_EQ(Text("script_get_name", {Num(-1)}), "<undefined>");
    EXPECT_EQ(Text("script_get_name", {Num(100000)}), "zero");
    EXPECT_EQ(Text("script_get_name", {Num(0)}), "probe_builtin");
    EXPECT_EQ(Text("script_get_name", {Num(99999)}), "<unknown>");
}

// A method value answers the name it carries; one without a name takes, and
// keeps, the name of the script whose native entry it runs.
TEST_F(AssetBuiltinsTest, ScriptGetNameOfAMethodValue)
{
    ScopedScriptTable scripts({"tsl_Script_zero", "tsl_Script_one"}, {&ProbeScript<0>, &ProbeScript<1>});
    // Created without an owner, so it is tracked at once and deleted together with the fixture.
    auto* method = new CScriptRef();
    m_objects.Track(method);
    method->m_pNativeEntry = &ProbeScript<1>;
    TestValue value = Raw(VALUE_OBJECT, static_cast<int64_t>(reinterpret_cast<uintptr_t>(method)));
    // Assigning through the member lets the compiler convert the pointer to the type that is read
    // back; Raw stored only the bare address.
    value->pObj = method;
    // The native entry matches the second script. Here the name keeps its prefix, unlike the name
    // found by script id.
    EXPECT_EQ(Text("script_get_name", {value}), "tsl_Script_one");
    EXPECT_STREQ(method->m_pName, "tsl_Script_one");
    // The native entry still points at script one, so this shows that a name already carried wins
    // over the lookup.
    method->m_pName = "named";
    EXPECT_EQ(Text("script_get_name", {value}), "named");
    // Nothing to name it by: the result stays as it was.
    method->m_pName = nullptr;
    method->m_pNativeEntry = nullptr;
    EXPECT_EQ(Real("script_get_name", {value}), -1);
    // The value stops referring to the method, so its destructor has nothing to release; m_objects
    // does the deleting.
    value->kind = VALUE_UNDEFINED;
    // Values that are neither numbers nor methods are refused as callables.
    EXPECT_EQ(Error("script_get_name", {m_objects.Array({Num(1)})}), "unhandled type for JS_IsCallable 2");
}

TEST_F(AssetBuiltinsTest, ScriptExecuteExtSpreadsTheArrayRange)
{
    ScopedScriptTable scripts({"tsl_Script_zero"}, {&ProbeScript<0>});
    TestValue array = m_objects.Array({Num(1), Num(2), Num(3)});
    // Starting at offset 1, only two of the five requested elements exist, so the count is cut and
    // the script gets 2 and 3.
    Call("script_execute_ext", {Num(100000), array, Num(1), Num(5)});
    Call("script_execute_ext", {Num(0), array});
    // An offset equal to the length is allowed and passes no arguments; one more is an error,
    // hence the range 0..3 for three elements. A count of -2 from offset 0 also passes none.
    Call("script_execute_ext", {Num(0), array, Num(3)});
    Call("script_execute_ext", {Num(0), array, Num(0), Num(-2)});
    EXPECT_EQ(s_calls, (std::vector<std::string>{"script0(2,3)", "builtin(1,2,3)", "builtin()", "builtin()"}));
    EXPECT_EQ(Error("script_execute_ext", {Num(100000), array, Num(4)}), "array base offset 4 is out of range 0..3");
    // A negative offset is refused; it does not count back from the end.
    EXPECT_EQ(Error("script_execute_ext", {Num(100000), array, Num(-1)}),
              "array base offset -1 is out of range 0..3");
    EXPECT_EQ(Error("script_execute_ext", {Num(100000), Num(3)}), "script_execute_ext : argument 2 is not an array");
    EXPECT_EQ(Error("script_execute_ext", {Num(100009), array}), "Trying to execute non-existing script.");
    // The elements were passed as copies.
    EXPECT_EQ(Numbers(array), (std::vector<double>{1, 2, 3}));
}

// A script that carries bytecode reads the arguments it was given, whichever
// builtin hands them over.
TEST_F(AssetBuiltinsTest, ScriptExecuteHandsItsArgumentsToABytecodeScript)
{
    // Needed before the script is added and run, since its code names argument0 and argument1. The
    // free at the end of the test is its counterpart.
    Variable_BuiltIn_Init();
    BytecodeScripts scripts;
    // The script returns its first argument minus its second, so 7 and 2 give 5, while swapped
    // arguments would give -5.
    scripts.Add({{"push.v $argument0$ #-15\npush.v $argument1$ #-15\nsub.v.v\nret.v", 2}});
    EXPECT_EQ(Real("script_execute", {Num(100000), Num(7), Num(2)}), 5);
    TestValue array = m_objects.Array({Num(1), Num(9), Num(4)});
    // Offset 1 passes 9 and 4, which gives 5. Ignoring the offset would give 1 - 9 = -8.
    EXPECT_EQ(Real("script_execute_ext", {Num(100000), array, Num(1)}), 5);
    EXPECT_EQ(Numbers(array), (std::vector<double>{1, 9, 4}));
    Variable_BuiltIn_Free();
}

TEST_F(AssetBuiltinsTest, TagsOfAnAssetByNameOrByIndexAndKind)
{
    // o_base has the first tag and not the second, which separates the two questions: all tags
    // present is false, any tag present is true.
    TestValue mixed = m_objects.Array({Str("enemy"), Str("never_registered")});
    EXPECT_EQ(Real("asset_has_tags", {Str("o_base"), mixed}), 0);
    EXPECT_EQ(Real("asset_has_any_tag", {Str("o_base"), mixed}), 1);
    EXPECT_EQ(Real("asset_has_tags", {Num(kBase), Str("enemy"), Num(kObjectKind)}), 1);
    // A number in the array is no tag, so the list counts as empty. Having all of no tags is true
    // and having any of them is false, for a tagged and an untagged asset alike.
    EXPECT_EQ(Real("asset_has_tags", {Str("o_base"), m_objects.Array({Num(1)})}), 1) << "no tags given";
    EXPECT_EQ(Real("asset_has_any_tag", {Str("o_base"), m_objects.Array({Num(1)})}), 0);
    EXPECT_EQ(Real("asset_has_tags", {Str("o_other"), m_objects.Array({Num(1)})}), 1) << "untagged, no tags given";
    EXPECT_EQ(Real("asset_has_any_tag", {Str("o_other"), m_objects.Array({Num(1)})}), 0);

    // "new" is not among the names in the game data, so this also checks that adding an unknown
    // tag registers it.
    EXPECT_EQ(Real("asset_add_tags", {Num(kOther), m_objects.Array({Str("flying"), Str("new")}), Num(kObjectKind)}),
              1);
    EXPECT_EQ(Texts(Call("asset_get_tags", {Str("o_other")})), (std::vector<std::string>{"flying", "new"}));
    EXPECT_EQ(Texts(Call("tag_get_assets", {Str("flying")})), (std::vector<std::string>{"o_other"}));
    // An asset needs only one of the tags to be listed: o_base comes in by "enemy" and o_other by
    // "new".
    EXPECT_EQ(Numbers(Call("tag_get_asset_ids", {m_objects.Array({Str("enemy"), Str("new")}), Num(kObjectKind)})),
              (std::vector<double>{kBase, kOther}));
    EXPECT_EQ(Numbers(Call("tag_get_asset_ids", {Str("enemy"), Num(3)})), std::vector<double>{});
    // Removing "new" leaves "flying", which the clear then takes away, so the last list is empty.
    EXPECT_EQ(Real("asset_remove_tags", {Str("o_other"), Str("new")}), 1);
    EXPECT_EQ(Real("asset_clear_tags", {Num(kOther), Num(kObjectKind)}), 1);
    EXPECT_EQ(Texts(Call("asset_get_tags", {Str("o_other")})), std::vector<std::string>{});

    // A wrong tag argument is no script error: the builtin prints a message and answers 0.
    ConsoleCapture console(g_pDebugConsole);
    EXPECT_EQ(Real("asset_add_tags", {Str("o_base"), Num(3)}), 0);
    EXPECT_EQ(console.Text(), "asset_add_tags: parameter 2 should be string or array of strings\n");
}

// The allowed number of arguments depends on the first one: an asset given by name needs no kind,
// an asset given by index does.
TEST_F(AssetBuiltinsTest, TagBuiltinsRefuseWrongCountsAndMissingKinds)
{
    // The messages are compared letter for letter, including the two from asset_has_tags that say
    // "asset_has_tag()".
    const struct
    {
        const char* builtin;
        std::vector<TestValue> args;
        const char* error;
    } cases[] = {
        {"asset_add_tags", {Num(kBase), Str("enemy")}, "asset_add_tags() - asset type argument is required"},
        {"asset_has_tags", {Num(kBase), Str("enemy")}, "asset_has_tag() - asset type argument is required"},
        {"asset_get_tags", {Num(kBase)}, "asset_get_tags() - asset type argument is required"},
        {"asset_add_tags", {Str("o_base")}, "asset_add_tags() - wrong number of arguments"},
        {"asset_has_tags", {Str("o_base")}, "asset_has_tag() - wrong number of arguments"},
        {"asset_clear_tags", {Str("o_base"), Num(0), Num(0)}, "asset_clear_tags() - wrong number of arguments"},
        {"tag_get_assets", {Str("a"), Str("b")}, "tag_get_assets() - wrong number of arguments"},
        {"tag_get_asset_ids", {Str("a")}, "tag_get_asset_ids() - wrong number of arguments"},
    };
    // Error takes its arguments by value, so every call works on a copy and the table stays
    // intact.
    for (const auto& c : cases)
        EXPECT_EQ(Error(c.builtin, c.args), c.error) << c.builtin;
}

} // namespace
