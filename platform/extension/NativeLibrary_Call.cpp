/*
 * Calls a native entry point whose parameter list is known only at run time, by casting it to a
 * function type that matches the arguments. Up to four go through a recursion that covers text and
 * number mixes; more go through a table of all-double shapes, indexed by count.
 */
#include "platform/extension/NativeLibrary_Call.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

// Each step appends one argument's type to Done: a text then a number ends as R(*)(const char*,
// double).
template <typename R, typename... Done>
R CallMixed(void* entry, const NativeArguments& in, int32_t i, Done... done)
{
    if (i >= in.count)
        return reinterpret_cast<R (*)(Done...)>(entry)(done...);
    // Caps the recursion at compile time; without it the templates would expand without end.
    if constexpr (sizeof...(Done) < 4) {
        if (in.isText[i])
            return CallMixed<R>(entry, in, i + 1, done..., in.texts[i]);
        return CallMixed<R>(entry, in, i + 1, done..., in.reals[i]);
    }
    return R{};
}

template <std::size_t>
using Real = double;

template <typename R, std::size_t... I>
R CallReals(void* entry, const double* reals, std::index_sequence<I...>)
{
    return reinterpret_cast<R (*)(Real<I>...)>(entry)(reals[I]...);
}

template <typename R, std::size_t... N>
constexpr auto RealsTable(std::index_sequence<N...>)
{
    using Shape = R (*)(void*, const double*);
    return std::array<Shape, sizeof...(N)>{
        [](void* entry, const double* reals) { return CallReals<R>(entry, reals, std::make_index_sequence<N>{}); }...};
}

template <typename R>
R Call(void* entry, const NativeArguments& args)
{
    // Seventeen shapes cover counts 0 to 16; DLL_Define refuses larger counts.
    static constexpr auto kReals = RealsTable<R>(std::make_index_sequence<17>{});
    if (args.count <= 4)
        return CallMixed<R>(entry, args, 0);
    return kReals[static_cast<std::size_t>(args.count)](entry, args.reals);
}

} // namespace

double NativeCall_Real(void* entry, const NativeArguments& args)
{
    return Call<double>(entry, args);
}

const char* NativeCall_Text(void* entry, const NativeArguments& args)
{
    return Call<const char*>(entry, args);
}
