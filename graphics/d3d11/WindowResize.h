// Window size changes driven by the frame's pending-resize countdown.
#pragma once

// Applies the pending client-size request to the window.
void Window_ApplyPendingSize();
// Completes a size change on the device side.
void Graphics_FinishResize();
