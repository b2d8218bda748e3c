// The two file areas and the resolvers that map every file name into one of
// them. The bundle area is the game data file's folder, read-only in
// practice; the save area is the game's folder under the user's data folder,
// where every write lands. Names are taken against the working folder,
// "\" counts as a separator, "." and ".." are folded lexically, and a name
// that lies in neither area is refused (an empty result) unless it is
// whitelisted or the game turned free file access on.
#pragma once

#include <string>

// Full path of name in the bundle area into out (size bytes). Returns -1 for
// a null name, else 0; out is empty when the name is refused or the path does
// not fit.
int LoadSave_ResolveBundlePath(char* out, int size, const char* name);
// Full path of name in the save area. Returns -1 for a null or empty name,
// else 0; out is empty when the name is refused (with a console line) or the
// path does not fit.
int LoadSave_ResolveSavePath(char* out, int size, const char* name);

// The absolute path of name against the working folder, folded: separators
// "/", no ".", "..", empty or trailing parts.
std::string LoadSave_FullPath(const char* name);
// The bundle area's folder with its trailing '/'; empty while no game data
// file is known.
std::string LoadSave_BundleFolder();
