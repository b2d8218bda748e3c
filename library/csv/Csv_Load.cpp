#include "library/csv/Csv_Load.h"

#include "base/console/ReportError.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/memory/MemoryManager.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/datastructures/Support_DsGrid.h"
#include "runtime/datastructures/Support_DsTables.h"

#include <string>
#include <string_view>
#include <vector>

namespace
{
// The lines: runs of characters other than CR and LF, so blank lines do not
// count; a zero byte ends the text.
std::vector<std::string_view> Lines(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    std::vector<std::string_view> lines;
    size_t at = 0;
    while (at < text.size())
    {
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        if (end > at)
            lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The fields of a line. A field that starts with a double quote is quoted:
// it ends at a double quote followed by a comma or the line's end, its outer
// quotes are dropped, and two double quotes in it give one.
std::vector<std::string> Fields(std::string_view line)
{
    std::vector<std::string> fields;
    size_t at = 0;
    while (true)
    {
        std::string field;
        if (at < line.size() && line[at] == '"')
        {
            ++at;
            while (at < line.size())
            {
                if (line[at] == '"' && (at + 1 == line.size() || line[at + 1] == ','))
                {
                    ++at;
                    break;
                }
                if (line[at] == '"' && line[at + 1] == '"')
                    ++at;
                field += line[at++];
            }
        }
        else
        {
            const size_t comma = std::min(line.find(',', at), line.size());
            field.assign(line.substr(at, comma - at));
            at = comma;
        }
        fields.push_back(std::move(field));
        if (at >= line.size())
            return fields;
        ++at; // the comma
    }
}
} // namespace

int32_t CSV_LoadText(const char* text, size_t length)
{
    const std::vector<std::string_view> lines = Lines(std::string_view(text, length));
    if (lines.empty())
        return -1;
    const auto width = static_cast<int32_t>(Fields(lines[0]).size());
    DsLock lock;
    const int32_t id = DsGrid_Create(width, static_cast<int32_t>(lines.size()));
    CDS_Grid* grid = g_DsGrids.Get(id);
    for (size_t row = 0; row < lines.size(); ++row)
    {
        const std::vector<std::string> fields = Fields(lines[row]);
        for (size_t column = 0; column < fields.size() && column < static_cast<size_t>(width); ++column)
        {
            ScopedValue cell;
            RValue_InitString(&cell.value, fields[column].c_str());
            grid->Store(static_cast<int64_t>(column), static_cast<int64_t>(row), &cell.value);
        }
    }
    return id;
}

int32_t CSV_Load(const char* name)
{
    const std::string path = LoadSave_ResolveExisting(name);
    int32_t size = 0;
    uint8_t* data = path.empty() ? nullptr : LoadSave_ReadWholeFile(path.c_str(), &size);
    if (data == nullptr)
        return -1;
    const int32_t id = CSV_LoadText(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
    MemoryManager::Free(data);
    return id;
}

LIBRARY_BUILTIN(F_LoadCsv)
{
    RValue_FromReal(&result, -1);
    if (RValue_GetKind(&args[0]) != VALUE_STRING)
    {
        ReportError_Plain("load_csv - parameter should be a filename");
        return;
    }
    RValue_FromReal(&result, CSV_Load(RValue_GetStringText(&args[0])));
}
