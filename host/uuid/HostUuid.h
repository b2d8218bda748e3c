// Random UUIDs (crash report names, network session ids).
#pragma once

// Length of the text form "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" with its terminator.
constexpr int kHostUuidTextSize = 37;

// Writes a new random UUID in lower-case text form into text.
void HostUuid_NewText(char (&text)[kHostUuidTextSize]);
