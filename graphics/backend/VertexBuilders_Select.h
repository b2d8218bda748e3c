// Binds the vertex writer, submit and freeze builtins to their validating
// or fast (release-mode) forms.
#pragma once

// withChecks: the validating forms; otherwise the fast ones.
void VertexBuilders_Select(bool withChecks);
