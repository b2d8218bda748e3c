// The value records of the data-structure text and the version header that
// starts every text. A text is a stream of an int32 version (hundreds digit:
// the structure kind; last digit: the value encoding), the structure's
// header and its value records, carried as hexadecimal text. Writers always
// produce the current encoding; readers accept every older one.
#pragma once

#include "runtime/code/RValue.h"
#include "base/files/Support_Stream.h"

#include <cstdint>

// Hundreds of the version of each structure kind's text.
enum DsTextKind : int32_t
{
    DS_TEXT_STACK = 100,
    DS_TEXT_QUEUE = 200,
    DS_TEXT_LIST = 300,
    DS_TEXT_MAP = 400,
    DS_TEXT_PRIORITY = 500,
    DS_TEXT_GRID = 600,
};

enum class DsTextEncoding
{
    First,   // version x01: numbers, strings and arrays of rows
    Rows,    // version x02: arrays of one row read as plain arrays
    Current, // version x03
    Legacy,  // any version, on request: every value is the string it carries
};

// Arrays nested deeper than this are not followed: the writer writes such an
// array as undefined, the reader treats the text as ending there.
constexpr int DS_TEXT_MAX_DEPTH = 256;

// One value record in the current encoding. Marks and value flags are not
// stored; kinds without a record form are written as their kind alone.
void DS_WriteValue(CStream* stream, const RValue* value);
// One value record into a live value (released first).
void DS_ReadValue(CStream* stream, RValue* value, DsTextEncoding encoding);

// Starts a text: the current version of the kind.
void DsText_WriteVersion(CStream* stream, DsTextKind kind);
// Decodes the text and reads its version; false when the version is not one
// of the kind's. The encoding follows the version's last digit, or is the
// legacy one when asked for.
bool DsText_ReadVersion(CStream* stream, const char* text, DsTextKind kind, bool legacy,
                        DsTextEncoding* encoding);
// A count field; negative counts read as 0, and a count larger than the rest
// of the stream could hold (items of at least minItemBytes each) is cut to
// what it could hold, so corrupt texts never size storage beyond their own.
int32_t DsText_ReadCount(CStream* stream, int32_t minItemBytes);
