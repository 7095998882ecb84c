// Writes Windows Media (WMV) and ASF files, the ASF of the Nintendo
// container too, through the multi-format writer filter, which gets the
// streams as a Windows Media profile.
#pragma once

#include "BEBaseWriter.h"

#include <mutex>

struct IWmWriterAbort;

class CDSLibBEWmfWriter : public CDSLibBEBaseWriter
{
public:
    explicit CDSLibBEWmfWriter(CDSLibGraph* graph);
    ~CDSLibBEWmfWriter() override;

    // Adds the writer filter as "ASF/WMF Writer" set to WMV or ASF with the
    // split size.
    HRESULT SetFormatSettings(CPSDOM* settings) override;
    HRESULT BuildPass(IDSLibCnManager* source, long pass) override;
    // The path with ".wmv" or ".asf".
    HRESULT SetOutputFile(LPCSTR path, long mode) override;
    HRESULT GetOutputFile(std::string* path) override;
    LONGLONG GetBytesWritten() override { return -1; }
    HRESULT Validate() override;
    HRESULT Finish() override { return S_OK; }
    // Stops the filter's writing; safe from any thread while the writer lives.
    HRESULT Abort() override;
    void Cleanup() override;

    const std::string& GetFileExtension() const { return m_fileExtension; }
    const std::string& GetActualOutputFile() const { return m_actualOutputFile; }

private:
    HRESULT ConnectVideo(IDSLibCnManager* source, long pass, long container, bool* passEnds);
    HRESULT ConnectAudio(IDSLibCnManager* source);
    HRESULT BuildProfile(long container);
    HRESULT BuildWmvProfile();
    HRESULT BuildAsfProfile(bool nintendo);

    std::string m_fileExtension;
    std::string m_actualOutputFile;
    // Kept apart from the writer's lock, so Abort never waits for a build.
    std::mutex m_abortLock;
    ComPtr<IWmWriterAbort> m_abort;
};
