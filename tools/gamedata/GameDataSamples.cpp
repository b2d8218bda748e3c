#include "tools/gamedata/GameDataSamples.h"

namespace gamedata {

namespace {

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint32_t word : words)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(word >> shift));
    return bytes;
}

} // namespace

GameDataWriter SampleGame(bool currentLayout)
{
    GameDataWriter w;
    HeaderDesc h;
    h.version = currentLayout ? 15 : 14;
    h.projectName = "Brawl";
    h.displayName = "Brawl Window";
    h.roomOrder = {0, 2, 1};
    WriteHeader(w, h);
    if (currentLayout) {
        WriteOptions(w, OptionsDesc{});
    } else {
        OldOptionsDesc o;
        o.Set(0x10, 1);
        o.constants = {{"VersionMajor", "1"}};
        WriteOldOptions(w, o);
    }
    w.AddStringTable();
    // Two instructions with an operand each per entry. In the current layout
    // they are bytecode that runs: "walk" pushes hp's id and calls the
    // function, the global-init entry pushes and drops an int32 and pushes
    // hp's id; the older layout keeps zero words, which only load.
    std::vector<uint8_t> walk(16, 0);
    std::vector<uint8_t> create(16, 0);
    if (currentLayout) {
        walk = Words({0xC0020000u, 0, 0xD9020000u, 0});
        create = Words({0x84020007u, 0x9E020000u, 0xC0020000u, 0});
    }
    CodeChunk c = WriteCode(w, {{"tsl_Script_walk", walk, 2, 1, 0}, {"tsl_Object_o_go_Create_0", create, 0, 0, 0}},
                            currentLayout);
    VariablesDesc vars{3, 5, 2, {{"hp", -1, 100000, {{0, 0}, {1, 8}}}}};
    // Older records are 12 bytes: two more reach the chunk's 32-byte minimum.
    if (!currentLayout)
        vars.variables.insert(vars.variables.end(), {{"spd", -1, 0, {}}, {"dir", -1, 0, {}}});
    WriteVariables(w, c, vars, currentLayout);
    // A call's occurrence is its operand word in the current layout, the
    // instruction in the older one.
    const Occurrence call{0, currentLayout ? 12u : 8u};
    WriteFunctions(w, c, {{"show_debug_message", {call}}}, {{std::string("tsl_Script_walk"), {"a", "b"}}},
                   currentLayout);
    WriteScripts(w, {{std::string("tsl_Script_walk"), 0}, {}, {std::string("jump"), 1}});
    WriteCodeList(w, "GLOB", {1});
    return w;
}

GameDataWriter SampleDebugFile()
{
    GameDataWriter side;
    WriteDebugInfo(side, {1, -1, 0}, {{1, 2, 3, 4}, {9, 9}});
    side.AddChunk("SCPT").U32(0).U32(42);
    side.AddChunk("INST").U32(3);
    return side;
}

} // namespace gamedata
