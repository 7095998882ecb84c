// Writes Flash Video files through the FLV multiplexer filter.
#pragma once

#include "BEMuxerPasses.h"

class CDSLibBEFlvWriter : public CDSLibBEMuxerPassesWriter
{
public:
    explicit CDSLibBEFlvWriter(CDSLibGraph* graph);

    // Adds the multiplexer as "FLV Muxer".
    HRESULT SetFormatSettings(CPSDOM* settings) override;
    // S_FALSE: FLV files carry no chapters.
    HRESULT SetChapters(CDSLibBEJobEntry* job) override;
    HRESULT SetMetadata(CDSLibBEJobEntry*) override { return S_OK; }
    // The path as it is.
    HRESULT SetOutputFile(LPCSTR path, long) override { return SetWriterOutputFile(path); }
    HRESULT GetOutputFile(std::string* path) override { return GetWriterOutputFile(path); }
    HRESULT Validate() override;
    HRESULT Finish() override { return S_OK; }
    HRESULT Abort() override { return S_FALSE; }
};
