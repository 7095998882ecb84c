// Writes Windows Media (WMV) and ASF files, the ASF of the Nintendo
// container too, through the multi-format writer filter, which gets the
// streams as a Windows Media profile.
#pragma once

#include "BEBaseWriter.h"

#include <mutex>

struct IWmProfileBuilder;

class CDSLibBEWmfWriter : public CDSLibBEBaseWriter
{
public:
    explicit CDSLibBEWmfWriter(CDSLibGraph* graph);

    // Adds the writer filter as "ASF/WMF Writer" set to WMV or ASF with the
    // split size.
    HRESULT SetFormatSettings(CPSDOM* settings) override;
    HRESULT BuildPass(IDSLibCnManager* source, long pass) override;
    // The path with ".wmv" or ".asf".
    HRESULT SetOutputFile(LPCSTR path, long mode) override;
    HRESULT GetOutputFile(std::string* path) override { return GetWriterOutputFile(path); }
    LONGLONG GetBytesWritten() override { return -1; }
    HRESULT Validate() override;
    HRESULT Finish() override { return S_OK; }
    // Stops the filter's writing; safe from any thread while the writer lives.
    HRESULT Abort() override;

    const std::string& GetFileExtension() const { return m_fileExtension; }
    const std::string& GetActualOutputFile() const { return m_actualOutputFile; }

private:
    // The video stream's chain for the pass, up to its output pin (null
    // when the pass skips video); the analysis pass connects it all.
    HRESULT PrepareVideo(IDSLibCnManager* source, long pass, BEContainerFormat container, ComPtr<IPin>& output);
    // The profile is given before the writer's inputs are connected; the
    // video's output pin tells the picture for the frame size.
    HRESULT BuildProfile(BEContainerFormat container, IPin* videoOutput);
    HRESULT AddWmvStreams(IWmProfileBuilder* profile, IPin* videoOutput);
    HRESULT AddAsfStreams(IWmProfileBuilder* profile, IPin* videoOutput, bool nintendo);

    std::string m_fileExtension;
    std::string m_actualOutputFile;
    // The writer filter for Abort, kept apart from the writer's lock so
    // Abort never waits for a build.
    std::mutex m_abortLock;
    ComPtr<IBaseFilter> m_abortFilter;
};
