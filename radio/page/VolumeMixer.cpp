/*
 * Passes each call straight to its WinMM function and hands back the result unchanged. It keeps no
 * state, so a handle from Open belongs to the caller, who must give it to Close.
 */
#include "VolumeMixer.h"

namespace {

// WinMM takes several kinds of handle as HMIXEROBJ; the MIXER_OBJECTF_HMIXER flag added in the
// calls below says which kind this is.
HMIXEROBJ Object(HMIXER hMixer)
{
    return reinterpret_cast<HMIXEROBJ>(hMixer);
}

class CSystemVolumeMixer : public IVolumeMixer
{
public:
    UINT GetDeviceCount() override { return ::mixerGetNumDevs(); }
    MMRESULT Open(UINT nDevice, HWND hNotify, HMIXER* phMixer) override
    {
        // With CALLBACK_WINDOW the callback argument is a window handle; the instance argument is
        // not used then and stays 0.
        return ::mixerOpen(phMixer, nDevice, reinterpret_cast<DWORD_PTR>(hNotify), 0, CALLBACK_WINDOW);
    }
    MMRESULT Close(HMIXER hMixer) override { return ::mixerClose(hMixer); }
    MMRESULT GetCaps(HMIXER hMixer, MIXERCAPSA* pCaps) override
    {
        // The function takes a device number or an open handle in the same parameter, hence the
        // cast.
        return ::mixerGetDevCapsA(reinterpret_cast<UINT_PTR>(hMixer), pCaps, sizeof(*pCaps));
    }
    MMRESULT GetLineInfo(HMIXER hMixer, MIXERLINEA* pLine, DWORD dwFlags) override
    {
        return ::mixerGetLineInfoA(Object(hMixer), pLine, dwFlags | MIXER_OBJECTF_HMIXER);
    }
    MMRESULT GetLineControls(HMIXER hMixer, MIXERLINECONTROLSA* pControls, DWORD dwFlags) override
    {
        return ::mixerGetLineControlsA(Object(hMixer), pControls, dwFlags | MIXER_OBJECTF_HMIXER);
    }
    MMRESULT GetControlDetails(HMIXER hMixer, MIXERCONTROLDETAILS* pDetails) override
    {
        return ::mixerGetControlDetailsA(Object(hMixer), pDetails,
                                         MIXER_GETCONTROLDETAILSF_VALUE | MIXER_OBJECTF_HMIXER);
    }
    MMRESULT SetControlDetails(HMIXER hMixer, MIXERCONTROLDETAILS* pDetails) override
    {
        return ::mixerSetControlDetails(Object(hMixer), pDetails,
                                        MIXER_SETCONTROLDETAILSF_VALUE | MIXER_OBJECTF_HMIXER);
    }
};

}  // namespace

std::unique_ptr<IVolumeMixer> CreateSystemVolumeMixer()
{
    return std::make_unique<CSystemVolumeMixer>();
}
