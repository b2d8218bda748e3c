/*
 * Owns one SDL audio device together with a counted hold on the audio system. OpenDevice first
 * closes what was open, then takes the hold, opens the device paused and records the format
 * obtained. Start and Stop only change the pause state, and Close undoes everything and may be
 * repeated.
 */
#include "host/audio/HostAudioStream.h"

#include <SDL.h>

HostAudioStream::~HostAudioStream()
{
    Close();
}

bool HostAudioStream::OpenDevice(const char* name, bool capture, uint32_t frequency, uint32_t channels,
                                 uint32_t blockFrames, bool mayChangeRate, Callback callback, void* user)
{
    Close();
    if (!HostAudio_Acquire())
        return false;
    // Set before the device is opened, so that Close gives the hold back if opening fails.
    m_acquired = true;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(frequency);
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = static_cast<Uint16>(blockFrames);
    wanted.callback = callback;
    wanted.userdata = user;
    SDL_AudioSpec obtained{};
    m_device = SDL_OpenAudioDevice(name, capture ? 1 : 0, &wanted, &obtained,
                                   mayChangeRate ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0);
    if (m_device == 0) {
        Close();
        return false;
    }
    m_format.frequency = static_cast<uint32_t>(obtained.freq);
    m_format.channels = obtained.channels;
    m_format.bitsPerSample = SDL_AUDIO_BITSIZE(obtained.format);
    m_format.isFloat = SDL_AUDIO_ISFLOAT(obtained.format);
    return true;
}

void HostAudioStream::Start()
{
    if (m_device != 0)
        SDL_PauseAudioDevice(m_device, 0);
}

void HostAudioStream::Stop()
{
    if (m_device != 0)
        SDL_PauseAudioDevice(m_device, 1);
}

void HostAudioStream::Close()
{
    // The device has to go before the audio system it runs on is released.
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    m_device = 0;
    if (m_acquired)
        HostAudio_Release();
    m_acquired = false;
    m_format = HostAudioFormat{};
}
