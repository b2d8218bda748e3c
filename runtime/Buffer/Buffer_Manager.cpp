#include "runtime/Buffer/Buffer_Manager.h"

#include "runtime/Buffer/IBuffer.h"
#include "runtime/Code/ReportError.h"

// The script buffer table is not in place yet: no index names a buffer.
IBuffer* BufferManager_Get(int32_t)
{
    return nullptr;
}

int32_t BufferManager_Write(int32_t index, int32_t kind, const RValue* value)
{
    IBuffer* buffer = BufferManager_Get(index);
    if (buffer == nullptr)
    {
        ReportError("Illegal Buffer Index %d", index);
        return -1;
    }
    return buffer->Write(kind, value);
}
