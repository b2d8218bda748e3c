#pragma once

// The process services' hooks: errors to the runner's error handler, the
// console, markers and dialogs to the debugger link, the interpreter to the
// debugger, the window pump, the member cells' free bytes and the debug
// overlay to the back end.
void LayerHooks_Process();
