#include "tools/bytecode/BytecodeSampleGame.h"

namespace {

constexpr int32_t kCreate = 0;
constexpr int32_t kStep = 3;

// sum_to(n) = n <= 0 ? 0 : n + sum_to(n - 1), called recursively.
constexpr const char* kSumTo = R"(
    push.v $argument0$ #-15
    push.d 0
    set.d.v le
    bf more
    push.d 0
    conv.d.v
    ret.v
more:
    push.v $argument0$ #-15
    push.v $argument0$ #-15
    push.d 1
    sub.d.v
    call.i sum_to #1
    add.v.v
    ret.v
)";

// say(label, value): prints the label followed by the value's text.
constexpr const char* kSay = R"(
    push.v $argument0$ #-15
    conv.v.s
    push.v $argument1$ #-15
    conv.v.s
    add.s.s
    conv.s.v
    call.i show_debug_message #1
    popz.v
)";

// key_axis(plus, minus): 4 pixels towards the held key of the two, 0 for
// both or neither.
constexpr const char* kKeyAxis = R"(
    push.v $argument0$ #-15
    call.i keyboard_check #1
    push.v $argument1$ #-15
    call.i keyboard_check #1
    sub.v.v
    push.d 4
    mul.d.v
    ret.v
)";

constexpr const char* kHeroCreate = R"(
    push.d 100
    conv.d.v
    pop.v.v $hp$ #-1
    push.i 0
    conv.i.v
    pop.v.v $frames$ #-5
    push.d 10
    conv.d.v
    call.i sum_to #1
    pop.v.v $total$ #-5
    push.v $total$ #-5
    push.s "hero ready, sum_to(10) = "
    conv.s.v
    call.i say #2
    popz.v
)";

// Moves with the arrow keys held (37 left, 38 up, 39 right, 40 down); loses
// 7 hp a frame; on the third frame hits every enemy, counts the instances
// and ends the game with exit code 3.
constexpr const char* kHeroStep = R"(
    push.v $x$ #-1
    push.i 37
    conv.i.v
    push.i 39
    conv.i.v
    call.i key_axis #2
    add.v.v
    pop.v.v $x$ #-1
    push.v $y$ #-1
    push.i 38
    conv.i.v
    push.i 40
    conv.i.v
    call.i key_axis #2
    add.v.v
    pop.v.v $y$ #-1
    push.v $frames$ #-5
    push.i 1
    add.i.v
    pop.v.v $frames$ #-5
    push.v $hp$ #-1
    push.d 7
    sub.d.v
    pop.v.v $hp$ #-1
    push.v $hp$ #-1
    push.s "hero hp "
    conv.s.v
    call.i say #2
    popz.v
    push.v $frames$ #-5
    push.i 3
    set.i.v eq
    bf done
    push.i 1
    pushenv hit_end
hit:
    push.v $hp$ #-1
    push.d 5
    sub.d.v
    pop.v.v $hp$ #-1
    push.v $hp$ #-1
    push.s "hit enemy hp "
    conv.s.v
    call.i say #2
    popz.v
hit_end:
    popenv hit
    push.i 0
    conv.i.v
    pop.v.v $total$ #-5
    push.i -3
    pushenv count_end
count:
    push.v $total$ #-5
    push.i 1
    add.i.v
    pop.v.v $total$ #-5
count_end:
    popenv count
    push.v $total$ #-5
    push.s "instances "
    conv.s.v
    call.i say #2
    popz.v
    push.v $hp$ #-1
    push.s "hero hp after "
    conv.s.v
    call.i say #2
    popz.v
    push.s "game over"
    conv.s.v
    call.i show_debug_message #1
    popz.v
    push.i 3
    conv.i.v
    call.i game_end #1
    popz.v
done:
)";

// An enemy's hp is a tenth of its x.
constexpr const char* kEnemyCreate = R"(
    push.v $x$ #-1
    push.d 10
    div.d.v
    pop.v.v $hp$ #-1
    push.v $hp$ #-1
    push.s "enemy hp "
    conv.s.v
    call.i say #2
    popz.v
)";

} // namespace

ListingGame Bytecode_SampleGame()
{
    ListingGame game;
    game.name = "ListingSample";
    game.globals = {"frames", "total"};
    game.scripts = {{"sum_to", 1, kSumTo}, {"say", 2, kSay}, {"key_axis", 2, kKeyAxis}};
    game.sprites = {{"spr_hero", 16, 16, 0xFF40C040u}, {"spr_enemy", 16, 16, 0xFF4040E0u}};
    // Both objects draw their sprite by the default draw.
    game.objects = {
        {"o_hero", {{kCreate, 0, kHeroCreate}, {kStep, 0, kHeroStep}}, 0},
        {"o_enemy", {{kCreate, 0, kEnemyCreate}}, 1},
    };
    game.instances = {{0, 32, 32}, {1, 200, 40}, {1, 350, 40}};
    return game;
}
