/*
 * Holds one copy of the surface access table; each install replaces it whole.
 */
#include "runtime/Buffer/SurfaceAccess.h"

namespace
{
constinit SurfaceAccess s_access{};
} // namespace

void SurfaceAccess_Install(const SurfaceAccess& access) { s_access = access; }

const SurfaceAccess& SurfaceAccess_Installed() { return s_access; }
