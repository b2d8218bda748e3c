// Script surfaces: render-target texture pages with their ids.
#pragma once

// Frees every surface (display resets, device loss and shutdown).
void GR_Surface_FreeAll();
