// Writes AVI files through the multi-format writer filter, split by size.
#pragma once

#include "BEMuxerPasses.h"

class CDSLibBEAviWriter : public CDSLibBEMuxerPassesWriter
{
public:
    explicit CDSLibBEAviWriter(CDSLibGraph* graph);
    // Takes the writer filter out of the graph.
    ~CDSLibBEAviWriter() override;

    // Adds the writer filter as "PW AviWriter", set to AVI with the split size.
    HRESULT SetFormatSettings(CPSDOM* settings) override;
    HRESULT SetOutputFile(LPCSTR path, long mode) override;
    HRESULT GetOutputFile(std::string* path) override { return GetWriterOutputFile(path); }
    // The writer filter's count; 0 when it cannot tell.
    LONGLONG GetBytesWritten() override;
    // One video stream and a file name.
    HRESULT Validate() override;
    // Completes the file of a built job.
    HRESULT Finish() override;
    HRESULT Abort() override { return S_FALSE; }
};
