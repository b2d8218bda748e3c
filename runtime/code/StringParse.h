// Parsing of numeric and boolean text by the C library's rules. The Parse
// functions never report; the String_To functions report a failure when
// asked to and set the failed flag.
#pragma once

#include <cstdint>

bool String_ParseReal(const char* text, double* out);
bool String_ParseInt32(const char* text, int32_t* out);
bool String_ParseInt64(const char* text, int64_t* out);
bool String_ParseBool(const char* text, bool* out);

double String_ToReal(const char* text, bool report, bool* failed);
int64_t String_ToInt64(const char* text, bool report, bool* failed);
bool String_ToBool(const char* text, bool report, bool* failed);
