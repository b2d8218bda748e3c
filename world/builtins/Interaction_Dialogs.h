// The dialog builtins of the interaction group: message, question and input
// dialogs in their modal and asynchronous forms, and the file dialogs. Every
// dialog is titled with the window's caption. The modal dialogs and the file
// dialogs clear the input state when they close; a file the player picks is
// let through the file areas from then on (an opened one for reading, a saved
// one for writing).
#pragma once

#include "runtime/objects/ScriptFunction.h"

// The dialog builtin of that name, or null; the interaction group registers
// them in its order.
TSLBuiltinFunction Interaction_FindDialogBuiltin(const char* name);
