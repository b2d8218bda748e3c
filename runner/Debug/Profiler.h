// The frame profiler. It does not sample yet: shutting it down and freeing
// it do nothing.
#pragma once

class Profiler
{
public:
    // Writes the final dump in dump mode.
    static void Shutdown();
    // Frees the collected nodes, stack and names.
    static void Free();
};
