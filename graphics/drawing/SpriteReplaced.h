// What the layers above graphics do for an instance whose sprite's origin,
// box or frames changed: the world moves it onto the collision tree's dirty
// list. Nothing is done until the runner installs the notifier.
#pragma once

class CInstance;

struct SpriteReplaced
{
    void (*instanceChanged)(CInstance* instance);
};

// The installed notifier; read it, fill it only through SpriteReplaced_Install.
extern SpriteReplaced g_SpriteReplaced;

void SpriteReplaced_Install(const SpriteReplaced& notifier);
// The notifier of no world: nothing to tell.
const SpriteReplaced& SpriteReplaced_Fallback();
