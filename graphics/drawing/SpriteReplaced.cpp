/*
 * Keeps one global notifier, which starts as a do-nothing fallback so that callers need no null
 * check.
 */
#include "graphics/drawing/SpriteReplaced.h"

namespace {

constexpr SpriteReplaced kFallback{
    .instanceChanged = [](CInstance*) {},
};

} // namespace

// Initialised at compile time, so start-up code elsewhere already finds the fallback.
constinit SpriteReplaced g_SpriteReplaced = kFallback;

void SpriteReplaced_Install(const SpriteReplaced& notifier)
{
    g_SpriteReplaced = notifier;
}

const SpriteReplaced& SpriteReplaced_Fallback()
{
    return kFallback;
}
