// The few WinMM mixer operations of the volume control, behind an interface
// so that tests can stand in for the sound device. Results are MMRESULTs.
#pragma once

#include <afx.h>

#include <memory>
#include <mmsystem.h>

class IVolumeMixer
{
public:
    virtual ~IVolumeMixer() = default;

    virtual UINT GetDeviceCount() = 0;
    // Opens a device with its change notifications sent to hNotify (CALLBACK_WINDOW).
    virtual MMRESULT Open(UINT nDevice, HWND hNotify, HMIXER* phMixer) = 0;
    virtual MMRESULT Close(HMIXER hMixer) = 0;
    virtual MMRESULT GetCaps(HMIXER hMixer, MIXERCAPSA* pCaps) = 0;
    // MIXER_GETLINEINFOF_... and MIXER_GETLINECONTROLSF_... flags, with MIXER_OBJECTF_HMIXER added.
    virtual MMRESULT GetLineInfo(HMIXER hMixer, MIXERLINEA* pLine, DWORD dwFlags) = 0;
    virtual MMRESULT GetLineControls(HMIXER hMixer, MIXERLINECONTROLSA* pControls, DWORD dwFlags) = 0;
    virtual MMRESULT GetControlDetails(HMIXER hMixer, MIXERCONTROLDETAILS* pDetails) = 0;
    virtual MMRESULT SetControlDetails(HMIXER hMixer, MIXERCONTROLDETAILS* pDetails) = 0;
};

// The system's mixer devices.
std::unique_ptr<IVolumeMixer> CreateSystemVolumeMixer();
