// The video's sound on one mixer source: the main thread queues what the
// worker decoded and takes back what the mixer has played.
#pragma once

#include <cstdint>
#include <vector>

class VideoSound
{
public:
    ~VideoSound() { Close(); }

    // No source when the mixer is not running: the sound is dropped.
    void Open(int32_t sampleRate);
    void Close();
    // Queues interleaved 16-bit stereo samples; plays unless paused.
    void Queue(const std::vector<int16_t>& samples, bool paused);
    void SetPaused(bool paused);
    void SetVolume(double volume);
    bool HasSource() const { return m_source != 0; }

private:
    void ReclaimPlayed();

    uint32_t m_source = 0;
    int32_t m_rate = 0;
    bool m_playing = false;
};
