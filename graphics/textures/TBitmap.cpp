/*
 * Keeps a bitmap's size, format and pitch beside one owned memory block that holds a header and
 * the pixel rows. The setters change only the numbers; Lock compares them with the block and makes
 * a new one when the rows no longer fit. CopyFrom and Attach instead take the numbers from a
 * block's header, and AdoptRows then checks that the rows lie inside the block. The pitch must be
 * brought up to date through Changed before either check.
 */
#include "graphics/textures/TBitmap.h"

#include "base/memory/MemoryManager.h"
#include "graphics/textures/BitmapBlock.h"
#include "graphics/textures/ImageLimits.h"

#include <cstring>

IBitmap* Bitmap_Create()
{
    return new TBitmap;
}

TBitmap::~TBitmap()
{
    MemoryManager::Free(m_pBlock);
}

// Rows carry no padding: a width of 100 gives 50 bytes in format 2, 300 in format 6 and 400 in
// format 7. Unknown formats count as four bytes a pixel.
int TBitmap::PitchOf(int format, int width)
{
    if (width < 0)
        return 0;
    switch (format)
    {
    case 1:
        return width / 8;
    case 2:
        return width / 2;
    case 3:
        return width;
    case 4:
    case 5:
        return width * 2;
    case 6:
        return width * 3;
    default:
        return width * 4;
    }
}

int TBitmap::FormatOfBitCount(int bitCount)
{
    switch (bitCount)
    {
    case 1:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    case 15:
        return 4;
    case 16:
        return 5;
    case 24:
        return 6;
    default:
        return 7;
    }
}

// Must follow every change of width or format, since Lock and AdoptRows rely on m_pitch. The
// result is the pitch, except in format 6, where it is the width.
int TBitmap::Changed()
{
    ++m_changes;
    m_pitch = PitchOf(m_format, m_width);
    return m_format == 6 ? m_width : m_pitch;
}

int TBitmap::SetWidth(int width)
{
    m_width = width;
    return Changed();
}

int TBitmap::SetHeight(int height)
{
    m_height = height;
    return Changed();
}

int TBitmap::SetFormat(int format)
{
    m_format = format;
    return Changed();
}

uint8_t* TBitmap::Lock(int row, uint8_t** rowPointer, int* pitch)
{
    // A size changed since the block was made needs a block that holds it.
    const uint64_t needed = uint64_t(m_pitch) * uint64_t(m_height < 0 ? 0 : m_height);
    // Only the space from the first row to the block's end counts. A block that is large enough is
    // kept; otherwise the new one replaces it and the old pixels are not carried over.
    if (m_pBlock == nullptr || m_pRows == nullptr || needed > m_blockSize - uint64_t(m_pRows - m_pBlock))
    {
        if (!Image_SizeAllowed(m_width, m_height))
            return nullptr;
        MemoryManager::Free(m_pBlock);
        static const uint16_t kBits[] = {32, 1, 4, 8, 15, 16, 24, 32};
        const uint16_t bits = kBits[m_format >= 1 && m_format <= 7 ? m_format : 0];
        m_pBlock = BitmapBlock_Create(m_width, m_height, bits, needed);
        m_pRows = m_pBlock ? m_pBlock + kBitmapHeaderSize : nullptr;
        m_blockSize = m_pBlock ? static_cast<uint32_t>(kBitmapHeaderSize + needed) : 0;
        if (m_pBlock == nullptr)
            return nullptr;
    }
    // A row outside the bitmap yields a null row pointer, while the call still returns the first
    // row.
    if (rowPointer != nullptr)
        *rowPointer = row >= 0 && row < m_height ? m_pRows + uint64_t(row) * m_pitch : nullptr;
    if (pitch != nullptr)
        *pitch = m_pitch;
    return m_pRows;
}

void TBitmap::AdoptRows(uint32_t pixelOffset)
{
    const uint64_t rows = uint64_t(m_pitch) * uint64_t(m_height < 0 ? 0 : m_height);
    // The offset is tested against the block size first, so the unsigned subtraction cannot wrap.
    if (m_width < 0 || m_height < 0 || pixelOffset < kBitmapHeaderSize || pixelOffset > m_blockSize ||
        rows > m_blockSize - pixelOffset)
    {
        MemoryManager::Free(m_pBlock);
        m_pBlock = nullptr;
        m_pRows = nullptr;
        m_blockSize = 0;
        return;
    }
    m_pRows = m_pBlock + pixelOffset;
}

void TBitmap::CopyFrom(IBitmap* other)
{
    FreePixels();
    // These sizes remain when the source has no readable block; the copy then has dimensions but
    // no pixels.
    m_width = other->GetWidth();
    m_height = other->GetHeight();
    auto* source = dynamic_cast<TBitmap*>(other);
    BitmapBlockHeader header{};
    if (source == nullptr || !BitmapBlock_ReadHeader(source->m_pBlock, source->m_blockSize, &header))
    {
        Changed();
        return;
    }
    m_pBlock = static_cast<uint8_t*>(MemoryManager::Alloc(source->m_blockSize, __FILE__, __LINE__, false));
    if (m_pBlock == nullptr)
    {
        Changed();
        return;
    }
    std::memcpy(m_pBlock, source->m_pBlock, source->m_blockSize);
    m_blockSize = source->m_blockSize;
    m_width = header.width;
    m_height = header.height;
    m_format = FormatOfBitCount(header.bitCount);
    Changed();
    AdoptRows(header.pixelOffset);
}

void TBitmap::FreePixels()
{
    MemoryManager::Free(m_pBlock);
    m_pBlock = nullptr;
    m_pRows = nullptr;
    m_blockSize = 0;
    Changed();
}

// Takes ownership of the block at once, and frees it even when its header cannot be read.
void TBitmap::Attach(uint8_t* block, uint32_t size)
{
    MemoryManager::Free(m_pBlock);
    m_pBlock = block;
    m_blockSize = block ? size : 0;
    m_pRows = nullptr;
    BitmapBlockHeader header{};
    if (!BitmapBlock_ReadHeader(block, m_blockSize, &header))
    {
        MemoryManager::Free(m_pBlock);
        m_pBlock = nullptr;
        m_blockSize = 0;
        Changed();
        return;
    }
    m_width = header.width;
    m_height = header.height;
    m_format = 7;
    Changed();
    AdoptRows(header.pixelOffset);
}
