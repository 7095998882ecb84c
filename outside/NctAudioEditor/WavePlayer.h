// Plays sound through a waveOut device: one buffer of the whole sound,
// paused, continued and stopped on the caller's thread.
#pragma once

#include "PcmClip.h"

#include <mmsystem.h>

class CWavePlayer
{
public:
    CWavePlayer() = default;
    ~CWavePlayer() { Stop(); }
    CWavePlayer(const CWavePlayer&) = delete;
    CWavePlayer& operator=(const CWavePlayer&) = delete;

    // Stops what plays, then plays the clip; the device's error as HRESULT.
    HRESULT Play(UINT device, PcmClip clip);
    void Pause();
    void Continue();
    void Stop();
    bool Playing() const { return m_out && !(m_header.dwFlags & WHDR_DONE); }
    bool Paused() const { return m_paused; }

private:
    HWAVEOUT m_out = nullptr;
    WAVEHDR m_header{};
    PcmClip m_clip;
    bool m_paused = false;
};

// A waveOut or waveIn result as HRESULT.
HRESULT WaveResult(MMRESULT result);
// The wave format of 16-bit PCM of the rate and channels.
WAVEFORMATEX Pcm16Format(DWORD sampleRate, WORD channels);
