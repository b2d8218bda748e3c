// Motion of an instance: speed and direction stay coupled with hspeed and
// vspeed through every setter; friction and gravity once per step. Every
// change marks the bounding box out of date and the collision entry dirty.
#pragma once

class CInstance;

void Instance_ApplyFrictionAndGravity(CInstance* instance);
// Direction and speed from hspeed and vspeed.
void Instance_ComputeDirectionSpeed(CInstance* instance);
// hspeed and vspeed from direction and speed.
void Instance_ComputeHVSpeed(CInstance* instance);
void Instance_SetDirection(CInstance* instance, float direction);
void Instance_SetSpeed(CInstance* instance, float speed);
void Instance_SetHspeed(CInstance* instance, float hspeed);
void Instance_SetVSpeed(CInstance* instance, float vspeed);
void Instance_SetPosition(CInstance* instance, float x, float y);
