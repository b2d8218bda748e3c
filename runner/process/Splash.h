// The splash image shown while the game loads: "splash.png" in the program
// folder, fitted to the back buffer with bars that keep its proportions.
#pragma once

#include <string>

// True for header modes 1 and 4 (built-in splash), else when "splash.png"
// lies in the program folder.
bool Splash_Available();
// Frame 0 and above: draws the picture into the frame, fitted to the back
// buffer (frames after the first wait 500 ms); -1 frees the splash. The image
// is read and decoded into a texture on the first frame.
void Splash_Draw(int frame);
// Number of splash frames shown since start.
int Splash_FrameCount();

// Where the picture lands on a back buffer of backWidth x backHeight.
struct SplashRect
{
    float x;
    float y;
    float width;
    float height;
};
SplashRect Splash_Fit(int backWidth, int backHeight, int pictureWidth, int pictureHeight);

std::string Splash_FilePath();
