/*
 * Plays a clip by handing the waveOut device one buffer that points straight into the clip's
 * samples. Play takes the clip over and opens, prepares and writes in that order; Stop undoes this
 * in reverse and also serves as the cleanup when a step fails.
 */
#include "WavePlayer.h"

HRESULT WaveResult(MMRESULT result)
{
    if (result == MMSYSERR_NOERROR)
        return S_OK;
    if (result == MMSYSERR_BADDEVICEID || result == MMSYSERR_NODRIVER)
        return HRESULT_FROM_WIN32(ERROR_DEV_NOT_EXIST);
    if (result == MMSYSERR_NOMEM)
        return E_OUTOFMEMORY;
    return E_FAIL;
}

WAVEFORMATEX Pcm16Format(DWORD sampleRate, WORD channels)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = sampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(channels * 2);
    format.nAvgBytesPerSec = sampleRate * format.nBlockAlign;
    return format;
}

HRESULT CWavePlayer::Play(UINT device, PcmClip clip)
{
    // The old device must let go of the samples before m_clip is replaced.
    Stop();
    if (clip.samples.empty())
        return S_FALSE;
    m_clip = std::move(clip);
    WAVEFORMATEX format = Pcm16Format(m_clip.sampleRate, m_clip.channels);
    HRESULT hr = WaveResult(waveOutOpen(&m_out, device, &format, 0, 0, CALLBACK_NULL));
    if (FAILED(hr)) {
        m_out = nullptr;
        return hr;
    }
    m_header = {};
    // The device reads this memory while it plays, so m_clip must not change or shrink until Stop.
    m_header.lpData = reinterpret_cast<LPSTR>(m_clip.samples.data());
    m_header.dwBufferLength = static_cast<DWORD>(m_clip.samples.size() * sizeof(int16_t));
    hr = WaveResult(waveOutPrepareHeader(m_out, &m_header, sizeof m_header));
    if (SUCCEEDED(hr))
        hr = WaveResult(waveOutWrite(m_out, &m_header, sizeof m_header));
    if (FAILED(hr))
        Stop();
    return hr;
}

void CWavePlayer::Pause()
{
    // The flag changes only when the device obeyed, so it keeps matching the real state.
    if (m_out && !m_paused && waveOutPause(m_out) == MMSYSERR_NOERROR)
        m_paused = true;
}

void CWavePlayer::Continue()
{
    if (m_out && m_paused && waveOutRestart(m_out) == MMSYSERR_NOERROR)
        m_paused = false;
}

void CWavePlayer::Stop()
{
    m_paused = false;
    if (!m_out)
        return;
    // Reset makes the device give its buffer back; while that is queued, neither unpreparing nor
    // closing would succeed.
    waveOutReset(m_out);
    if (m_header.dwFlags & WHDR_PREPARED)
        waveOutUnprepareHeader(m_out, &m_header, sizeof m_header);
    waveOutClose(m_out);
    m_out = nullptr;
    m_header = {};
    m_clip.samples.clear();
}
