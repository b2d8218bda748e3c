// Binds the vertex writer builtins to their validating or fast forms.
#pragma once

// withChecks: the validating writers; otherwise the fast ones. Only the
// validating writers exist yet, and they are the registered ones.
void VertexBuilders_Select(bool withChecks);
