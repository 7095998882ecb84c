// The stream records of a Windows Media profile, made from the encoder
// settings of a job's streams.
#pragma once

#include "IWmProfileBuilder.h"

#include <vector>

class CDSLibBECmAudioSettingsG726Encoder;
class CDSLibBECmAudioSettingsIMAADPCMEncoder;
class CDSLibBECmAudioSettingsLameEncoder;
class CDSLibBECmAudioSettingsWMAEncoder;
class CDSLibBECmVideoSettingQVM2;
class CDSLibBECmVideoSettingWMV;
struct IAdpcmCodecControl;

// Windows Media video encoded by the writer filter.
BEWmVideoStreamInfo BEWmVideoRecord(CDSLibBECmVideoSettingWMV& settings, double frameRate, long width, long height);
// MPEG-4 video ("MP4S") encoded before the writer filter; name may be null.
BEWmVideoStreamInfo BEMpeg4VideoRecord(CDSLibBECmVideoSettingQVM2& settings, double frameRate, long width, long height,
                                       LPCWSTR name);

// An audio record with the wave format block it points to.
class BEWmAudioRecord
{
public:
    BEWmAudioRecord();
    BEWmAudioRecord(const BEWmAudioRecord&) = delete;
    BEWmAudioRecord& operator=(const BEWmAudioRecord&) = delete;

    // Windows Media audio encoded by the writer filter.
    HRESULT FromWma(CDSLibBECmAudioSettingsWMAEncoder& settings);
    HRESULT FromMp3(CDSLibBECmAudioSettingsLameEncoder& settings);
    // The ADPCM codec completes the block as it encodes.
    HRESULT FromImaAdpcm(CDSLibBECmAudioSettingsIMAADPCMEncoder& settings, IAdpcmCodecControl* codec);
    // E_INVALIDARG for a bit rate other than 16, 24, 32 or 40 kbit/s.
    HRESULT FromG726(CDSLibBECmAudioSettingsG726Encoder& settings);

    const BEWmAudioStreamInfo& Record() const { return m_record; }
    const WAVEFORMATEX& Format() const { return *reinterpret_cast<const WAVEFORMATEX*>(m_format.data()); }

private:
    // Starts the block and the record; subtype null: the tag's wave subtype.
    WAVEFORMATEX& Begin(WORD tag, WORD extraBytes, const GUID* subtype, bool ownEncoder, LPCWSTR name);
    void Seal();

    std::vector<BYTE> m_format;
    BEWmAudioStreamInfo m_record;
};
