/*
 * Installs the asset kinds and the extension lookup, then registers a listener that selects the
 * vertex builders again when the release mode is set.
 */
#include "runner/layerhooks/LayerHooks_Registries.h"

#include "graphics/backend/VertexBuilders_Select.h"
#include "platform/extension/Extension_Call.h"
#include "platform/extension/Extension_FindFunctionId.h"
#include "runner/registration/AssetKinds_Table.h"
#include "runtime/registry/AssetKinds.h"
#include "runtime/registry/Code_FunctionHooks.h"

void LayerHooks_Registries()
{
    // AssetKinds_Table is called here and its result installed, whereas the extension entries are
    // functions to be called later.
    HookTable<AssetKindList>::Install({AssetKinds_Table()});
    HookTable<ExtensionResolver>::Install({Extension_FindFunctionId, Extension_Call});
    Function_AddReleaseModeListener(VertexBuilders_Select);
}
