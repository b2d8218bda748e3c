/*
 * Plays a video on a worker thread while other threads steer it and collect its output. Commands
 * are flags under m_commandLock that the worker acts on between items or while it waits; frames
 * and sound travel back under locks of their own. The order of use is Open, Start, then Join
 * before ReleaseMedia or another Open, because the decoder may be used by only one thread at a
 * time. The atomic state moves from preparing to playing or paused, and a request to close is not
 * overwritten by the worker.
 */
#include "platform/video/VideoPlayer.h"

#include "base/console/Console.h"
#include "runtime/async/Async_PostMapEvent.h"
#include "runtime/datastructures/Support_DsEventMaps.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<VideoPlayer> s_player;

// "VIDEOMutex", created on first use.
Mutex* FrameLock()
{
    static Mutex* lock = Mutex_CreateOnCHeap("VIDEOMutex");
    return lock;
}

int64_t Elapsed(std::chrono::steady_clock::time_point since)
{
    // The steady clock is not moved by changes to the system time, so playback does not jump.
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

VideoPlayer* Video_Player()
{
    return s_player.get();
}

VideoPlayer& Video_EnsurePlayer()
{
    if (!s_player)
        s_player = std::make_unique<VideoPlayer>();
    return *s_player;
}

void Video_DeletePlayer()
{
    g_pDebugConsole->Output("Video player being freed\n");
    s_player.reset();
}

void Video_PostEvent(const char* type)
{
    Async_PostMapEvent(DsMap_CreateWithPairs(1, "type", 0.0, type), kVideoEventSubtype);
}

VideoPlayer::VideoPlayer() : m_frameLock(FrameLock()) {}

VideoPlayer::~VideoPlayer()
{
    Join();
}

bool VideoPlayer::Open(const std::string& path)
{
    std::string error;
    if (!m_decoder.Open(path, error)) {
        g_pDebugConsole->Output("Error opening video %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    width = m_decoder.Width();
    height = m_decoder.Height();
    duration = m_decoder.DurationMicroseconds();
    canSeek = m_decoder.CanSeek();
    hasSound = m_decoder.HasSound();
    sampleRate = m_decoder.SampleRate();
    position = 0;
    {
        std::lock_guard<std::mutex> lock(m_commandLock);
        // Clears commands left from an earlier run; Join leaves the close flag set, and a new
        // worker would stop at once.
        m_closeRequested = m_pauseRequested = m_resumeRequested = m_paused = false;
        m_seekTarget = -1;
    }
    {
        ScopedLock lock(m_frameLock);
        m_hasFrame = false;
    }
    // Set last, so that the size, duration and other fields are filled in by the time the state
    // shows an open video.
    state = VIDEO_PREPARING;
    return true;
}

void VideoPlayer::Start()
{
    // A thread that has finished but was not joined is still joinable, so a restart needs Join
    // first.
    if (!m_worker.joinable()) {
        m_workerDone = false;
        m_worker = std::thread([this] { Run(); });
    }
}

void VideoPlayer::Join()
{
    // The request comes before the join, since a paused or ended worker sleeps until it is woken.
    RequestClose();
    if (m_worker.joinable())
        m_worker.join();
}

void VideoPlayer::ReleaseMedia()
{
    m_decoder.Close();
    {
        ScopedLock lock(m_frameLock);
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity.
        std::vector<uint8_t>().swap(m_frame);
        m_hasFrame = false;
    }
    std::lock_guard<std::mutex> lock(m_soundLock);
    m_sound.clear();
}

void VideoPlayer::Pause()
{
    std::lock_guard<std::mutex> lock(m_commandLock);
    m_pauseRequested = true;
    m_wake.notify_all();
}

void VideoPlayer::Resume()
{
    std::lock_guard<std::mutex> lock(m_commandLock);
    m_resumeRequested = true;
    m_wake.notify_all();
}

void VideoPlayer::SeekTo(int64_t microseconds)
{
    std::lock_guard<std::mutex> lock(m_commandLock);
    m_seekTarget = microseconds;
    m_wake.notify_all();
}

void VideoPlayer::RequestClose()
{
    std::lock_guard<std::mutex> lock(m_commandLock);
    m_closeRequested = true;
    m_wake.notify_all();
}

void VideoPlayer::SetPlayingState(int32_t next)
{
    int32_t current = state.load();
    // A failed exchange reloads `current`, so a close requested meanwhile ends the loop instead of
    // being overwritten by playing or paused.
    while (current < VIDEO_TO_CLOSE && !state.compare_exchange_weak(current, next)) {
    }
}

bool VideoPlayer::CopyFrame(uint8_t* destination, size_t size)
{
    ScopedLock lock(m_frameLock);
    if (!m_hasFrame)
        return false;
    // Copies no more than the smaller of the two sizes. Before the first frame the destination is
    // left untouched.
    std::memcpy(destination, m_frame.data(), std::min(size, m_frame.size()));
    return true;
}

void VideoPlayer::TakeSound(std::vector<int16_t>& out)
{
    std::lock_guard<std::mutex> lock(m_soundLock);
    // Swapping hands over the samples without copying them, so the worker is held up only briefly.
    // What `out` held before is discarded.
    out.swap(m_sound);
    m_sound.clear();
}

void VideoPlayer::RestartClock(int64_t time)
{
    // The two values together give the current video time: m_clockTime plus the time passed since
    // m_clockStart.
    m_clockStart = std::chrono::steady_clock::now();
    m_clockTime = time;
}

void VideoPlayer::Present(const VideoDecoder& decoder)
{
    ScopedLock lock(m_frameLock);
    // A copy, because the decoder reuses its buffer for the next frame.
    m_frame = decoder.Pixels();
    m_hasFrame = true;
    position = decoder.Time();
}

bool VideoPlayer::HandleCommands()
{
    // Acts on pending commands in the order close, seek, pause, resume, so a pause and a resume
    // that arrive together leave the video playing. It sleeps here while paused and returns false
    // only for a close.
    std::unique_lock<std::mutex> lock(m_commandLock);
    for (;;) {
        if (m_closeRequested)
            return false;
        // A negative target means that no seek is pending.
        if (m_seekTarget >= 0) {
            const int64_t target = m_seekTarget;
            m_seekTarget = -1;
            int error = 0;
            if (m_decoder.Seek(target, &error)) {
                // Tells Run that a frame decoded before the seek is out of date.
                ++m_seeks;
                RestartClock(target);
                m_paused = false;
                SetPlayingState(VIDEO_PLAYING);
                Video_PostEvent("video_start");
            } else {
                g_pDebugConsole->Output("Error seeking video 0x%x\n", static_cast<unsigned>(error));
            }
        }
        if (m_pauseRequested && !m_paused) {
            m_paused = true;
            // Freezes the video time: a clock started at 4 s that has run for 1.5 s is kept as 5.5
            // s, and a resume restarts from there.
            m_clockTime += Elapsed(m_clockStart);
            SetPlayingState(VIDEO_PAUSED);
        }
        m_pauseRequested = false;
        // A resume starts playing from where the video is, paused or not,
        // and so starts it again.
        if (m_resumeRequested) {
            // If the video was not paused, the clock is already running and must not be set back.
            if (m_paused)
                RestartClock(m_clockTime);
            m_paused = false;
            SetPlayingState(VIDEO_PLAYING);
            Video_PostEvent("video_start");
        }
        m_resumeRequested = false;
        if (!m_paused)
            return true;
        // The wait releases the lock so that commands can be set. A wake without a command just
        // goes round the loop again.
        m_wake.wait(lock);
    }
}

bool VideoPlayer::WaitFor(int64_t time)
{
    std::unique_lock<std::mutex> lock(m_commandLock);
    // With the clock restarted at 2000000, a frame for 2040000 is due 40 ms after m_clockStart. A
    // frame that is already late is due at once.
    const auto due = m_clockStart + std::chrono::microseconds(time - m_clockTime);
    // True when the time came with no command pending. A pending command gives false even for a
    // late frame, so it is handled first.
    return !m_wake.wait_until(lock, due, [this] {
        return m_closeRequested || m_pauseRequested || m_resumeRequested || m_seekTarget >= 0;
    });
}

void VideoPlayer::Run()
{
    RestartClock(0);
    SetPlayingState(VIDEO_PLAYING);
    Video_PostEvent("video_start");
    bool ended = false;
    while (HandleCommands()) {
        if (ended) {
            // Waits for the close that the main thread's update asks for.
            std::unique_lock<std::mutex> lock(m_commandLock);
            m_wake.wait(lock, [this] { return m_closeRequested; });
            break;
        }
        switch (m_decoder.Next()) {
        case VideoDecoder::Item::VideoFrame: {
            // A command that cuts the wait short is handled first; the frame
            // is shown after it unless a seek made it stale.
            const uint32_t seeks = m_seeks;
            // HandleCommands blocks while paused, which holds this frame back until playback goes
            // on.
            while (!WaitFor(m_decoder.Time()) && HandleCommands()) {
            }
            if (seeks == m_seeks)
                Present(m_decoder);
            break;
        }
        case VideoDecoder::Item::Sound: {
            std::lock_guard<std::mutex> lock(m_soundLock);
            // Sound is not timed here; it collects until TakeSound fetches it.
            m_sound.insert(m_sound.end(), m_decoder.Samples().begin(), m_decoder.Samples().end());
            break;
        }
        case VideoDecoder::Item::End:
            // If the file cannot go back to the start, a looping video ends like any other.
            if (loop && m_decoder.Seek(0, nullptr)) {
                RestartClock(0);
                SetPlayingState(VIDEO_PLAYING);
                Video_PostEvent("video_start");
                break;
            }
            ended = true;
            SetPlayingState(VIDEO_TO_CLOSE);
            break;
        // A decoding error ends playback in the same way as the end of the file.
        case VideoDecoder::Item::Error:
            ended = true;
            SetPlayingState(VIDEO_TO_CLOSE);
            break;
        }
    }
    // Set once the worker has finished with the decoder; the thread itself must still be joined.
    m_workerDone = true;
}
