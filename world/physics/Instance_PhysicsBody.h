// An instance's body: made from its object's physics settings when the
// instance enters a room with a physics world, torn down when the instance
// is freed, changes object or leaves the room.
#pragma once

class CInstance;
class CRoom;

// Builds and binds the body of an instance whose object has physics on,
// when its sprite exists and the room has a world; nothing otherwise.
void Instance_CreatePhysicsBody(CInstance* instance, CRoom* room);
// Tears the instance's body down and frees its physics object.
void Instance_DestroyPhysicsBody(CInstance* instance);
// A fresh body from the object's settings in place of the old one.
void Instance_RecreatePhysicsBody(CInstance* instance, CRoom* room);
// Frees the physics object without touching the library: its world is being
// destroyed and takes the body with it.
void Instance_ReleasePhysicsObject(CInstance* instance);
