// A small hand-written skeleton for the skeleton tests: three bones, two
// slots on one atlas page, a one-second loop "walk" that moves the arm
// bone 30 pixels right (one pixel per frame at 30 frames per second) and a
// second animation "jump".
#pragma once

#include <string>

inline const std::string kSkeletonAtlas = "hero.png\n"
                                          "  size: 32,16\n"
                                          "torso\n"
                                          "  xy: 0,0\n"
                                          "  size: 16,16\n"
                                          "arm\n"
                                          "  xy: 16,0\n"
                                          "  size: 8,16\n";

inline const std::string kSkeletonJson = R"({
  "bones": [ {"name": "root"},
             {"name": "body", "parent": "root", "y": -8},
             {"name": "arm", "parent": "body", "x": 4, "rotation": 90} ],
  "slots": [ {"name": "torso", "bone": "body", "attachment": "torso"},
             {"name": "arm", "bone": "arm", "attachment": "arm", "color": "ff8000ff", "blend": "additive"} ],
  "skins": { "default": { "torso": { "torso": {"width": 16, "height": 16} },
                          "arm": { "arm": {"width": 8, "height": 16} } } },
  "animations": {
    "walk": { "bones": { "arm": { "translate": [ {"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 30, "y": 0} ] } } },
    "jump": { "bones": { "body": { "translate": [ {"time": 0, "x": 0, "y": 0},
                                                  {"time": 0.5, "x": 0, "y": -10, "curve": "stepped"},
                                                  {"time": 2, "x": 0, "y": 0} ] } } }
  }
})";
