// The live-wallpaper configuration: game code declares it with
// wallpaper_set_config (an array of property and section definitions),
// reads it through wallpaper_config and hears of every change through the
// wallpaper-configuration event (Other, subtype 79). The companion
// application updates or resets it over the wallpaper link. The
// configuration is kept as a JSON tree; each read of wallpaper_config
// gives a struct of its current values.
#pragma once

#include <cstdint>

class ZqObjectBase;
struct RValue;
struct json_object;

constexpr int32_t kWallpaperConfigEvent = 79;

// wallpaper_set_config(definition).
void F_WallpaperSetConfig(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// The wallpaper_config getter: false before a configuration exists.
bool LiveWallpaper_GetConfig(ZqObjectBase* self, int32_t arrayIndex, RValue* out);

// An update from the companion: members of the object change the
// configuration and the event runs. Faults are logged, not raised.
void LiveWallpaper_ApplyUpdateJson(json_object* value);
// Back to the initial values, then the configuration is sent.
void LiveWallpaper_ResetConfig();
void LiveWallpaper_SendDefinition();
void LiveWallpaper_SendConfig();
// Forgets the configuration.
void LiveWallpaper_Clear();
