// Moving an instance along its path by the path speed.
#pragma once

class CInstance;

// Advances the instance along its path; true when the path's end was
// reached.
bool Instance_FollowPath(CInstance* instance);
