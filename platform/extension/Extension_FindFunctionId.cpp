/*
 * Walks packages, files and functions in stored order, skipping empty slots and nameless
 * functions, so the first of two functions with the same name wins.
 */
#include "platform/extension/Extension_FindFunctionId.h"

#include "platform/extension/Extension_Packages.h"

int32_t Extension_FindFunctionId(const char* name)
{
    if (name == nullptr)
        return -1;
    for (const auto& package : Extension_Packages())
        if (package)
            for (const auto& file : package->files)
                if (file)
                    for (const auto& function : file->functions)
                        if (function->name && *function->name == name)
                            return function->id;
    return -1;
}
