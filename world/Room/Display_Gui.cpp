/*
 * Copies the point unchanged; both output pointers must be valid.
 */
#include "world/Room/Display_Gui.h"

void Display_WindowToGui(double x, double y, double* guiX, double* guiY)
{
    *guiX = x;
    *guiY = y;
}
