/*
 * Returns at once, so an event stage can already call it.
 */
#include "platform/input/Gesture_Process.h"

void Gesture_Process() {}
