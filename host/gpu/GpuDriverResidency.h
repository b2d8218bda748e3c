// How the sanitizer builds' leak checker reads the OpenGL driver. Two rules
// that hold whatever path the driver takes on a machine (its CPU decides
// which code the software rasteriser compiles):
// - once a context has loaded the driver, its libraries stay loaded until the
//   process ends, so what their globals hold stays reachable and their
//   frames keep their library names;
// - an allocation made by the driver's own code is the driver's business:
//   the leak checker's suppressions name the driver's libraries.
// A run under the sanitizers sets MESA_SHADER_CACHE_DISABLE=true (the tests
// do): the shader cache's writer thread would still be running when the leak
// checker stops the threads at exit. Other builds load and unload the driver
// as usual.
#pragma once

// Keeps every library loaded now, the driver's included, loaded until exit.
void GpuDriver_KeepLoaded();
