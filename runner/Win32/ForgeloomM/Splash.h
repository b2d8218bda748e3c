// The splash image shown while the game loads: "splash.png" in the program
// folder, fitted to the back buffer with bars that keep its proportions.
#pragma once

#include <string>

// True for header modes 1 and 4 (built-in splash), else when "splash.png"
// lies in the program folder.
bool Splash_Available();
// Frame 0 and above: shows that splash frame (frames after the first wait
// 500 ms); -1 frees the splash. The image is read and decoded on the first
// frame; drawing it needs the graphics back end's quad, which is not there
// yet, so no pixels reach the screen.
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
