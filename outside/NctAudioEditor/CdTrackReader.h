// Reads an audio CD's track, named by its TrackNN.cda file on a CD drive or
// in a disc folder image (beside "CDAudio.pcm"), as the CD audio source reads
// it: the track's sectors as 44.1 kHz 16-bit stereo PCM.
#pragma once

#include "AudioFileReader.h"

#include <string>

// Whether the name ends in ".cda" (any case).
bool IsCdTrackFileName(const std::wstring& path);

// E_INVALIDARG when the file is no track file or its folder holds no disc
// with that track; the Windows error when it cannot be opened; E_FAIL when
// the disc cannot be read.
HRESULT ReadCdTrack(const std::wstring& path, PcmClip& clip, const ProgressCallback& progress);
