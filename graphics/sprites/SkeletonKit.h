// The last error of the skeleton kit, as the error block and the runner's
// error text show it.
#pragma once

const char* SkeletonKit_LastError();
void SkeletonKit_SetLastError(const char* text);
