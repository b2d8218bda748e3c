// Fuzzes the ini reader: the input is parsed as ini text, its sections and
// keys are looked up, changed and deleted, and the rebuilt text is parsed
// again, which must give back every section.
#include "base/files/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    IniFile ini;
    ini.LoadFromString(text.c_str());
    size_t sections = 0;
    for (const IniSection& section : ini.Sections())
    {
        ++sections;
        ini.FindSection(section.name.c_str());
        for (const IniEntry& entry : section.keys)
            ini.Find(section.name.c_str(), entry.key.c_str());
    }
    if (!ini.Sections().empty())
    {
        const std::string name = ini.Sections().front().name;
        ini.Write(name.c_str(), "fuzz", text.substr(0, 16).c_str());
        ini.DeleteKey(name.c_str(), "fuzz");
    }
    ini.Write("SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW");
    const std::string rebuilt = ini.Serialise();
    IniFile again;
    again.LoadFromString(rebuilt.c_str());
    // Section names never hold "]" or a NUL, so each header reads back.
    if (again.Sections().size() != sections)
        std::abort();
    return 0;
}
