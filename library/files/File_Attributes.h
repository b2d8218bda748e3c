// File attribute bits as the file builtins report them: 1 read-only,
// 2 hidden, 4 system, 16 folder, 32 archive. On this system a file is
// read-only when its owner may not write it and hidden when its name starts
// with "."; the system and archive bits have no counterpart and stay clear.
#pragma once

#include <cstdint>

inline constexpr uint32_t kFileAttributeReadOnly = 1;
inline constexpr uint32_t kFileAttributeHidden = 2;
inline constexpr uint32_t kFileAttributeFolder = 16;
inline constexpr uint32_t kFileAttributeMask = 0x37;

// The bits of an existing path; 0 when it does not exist.
uint32_t File_GetAttributes(const char* path);
