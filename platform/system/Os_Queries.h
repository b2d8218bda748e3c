// What the builtins ask of the operating system: the user's language and
// country, the screen's dots per inch, whether a network is up, and the
// system's version.
#pragma once

#include <cstdint>
#include <string>

// The ISO 639 language and ISO 3166 country of the user's locale, taken
// from LC_ALL, LC_MESSAGES or LANG (the first one set), at most 15 bytes.
// The C locale is English with no country.
std::string Os_GetLanguage();
std::string Os_GetRegion();
// The same from a locale name such as "pt_BR.UTF-8@euro".
std::string Os_LanguageOf(const char* locale);
std::string Os_RegionOf(const char* locale);
// Dots per inch of the screen; 96 when it cannot be asked.
double Os_GetDpiX();
double Os_GetDpiY();
// True when an interface other than loopback is up and has an address.
bool Os_IsNetworkConnected();
// The kernel release as major * 65536 + minor; -1 when unknown.
int32_t Os_GetVersion();
// The same from a release text such as "6.1.0-13-amd64".
int32_t Os_VersionOf(const char* release);
