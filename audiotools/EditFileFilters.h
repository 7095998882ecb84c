// The file dialog filters of the audio editor page and the file types its
// saves ask of the editor control.
#pragma once

#include <afx.h>

#include <NctAudio.h>

// name + " (" + pattern + ")|" + pattern + "|".
CString BuildFileFilterEntry(const CString& name, const CString& pattern);
// The ten kinds the editor opens, closed by a further "|".
CString EditOpenFilter();
// The seven kinds the editor saves (filter index 1 to 7), closed by a further "|".
CString EditSaveFilter();
// The extension a save adds to a name typed without one: empty outside 1 to 7.
CString EditSaveDefaultExtension(int filterIndex);

// How a save writes a path, by its extension (case-insensitive).
enum class EditSaveKind {
    Wma,   // WMA profile 38, file type WMA
    Wav,   // 44.1 kHz stereo 16-bit PCM, file type WAV
    Mp3,   // file type DEFAULT with an MP3 encoder, else MP3 after a warning
    Other  // file type DEFAULT
};
EditSaveKind EditSaveKindOf(const CString& path);
