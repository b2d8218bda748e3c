#include "host/gpu/GpuDriverResidency.h"

#if BRAWLMARK_SANITIZE
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

extern "C" const char* __lsan_default_suppressions()
{
    // Mesa's OpenGL stack: the shader compiler and JIT, the DRI and gallium
    // drivers, and the vendor-neutral dispatch layers in front of them.
    return "leak:libLLVM\n"
           "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:libglapi\n";
}

namespace {

int CollectLibrary(dl_phdr_info* info, size_t, void* names)
{
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
        static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name);
    return 0;
}

} // namespace

void GpuDriver_KeepLoaded()
{
    // Names first: opening a library inside the walk would take the loader's
    // lock again.
    std::vector<std::string> names;
    dl_iterate_phdr(CollectLibrary, &names);
    // An extra reference that is never dropped, on libraries already loaded.
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void GpuDriver_KeepLoaded() {}
#endif
