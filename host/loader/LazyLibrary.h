// System libraries that only rare features need (video decoding, HTTP),
// opened when a game first uses the feature rather than linked into the
// runner: every start-up would otherwise pay for loading and relocating
// them and the hundred libraries they pull in.
#pragma once

#include <initializer_list>
#include <mutex>
#include <string>

// One function of the library and the pointer that receives it.
struct LazySymbol
{
    const char* name;
    void** slot;
};

// The table's member named after the function, a pointer of the function's
// own type (decltype(&function), from the library's header), bound to it.
// clang-format off
#define LAZY_SYMBOL(table, function) LazySymbol{#function, reinterpret_cast<void**>(&(table).function)}
// clang-format on

class LazyLibrary
{
public:
    // `soname` is the file the system's loader finds (libcurl.so.4);
    // `package` the Debian package that holds it.
    constexpr LazyLibrary(const char* soname, const char* package) : m_soname(soname), m_package(package) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens the library on the first call from any thread and fills every
    // slot; later calls give the first call's outcome. False when the library
    // or one of the functions is missing: `error` then says which, and what
    // to install.
    bool Load(std::initializer_list<LazySymbol> symbols, std::string& error);

private:
    void Open(std::initializer_list<LazySymbol> symbols);

    const char* m_soname;
    const char* m_package;
    std::once_flag m_once;
    bool m_loaded = false;
    std::string m_error;
};
