/*
 * Binds a system library at run time: Load runs Open once per object, and Open either sets
 * m_loaded or leaves the reason in m_error.
 */
#include "host/loader/LazyLibrary.h"

#include <dlfcn.h>

bool LazyLibrary::Load(std::initializer_list<LazySymbol> symbols, std::string& error)
{
    // Other callers wait here until Open has finished, so both members are settled before they are
    // read; a failure is not retried.
    std::call_once(m_once, [&] { Open(symbols); });
    if (!m_loaded)
        error = m_error;
    return m_loaded;
}

void LazyLibrary::Open(std::initializer_list<LazySymbol> symbols)
{
    const std::string install = std::string("install the Debian package ") + m_package + " (apt-get install " +
                                m_package + ", or run scripts/setup)";
    // Kept open for the rest of the process: the functions are called from
    // any thread at any time once bound.
    void* handle = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        m_error = std::string(m_soname) + " cannot be loaded (" + dlerror() + "): " + install;
        return;
    }
    for (const LazySymbol& symbol : symbols) {
        *symbol.slot = dlsym(handle, symbol.name);
        if (*symbol.slot == nullptr) {
            m_error = std::string(m_soname) + " has no function " + symbol.name + ": " + install +
                      " in the version the runner was built with";
            // Slots before the missing one stay filled, so the result of Load, not a slot, tells
            // whether the table may be used.
            return;
        }
    }
    m_loaded = true;
}
