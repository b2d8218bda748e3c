#include "tools/gamedata/GameDataSamples.h"

namespace gamedata {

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
    // Two instructions with an operand each per entry.
    std::vector<uint8_t> code(16, 0);
    CodeChunk c = WriteCode(w, {{"tsl_Script_walk", code, 2, 1, 0}, {"tsl_Object_o_go_Create_0", code, 0, 0, 0}},
                            currentLayout);
    VariablesDesc vars{3, 5, 2, {{"hp", -1, 100000, {{0, 0}, {1, 8}}}}};
    // Older records are 12 bytes: two more reach the chunk's 32-byte minimum.
    if (!currentLayout)
        vars.variables.insert(vars.variables.end(), {{"spd", -1, 0, {}}, {"dir", -1, 0, {}}});
    WriteVariables(w, c, vars, currentLayout);
    WriteFunctions(w, c, {{"draw_sprite", {{0, 8}}}}, {{std::string("tsl_Script_walk"), {"a", "b"}}}, currentLayout);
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
