// The GUI layer's coordinate space as the input side reads it.
#pragma once

// A window point in GUI coordinates. The GUI transform is not built yet: the
// GUI covers the window one to one.
void Display_WindowToGui(double x, double y, double* guiX, double* guiY);
