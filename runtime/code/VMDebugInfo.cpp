/*
 * Turns a bytecode offset into a source line in two steps. VMDebugInfo_FindEntry takes the offset
 * to a debug entry with a character position, and the other lookups take that entry and the source
 * text to a line number or the line's text. Line numbers come from a table that is built on the
 * first request and cached by the text's address, not its content. VMDebugInfo_ForgetSources
 * therefore has to run when texts are released, or a new text at an old address would be answered
 * from the old table.
 */
#include "runtime/code/VMDebugInfo.h"

#include "base/containers/HashMap.h"
#include "base/memory/VMString.h"
#include "runtime/code/VMBuffer.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// For every line but the first, position is that of the newline before it; the first line starts
// at 0.
struct LineEntry
{
    int32_t position;
    int32_t line;
    const char* fileName; // from a "#line" directive, owned by the table
};

// Owns the strings in names; the fileName pointers in entries borrow them and die with the table.
struct LineTable
{
    int32_t lineCount;
    int32_t length;
    std::vector<LineEntry> entries;
    std::vector<char*> names;
};

constexpr char kDirective[] = "#line ";

// A "#line NAME NUMBER" directive at the start of the line at p sets the
// line's number and file.
bool ReadDirective(const char* p, int32_t* number, char** name)
{
    // The array size counts the terminator, so it is 7 for "#line " and the prefix is 6.
    const size_t prefix = sizeof kDirective - 1;
    if (std::strncmp(p, kDirective, prefix) != 0)
        return false;
    p += prefix;
    const char* end = p;
    while (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\n' && *end != '\r')
        ++end;
    // The name must be non-empty and followed by a blank, otherwise no number can follow it on
    // this line.
    if (end == p || (*end != ' ' && *end != '\t'))
        return false;
    char* after = nullptr;
    const long value = std::strtol(end, &after, 10);
    if (after == end)
        return false;
    *number = static_cast<int32_t>(value);
    *name = static_cast<char*>(std::malloc(static_cast<size_t>(end - p) + 1));
    std::memcpy(*name, p, static_cast<size_t>(end - p));
    (*name)[end - p] = '\0';
    return true;
}

LineTable* Build(const char* text)
{
    auto* table = new LineTable;
    table->length = static_cast<int32_t>(std::strlen(text));
    int32_t line = 1;
    const char* file = nullptr;
    auto startLine = [&](int32_t position, const char* start) {
        int32_t number = 0;
        char* name = nullptr;
        if (ReadDirective(start, &number, &name))
        {
            // The number applies to the directive's own line: after "#line a 10" the next line is
            // 11.
            line = number;
            file = name;
            table->names.push_back(name);
        }
        table->entries.push_back({position, line, file});
    };
    startLine(0, text);
    for (int32_t i = 0; i < table->length; ++i)
        if (text[i] == '\n')
        {
            ++line;
            startLine(i, text + i + 1);
        }
    // This closing entry gives the last line an upper bound, so LineAt can read entry mid + 1
    // without a check.
    table->entries.push_back({table->length, line, nullptr});
    table->lineCount = static_cast<int32_t>(table->entries.size()) - 1;
    return table;
}

void DeleteTable(const void** /*text*/, LineTable** table)
{
    for (char* name : (*table)->names)
        std::free(name);
    delete *table;
}

using TableCache = CHashMap<const void*, LineTable*, HashPointerKey>;

TableCache& Cache()
{
    // Kept for the process, past static destruction, like the texts it indexes.
    static auto* cache = new TableCache(128, DeleteTable);
    return *cache;
}

const LineTable* TableOf(const char* text)
{
    TableCache* cache = &Cache();
    if (LineTable** found = cache->FindValue(text))
        return *found;
    LineTable* table = Build(text);
    cache->Insert(text, table);
    return table;
}

// The entry k with position(k) <= p < position(k + 1), or null.
const LineEntry* LineAt(const LineTable* table, int32_t p)
{
    const std::vector<LineEntry>& e = table->entries;
    size_t low = 0;
    size_t high = e.size() - 1; // the final entry only bounds the last line
    while (low < high)
    {
        const size_t mid = (low + high) / 2;
        if (p < e[mid].position)
            high = mid;
        else if (p >= e[mid + 1].position)
            low = mid + 1;
        else
            return &e[mid];
    }
    return nullptr;
}

} // namespace

const VMDebugInfoEntry* VMDebugInfo_FindEntry(const VMBuffer* table, int32_t offset)
{
    if (table == nullptr || table->m_pCode == nullptr)
        return nullptr;
    const auto* entries = reinterpret_cast<const VMDebugInfoEntry*>(table->m_pCode);
    const int32_t count = table->m_length / static_cast<int32_t>(sizeof(VMDebugInfoEntry));
    const VMDebugInfoEntry* found = nullptr;
    // Stops at the first larger offset, so entries must be in ascending order: with offsets 0, 8
    // and 20, offset 12 finds the entry at 8.
    for (int32_t i = 0; i < count && entries[i].offset <= offset; ++i)
        found = &entries[i];
    return found;
}

int32_t VMDebugInfo_GetSourceLine(const VMDebugInfoEntry* entry, const char* source, char** fileName)
{
    if (fileName != nullptr)
        *fileName = nullptr;
    if (entry == nullptr || source == nullptr)
        return -1;
    const LineEntry* line = LineAt(TableOf(source), entry->position);
    if (line == nullptr)
        return -1;
    if (fileName != nullptr && line->fileName != nullptr)
        *fileName = VM_StrDup(line->fileName);
    return line->line;
}

const char* VMDebugInfo_GetSourceLineText(const VMDebugInfoEntry* entry, const char* source)
{
    static char text[256];
    if (entry == nullptr || source == nullptr)
        return "<unknown source line>";
    const int32_t length = static_cast<int32_t>(std::strlen(source));
    // A position past the end is clamped to the terminator, so the backward search begins inside
    // the text.
    int32_t start = entry->position < length ? entry->position : length;
    while (start > 0 && source[start - 1] != '\n')
        --start;
    int32_t n = 0;
    // Stopping at 255 leaves the last byte of the buffer for the terminator.
    while (n < 255 && source[start + n] != '\0' && source[start + n] != '\n' && source[start + n] != '\r')
    {
        text[n] = source[start + n];
        ++n;
    }
    text[n] = '\0';
    return text;
}

void VMDebugInfo_ForgetSources()
{
    Cache().Clear();
}
