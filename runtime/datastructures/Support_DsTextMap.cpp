/*
 * Writes a map as a stream of key and value records, and reads both that form and an older one
 * made of separated fields. The reader empties the map, then chooses by the second character.
 * Stream entries are added through the map's Add, while older entries are built by hand and
 * appended. The older parser passes one cursor through its helpers, each leaving it on the
 * separator or terminator that ended its field.
 */
#include "runtime/datastructures/Support_DsTextMap.h"

#include "base/memory/MemoryManager.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTextValue.h"
#include "runtime/datastructures/Support_DsValue.h"

#include <cstring>

namespace
{
// An entry is a key record and a value record, each with a kind of 4 bytes.
constexpr int32_t MIN_ENTRY_BYTES = 8;

bool IsFieldEnd(char c) { return c == ',' || c == ':' || c == '\0'; }

// The older text's digits are upper-case only; anything else counts as 0.
int UpperHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// A number field: the double's bytes, most significant first. Digits past
// the sixteenth are skipped.
double ReadHexNumber(const char** cursor)
{
    const char* p = *cursor;
    uint64_t bits = 0;
    // "3FF0000000000000" gives 1.0. A shorter field is not padded on the right: its digits end up
    // in the lowest bits.
    for (int digits = 0; !IsFieldEnd(*p); ++p, ++digits)
        if (digits < 16)
            bits = (bits << 4) | static_cast<uint64_t>(UpperHexDigit(*p));
    *cursor = p;
    double d;
    std::memcpy(&d, &bits, sizeof(d));
    return d;
}

void ReadField(const char** cursor, bool isString, RValue* value)
{
    value->flags = 0;
    if (!isString)
    {
        RValue_FromReal(value, ReadHexNumber(cursor));
        return;
    }
    char* text = DS_ReadHexText(cursor);
    RValue_InitString(value, text);
    // The value has its own string by now, so the decoded buffer can go.
    MemoryManager::Free(text);
}

// Entries go straight into their buckets: the older text was written from
// a map, so its keys are not checked for repeats.
void InsertEntry(CDS_Map* map, const char** cursor, char type)
{
    // The entry belongs to this function until Append passes it to the map; the early return below
    // has to free it.
    auto* entry = static_cast<DsMapEntry*>(MemoryManager::Alloc(sizeof(DsMapEntry), __FILE__, __LINE__, true));
    // The low two bits of the type character tell strings from numbers, bit 0 for the key and bit
    // 1 for the value. '0' (0x30) means two numbers, '2' (0x32) a number key with a string value,
    // '3' (0x33) two strings.
    ReadField(cursor, (type & 1) != 0, &entry->key);
    if (**cursor == '\0')
    {
        // A key without a value ends the text.
        DS_Release(&entry->key);
        MemoryManager::Free(entry);
        return;
    }
    ++*cursor;
    ReadField(cursor, (type & 2) != 0, &entry->value);
    map->Append(entry);
}

void ReadOlderText(CDS_Map* map, const char* text)
{
    const char* p = text;
    while (*p != '\0')
    {
        // "2:3FF0000000000000:6869," adds the key 1.0 with the value "hi". Separators are stepped
        // over without checking which one they are, and each step first makes sure that the text
        // has not ended.
        const char type = *p++;
        if (*p == '\0')
            return;
        ++p;
        InsertEntry(map, &p, type);
        if (*p == '\0')
            return;
        ++p;
    }
}

bool ReadStream(CDS_Map* map, const char* text)
{
    CStream stream;
    DsTextEncoding encoding;
    // Maps have no legacy form, hence the fixed false.
    if (!DsText_ReadVersion(&stream, text, DS_TEXT_MAP, false, &encoding))
        return false;
    const int32_t count = DsText_ReadCount(&stream, MIN_ENTRY_BYTES);
    for (int32_t i = 0; i < count; ++i)
    {
        ScopedValue key;
        ScopedValue value;
        DS_ReadValue(&stream, &key.value, encoding);
        DS_ReadValue(&stream, &value.value, encoding);
        map->Add(&key.value, &value.value);
    }
    return true;
}
} // namespace

char* DS_ReadHexText(const char** cursor)
{
    const char* start = *cursor;
    const char* end = start;
    while (!IsFieldEnd(*end))
        ++end;
    // An odd last digit is dropped: "48656" yields the two bytes of "He". The extra byte allocated
    // is for the terminator.
    const auto pairs = static_cast<size_t>(end - start) / 2;
    auto* text = static_cast<char*>(MemoryManager::Alloc(pairs + 1, __FILE__, __LINE__, true));
    for (size_t i = 0; i < pairs; ++i)
        text[i] = static_cast<char>(UpperHexDigit(start[2 * i]) * 16 + UpperHexDigit(start[2 * i + 1]));
    *cursor = end;
    return text;
}

char* DsMap_WriteText(const CDS_Map* map)
{
    CStream stream;
    DsText_WriteVersion(&stream, DS_TEXT_MAP);
    stream.WriteInt32(map->Size());
    map->ForEach([&stream](const DsMapEntry* entry) {
        DS_WriteValue(&stream, &entry->key);
        DS_WriteValue(&stream, &entry->value);
    });
    return stream.ToHexText();
}

bool DsMap_ReadText(CDS_Map* map, const char* text)
{
    map->Clear();
    // The tests run left to right, so text[1] is read once text[0] is known not to be the
    // terminator.
    if (text == nullptr || text[0] == '\0' || text[1] == '\0')
        return false;
    // In a stream text the second character is a hexadecimal digit, so a colon there can mean just
    // the older form.
    if (text[1] == ':')
    {
        ReadOlderText(map, text);
        return true;
    }
    return ReadStream(map, text);
}
