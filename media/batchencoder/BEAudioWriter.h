// Writes audio-only files (MP3, MPEG audio, Ogg Vorbis, Windows Media audio,
// Wave) through the audio writer filter, tagged from the job's comment.
#pragma once

#include "BEBaseWriter.h"

class CDSLibBEAudioWriter : public CDSLibBEBaseWriter
{
public:
    explicit CDSLibBEAudioWriter(CDSLibGraph* graph);

    // Adds the writer filter as "QVM2 Audio Writer" with the file type of
    // the container; E_NOTIMPL for a container it cannot write.
    HRESULT SetFormatSettings(CPSDOM* settings) override;
    // Connects the source's one audio pin; E_FAIL for a source with no
    // audio pin or several, whose sound would be lost.
    HRESULT BuildPass(IDSLibCnManager* source, long pass) override;
    HRESULT SetChapters(CDSLibBEJobEntry* job) override;
    // The job's media comment as tags: S_OK, S_FALSE when there is none.
    HRESULT SetMetadata(CDSLibBEJobEntry* job) override;
    HRESULT SetOutputFile(LPCSTR path, long) override { return SetWriterOutputFile(path); }
    HRESULT GetOutputFile(std::string* path) override { return GetWriterOutputFile(path); }
    LONGLONG GetBytesWritten() override { return -1; }
    HRESULT Validate() override;
    HRESULT Finish() override { return S_OK; }
    HRESULT Abort() override { return S_FALSE; }
};

// The audio writer filter's file type for a container; false for a
// container it does not write.
bool BEAudioFileType(BEContainerFormat container, GUID* type);
