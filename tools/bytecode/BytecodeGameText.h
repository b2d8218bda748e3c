// A whole game written as text, for the assembler command: directives that
// start with "." name the game, its global variables, placeholder sprites,
// objects and the room's instances, and open the code of a script or an
// event, whose bytecode listing (BytecodeAssembler.h) runs to the next
// directive. ";" starts a comment.
//
//   .game NAME                      the game's name (window caption, save folder)
//   .globals NAME...                variables of the global instance ($name$ #-5)
//   .sprite NAME WIDTH HEIGHT RRGGBB  a box of one colour with a darker border
//   .object NAME [SPRITE]           an object, drawn with the sprite by default
//   .instance OBJECT X Y            an instance in the game's one room
//   .script NAME ARGUMENTS          a script's listing follows
//   .event OBJECT EVENT [SUBTYPE]   an event's listing follows; EVENT is create,
//                                   destroy, alarm, step, collision, keyboard,
//                                   mouse, other, draw, keypress, keyrelease,
//                                   cleanup or a number
//
// .game comes once, and each sprite, object, script, global and event of an
// object once; a sprite is at most as large as the runner's textures
// (graphics/textures/ImageLimits.h).
#pragma once

#include "tools/bytecode/BytecodeGame.h"

#include <string>
#include <string_view>

// The game the text describes; on a fault, error says "line N: what" (N
// counts the text's lines, the listings' own faults included).
ListingGame Bytecode_ReadGameText(std::string_view text, std::string& error);
