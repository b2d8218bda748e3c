// Small services of the execution engine: formatted output to the runner's
// console (also a callback handed to extensions), and text helpers.
#pragma once

#include <cstdint>

// Formats into 1024 bytes and writes the text to the runner's output console.
void VM_OutputPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The index of the first zero byte among the first n bytes, else n.
int32_t String_BoundedLength(const char* bytes, int32_t n);
// A shared empty text.
const char* VM_EmptyText();
