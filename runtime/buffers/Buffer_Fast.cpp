/*
 * Reads and writes unsigned bytes straight in the buffer's block, refusing other kinds. Write and
 * Read advance m_position and return a status, while Poke and Peek take an offset, leave the
 * position alone and ignore bad requests silently.
 */
#include "runtime/buffers/Buffer_Fast.h"

#include "runtime/code/ArgGetters.h"

int32_t Buffer_Fast::Write(int32_t kind, const RValue* value)
{
    if (kind != BUFFER_U8)
        return BUFFER_UNSUPPORTED_KIND;
    if (m_position < 0 || m_position >= m_size)
        return BUFFER_NO_ROOM;
    // The used size grows to cover the new byte and never shrinks here.
    if (m_position >= m_usedSize)
        m_usedSize = m_position + 1;
    m_pData[m_position++] = static_cast<uint8_t>(Arg_GetInt32(value, 0));
    return BUFFER_OK;
}

int32_t Buffer_Fast::Read(int32_t kind, RValue* out)
{
    RValue_Destroy(out);
    // Makes out a real number first, so success only has to replace the number and a failure
    // leaves 0.
    RValue_FromReal(out, 0.0);
    if (kind != BUFFER_U8)
        return BUFFER_UNSUPPORTED_KIND;
    // The limit is the full size, not the used size.
    if (m_position < 0 || m_position >= m_size)
        return BUFFER_NO_ROOM;
    out->real = m_pData[m_position++];
    return BUFFER_OK;
}

void Buffer_Fast::Peek(int32_t offset, int32_t kind, RValue* out)
{
    RValue_Destroy(out);
    RValue_FromReal(out, 0.0);
    if (kind == BUFFER_U8 && offset >= 0 && offset < m_size)
        out->real = m_pData[offset];
}

void Buffer_Fast::Poke(int32_t offset, int32_t kind, const RValue* value)
{
    if (kind != BUFFER_U8 || offset < 0 || offset >= m_size)
        return;
    if (offset >= m_usedSize)
        m_usedSize = offset + 1;
    m_pData[offset] = static_cast<uint8_t>(Arg_GetInt32(value, 0));
}
