// The "3D.." builtin group in its fixed order: the matrix builders and the
// flushes always; the matrix stack, GPU state and lights only for games of
// the second format.
#include "graphics/backend/Builtins_3D.h"
#include "graphics/backend/Builtins_GpuGroups.h"

#include "base/gamedata/GameData_Header.h"
#include "graphics/backend/DrawState.h"

namespace
{
void AddTable(std::span<const Builtin3DRow> rows)
{
    Function_AddRows(rows.data(), static_cast<int32_t>(rows.size()), 1);
}
} // namespace

void Builtins_Register3D()
{
    AddTable(Builtins_MatrixTable());
    AddTable(Builtins_FlushTable());
    if (!g_fFormat2)
        return;
    GR_Draw_Set_Colour(static_cast<int32_t>(0xFFFFFFFF));
    AddTable(Builtins_MatrixStackTable());
    AddTable(Builtins_GpuStateTable());
    AddTable(Builtins_LightTable());
    MatrixStack_Clear();
}
