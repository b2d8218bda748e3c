// The runner's own keys of the options file: the native library hook of any
// section and the vertex buffer, sync and sleep settings of "Windows", each
// left alone when the command line already chose it.
#pragma once

class IniFile;

void IniFile_ApplyRunnerOptions(const IniFile& ini);
