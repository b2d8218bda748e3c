// The one installed copy of a table of function pointers through which a
// lower layer reaches a service above it. The table's member defaults are its
// "nothing above" behaviour: `Table{}` is the fallback, and the installed copy
// starts as it, constant-initialised, so code that runs before the program's
// entry installs the tables (a static initialiser) reads the fallback. Each
// table's header names the function that installs it.
#pragma once

template <typename Table>
class HookTable
{
public:
    static const Table& Current() { return s_table; }
    static void Install(const Table& table) { s_table = table; }

private:
    static constinit inline Table s_table{};
};
