/*
 * Takes a snapshot of the mixer's source list as plain rows, then draws it. Mixer_DebugRows walks
 * the active list under the context lock, and RowOf copies what a row shows, including the buffer
 * name, into values that do not refer to mixer memory. Mixer_DrawDebugOverlay measures the column
 * widths, draws two header lines and gives each row to DrawRow, which moves x from column to
 * column.
 */
#include "audio/mixer/Mixer_DebugOverlay.h"

#include "audio/Audio_Voice.h"
#include "audio/mixer/ALCmixer_context.h"
#include "audio/mixer/ALmixer_buffer.h"
#include "audio/mixer/ALmixer_source.h"
#include "graphics/debug/DebugDraw.h"

#include <cmath>

namespace
{
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kPausedColour = 0xFF00FFFF;
constexpr uint32_t kStoppedColour = 0xFF0000FF;
constexpr uint32_t kOutline = 0x0FF00000;
constexpr uint32_t kQueueTextColour = 0xFFFF0000;
constexpr float kLeft = 10.0f;
constexpr float kTop = 100.0f;
constexpr float kQueueBoxWidth = 100.0f;
constexpr float kQueueBoxStep = 105.0f;
constexpr float kQueueTextOffset = 40.0f;
constexpr int32_t kWholeText = 0x7FFFFFFF;

// The runner's voice on the source (voice slot n plays on source n + 1) is
// in use.
bool SourceInUse(uint32_t source)
{
    // For source 0 the subtraction wraps to 4294967295; the source > 0 test rejects it before the
    // slot is used as an index.
    const uint64_t slot = source - 1;
    return source > 0 && slot < g_AudioVoices.Length() && g_AudioVoices[slot]->inUse == 1;
}

uint32_t RowColour(uint32_t state)
{
    // AL_INITIAL does not get here, as Mixer_DebugRows leaves those sources out.
    if (state == AL_PAUSED)
        return kPausedColour;
    return state == AL_STOPPED ? kStoppedColour : kWhite;
}

MixerDebugRow RowOf(const ALmixer_source& s)
{
    const bool inUse = SourceInUse(s.id);
    // A source whose voice slot is free shows buffer -1 and the name "none", even if it still
    // points at a buffer.
    const ALmixer_buffer* current = inUse ? s.currentBuffer : nullptr;
    // The gain column is the float times 65536, cut to an integer: 0.5 shows as 32768.
    MixerDebugRow row{RowColour(s.state),
                      s.id,
                      current != nullptr ? static_cast<int32_t>(current->id) : -1,
                      static_cast<int32_t>(s.buffersProcessed),
                      static_cast<int32_t>(s.buffersQueued),
                      static_cast<int32_t>(std::trunc(s.gainAtLastMix * 65536.0f)),
                      current != nullptr && current->name != nullptr ? current->name : "none",
                      s.readPosition,
                      {}};
    for (const ALmixer_buffer* b = s.queueHead; b != nullptr; b = b->queueNext) {
        // A buffer without a loop end has no place for the marker.
        const bool marked = b == s.currentBuffer && b->loopEnd > 0;
        // With a loop end of 44100 frames, read position 11025 puts the marker at 25; -1 means no
        // marker.
        row.queue.push_back({b->id, marked ? static_cast<float>(s.readPosition) * kQueueBoxWidth /
                                                 static_cast<float>(b->loopEnd)
                                           : -1.0f});
    }
    return row;
}

void DrawRow(const MixerDebugRow& row, float y, float w3, float w5, float w8)
{
    const float h = g_DebugLineHeight;
    float x = kLeft;
    const auto number = [&](int64_t value, float advance) {
        DebugDraw_TextOutlined(x, y, kOutline, row.colour, "%lld", static_cast<long long>(value));
        x += advance;
    };
    number(row.source, w3);
    number(row.buffer, w3);
    number(row.processed, w3);
    number(row.queued, w3);
    number(row.gain, w5);
    DebugDraw_TextOutlined(x, y, kOutline, row.colour, "%-10s", row.name.c_str());
    x += 2.0f * w8;
    DebugDraw_TextOutlined(x, y, kOutline, row.colour, "%08x", row.position);
    x += w8;
    // Boxes are 100 wide and start 105 apart, leaving a gap of 5. The marker is scaled to the box
    // width, so it serves directly as an offset into the box.
    for (const MixerDebugQueueEntry& entry : row.queue) {
        DebugDraw_FillRect(x, y, kQueueBoxWidth, h, row.colour);
        DebugDraw_TextOutlined(x + kQueueTextOffset, y, 0, kQueueTextColour, "%u", entry.buffer);
        if (entry.marker >= 0.0f)
            DebugDraw_FillRect(x + entry.marker, y, 1.0f, h, kQueueTextColour);
        x += kQueueBoxStep;
    }
}
} // namespace

std::vector<MixerDebugRow> Mixer_DebugRows()
{
    std::vector<MixerDebugRow> rows;
    ContextLock lock;
    if (lock.context() == nullptr)
        return rows;
    for (const ALmixer_source* s = lock.context()->activeHead; s != nullptr; s = s->next)
        if (s->state != AL_INITIAL)
            rows.push_back(RowOf(*s));
    return rows;
}

void Mixer_DrawDebugOverlay()
{
    const float w3 = static_cast<float>(DebugFont_StringWidth("MMM", kWholeText));
    const float w5 = static_cast<float>(DebugFont_StringWidth("MMMMM", kWholeText));
    const float w8 = static_cast<float>(DebugFont_StringWidth("MMMMMMMM", kWholeText));
    // Without a context not even the headers are drawn. Mixer_DebugRows tests again under the lock
    // and gives no rows if the context has gone since.
    if (alcGetCurrentContext() == nullptr)
        return;
    // The rows are copied under the context lock and drawn after it, so the
    // device thread does not wait on the drawing.
    const std::vector<MixerDebugRow> rows = Mixer_DebugRows();
    const float h = g_DebugLineHeight;
    DebugDraw_TextOutlined(kLeft, kTop, kOutline, kWhite, "Audio Debug!");
    DebugDraw_TextOutlined(kLeft, kTop + h, kOutline, kWhite, "Active Sources");
    float y = kTop + 2.0f * h;
    for (const MixerDebugRow& row : rows) {
        DrawRow(row, y, w3, w5, w8);
        y += h;
    }
}
