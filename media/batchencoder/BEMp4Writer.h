// Writes MP4, PSP-flavoured MP4 and 3GPP/3GPP2 files through the MP4 writer
// filter, with chapter marks and the segments' texts.
#pragma once

#include "BEMuxerPasses.h"

class CDSLibBEMp4Writer : public CDSLibBEMuxerPassesWriter
{
public:
    explicit CDSLibBEMp4Writer(CDSLibGraph* graph);

    // Adds the writer filter as "MP4 Writer" with the file type, the
    // extension and the split size of the container.
    HRESULT SetFormatSettings(CPSDOM* settings) override;
    // The bookmarks of every segment as chapter marks, in order; S_FALSE.
    HRESULT SetChapters(CDSLibBEJobEntry* job) override;
    // Artist, title and comment of the segments (the last one's stay).
    HRESULT SetMetadata(CDSLibBEJobEntry* job) override;
    // The path with the container's extension.
    HRESULT SetOutputFile(LPCSTR path, long mode) override;
    HRESULT GetOutputFile(std::string* path) override { return GetWriterOutputFile(path); }
    HRESULT Validate() override;
    HRESULT Finish() override { return S_OK; }
    HRESULT Abort() override { return S_FALSE; }

    // The extension (with its dot) and the path handed to the filter.
    const std::string& GetFileExtension() const { return m_fileExtension; }
    const std::string& GetActualOutputFile() const { return m_actualOutputFile; }

private:
    std::string m_fileExtension;
    std::string m_actualOutputFile;
};
