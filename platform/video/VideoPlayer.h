// The one video player: a file decoded on a worker thread and presented by
// its own clock, the latest frame kept for drawing, its sound handed to the
// mixer by the main thread, and the states that scripts see:
// 1 preparing, 2 playing, 5 paused, 6 to be closed, 7 closing, 8 closed,
// 9 finished (a new video may open).
#pragma once

#include "base/threads/Mutex.h"
#include "platform/video/VideoDecoder.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

enum VideoState : int32_t
{
    VIDEO_PREPARING = 1,
    VIDEO_PLAYING = 2,
    VIDEO_STOPPED = 4,
    VIDEO_PAUSED = 5,
    VIDEO_TO_CLOSE = 6,
    VIDEO_CLOSING = 7,
    VIDEO_CLOSED = 8,
    VIDEO_FINISHED = 9,
};

constexpr int32_t kVideoEventSubtype = 70;

class VideoPlayer
{
public:
    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Opens the file (main thread); false when it cannot be played.
    bool Open(const std::string& path);
    // Starts the worker (main thread, state 1).
    void Start();
    // Main thread: asks the worker to stop and waits for it.
    void Join();
    void ReleaseMedia();
    bool Started() const { return m_worker.joinable(); }
    // The worker has let go of the file after a close request.
    bool WorkerDone() const { return m_workerDone; }

    // Commands to the worker.
    void Pause();
    void Resume();
    void SeekTo(int64_t microseconds);
    void RequestClose();

    // The worker's state changes never undo a close (states 6 and above).
    void SetPlayingState(int32_t next);
    bool Closing() const { return state.load() >= VIDEO_TO_CLOSE; }

    // Copies up to size bytes of the latest frame; false before the first.
    bool CopyFrame(uint8_t* destination, size_t size);
    // Takes the sound decoded since the last call.
    void TakeSound(std::vector<int16_t>& out);

    std::atomic<int32_t> state{0};
    std::atomic<bool> loop{false};
    std::atomic<int64_t> duration{0}; // microseconds
    std::atomic<int64_t> position{0}; // microseconds
    std::atomic<int32_t> width{1280};
    std::atomic<int32_t> height{720};
    std::atomic<bool> canSeek{false};
    std::atomic<double> requestedVolume{1.0};
    double appliedVolume = -1.0; // main thread only
    bool hasSound = false;
    int32_t sampleRate = 0;

private:
    void Run();
    // Waits until the clock reaches the time (or a command arrives); false
    // when a command cut the wait short.
    bool WaitFor(int64_t time);
    // Carries out pause, resume and seek requests; false on close.
    bool HandleCommands();
    void Present(const VideoDecoder& decoder);
    void RestartClock(int64_t time);

    VideoDecoder m_decoder;
    std::thread m_worker;
    std::atomic<bool> m_workerDone{false};
    std::mutex m_commandLock;
    std::condition_variable m_wake;
    bool m_closeRequested = false;
    bool m_pauseRequested = false;
    bool m_resumeRequested = false;
    int64_t m_seekTarget = -1;
    bool m_paused = false;
    uint32_t m_seeks = 0; // worker only: a frame decoded before a seek is dropped
    // Worker only: the steady clock's reading at media time m_clockTime.
    std::chrono::steady_clock::time_point m_clockStart;
    int64_t m_clockTime = 0;

    Mutex* m_frameLock;
    std::vector<uint8_t> m_frame; // under m_frameLock
    bool m_hasFrame = false;      // under m_frameLock
    std::mutex m_soundLock;
    std::vector<int16_t> m_sound; // under m_soundLock
};

// The process-wide player; null until the first open.
VideoPlayer* Video_Player();
// Makes the player when there is none.
VideoPlayer& Video_EnsurePlayer();
// Deletes the player (a failed open).
void Video_DeletePlayer();
// Posts an asynchronous video event ("video_start" or "video_end").
void Video_PostEvent(const char* type);
