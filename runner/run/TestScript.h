// Test scripts: a game under test (TestGame.h) driven from text, one
// command a line, words separated by spaces, "#" starting a comment.
//
//   step [N]                 runs N frames (1 without N)
//   press KEY                the key goes down and stays down
//   release KEY              the key goes up
//   press pad N BUTTON       a button of virtual controller N (0-3) goes down
//   release pad N BUTTON     and up (key and button names: TestInput.h)
//   stick pad N x|y VALUE    the left stick of virtual controller N along one
//                            axis, -1 to 1 (left and up negative)
//   room ROOM                enters the room (its name or index) between frames
//   find OBJECT              prints "find OBJECT ID ..." (descendants included)
//   create OBJECT X Y        makes an instance as instance_create_depth does
//                            and prints "create OBJECT ID"
//   get TARGET VAR...        prints "FRAME ID OBJECT VAR=VALUE ..." for each
//                            instance, or "FRAME global VAR=VALUE ..."
//   set TARGET VAR VALUE     writes the variable; VALUE is a number or "text"
//   sounds                   prints "sound FRAME INDEX NAME" for each sound
//                            started so far
//   rooms                    prints "room FRAME INDEX NAME" for each room
//                            entered so far
//   png PREFIX               writes the drawn frame to PREFIX<FRAME>.png and
//                            prints "wrote FILE"
//
// TARGET is an object name (every instance of it), an instance id or
// "global"; VAR is a variable name, or NAME[I] for an element of an array.
// FRAME is the number of frames run so far (0 before the first).
#pragma once

#include <string>
#include <string_view>

class TestGame;

// Runs the script on a started game, appending what it prints to output.
// Stops at the first line that cannot be carried out (or when the game
// ends) and returns false with error naming the line and what is wrong.
bool TestScript_Run(TestGame& game, std::string_view script, std::string& output, std::string& error);
