// One axis of following a target: the border rule, the room clamp and the
// speed limit, shared by cameras and by views without cameras.
#pragma once

// The new view position so that the target keeps the border from both
// edges; a border of at least half the size centres the target.
float Camera_FollowAxis(float position, float view, float size, float border);
// Not before 0, and not past the room's end when there is a room (a view
// larger than the room therefore ends at a negative position).
float Camera_ClampToRoom(float value, float size, float roomSize, bool haveRoom);
// Moves from towards to by at most speed; a negative speed jumps.
float Camera_LimitSpeed(float from, float to, float speed);
